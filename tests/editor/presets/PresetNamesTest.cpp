/*
 * Runs tables of names through the check for typed names and the shortening for the label. Each
 * row pairs an input with its expected result, so a new rule needs only a new row. Neither
 * function touches a file here; the names are judged as text alone.
 */
#include "editor/presets/PresetNames.h"

#include <gtest/gtest.h>

TEST (PresetNames, ChecksTypedNames)
{
    using V = PresetNames::Verdict;

    struct Case
    {
        juce::String name;
        V verdict;
    };

    // Only the exact spelling of the reserved name is refused. Dots are refused only when the
    // whole name is "." or "..", so ".hidden" and "..." pass. The rows around maxNameBytes pin the
    // limit as inclusive.
    const Case cases[] = {
        {"", V::empty},
        {"Default Setting", V::reserved},
        {"default setting", V::accepted},
        {"DEFAULT SETTING", V::accepted},
        {"My Preset", V::accepted},
        {"~root", V::accepted},
        {".hidden", V::accepted},
        {"...", V::accepted},
        {juce::String::fromUTF8 ("Bass \xe2\x99\xaf \xf0\x9f\x8e\xb8"), V::accepted},
        {"../x", V::notAFileName},
        {"a/b", V::notAFileName},
        {"/etc/passwd", V::notAFileName},
        {"a\\b", V::notAFileName},
        {"..\\x", V::notAFileName},
        {".", V::notAFileName},
        {"..", V::notAFileName},
        {"two\nlines", V::notAFileName},
        {"carriage\rreturn", V::notAFileName},
        {"tab\there", V::notAFileName},
        {juce::String::fromUTF8 ("bell\x07"), V::notAFileName},
        {juce::String::fromUTF8 ("del\x7f"), V::notAFileName},
        {juce::String::fromUTF8 ("next\xc2\x85line"), V::notAFileName},
        {juce::String::fromUTF8 ("line\xe2\x80\xa8separator"), V::notAFileName},
        {juce::String::repeatedString ("x", 300), V::notAFileName},
        {juce::String::repeatedString ("x", PresetNames::maxNameBytes), V::accepted},
        {juce::String::repeatedString ("x", PresetNames::maxNameBytes + 1), V::notAFileName},
        // Counted in bytes: 116 three-byte characters are 348 bytes.
        {juce::String::repeatedString (juce::String::fromUTF8 ("\xe2\x99\xaf"), 116), V::notAFileName},
    };

    for (const auto& c : cases)
    {
        const auto check = PresetNames::check (c.name);
        // Cutting the name to 40 characters keeps a failure on the 300-character row readable.
        EXPECT_EQ (check.verdict, c.verdict) << c.name.substring (0, 40);
        // Only notAFileName carries a reason; an empty or reserved name is told by its verdict
        // alone.
        EXPECT_EQ (check.reason.isNotEmpty(), c.verdict == V::notAFileName) << c.name.substring (0, 40);
    }
}

TEST (PresetNames, LabelShowsEighteenCodePoints)
{
    struct Case
    {
        juce::String name;
        juce::String shown;
    };

    // One code point of three bytes, and below it one of four. Counting bytes would cut eighteen
    // of either too early, whereas here 18 stay whole and 19 become 18 plus three dots.
    const auto sharp = juce::String::fromUTF8 ("\xe2\x99\xaf");
    const auto guitar = juce::String::fromUTF8 ("\xf0\x9f\x8e\xb8");

    const Case cases[] = {
        {"Bass", "Bass"},
        {"123456789012345678", "123456789012345678"},
        {"1234567890123456789", "123456789012345678..."},
        {juce::String::repeatedString (sharp, 18), juce::String::repeatedString (sharp, 18)},
        {juce::String::repeatedString (guitar, 19), juce::String::repeatedString (guitar, 18) + "..."},
        {"Default Setting", "Default Setting"},
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetNames::shortenForLabel (c.name), c.shown) << c.name;
}
