#pragma once

#include <juce_core/juce_core.h>

/** Makes every name lookup of one host name stall for the object's lifetime,
    as a resolver that never answers does; lookups of other names are
    untouched.

    The test executable interposes its own getaddrinfo, which libcurl's
    resolver thread calls: a lookup of the name waits until the object is
    destroyed (at most maxStallMs) and then fails. The lookup never reaches
    the system's resolver, so nothing leaves the machine; isInterposed tells
    whether the executable's getaddrinfo is the one the process uses, which a
    test checks before it looks anything up. */
struct ScopedStalledLookup
{
    explicit ScopedStalledLookup (const juce::String& hostName, int maxStallMs = 20000);
    ~ScopedStalledLookup();

    ScopedStalledLookup (const ScopedStalledLookup&) = delete;
    ScopedStalledLookup& operator= (const ScopedStalledLookup&) = delete;

    static bool isInterposed();
};
