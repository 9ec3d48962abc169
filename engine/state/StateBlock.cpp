/*
 * Unpacks UTF-8 text from behind a magic number and a length, then parses it as guarded XML; a
 * rejected block yields empty text, which ends as nullptr.
 */
#include "engine/state/StateBlock.h"

#include "engine/state/GuardedXmlReader.h"

namespace
{
constexpr juce::uint32 magic = 0x21324356;
constexpr int headerBytes = 8;
} // namespace

juce::String StateBlock::readText (const void* data, int sizeInBytes)
{
    // The size test must precede the magic's read, which needs four bytes.
    if (data == nullptr || sizeInBytes <= headerBytes || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto storedLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (storedLength <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + headerBytes;
    // The stored length is capped by the bytes present: 500 stored in a 100-byte block gives 92.
    const auto length = juce::jmin (storedLength, sizeInBytes - headerBytes);
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, static_cast<size_t> (length)));
    const auto textBytes = zero != nullptr ? static_cast<int> (zero - text) : length;

    if (textBytes == 0 || ! juce::CharPointer_UTF8::isValidString (text, textBytes))
        return {};

    return juce::String::fromUTF8 (text, textBytes);
}

std::unique_ptr<juce::XmlElement> StateBlock::readXml (const void* data, int sizeInBytes)
{
    return GuardedXmlReader::parse (readText (data, sizeInBytes), maxDepth);
}
