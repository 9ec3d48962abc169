#include "editor/presets/PresetParameters.h"
#include "tests/editor/presets/PresetEditorFixture.h"
#include "tests/support/XmlMutator.h"

#include <cmath>

namespace
{
const juce::String validPreset = PresetFile::toText ({123.4f, 0.707f, 1.0f, 0.0f, 1.0f, 0.25f});

// A preset as a user may write it by hand, with comments, a document type
// and children that are ignored.
const juce::String handWrittenPreset = "<?xml version=\"1.0\"?>\n<!DOCTYPE TandroPreset>\n<!-- my bass -->\n"
                                       "<TandroPreset frequency=\"120\" corrThreshold=\"0.4\"><!-- warm --><note>x</note><a/></TandroPreset>\n<!-- end -->\n";

juce::MemoryBlock fuzzedFile (int round, juce::Random& random)
{
    switch (round % 4)
    {
        case 0:
            return XmlMutator::randomBytes (random);
        case 1:
            return XmlMutator::mutate (handWrittenPreset, random);
        default:
            return XmlMutator::mutate (validPreset, random);
    }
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
        const auto bytes = fuzzedFile (i, random);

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

        const auto bytes = fuzzedFile (i + 1, random);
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
