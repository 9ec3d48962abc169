#include "editor/presets/PresetParameters.h"
#include "tests/editor/presets/PresetEditorFixture.h"

#include <cmath>

namespace
{
const juce::String validPreset = PresetFile::toText ({123.4f, 0.707f, 1.0f, 0.0f, 1.0f, 0.25f});

// Tokens that steer mutations towards what the guard and the parser decide on.
const char* const tokens[] = {"<", ">", "/>", "</", "<!", "<?", "?>", "\"", "'", "=", "&", "&amp;", "&#0;", "&#x110000;", "<!DOCTYPE x [<!ENTITY a \"b\">]>", "<!--", "-->", "<![CDATA[", "]]>", "nan", "-inf", "1e39", "TandroPreset", "frequency=\"", "\r\n", "\0", "\xff", "\xef\xbb\xbf", "\xff\xfe", "<TandroPreset>", "&#99999999999;", "1e4294967297", "\xc3"};

juce::MemoryBlock mutate (const juce::String& text, juce::Random& random)
{
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    const int steps = 1 + random.nextInt (4);

    for (int s = 0; s < steps; ++s)
    {
        const auto size = (int) bytes.getSize();
        const auto at = size == 0 ? 0 : random.nextInt (size);

        switch (random.nextInt (5))
        {
            case 0: // flip a byte
                if (size > 0)
                    bytes[(size_t) at] = (char) random.nextInt (256);
                break;
            case 1: // cut the rest off
                bytes.setSize ((size_t) at);
                break;
            case 2: // remove a run
                if (size > 0)
                    bytes.removeSection ((size_t) at, (size_t) random.nextInt (juce::jmin (16, size - at) + 1));
                break;
            case 3: // insert a token
            {
                const auto* token = tokens[random.nextInt ((int) std::size (tokens))];
                bytes.insert (token, juce::jmax ((size_t) 1, strlen (token)), (size_t) at);
                break;
            }
            default: // repeat a run
                if (size > 0)
                {
                    const juce::MemoryBlock run (bytes.begin() + at, (size_t) juce::jmin (32, size - at));
                    bytes.insert (run.getData(), run.getSize(), (size_t) at);
                }
                break;
        }
    }

    return bytes;
}

juce::MemoryBlock randomBytes (juce::Random& random)
{
    juce::MemoryBlock bytes;
    const int runs = random.nextInt (40);

    for (int i = 0; i < runs; ++i)
    {
        if (random.nextBool())
        {
            const auto* token = tokens[random.nextInt ((int) std::size (tokens))];
            bytes.append (token, juce::jmax ((size_t) 1, strlen (token)));
        }
        else
        {
            const auto byte = (char) random.nextInt (256);
            bytes.append (&byte, 1);
        }
    }

    return bytes;
}

bool allFinite (const PresetFile::Values& values)
{
    return std::all_of (values.begin(), values.end(), [] (float v)
                        { return std::isfinite (v); });
}
} // namespace

// Random and mutated file contents: the reader never crashes or reads out of
// bounds, and what it accepts is always six finite numbers.
TEST (PresetFuzz, ParserAcceptsOnlyFiniteValues)
{
    juce::Random random (20270101);
    int accepted = 0, refused = 0;

    for (int i = 0; i < 20000; ++i)
    {
        const auto bytes = (i % 4 == 0) ? randomBytes (random) : mutate (validPreset, random);

        if (const auto values = PresetFile::parseFileBytes (bytes))
        {
            ++accepted;
            ASSERT_TRUE (allFinite (*values)) << "round " << i;
        }
        else
        {
            ++refused;
        }
    }

    // Both outcomes were reached, or the mutations taught nothing.
    EXPECT_GT (accepted, 0);
    EXPECT_GT (refused, 0);
}

// Through the editor's own load: a refused file changes neither the parameters
// nor the name; an accepted one leaves every parameter in its range.
using PresetFuzzLoad = PresetEditorFixture;

TEST_F (PresetFuzzLoad, RefusedFilesChangeNothing)
{
    juce::Random random (1);
    home.addPreset ("Start.xml", "<TandroPreset frequency=\"222\" allPassQ=\"4.2\" chnl=\"1\" bandSelect=\"1\" monoListen=\"1\" corrThreshold=\"0.3\"/>");
    const auto fuzzed = home.presets().getChildFile ("Z.xml");

    for (int i = 0; i < 400; ++i)
    {
        editor->presetMenuResult (PresetMenu::firstPresetId); // Start
        const auto before = plainValues();

        const auto bytes = mutate (validPreset, random);
        ASSERT_TRUE (fuzzed.replaceWithData (bytes.getData(), bytes.getSize()));
        const bool accepted = PresetFile::read (fuzzed).has_value();

        editor->presetMenuResult (PresetMenu::firstPresetId + 1); // Z

        if (! accepted)
        {
            ASSERT_EQ (plainValues(), before) << "round " << i;
            ASSERT_EQ (editor->getCurrentPresetName(), "Start") << "round " << i;
            continue;
        }

        ASSERT_EQ (editor->getCurrentPresetName(), "Z");

        for (const auto& field : PresetFile::fields)
        {
            auto* parameter = processor.apvts.getParameter (field.id);
            const auto plain = processor.apvts.getRawParameterValue (field.id)->load();
            const auto& range = parameter->getNormalisableRange();
            ASSERT_TRUE (std::isfinite (plain)) << "round " << i;
            ASSERT_GE (plain, range.start) << "round " << i;
            ASSERT_LE (plain, range.end) << "round " << i;
        }
    }
}
