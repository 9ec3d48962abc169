#include "update/VersionComparison.h"

#include <climits>
#include <cstdlib>

int VersionComparison::fieldValue (const juce::String& field)
{
    // strtol reads exactly what atoi reads, but reports overflow instead of
    // leaving it undefined; the long result is clamped into the int range.
    const auto value = std::strtol (field.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit<long> (INT_MIN, INT_MAX, value);
}

bool VersionComparison::isNewer (const juce::String& current, const juce::String& latest)
{
    juce::StringArray currentFields, latestFields;
    currentFields.addTokens (current, ".", "");
    latestFields.addTokens (latest, ".", "");

    for (int i = 0; i < currentFields.size() && i < latestFields.size(); ++i)
    {
        const auto a = fieldValue (currentFields[i]);
        const auto b = fieldValue (latestFields[i]);

        if (a != b)
            return b > a;
    }

    return false;
}
