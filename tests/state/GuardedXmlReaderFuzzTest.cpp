#include "engine/state/GuardedXmlReader.h"
#include "tests/support/XmlMutator.h"

#include <gtest/gtest.h>

namespace
{
constexpr int maxDepth = 2;

const juce::String handWritten = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Tandro>\n<!-- saved by hand -->\n"
                                 "<Tandro><!-- a --><PARAM id=\"frequency\" value=\"120\"></PARAM>"
                                 "<PARAM id=\"allPassQ\" value=\"2\"/>text<!-- b -->more<note>x</note></Tandro>\n<!-- end -->\n";

int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;

    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepest = juce::jmax (deepest, depthOf (*child));

    return deepest + 1;
}

// Text that cannot close a comment early: random characters and tokens,
// with every "-->" broken up.
juce::String commentBody (juce::Random& random)
{
    juce::String body;

    for (int i = random.nextInt (12); --i >= 0;)
    {
        if (const auto* token = XmlMutator::randomToken (random); random.nextBool() && juce::CharPointer_ASCII::isValidString (token, 1 << 20))
            body << token;
        else
            body << juce::String::charToString (static_cast<juce::juce_wchar> (1 + random.nextInt (0x2fff)));
    }

    return body.replace ("-->", "- ->");
}
} // namespace

// Mutated hand-written states: whatever the guard lets through, the
// framework's parser reads no deeper than the guard counted, so its recursion
// stays bounded.
TEST (GuardedXmlReaderFuzz, WhatPassesIsNeverDeeperThanCounted)
{
    juce::Random random (20270102);
    int accepted = 0;

    for (int round = 0; round < 20000; ++round)
    {
        const auto decoded = XmlMutator::textOf (round % 5 == 0 ? XmlMutator::randomBytes (random) : XmlMutator::mutate (handWritten, random));

        if (! decoded.has_value() || ! GuardedXmlReader::isAcceptable (*decoded, maxDepth))
            continue;

        const auto& text = *decoded;

        ++accepted;

        if (const auto xml = juce::parseXML (text))
        {
            ASSERT_LE (depthOf (*xml), maxDepth) << text.substring (0, 200);
        }
    }

    EXPECT_GT (accepted, 0);
}

// Roots filled with random runs of the pieces the two readers could take
// apart differently (tags, references and their fragments, comment ends,
// attribute quotes): whatever the guard lets through, the framework's parser
// reads without an error and no deeper than the guard counted.
TEST (GuardedXmlReaderFuzz, PiecesOfMarkupNeverHideNesting)
{
    const char* const pieces[] = {"<a>", "</a>", "<a/>", "<a b=\"", "\">", "\"/>", "&", ";", "&x", "&#1", "&#x", "&amp;", "&#60;", "<!--", "-->", "--", "x", " "};
    juce::Random random (20270104);
    int accepted = 0;

    for (int round = 0; round < 50000; ++round)
    {
        juce::String text ("<r>");
        for (int i = 1 + random.nextInt (14); --i >= 0;)
            text << pieces[random.nextInt ((int) std::size (pieces))];
        text << "</r>";

        if (! GuardedXmlReader::isAcceptable (text, maxDepth))
            continue;

        ++accepted;
        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr) << text;
        ASSERT_LE (depthOf (*xml), maxDepth) << text;
    }

    EXPECT_GT (accepted, 0);
}

// A comment of any content put between two pieces of markup changes nothing:
// the guard still accepts the text and the framework's parser reads the same
// elements, so both end every comment at the same place.
TEST (GuardedXmlReaderFuzz, ACommentAnywhereBetweenMarkupChangesNothing)
{
    juce::Random random (20270103);
    const auto reference = GuardedXmlReader::parse (handWritten, maxDepth);
    ASSERT_NE (reference, nullptr);

    juce::Array<int> gaps;
    for (int i = 0; i < handWritten.length(); ++i)
        if (handWritten[i] == '>')
            gaps.add (i + 1);

    for (int round = 0; round < 5000; ++round)
    {
        juce::Array<int> chosen;
        for (int comments = 1 + random.nextInt (3); --comments >= 0;)
            chosen.add (gaps[random.nextInt (gaps.size())]);

        // From the end backwards, so that the gaps before stay where they were.
        chosen.sort();
        auto text = handWritten;

        for (int i = chosen.size(); --i >= 0;)
            text = text.substring (0, chosen[i]) + "<!--" + commentBody (random) + "-->" + text.substring (chosen[i]);

        const auto xml = GuardedXmlReader::parse (text, maxDepth);
        ASSERT_NE (xml, nullptr) << text;
        ASSERT_TRUE (xml->isEquivalentTo (reference.get(), false)) << text;
    }
}
