#pragma once

/** The help texts the window's tooltip box shows, one per main control and
    two for the correlation display (its top zone and its selector). */
namespace TooltipTexts
{
inline constexpr const char* channel = "Channel Button: Select the channel\nwhere the fix will be applied";
inline constexpr const char* threshold = "Threshold: Correlation level below\nwhich correction is applied";
inline constexpr const char* frequency = "Frequency: Center frequency\nfor the correction";
inline constexpr const char* width = "Width: Defines how broad or narrow the\ncorrection is applied around the center\nfrequency";
inline constexpr const char* mode = "Mode: Listening mode Stereo or Mono";
inline constexpr const char* band = "Band:Full or Low Band monitoring.\nUseful for monitoring the impact of the\nfix on the lower end of the spectrum.";
inline constexpr const char* power = "Bypass: Toggles the fix on or off";
inline constexpr const char* display = "Lirandex: Measures the relationship\nbetween the Left and Right channels\nacross the entire frequency spectrum.";
inline constexpr const char* resolution = "Spectral Resolution: Sets the analysis\nbandwidth for the correlation display.";
} // namespace TooltipTexts
