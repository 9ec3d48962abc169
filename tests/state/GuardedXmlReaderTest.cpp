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

// What a user may write into a file by hand, and the hostile forms next to it:
// comments, a document type and children in both forms are taken; a
// declaration, an internal subset, an open comment and a level too many are
// not. Every accepted text reads into a root with the attribute f="1".
TEST (GuardedXmlReader, HandWrittenFormsBesideTheirHostileNeighbours)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool accepted;
    };

    const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const juce::String hugeComment = "<!--" + juce::String::repeatedString ("<a>- -", 200000) + "-->";

    const Case cases[] = {
        {"comment before the root", "<!-- my bass -->\n<P f=\"1\"/>", true},
        {"comment after the declaration", header + "<!-- my bass --><P f=\"1\"/>", true},
        {"comments inside and after the root", "<P f=\"1\"><!-- a --><c/><!-- b --></P>\n<!-- end -->\n", true},
        {"comment inside text", "<P f=\"1\">warm<!-- x -->bass</P>", true},
        {"empty comment", "<!----><P f=\"1\"/>", true},
        {"'--' inside a comment", "<!-- bass -- warm --><P f=\"1\"/>", true},
        {"comment hiding a tag", "<P f=\"1\"><!-- <c><c><c> --></P>", true},
        {"comment hiding a closing tag", "<P f=\"1\"><!-- </P> --></P>", true},
        {"huge comment", hugeComment + "<P f=\"1\"/>" + hugeComment, true},
        {"document type", header + "<!DOCTYPE P>\n<P f=\"1\"/>", true},
        {"document type with comments around", "<!-- a --><!DOCTYPE P><!-- b --><P f=\"1\"/>", true},
        {"document type with an external identifier", "<!DOCTYPE P SYSTEM \"p.dtd\"><P f=\"1\"/>", true},
        {"child written <c/>", "<P f=\"1\"><c/></P>", true},
        {"child written <c></c>", "<P f=\"1\"><c></c></P>", true},
        {"child with text", "<P f=\"1\"><note>my bass</note></P>", true},

        {"comment before the declaration", "<!-- a -->" + header + "<P f=\"1\"/>", false},
        {"unterminated comment before the root", "<!-- a <P f=\"1\"/>", false},
        {"unterminated comment inside the root", "<P f=\"1\"><!-- a </P>", false},
        {"unterminated comment after the root", "<P f=\"1\"/><!-- a", false},
        {"comment closed by '->' only", "<P f=\"1\"/><!-- a ->", false},
        {"comment opener '<!-->'", "<!--><P f=\"1\"/>", false},
        {"comment inside a tag", "<P <!-- a --> f=\"1\"/>", false},
        {"comment hiding a second root", "<P f=\"1\"/><!-- a --><P/>", false},
        {"text after the root", "<P f=\"1\"/><!-- a -->x", false},
        {"huge unterminated comment", "<P f=\"1\">" + hugeComment.dropLastCharacters (3) + "</P>", false},
        {"document type with an internal subset", "<!DOCTYPE P []><P f=\"1\"/>", false},
        {"entity declaration", "<!DOCTYPE P [<!ENTITY e \"x\">]><P f=\"&e;\"/>", false},
        {"element declaration", "<!DOCTYPE P [<!ELEMENT P EMPTY>]><P f=\"1\"/>", false},
        {"declaration without brackets", "<!DOCTYPE P <!ENTITY e \"x\">><P f=\"1\"/>", false},
        {"parameter entity without brackets", "<!DOCTYPE P SYSTEM \"x\" ]><P f=\"1\"/>", false},
        {"document type without a name", "<!DOCTYPE><P f=\"1\"/>", false},
        {"document type unterminated", "<!DOCTYPE P <P f=\"1\"/>", false},
        {"document type after the root", "<P f=\"1\"/><!DOCTYPE P>", false},
        {"document type inside the root", "<P f=\"1\"><!DOCTYPE P></P>", false},
        {"two document types", "<!DOCTYPE P><!DOCTYPE P><P f=\"1\"/>", false},
        {"markup declaration in the root", "<P f=\"1\"><!ELEMENT P EMPTY></P>", false},
        {"stray '&' swallowing closing tags", "<P f=\"1\">" + juce::String::repeatedString ("<a>&</a>;", 100000) + "</P>", false},
        {"stray '&' swallowing a comment's start", "<P f=\"1\">&x<!-- ;" + juce::String::repeatedString ("<a>", 100000) + " --></P>", false},
        {"stray '&' in a value", "<P f=\"1\" g=\"&x\"/><!-- ; -->", false},
        {"character reference eating a tag", "<P f=\"1\">" + juce::String::repeatedString ("<a>&#1</a>;", 10) + "</P>", false},
        {"hex reference eating a tag", "<P f=\"1\"><a>&#x</a>;</P>", false},
        {"reference without its ';'", "<P f=\"1\">&amp</P>", false},
        {"references in their complete forms", "<P f=\"1\" g=\"&amp;&#60;&#x3c;&AMP;&nbsp;\">&lt;&#10;&#x1F600;&unknown;</P>", true},
        {"grandchild written <d/>", "<P f=\"1\"><c><d/></c></P>", false},
        {"grandchild written <d></d>", "<P f=\"1\"><c><d></d></c></P>", false},
    };

    for (const auto& c : cases)
    {
        const auto xml = GuardedXmlReader::parse (c.text, 2);
        EXPECT_EQ (xml != nullptr, c.accepted) << c.what;

        if (xml != nullptr)
        {
            EXPECT_EQ (xml->getStringAttribute ("f"), "1") << c.what;
        }
    }
}

// An element counts as one level whichever form it is written in, at every
// depth: a chain of n levels passes at depth n and is refused at n - 1.
TEST (GuardedXmlReader, CountsBothFormsOfAnElementAlike)
{
    for (int levels = 1; levels <= 6; ++levels)
    {
        juce::String open, close;
        for (int i = 1; i < levels; ++i)
        {
            open << "<a>";
            close = "</a>" + close;
        }

        for (const auto& innermost : {juce::String ("<b/>"), juce::String ("<b></b>")})
        {
            const auto text = open + innermost + close;
            EXPECT_TRUE (GuardedXmlReader::isAcceptable (text, levels)) << text;
            EXPECT_FALSE (GuardedXmlReader::isAcceptable (text, levels - 1)) << text;
        }
    }
}

// A document type naming an external file: the text is read from memory, so
// the file's entity is never loaded, even when it lies next to the process.
TEST (GuardedXmlReader, NeverReadsAnExternalDocumentType)
{
    const auto dtd = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tandro", ".dtd");
    ASSERT_TRUE (dtd.replaceWithText ("<!ENTITY e \"expanded\">"));
    const auto text = "<!DOCTYPE P SYSTEM \"" + dtd.getFullPathName() + "\"><P f=\"&e;\"/>";

    const auto xml = GuardedXmlReader::parse (text, 1);
    dtd.deleteFile();

    ASSERT_NE (xml, nullptr);
    EXPECT_NE (xml->getStringAttribute ("f"), "expanded");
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
