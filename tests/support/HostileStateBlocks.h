#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** State blocks crafted as a hostile project file would carry them, shared by
    the restore tests and the restore benchmark. Each is wrapped as the
    framework's binary state (magic, length, text, zero byte). */
namespace HostileStateBlocks
{
inline juce::MemoryBlock wrap (const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    out.flush();
    return block;
}

inline const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

/** Nested entities, ten references per level, the last one used as the
    frequency's value. */
inline std::string entityBomb (int levels)
{
    std::string text = declaration + "<!DOCTYPE Tandro [<!ENTITY l0 \"lol\">";
    for (int level = 1; level < levels; ++level)
    {
        text += "<!ENTITY l" + std::to_string (level) + " \"";
        for (int i = 0; i < 10; ++i)
            text += "&l" + std::to_string (level - 1) + ";";
        text += "\">";
    }
    return text + "]><Tandro><PARAM id=\"frequency\" value=\"&l" + std::to_string (levels - 1) + ";\"/></Tandro>";
}

/** The root holding a chain of nested elements. */
inline std::string deepNesting (int levels)
{
    std::string text = declaration + "<Tandro>";
    text.reserve (text.size() + static_cast<size_t> (levels) * 7 + 16);
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text + "</Tandro>";
}

/** A stray quote before a chain of nested elements, which a scan that skips
    quoted text would not see. */
inline std::string quotedNesting (int levels)
{
    std::string text = declaration + "<Tandro><a \"";
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    return text + "\"></a></Tandro>";
}

/** Valid XML the state's format allows but never writes, at a size of about
    the given number of bytes: many children, many attributes on the root,
    or one very long value. */
inline std::string manyChildren (size_t bytes)
{
    std::string text = declaration + "<Tandro><PARAM id=\"frequency\" value=\"200.0\"/>";
    for (int i = 0; text.size() < bytes; ++i)
        text += "<PARAM id=\"x" + std::to_string (i) + "\" value=\"1.0\"/>";
    return text + "</Tandro>";
}

inline std::string manyAttributes (size_t bytes)
{
    std::string text = declaration + "<Tandro";
    for (int i = 0; text.size() < bytes; ++i)
        text += " a" + std::to_string (i) + "=\"1\"";
    return text + "><PARAM id=\"frequency\" value=\"200.0\"/></Tandro>";
}

inline std::string manyAttributedChildren (size_t bytes)
{
    std::string text = declaration + "<Tandro><PARAM id=\"frequency\" value=\"200.0\"/>";
    for (int i = 0; text.size() < bytes;)
    {
        text += "<x";
        for (int a = 0; a < 60; ++a, ++i)
            text += " a" + std::to_string (i) + "=\"1\"";
        text += "/>";
    }
    return text + "</Tandro>";
}

inline std::string distinctTags (size_t bytes)
{
    std::string text = declaration + "<Tandro>";
    for (int i = 0; text.size() < bytes; ++i)
        text += "<x" + std::to_string (i) + "/>";
    return text + "</Tandro>";
}

/** Comments a user may write, grown to about the given number of bytes: one
    before the root and one inside it, each full of '<' and "--". */
inline std::string hugeComments (size_t bytes)
{
    std::string body;
    while (body.size() < bytes / 2)
        body += "<a><a> -- <!-- ";
    return declaration + "<!--" + body + "--><Tandro><!--" + body + "--><PARAM id=\"frequency\" value=\"200.0\"/></Tandro>";
}

inline std::string longValue (size_t bytes)
{
    return declaration + "<Tandro><PARAM id=\"frequency\" value=\"200.0\" note=\"" + std::string (bytes, 'x') + "\"/></Tandro>";
}
} // namespace HostileStateBlocks
