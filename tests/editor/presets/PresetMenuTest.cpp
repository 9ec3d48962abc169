/*
 * Flattens each menu that PresetMenu::build returns into plain rows and compares them with
 * expected ones, so order, ids, ticks and separators are checked without showing a menu. itemsOf
 * does the flattening, and Item's operators decide a match and print a row that fails. The input
 * files are only paths; nothing here creates them on disk. The id and width calculations are
 * called directly.
 */
#include "editor/presets/PresetMenu.h"

#include <gtest/gtest.h>

namespace
{
struct Item
{
    int id;
    juce::String text;
    bool enabled, ticked, separator;

    bool operator== (const Item& o) const
    {
        return id == o.id && text == o.text && enabled == o.enabled && ticked == o.ticked && separator == o.separator;
    }
};

std::ostream& operator<< (std::ostream& os, const Item& i)
{
    return os << "{" << i.id << " '" << i.text << "' " << i.enabled << i.ticked << i.separator << "}";
}

std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;

    // The iterator starts before the first item, so next() has to succeed before getItem() may be
    // read.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& i = it.getItem();
        items.push_back ({i.itemID, i.text, i.isEnabled, i.isTicked, i.isSeparator});
    }

    return items;
}

juce::Array<juce::File> files (std::initializer_list<const char*> names)
{
    juce::Array<juce::File> result;

    for (auto* name : names)
        result.add (juce::File ("/presets").getChildFile (name));

    return result;
}
} // namespace

TEST (PresetMenu, EmptyFolderOffersTheFixedItems)
{
    const std::vector<Item> expected {
        {1, "Default Setting", true, true, false},
        {0, "", true, false, true},
        {998, "Save As...", true, false, false},
        {999, "Open Preset Folder", true, false, false},
    };

    EXPECT_EQ (itemsOf (PresetMenu::build ({}, "Default Setting")), expected);
}

TEST (PresetMenu, TicksTheCurrentNameWithCaseCounting)
{
    const auto items = itemsOf (PresetMenu::build (files ({"bass.xml", "Bass.XML", "Keys.xml"}), "Bass"));

    // One default item, three presets, a separator and two commands make seven. A fatal check,
    // because the indexing below would run past the end of a shorter list.
    ASSERT_EQ (items.size(), 7u);
    EXPECT_EQ (items[0], (Item {1, "Default Setting", true, false, false}));
    EXPECT_EQ (items[1], (Item {2, "bass", true, false, false}));
    EXPECT_EQ (items[2], (Item {3, "Bass", true, true, false}));
    EXPECT_EQ (items[3], (Item {4, "Keys", true, false, false}));
}

TEST (PresetMenu, OffersTheFirstTwentyAsIdsTwoToTwentyOne)
{
    juce::Array<juce::File> presets;

    for (int i = 0; i < 25; ++i)
        presets.add (juce::File ("/presets/P" + juce::String (i) + ".xml"));

    const auto items = itemsOf (PresetMenu::build (presets, "P24"));
    // 25 files still give 1 + 20 + 1 + 2 = 24 rows. The current name, P24, lies beyond the first
    // twenty, so none of the twenty rows is ticked.
    ASSERT_EQ (items.size(), 24u);

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (items[(size_t) i + 1], (Item {i + 2, "P" + juce::String (i), true, false, false}));

    EXPECT_TRUE (items[21].separator);

    // Id 2 is index 0 and id 21 is index 19; id 1 is the default item and has no index.
    for (int id : {1, 2, 21})
        EXPECT_EQ (PresetMenu::presetIndexForId (id), id == 1 ? -1 : id - 2);

    for (int id : {0, 22, 998, 999, -1})
        EXPECT_EQ (PresetMenu::presetIndexForId (id), -1);
}

TEST (PresetMenu, MinimumWidthFollowsTheWindowScale)
{
    EXPECT_EQ (PresetMenu::minimumWidth (1.0f), 160);
    // 160 * 500 / 620 is about 129.03, and 160 * 1400 / 620 below about 361.29.
    EXPECT_EQ (PresetMenu::minimumWidth (500.0f / 620.0f), 129);
    EXPECT_EQ (PresetMenu::minimumWidth (1400.0f / 620.0f), 361);
}
