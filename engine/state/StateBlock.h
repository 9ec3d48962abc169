#pragma once

#include <juce_core/juce_core.h>

/** The plug-in state block as the host hands it back: the framework's binary
    wrapper (magic 0x21324356, little-endian text length, UTF-8 text, one zero
    byte) around the parameter tree's XML. */
namespace StateBlock
{
/** Deepest nesting the state's own format has: the root and its PARAM
    children. */
constexpr int maxDepth = 2;

/** The XML text of a block, read as the framework's wrapper reads it (the
    length cut to the data, the text ending early at a zero byte), or the
    empty string for a block the wrapper refuses: null, 8 bytes or fewer,
    another magic, a length of 0 or less. Text that is not valid UTF-8 is
    refused as well: the framework asserts on it and, on a multi-byte
    sequence cut off by the end of the data, would read past it. */
juce::String readText (const void* data, int sizeInBytes);

/** The block's XML document, parsed through GuardedXmlReader, or nullptr
    when the block or its text is refused. */
std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes);
} // namespace StateBlock
