#pragma once

/** The IDs and display names of the plug-in's seven parameters, the one place
    every part of the system takes them from. The IDs are also the keys of the
    saved state and of preset files, so they must never change. */
namespace ParameterIds
{
inline constexpr const char* frequency = "frequency";
inline constexpr const char* allPassQ = "allPassQ";
inline constexpr const char* chnl = "chnl";
inline constexpr const char* bandSelect = "bandSelect";
inline constexpr const char* monoListen = "monoListen";
inline constexpr const char* corrThreshold = "corrThreshold";
inline constexpr const char* bpassdelay = "bpassdelay";
} // namespace ParameterIds

namespace ParameterNames
{
inline constexpr const char* frequency = "FREQ";
inline constexpr const char* allPassQ = "FOCUS";
inline constexpr const char* chnl = "CHNL";
inline constexpr const char* bandSelect = "BAND";
inline constexpr const char* monoListen = "MODE";
inline constexpr const char* corrThreshold = "THR";
inline constexpr const char* bpassdelay = "Bypass";
} // namespace ParameterNames
