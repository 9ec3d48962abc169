#include "engine/state/GuardedXmlReader.h"

#include <gtest/gtest.h>

namespace
{
const juce::String validState = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tandro><PARAM id=\"allPassQ\" value=\"0.71\"/>"
                                "<PARAM id=\"frequency\" value=\"80.0\"/></Tandro>";

// Built in one buffer: appending to a String a million times is quadratic.
juce::String nested (int levels)
{
    std::string text;
    text.reserve (static_cast<size_t> (levels) * 7);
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
        "<Tandro 1d=\"x\"/>",
        "<Tandro -d=\"x\"/>",
        "<Tandro><.PARAM/></Tandro>",
        "</1Tandro>",
        juce::String::fromUTF8 ("<Tandr\xc3\xa9/>"),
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

// Whatever the framework's writer makes of any attribute value, in either of
// its layouts, is read back unchanged.
TEST (GuardedXmlReader, ReadsBackAnyAttributeTheFrameworkWrites)
{
    juce::Random random (7);

    for (int round = 0; round < 200; ++round)
    {
        juce::String value;
        for (int i = random.nextInt (40); --i >= 0;)
            value << juce::String::charToString (static_cast<juce::juce_wchar> (random.nextBool() ? 1 + random.nextInt (127) : 0xa0 + random.nextInt (0x3000))) << "\"'<>&/";

        juce::XmlElement root ("TandroPreset");
        root.setAttribute ("name", value);
        root.createNewChildElement ("PARAM")->setAttribute ("value", value);

        for (const auto& text : {root.toString(), root.toString (juce::XmlElement::TextFormat().singleLine())})
        {
            const auto xml = GuardedXmlReader::parse (text, 2);
            ASSERT_NE (xml, nullptr) << text;
            EXPECT_EQ (xml->getStringAttribute ("name"), value);
            EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("value"), value);
        }
    }
}

// Forms that the framework's lenient reader would take apart differently from
// a quick scan: a quote outside an attribute value, a raw '<' inside one, an
// unquoted value, a mismatched closing tag. The first hides 100,000 levels
// from a scan that skips quoted text, on which the framework's reader, which
// carries on after the stray quote, would recurse until the stack overflows.
TEST (GuardedXmlReader, RefusesWhatTheFrameworkWouldReadOtherwise)
{
    const juce::String refused[] = {
        "<Tandro><a \"" + nested (100000) + "\"></a></Tandro>",
        "<Tandro><PARAM id=\"a<b\"/></Tandro>",
        "<Tandro><PARAM id=frequency/></Tandro>",
        "<Tandro><PARAM id=\"frequency\" value/></Tandro>",
        "<Tandro><PARAM></X></Tandro>",
        "<Tandro></TandroX>",
        "< Tandro/>",
        "text<Tandro/>",
        "<Tandro><?pi x?></Tandro>",
        "<?xml version=\"1.0\"><Tandro/>?>",
    };

    for (const auto& text : refused)
    {
        EXPECT_FALSE (GuardedXmlReader::isAcceptable (text, 2)) << text.substring (0, 80);
        EXPECT_EQ (GuardedXmlReader::parse (text, 2), nullptr) << text.substring (0, 80);
    }
}

// Entity bombs from one to five levels of ten references each: refused
// before anything is expanded.
TEST (GuardedXmlReader, RefusesEntityBombs)
{
    for (int levels = 1; levels <= 5; ++levels)
    {
        juce::String text ("<?xml version=\"1.0\"?><!DOCTYPE Tandro [<!ENTITY l0 \"lol\">");
        for (int level = 1; level < levels; ++level)
        {
            text << "<!ENTITY l" << level << " \"";
            for (int i = 0; i < 10; ++i)
                text << "&l" << (level - 1) << ";";
            text << "\">";
        }
        text << "]><Tandro><PARAM id=\"frequency\" value=\"&l" << (levels - 1) << ";\"/></Tandro>";

        EXPECT_EQ (GuardedXmlReader::parse (text, 2), nullptr) << levels;
    }
}
