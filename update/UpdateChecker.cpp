/*
 * Runs one update check from start to finish on the calling thread and ends it by opening a
 * dialog. checkForUpdates is a chain of guards: a step that fails writes its reason, opens a
 * dialog and returns, so the later steps can rely on a document that arrived and parsed. The show
 * functions build their windows on the heap and hand them to present, which enters the modal state
 * without waiting for the answer and arranges the deletion.
 */
#include "update/UpdateChecker.h"

#include "desktop/DesktopOpener.h"
#include "update/JsonNesting.h"
#include "update/QueuedInput.h"
#include "update/VersionComparison.h"
#include "update/VersionDocumentRequest.h"

#include <iostream>

namespace
{
void writeDiagnostic (const juce::String& line)
{
    // std::endl flushes, so the line about the start of a check is out before the blocking request
    // begins.
    std::cerr << line << std::endl;
}

// Gives the text for standard error only. The two outcomes without a text here, notConnected and
// received, are handled by the caller, which never passes them in.
juce::String describeFailure (const VersionDocumentRequest::Result& result, const VersionDocumentRequest::Limits& limits, const juce::String& url)
{
    using Outcome = VersionDocumentRequest::Outcome;

    switch (result.outcome)
    {
        case Outcome::httpError:
            return "HTTP status " + juce::String (result.statusCode) + " from: " + url;
        case Outcome::tooLarge:
            return "Response larger than " + juce::String (limits.maxBytes) + " bytes, stopped reading from: " + url;
        case Outcome::incomplete:
            return "Response broke off from: " + url;
        case Outcome::timedOut:
            return "No complete response within " + juce::String (limits.totalTimeMs) + " ms, stopped reading from: " + url;
        case Outcome::redirectLeftHttps:
            return "Redirect away from HTTPS, stopped following from: " + url;
        case Outcome::tooManyRedirects:
            return "More than " + juce::String (limits.maxRedirects) + " redirects, stopped following from: " + url;
        case Outcome::notConnected:
        case Outcome::received:
            break;
    }

    return {};
}
} // namespace

UpdateChecker::UpdateChecker()
    : UpdateChecker (TANDRO_PRODUCT_VERSION, TANDRO_VERSION_JSON_URL, TANDRO_PRODUCT_PAGE_URL)
{
}

UpdateChecker::UpdateChecker (juce::String current, juce::String versionJson, juce::String productPage)
    : currentVersion (std::move (current))
    , versionJsonUrl (std::move (versionJson))
    , productPageUrl (std::move (productPage))
{
}

void UpdateChecker::checkForUpdates()
{
    using Outcome = VersionDocumentRequest::Outcome;

    writeDiagnostic ("Checking for updates from: " + versionJsonUrl);

    // The same limits go to the request and to describeFailure, so the numbers in a message are
    // the ones that were applied.
    const VersionDocumentRequest::Limits limits;
    const auto response = VersionDocumentRequest::fetch (juce::URL (versionJsonUrl), limits);

    // The window was frozen while the request ran; what the user pressed
    // meanwhile must not answer the dialog that is about to take the focus.
    QueuedInput::discardPresses();

    // A deadline that passes before the first status line also counts as not connected; one that
    // passes later is reported as timedOut and takes the next branch.
    if (response.outcome == Outcome::notConnected)
    {
        writeDiagnostic ("Failed to connect to: " + versionJsonUrl);
        showConnectionFailedWindow();
        return;
    }

    // The request fills in the content only for a received document, so nothing below may run for
    // another outcome.
    if (response.outcome != Outcome::received)
    {
        writeDiagnostic (describeFailure (response, limits, versionJsonUrl));
        showCheckFailedWindow();
        return;
    }

    const auto& content = response.content;
    writeDiagnostic ("Received content: " + content);

    // Far deeper than any version document, far shallower than what would
    // exhaust the message thread's stack in the parser.
    constexpr int maxJsonDepth = 256;
    juce::var parsed;

    // The depth test must stay on the left: the short circuit keeps a text that is too deep away
    // from the recursive parser. 256 nested "[" still reach it, the 257th does not.
    if (JsonNesting::exceeds (content, maxJsonDepth) || juce::JSON::parse (content, parsed).failed())
    {
        writeDiagnostic ("Failed to parse JSON from: " + content);
        showCheckFailedWindow();
        return;
    }

    const auto latest = parsed["version"].toString();
    writeDiagnostic ("Parsed version: " + latest);

    // Fields compare as numbers: from 1.9.0 to 1.10.0 the second pair, 9 and 10, decides for
    // newer, where a text comparison would not.
    if (VersionComparison::isNewer (currentVersion, latest))
    {
        writeDiagnostic ("New version detected: " + latest + " (current: " + currentVersion + ")");
        showUpdateWindow (latest);
    }
    else
    {
        writeDiagnostic ("No new version. Current: " + currentVersion + ", Latest: " + latest);
        showNoUpdateWindow();
    }
}

// Takes ownership of the window, which must come from new. An empty onResult means that the answer
// needs no action.
void UpdateChecker::present (juce::AlertWindow& window, std::function<void (int)> onResult)
{
    if (parentComponent != nullptr)
        window.centreAroundComponent (parentComponent, window.getWidth(), window.getHeight());

    // Nobody owns the window: the callback deletes it, whatever the answer.
    auto* w = &window;
    // The final false leaves the deletion to the callback; with true the window would be deleted
    // twice.
    window.enterModalState (true,
                            juce::ModalCallbackFunction::create ([w, onResult] (int result)
                                                                 {
                                                                     // The handler runs before the deletion, so the
                                                                     // window still exists while it works.
                                                                     if (onResult)
                                                                         onResult (result);
                                                                     delete w; }),
                            false);
}

void UpdateChecker::showConnectionFailedWindow()
{
    auto* w = new juce::AlertWindow ("Connection Failed", "Could not connect to update server. Please check your internet connection.", juce::MessageBoxIconType::NoIcon, nullptr);
    w->setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xffff0000));
    w->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey));
    present (*w, {});
}

// Shared by all failures after the server has answered, unreadable JSON included; the exact reason
// goes only to standard error.
void UpdateChecker::showCheckFailedWindow()
{
    auto* w = new juce::AlertWindow ("Update Check Failed", "Could not check for updates. Please try again later.", juce::MessageBoxIconType::NoIcon, nullptr);
    w->setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xffff0000));
    w->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey));
    present (*w, {});
}

// Also shown when the document names an older version than the running one, hence the text quotes
// currentVersion.
void UpdateChecker::showNoUpdateWindow()
{
    auto* w = new juce::AlertWindow ("Up to Date", "You are running the latest version: v" + currentVersion, juce::MessageBoxIconType::NoIcon, nullptr);
    w->setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xff32cd32));
    w->addButton ("Close", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    present (*w, {});
}

void UpdateChecker::showUpdateWindow (const juce::String& latestVersion)
{
    auto* w = new juce::AlertWindow ("New Version Available", "A new version (v" + latestVersion + ") is available!\n\nDownload it from our website.", juce::MessageBoxIconType::NoIcon, nullptr);
    w->setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xff808080));
    // The button's 1 is what the handler below tests for; Close and the escape key give 0 and open
    // nothing.
    w->addButton ("Go to Website", 1, juce::KeyPress (juce::KeyPress::returnKey));
    w->addButton ("Close", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The dialog may outlive the editor and this checker, so the callback
    // keeps its own copy of the address and nothing of the checker.
    present (*w, [address = productPageUrl] (int result)
             {
                 if (result == 1)
                     DesktopOpener::open (address); });
}
