/*
 * Feeds command lines to HostOptions::parse, which returns an empty string on success and a
 * message otherwise. A table checks acceptance alone; one more line then has its parsed values
 * compared.
 */
#include "tools/host/HostOptions.h"

#include <gtest/gtest.h>

namespace
{
// Splits like a shell: at spaces, with double-quoted words kept whole.
juce::StringArray words (const char* commandLine)
{
    // Quotes survive the split and are stripped below: --set "Bypass = On" gives two words, --set
    // and Bypass = On.
    auto tokens = juce::StringArray::fromTokens (commandLine, true);

    for (auto& token : tokens)
        token = token.unquoted();

    tokens.removeEmptyStrings();
    return tokens;
}
} // namespace

// Bad command lines are refused with a message; good ones parse in both forms.
TEST (HostOptions, RefusesBadCommandLinesAndTakesBothValueForms)
{
    struct Case
    {
        const char* commandLine;
        bool valid;
    };

    // Near misses matter here: 12x must not pass as 12, and =3 has a value but no name.
    const Case cases[] = {
        {"Tandro.vst3", true},
        {"Tandro.lv2 --info --sample-rate=44100 --block-size 64 --set FREQ=120 --set \"Bypass = On\"", true},
        {"Tandro.vst3 --in a.wav --out b.wav --save-state s.bin --load-state=t.bin", true},
        {"", false},
        {"--info", false},
        {"a.vst3 b.vst3", false},
        {"Tandro.vst3 --in a.wav", false},
        {"Tandro.vst3 --block-size 0", false},
        {"Tandro.vst3 --block-size 12x", false},
        {"Tandro.vst3 --sample-rate 10", false},
        {"Tandro.vst3 --sample-rate", false},
        {"Tandro.vst3 --set FREQ", false},
        {"Tandro.vst3 --set =3", false},
        {"Tandro.vst3 --speed 2", false},
    };

    for (const auto& c : cases)
    {
        // Fresh for each line, so no option carries over to the next.
        HostOptions options;
        const auto problem = options.parse (words (c.commandLine));
        EXPECT_EQ (problem.isEmpty(), c.valid) << c.commandLine << ": " << problem;
    }

    HostOptions options;
    ASSERT_TRUE (options.parse (words ("x.lv2 --sample-rate=44100 --block-size 64 --set \"Bypass = On\"")).isEmpty());
    EXPECT_EQ (options.sampleRate, 44100.0);
    EXPECT_TRUE (options.sampleRateGiven);
    EXPECT_EQ (options.blockSize, 64);
    // Asserted, as the lines below index the first element. The spaces around the equals sign must
    // be gone from both halves.
    ASSERT_EQ (options.parameterValues.size(), 1u);
    EXPECT_EQ (options.parameterValues[0].first, "Bypass");
    EXPECT_EQ (options.parameterValues[0].second, "On");
}
