#include "tests/update/StalledLookup.h"

#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <netdb.h>
#include <string>

namespace
{
std::mutex mutex;
std::condition_variable released;
std::string stalledName;
std::chrono::milliseconds maxStall {0};
// Counts the releases, so that a lookup held by one object is let go even
// when the next object stalls the same name again at once.
unsigned long release = 0;

using GetAddrInfo = int (*) (const char*, const char*, const addrinfo*, addrinfo**);

GetAddrInfo systemGetAddrInfo()
{
    static const auto real = reinterpret_cast<GetAddrInfo> (dlsym (RTLD_NEXT, "getaddrinfo"));
    return real;
}
} // namespace

// Default visibility: exported, so that it comes before the C library's in
// the lookup of every library in the process, libcurl's among them.
extern "C" __attribute__ ((visibility ("default"))) int getaddrinfo (const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    {
        std::unique_lock<std::mutex> lock (mutex);

        if (node != nullptr && ! stalledName.empty() && stalledName == node)
        {
            const auto heldAt = release;
            released.wait_for (lock, maxStall, [heldAt]
                               { return release != heldAt; });
            return EAI_AGAIN;
        }
    }

    auto* real = systemGetAddrInfo();
    return real != nullptr ? real (node, service, hints, result) : EAI_SYSTEM;
}

ScopedStalledLookup::ScopedStalledLookup (const juce::String& hostName, int maxStallMs)
{
    std::lock_guard<std::mutex> lock (mutex);
    stalledName = hostName.toStdString();
    maxStall = std::chrono::milliseconds (maxStallMs);
}

ScopedStalledLookup::~ScopedStalledLookup()
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        stalledName.clear();
        ++release;
    }

    released.notify_all();
}

bool ScopedStalledLookup::isInterposed()
{
    return dlsym (RTLD_DEFAULT, "getaddrinfo") == reinterpret_cast<void*> (&getaddrinfo);
}
