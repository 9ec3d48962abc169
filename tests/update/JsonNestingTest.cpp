/*
 * Checks which brackets JsonNesting::exceeds counts as depth, with a table of texts it must refuse
 * and one it must accept at a limit of 256.
 */
#include "update/JsonNesting.h"

#include <gtest/gtest.h>

namespace
{
juce::String repeated (const char* text, int times) { return juce::String::repeatedString (text, times); }
} // namespace

// Each refused text would overflow the stack in the framework's parser; each
// accepted one is parsed here to show it is harmless.
TEST (JsonNesting, RefusesDeepDocumentsHoweverTheyHideTheirDepth)
{
    // Quotes of one kind inside the other, escaped quotes and closing brackets in strings must not
    // hide the nesting after them. Leading stray closers must not offset it either: a plain sum
    // over the sixth text would end at 0.
    const juce::String deep[] = {
        repeated ("[", 60000),
        repeated ("{\"a\":", 60000),
        "['\"', " + repeated ("[", 60000),
        "[\"\\\"\", " + repeated ("[", 60000),
        "[\"" + repeated ("]", 60000) + "\", " + repeated ("[", 60000),
        repeated ("]", 60000) + repeated ("[", 60000),
        repeated ("[1,", 60000),
    };

    for (const auto& text : deep)
        EXPECT_TRUE (JsonNesting::exceeds (text, 256)) << text.substring (0, 40);

    const juce::String harmless[] = {
        R"({"version":"2.2.0"})",
        "{\"version\":\"2.2\",\"notes\":\"" + repeated ("[{", 30000) + "\"}",
        "{'notes':'" + repeated ("[", 30000) + "'}",
        repeated ("[", 256) + repeated ("]", 256),
        repeated ("[]", 30000),
        "",
    };

    // Only surviving the parse matters, so its result is ignored.
    for (const auto& text : harmless)
    {
        EXPECT_FALSE (JsonNesting::exceeds (text, 256)) << text.substring (0, 40);
        juce::var parsed;
        juce::JSON::parse (text, parsed);
    }

    // Together with the accepted 256 levels above, this fixes the limit as inclusive.
    EXPECT_TRUE (JsonNesting::exceeds (repeated ("[", 257), 256));
}
