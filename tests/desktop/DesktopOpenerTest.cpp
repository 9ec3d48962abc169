/*
 * Opens a path with spaces, a web address with a query and a string holding a shell command; each
 * must arrive whole as a single argument, and an empty target must be refused.
 */
#include "desktop/DesktopOpener.h"
#include "tests/support/FakeDesktopOpener.h"

#include <gtest/gtest.h>

TEST (DesktopOpener, HandsTheTargetOverAsOneArgumentWithoutAShell)
{
    const char* targets[] = {"/tmp/a folder with spaces/Presets",
                             "https://merovane.example/Plugins/Tandro?a=1&b=2",
                             "/tmp/x; touch /tmp/tandro-opener-injected"};

    for (auto* target : targets)
    {
        FakeDesktopOpener fake;
        ASSERT_TRUE (DesktopOpener::open (target));
        EXPECT_EQ (fake.waitForArguments(), juce::StringArray {target});
    }

    EXPECT_FALSE (juce::File ("/tmp/tandro-opener-injected").exists());
    EXPECT_FALSE (DesktopOpener::open ({}));
}
