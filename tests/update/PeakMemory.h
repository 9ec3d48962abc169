#pragma once

#include <juce_core/juce_core.h>

#include <fstream>
#include <stdexcept>
#include <string>

/** How far the process's resident memory rose above its size at the start
    of the scope, at its highest: the kernel's high-water mark, reset when the
    scope starts (Linux 4.0 and later). */
class ScopedPeakMemory
{
public:
    ScopedPeakMemory()
    {
        std::ofstream resetPeak ("/proc/self/clear_refs");
        resetPeak << "5" << std::flush;

        if (! resetPeak.good())
            throw std::runtime_error ("the kernel did not reset the memory peak (/proc/self/clear_refs)");

        startKilobytes = statusKilobytes ("VmRSS:");
    }

    double riseInMegabytes() const { return (double) (statusKilobytes ("VmHWM:") - startKilobytes) / 1024.0; }

private:
    static juce::int64 statusKilobytes (const std::string& field)
    {
        std::ifstream status ("/proc/self/status");

        for (std::string line; std::getline (status, line);)
            if (line.rfind (field, 0) == 0)
                return juce::String (line.substr (field.size())).trim().getLargeIntValue();

        throw std::runtime_error ("no " + field + " in /proc/self/status");
    }

    juce::int64 startKilobytes = 0;
};
