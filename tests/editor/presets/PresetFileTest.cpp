/*
 * Pins down both directions of the preset file format: the bytes written for six values, and which
 * texts and files are read, refused or filled in with fallbacks. The parsing tests pass strings
 * straight in, while the tests that need a disk create a ScopedPresetHome first and keep their
 * files inside it. Reads and parses yield a std::optional, so a refusal and a set of values stay
 * distinct. Range limits are not applied at this level: a frequency of 1000 comes back as 1000.
 */
#include "editor/presets/PresetFile.h"
#include "editor/presets/PresetParameters.h"
#include "engine/processor/ParameterIds.h"
#include "engine/processor/PluginProcessor.h"
#include "tests/editor/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Loads the raw bytes rather than lines of text, so the carriage returns take part in the
// comparison. A file that cannot be read gives an empty string, which matches no expected preset.
juce::String bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString();
}

// Puts the attributes into a self-closing root behind the declaration, with the CRLF layout that
// toText uses. Passing another tag lets a case vary the root name alone, with everything else
// still well formed.
juce::String presetWith (const juce::String& attributes, const juce::String& tag = "TandroPreset")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + tag + " " + attributes + "/>\r\n";
}

// What the parser fills in for an attribute that is absent or not finite, in file order:
// frequency, allPassQ, chnl, bandSelect, monoListen, corrThreshold. These are not the plug-in's
// defaults, which have frequency 80 and corrThreshold 1.
constexpr PresetFile::Values fallbacks {300.0f, 0.707f, 0.0f, 0.0f, 0.0f, 0.5f};
} // namespace

// The bytes a freshly opened plug-in saves. The width is the value the
// parameter tree holds, its declared 0.707 snapped to the 0.01 step: the same
// 0.71 the host's saved state holds and the one "Default Setting" restores, so
// every way to the defaults saves the same file.
TEST (PresetFile, DefaultSettingIsWrittenByteForByte)
{
    ScopedPresetHome home;
    Tandro_Beta3AudioProcessor processor;
    const auto target = home.home.getChildFile ("Default.xml");

    ASSERT_TRUE (PresetFile::write (PresetParameters::capture (processor.apvts), target));
    // Each attribute counts with its leading space: 17 + 30 + 11 = 58 characters after chnl, which
    // is within 60, so bandSelect still joins the line. Its 17 more make 75, so monoListen starts
    // the next one, indented to line up with the first attribute.
    EXPECT_EQ (bytesOf (target),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<TandroPreset frequency=\"80.0\" allPassQ=\"0.7100000381469727\" chnl=\"0.0\" bandSelect=\"0.0\"\r\n"
               "              monoListen=\"0.0\" corrThreshold=\"1.0\"/>\r\n");

    // Choosing the defaults explicitly writes the very same bytes.
    processor.apvts.getParameter (ParameterIds::allPassQ)->setValueNotifyingHost (1.0f);
    // The width was just pushed to the top of its range, so equal bytes show that the restore
    // really moved it back, and onto the same 0.71.
    PresetParameters::restoreDefaults (processor.apvts);
    EXPECT_EQ (PresetFile::toText (PresetParameters::capture (processor.apvts)), bytesOf (target));
}

// Widened floats and the 60-character wrap: at 123.4 Hz the first two
// attributes fill exactly 60 characters, which does not yet wrap, so chnl
// still joins the first line and bandSelect starts the second.
TEST (PresetFile, NumberTextAndLineWrap)
{
    // 123.4 has no exact float, so widening it to double exposes the digits 123.4000015258789,
    // while 0.25 and 1.0 are exact and stay short.
    EXPECT_EQ (PresetFile::toText ({123.4f, 0.707f, 1.0f, 0.0f, 1.0f, 0.25f}),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<TandroPreset frequency=\"123.4000015258789\" allPassQ=\"0.7070000171661377\" chnl=\"1.0\"\r\n"
               "              bandSelect=\"0.0\" monoListen=\"1.0\" corrThreshold=\"0.25\"/>\r\n");

    // Decimals by magnitude, trailing zeros dropped: 0.3f has 16 decimals,
    // 0.001f 18.
    EXPECT_EQ (PresetFile::toText ({20.0f, 0.3f, 0.0f, 1.0f, 0.0f, 0.001f}),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<TandroPreset frequency=\"20.0\" allPassQ=\"0.300000011920929\" chnl=\"0.0\" bandSelect=\"1.0\"\r\n"
               "              monoListen=\"0.0\" corrThreshold=\"0.001000000047497451\"/>\r\n");
}

TEST (PresetFile, WriteReplacesTheTargetAndFailsWithoutAFolder)
{
    ScopedPresetHome home;
    const auto target = home.home.getChildFile ("p.xml");
    // The old content makes the later read prove a replacement: text left over from it would not
    // parse as the six values.
    target.replaceWithText ("old");

    ASSERT_TRUE (PresetFile::write (fallbacks, target));
    EXPECT_EQ (PresetFile::read (target), std::optional<PresetFile::Values> (fallbacks));
    // Only p.xml was put in this folder, so a temporary file left beside it would raise the count
    // to 2.
    EXPECT_EQ (home.home.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file is left";

    // The folder "missing" was never created, and write has to report that with false.
    EXPECT_FALSE (PresetFile::write (fallbacks, home.home.getChildFile ("missing/p.xml")));
}

TEST (PresetFile, ParsesWhatItWroteAndToleratesAnyLayout)
{
    const PresetFile::Values values {123.4f, 3.5f, 1.0f, 1.0f, 0.0f, 0.25f};
    // Exact equality holds because the written digits are enough to narrow back to the same float:
    // 123.4000015258789 becomes 123.4f again.
    EXPECT_EQ (PresetFile::parse (PresetFile::toText (values)), std::optional<PresetFile::Values> (values));

    struct Case
    {
        const char* what;
        juce::String text;
        PresetFile::Values expected;
    };

    // An attribute that is present but unreadable gives 0, not the fallback; "1x" gives its
    // leading 1. The exponent 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, turning
    // 1e4294967297 into 10; read properly it is infinite and falls back to 300. 1e39 is still a
    // finite double, so it narrows to the largest float instead of falling back.
    const Case cases[] = {
        {"only frequency", presetWith ("frequency=\"120\""), {120.0f, 0.707f, 0.0f, 0.0f, 0.0f, 0.5f}},
        {"no attributes", presetWith (""), fallbacks},
        {"out of range, unclamped here", presetWith ("frequency=\"1000\" allPassQ=\"-3\""), {1000.0f, -3.0f, 0.0f, 0.0f, 0.0f, 0.5f}},
        {"root tag in another case", presetWith ("chnl=\"1\"", "tandroPRESET"), {300.0f, 0.707f, 1.0f, 0.0f, 0.0f, 0.5f}},
        {"LF, single quotes, no declaration", "<TandroPreset\n corrThreshold='0.75'\n/>", {300.0f, 0.707f, 0.0f, 0.0f, 0.0f, 0.75f}},
        {"not a number reads as 0", presetWith ("frequency=\"abc\" allPassQ=\"\" monoListen=\"1x\""), {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f}},
        {"a child element is ignored", "<TandroPreset frequency=\"120\"><x/></TandroPreset>", {120.0f, 0.707f, 0.0f, 0.0f, 0.0f, 0.5f}},
        {"names match exactly", presetWith ("Frequency=\"120\" CHNL=\"1\""), fallbacks},
        {"unknown attributes are ignored", presetWith ("name=\"x\" version=\"2\" bpassdelay=\"1\""), fallbacks},
        {"non-finite values fall back", presetWith ("frequency=\"nan\" allPassQ=\"-nan\" chnl=\"inf\" bandSelect=\"-inf\" monoListen=\"NaN\" corrThreshold=\"Infinity\""), fallbacks},
        {"exponents too long for the framework's int", presetWith ("frequency=\"1e4294967297\" allPassQ=\"-1e-4294967297\" chnl=\"0e99999999999\" bandSelect=\"2e00000000001\""), {300.0f, -0.0f, 0.0f, 20.0f, 0.0f, 0.5f}},
        {"beyond float's range narrows to its largest", presetWith ("frequency=\"1e39\" allPassQ=\"-1e300\""), {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0.0f, 0.0f, 0.0f, 0.5f}},
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetFile::parse (c.text), std::optional<PresetFile::Values> (c.expected)) << c.what;
}

TEST (PresetFile, RefusesWhatIsNotAPreset)
{
    // None of the 100000 elements is closed. The parser must come back with a refusal, not descend
    // until the stack runs out.
    const auto deep = juce::String::repeatedString ("<TandroPreset>", 100000);

    // The near misses matter most here: root names one letter too long or cut short, a second root
    // after a complete one, and a child that has a child of its own, although a single level of
    // children is accepted. In the entity case c stands for 10 x 10 x 10 = 1000 letters.
    const juce::String cases[] = {
        {},
        "not xml at all",
        presetWith ("frequency=\"120\"", "TandroPresets"),
        presetWith ("frequency=\"120\"", "Tandro"),
        "<?xml version=\"1.0\"?><TandroPreset frequency=\"120\"",
        "<TandroPreset frequency=\"120\">",
        "<TandroPreset frequency=\"120\"/><TandroPreset/>",
        "<!DOCTYPE TandroPreset [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><TandroPreset frequency=\"&c;\"/>",
        "<!-- a comment unclosed <TandroPreset frequency=\"120\"/>",
        "<TandroPreset frequency=\"120\"><TandroPreset><x/></TandroPreset></TandroPreset>",
        deep,
    };

    // The message is cut to 80 characters because the deepest case is 1.4 million long.
    for (const auto& text : cases)
        EXPECT_FALSE (PresetFile::parse (text).has_value()) << text.substring (0, 80);
}

TEST (PresetFile, ReadsOnlyRegularFilesOfPresetSize)
{
    ScopedPresetHome home;
    // The control for this test: a proper file is accepted, so the refusals below come from what
    // is special about each file.
    const auto good = home.addPreset ("good.xml", presetWith ("frequency=\"120\""));
    EXPECT_TRUE (PresetFile::read (good).has_value());

    // Text editors may save with a byte-order mark, in UTF-8 or UTF-16.
    const auto utf8 = home.presets().getChildFile ("utf8.xml");
    utf8.replaceWithText ("<TandroPreset frequency=\"120\"/>", false, true);
    const auto utf16 = home.presets().getChildFile ("utf16.xml");
    // In UTF-16 every second byte of this ASCII text is zero, so the refusal of NUL characters
    // further down must not be a plain scan for zero bytes.
    utf16.replaceWithText ("<TandroPreset frequency=\"120\"/>", true, true);

    for (const auto& file : {utf8, utf16})
        EXPECT_EQ (PresetFile::read (file), PresetFile::parse ("<TandroPreset frequency=\"120\"/>")) << file.getFileName();

    EXPECT_FALSE (PresetFile::read (home.home.getChildFile ("missing.xml")).has_value());
    EXPECT_FALSE (PresetFile::read (home.presets()).has_value()) << "a folder";

    // The name ends in .xml and the link can be opened, but its target never reaches an end. The
    // reader has to judge the target before loading it whole.
    const auto device = home.presets().getChildFile ("zero.xml");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, true));
    EXPECT_FALSE (PresetFile::read (device).has_value()) << "an endless device behind a link";

    // A NUL has no place in a text file and would hide what follows it.
    const char withNul[] = "<TandroPreset frequency=\"120\"/>\0\xff";
    // The size minus 1 drops only the terminator the compiler appends; the NUL inside the literal
    // and the byte after it are passed on.
    EXPECT_FALSE (PresetFile::parseFileBytes (juce::MemoryBlock (withNul, sizeof (withNul) - 1)).has_value());
    EXPECT_FALSE (PresetFile::parseFileBytes (juce::MemoryBlock ("\xef\xbb\xbf", 3)).has_value()) << "a byte-order mark alone";

    juce::String padded = presetWith ("frequency=\"120\"");
    // The padding alone is as long as the limit, so the preset's own text takes the file over it.
    // Spaces after the root are harmless XML, which leaves the size as the reason for refusing.
    padded << juce::String::repeatedString (" ", PresetFile::maxFileBytes);
    EXPECT_FALSE (PresetFile::read (home.addPreset ("huge.xml", padded)).has_value());
}
