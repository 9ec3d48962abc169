#include "engine/state/GuardedXmlReader.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
const juce::String validState = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tandro><PARAM id=\"allPassQ\" value=\"0.71\"/>"
                                "<PARAM id=\"frequency\" value=\"80.0\"/></Tandro>";

juce::String nested (int levels)
{
    std::string text;
    text.reserve ((size_t) levels * 7);
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return juce::String (text);
}
} // namespace

TEST (GuardedXmlReader, AcceptsWhatOurWritersProduce)
{
    const auto xml = GuardedXmlReader::parse (validState, 2);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 2);

    EXPECT_NE (GuardedXmlReader::parse ("<TandroPreset frequency=\"80.0\" a=\"x &gt; y\"/>\r\n", 1), nullptr);
    EXPECT_NE (GuardedXmlReader::parse ("<a b='>'><c/></a>", 2), nullptr);
}

TEST (GuardedXmlReader, RefusesDeclarationsDeepNestingAndIncompleteDocuments)
{
    const juce::String refused[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE Tandro [<!ENTITY l0 \"lol\">]><Tandro a=\"&l0;\"/>",
        "<Tandro><!-- comment --></Tandro>",
        "<Tandro><![CDATA[x]]></Tandro>",
        nested (3),
        "<Tandro><PARAM id=\"x\" value=\"1\"/>",
        "<Tandro",
        "<Tandro></Tandro><Tandro/>",
        "<Tandro/>trailing",
        "<Tandro/><?xml version=\"1.0\"?>",
        "</Tandro>",
        "",
    };

    for (const auto& text : refused)
        EXPECT_EQ (GuardedXmlReader::parse (text, 2), nullptr) << text;
}

TEST (GuardedXmlReader, RefusesAMillionLevelsWithoutRecursing)
{
    EXPECT_FALSE (GuardedXmlReader::isAcceptable (nested (1000000), 2));
    EXPECT_TRUE (GuardedXmlReader::isAcceptable (nested (64), 64));
}

TEST (GuardedXmlReader, EveryCutOfAValidDocumentIsRefused)
{
    for (int length = 0; length < validState.length(); ++length)
        EXPECT_EQ (GuardedXmlReader::parse (validState.substring (0, length), 2), nullptr) << length;
}
