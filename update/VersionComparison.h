#pragma once

#include <juce_core/juce_core.h>

namespace VersionComparison
{
/** True when latest names a newer version than current.

    Both are split at every "." into fields (an empty text has none, two dots
    in a row make an empty field); fields are compared pairwise as integers,
    read the way atoi reads them (leading blanks, an optional sign, the digits
    up to the first other character, 0 without digits; values beyond the int
    range saturate). The first differing pair decides; when every common field
    is equal, or either text has no field, latest is not newer. */
bool isNewer (const juce::String& current, const juce::String& latest);

/** One version field's integer value, as described above. */
int fieldValue (const juce::String& field);
} // namespace VersionComparison
