#include "desktop/DesktopOpener.h"

bool DesktopOpener::open (const juce::String& target)
{
    if (target.isEmpty())
        return false;

    // setsid -f forks the opener into a session of its own and exits at once,
    // so the wait below is short and reaps it: the host keeps no zombie child,
    // and an opener that stays up with its application never holds us.
    juce::ChildProcess launcher;

    if (! launcher.start (juce::StringArray {"setsid", "-f", "xdg-open", target}, 0))
        return false;

    launcher.waitForProcessToFinish (2000);
    return true;
}
