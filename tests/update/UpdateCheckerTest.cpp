#include "update/UpdateChecker.h"
#include "tests/support/CurlTestTrust.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/update/LoopbackVersionServer.h"
#include "tests/update/PeakMemory.h"
#include "tests/update/StalledLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace
{
const juce::String productPage = "https://www.merovane.example/Plugins/Tandro";

/** Everything written to standard error during its scope, then passed on to
    the real standard error, so that a framework assertion still shows. */
struct StderrCapture
{
    StderrCapture()
    {
        std::cerr.flush();
        std::fflush (stderr);
        saved = dup (STDERR_FILENO);
        const auto fd = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        dup2 (fd, STDERR_FILENO);
        close (fd);
    }

    ~StderrCapture() { finish(); }

    juce::String finish()
    {
        if (saved >= 0)
        {
            std::cerr.flush();
            std::fflush (stderr);
            dup2 (saved, STDERR_FILENO);
            close (saved);
            saved = -1;
            text = file.loadFileAsString();
            file.deleteFile();
            std::cerr << text << std::flush;
        }

        return text;
    }

    // A name of its own: test processes run in parallel, and two that picked
    // the same free name would write into one file.
    juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tandro-stderr-" + juce::Uuid().toString() + ".txt");
    int saved = -1;
    juce::String text;
};

enum class Dialog
{
    newVersion,
    upToDate,
    checkFailed,
    connectionFailed
};

struct DialogText
{
    juce::String title, message;
    juce::uint32 outline;
    std::vector<std::tuple<juce::String, int, int>> buttons; // text, result, key
};

DialogText expectedDialog (Dialog dialog, const juce::String& latest)
{
    switch (dialog)
    {
        case Dialog::newVersion:
            return {"New Version Available", "A new version (v" + latest + ") is available!\n\nDownload it from our website.", 0xff808080, {{"Go to Website", 1, juce::KeyPress::returnKey}, {"Close", 0, juce::KeyPress::escapeKey}}};
        case Dialog::upToDate:
            return {"Up to Date", "You are running the latest version: v2.1.0", 0xff32cd32, {{"Close", 0, juce::KeyPress::escapeKey}}};
        case Dialog::checkFailed:
            return {"Update Check Failed", "Could not check for updates. Please try again later.", 0xffff0000, {{"OK", 0, juce::KeyPress::returnKey}}};
        case Dialog::connectionFailed:
            return {"Connection Failed", "Could not connect to update server. Please check your internet connection.", 0xffff0000, {{"OK", 0, juce::KeyPress::returnKey}}};
    }

    return {};
}

juce::AlertWindow* openDialog()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

juce::Array<juce::TextButton*> buttonsOf (juce::AlertWindow& window)
{
    juce::Array<juce::TextButton*> buttons;

    for (auto* c : window.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (c))
            buttons.add (b);

    // The framework lays the buttons out from left to right in the order they
    // were added.
    std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b)
               { return a->getX() < b->getX(); });
    return buttons;
}

void expectDialog (juce::AlertWindow& window, const DialogText& expected)
{
    EXPECT_EQ (window.getName(), expected.title);
    // The framework keeps the message as the window's accessible description.
    EXPECT_EQ (window.getDescription(), expected.title + ". " + expected.message);
    EXPECT_EQ (window.findColour (juce::AlertWindow::outlineColourId).getARGB(), expected.outline);

    const auto buttons = buttonsOf (window);
    ASSERT_EQ ((size_t) buttons.size(), expected.buttons.size());

    for (size_t i = 0; i < expected.buttons.size(); ++i)
    {
        auto* b = buttons[(int) i];
        const auto& [text, result, key] = expected.buttons[i];
        EXPECT_EQ (b->getButtonText(), text);
        EXPECT_EQ (b->getCommandID(), result);
        EXPECT_TRUE (b->isRegisteredForShortcut (juce::KeyPress (key)));
    }
}

/** Whether anything was opened within a short grace period, for the
    detached opener to have run if it was started. */
bool openedAnything (const FakeDesktopOpener& opener)
{
    for (int i = 0; i < 30 && ! opener.wasOpened(); ++i)
        juce::Thread::sleep (10);

    return opener.wasOpened();
}

/** Presses the key on the dialog and runs the message loop until the
    dialog's callback has deleted it. */
void answer (juce::AlertWindow& window, int key)
{
    juce::Component::SafePointer<juce::AlertWindow> alive (&window);
    EXPECT_TRUE (static_cast<juce::Component&> (window).keyPressed (juce::KeyPress (key)));

    for (int i = 0; i < 500 && alive != nullptr; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (alive, nullptr) << "the dialog's callback did not delete it";
}

struct ServerCase
{
    const char* name;
    LoopbackVersionServer::Options server;
    Dialog dialog;
    juce::String latest;
    /** The diagnostic lines after the first, with $URL for the address. */
    std::vector<juce::String> lines;
    /** Whether the run's authority is trusted; without it the checker has
        only the system's store, which must refuse the run's certificates. */
    bool testTrust = true;
    /** A host name whose lookup stalls, in place of 127.0.0.1. */
    juce::String stalledHost = {};
};

void PrintTo (const ServerCase& c, std::ostream* os)
{
    *os << c.name;
}

LoopbackVersionServer::Options body (const juce::String& text, int status = 200)
{
    LoopbackVersionServer::Options o;
    o.body = text;
    o.status = status;
    return o;
}

LoopbackVersionServer::Options mode (const juce::String& m, bool trusted = true)
{
    LoopbackVersionServer::Options o;
    o.mode = m;
    o.trustedCertificate = trusted;
    return o;
}

const juce::String newerDocument = R"({"version":"2.2.0"})";

LoopbackVersionServer::Options chunked()
{
    auto o = body (newerDocument);
    o.mode = "chunked";
    return o;
}

LoopbackVersionServer::Options redirects (int hops)
{
    auto o = body (newerDocument);
    o.mode = "redirect-chain";
    o.hops = hops;
    o.requests = hops + 1;
    return o;
}

/** One redirect to the scheme, where a plain listener would serve a newer
    version to whoever followed it. */
LoopbackVersionServer::Options redirectAway (const juce::String& scheme)
{
    auto o = body (newerDocument);
    o.mode = "redirect-away";
    o.scheme = scheme;
    return o;
}

ServerCase newer (const char* name, const juce::String& document, const juce::String& latest)
{
    return {name, body (document), Dialog::newVersion, latest, {"Received content: " + document, "Parsed version: " + latest, "New version detected: " + latest + " (current: 2.1.0)"}};
}

ServerCase notNewer (const char* name, const juce::String& document, const juce::String& latest)
{
    return {name, body (document), Dialog::upToDate, latest, {"Received content: " + document, "Parsed version: " + latest, "No new version. Current: 2.1.0, Latest: " + latest}};
}

ServerCase unparsable (const char* name, const juce::String& document)
{
    return {name, body (document), Dialog::checkFailed, {}, {"Received content: " + document, "Failed to parse JSON from: " + document}};
}

const juce::String deepNesting = juce::String::repeatedString ("[", 60000);

std::vector<ServerCase> serverCases()
{
    return {
        newer ("PatchField", R"({"version":"2.1.1"})", "2.1.1"),
        newer ("MinorField", R"({"version":"2.2"})", "2.2"),
        newer ("MajorOnly", R"({"version":"3"})", "3"),
        newer ("FieldsCompareAsNumbers", R"({"version":"2.10.0","notes":"ignored"})", "2.10.0"),
        newer ("NumberReadAsItsText", R"({"version": 3})", "3"),
        notNewer ("FewerFields", R"({"version":"2.1"})", "2.1"),
        notNewer ("OnlyCommonFieldsCount", R"({"version":"2.1.0.1"})", "2.1.0.1"),
        notNewer ("PrefixReadsAsZero", R"({"version":"v2.2.0"})", "v2.2.0"),
        notNewer ("Same", R"({"version":"2.1.0"})", "2.1.0"),
        notNewer ("OlderNumber", R"({"version": 2.1})", "2.1"),
        notNewer ("EmptyVersion", R"({"version":""})", ""),
        notNewer ("MissingMember", R"({"name":"Tandro"})", ""),
        notNewer ("EmptyBody", "", ""),
        notNewer ("Blanks", " \n\t \n", ""),
        notNewer ("Array", R"(["2.2.0"])", ""),
        unparsable ("NoBrackets", "2.2.0"),
        unparsable ("Malformed", R"({"version": "2.2")"),
        unparsable ("HtmlPage", "<html><body>Not here</body></html>"),
        unparsable ("DeepNesting", deepNesting),
        {"HttpErrorWithJsonBody", body (R"({"version":"9.9"})", 404), Dialog::checkFailed, {}, {"HTTP status 404 from: $URL"}},
        {"HttpErrorWithEmptyBody", body ({}, 503), Dialog::checkFailed, {}, {"HTTP status 503 from: $URL"}},
        {"ConnectionRefused", mode ("refused"), Dialog::connectionFailed, {}, {"Failed to connect to: $URL"}},
        {"NeverAnswers", mode ("silent"), Dialog::connectionFailed, {}, {"Failed to connect to: $URL"}},
        {"UntrustedCertificate", mode ("body", false), Dialog::connectionFailed, {}, {"Failed to connect to: $URL"}},
        {"SystemStoreRefusesTheTestAuthority", body (R"({"version":"2.2"})"), Dialog::connectionFailed, {}, {"Failed to connect to: $URL"}, false},
        {"NeverAnswersTheRequest", mode ("mute"), Dialog::connectionFailed, {}, {"Failed to connect to: $URL"}},
        {"BodyBreaksOff", mode ("truncated"), Dialog::checkFailed, {}, {"Response broke off from: $URL"}},
        {"HugeBody", mode ("large"), Dialog::checkFailed, {}, {"Response larger than 65536 bytes, stopped reading from: $URL"}},
        {"SlowEndlessBody", mode ("trickle"), Dialog::checkFailed, {}, {"No complete response within 8000 ms, stopped reading from: $URL"}},
        // About 1 MB in the transfer coding gzip that unpacks to 1 GiB: the
        // body is counted as delivered, never unpacked.
        {"TransferCodedBomb", mode ("gzip-bomb"), Dialog::checkFailed, {}, {"Response larger than 65536 bytes, stopped reading from: $URL"}},
        {"TransferCodedChunkedBomb", mode ("gzip-chunked-bomb"), Dialog::checkFailed, {}, {"Response larger than 65536 bytes, stopped reading from: $URL"}},
        {"ChunkedDocument", chunked(), Dialog::newVersion, "2.2.0", {"Received content: " + newerDocument, "Parsed version: 2.2.0", "New version detected: 2.2.0 (current: 2.1.0)"}},
        {"FiveRedirectsFollowed", redirects (5), Dialog::newVersion, "2.2.0", {"Received content: " + newerDocument, "Parsed version: 2.2.0", "New version detected: 2.2.0 (current: 2.1.0)"}},
        {"SixRedirectsRefused", redirects (6), Dialog::checkFailed, {}, {"More than 5 redirects, stopped following from: $URL"}},
        {"RedirectToHttpRefused", redirectAway ("http"), Dialog::checkFailed, {}, {"Redirect away from HTTPS, stopped following from: $URL"}},
        {"RedirectToFtpRefused", redirectAway ("ftp"), Dialog::checkFailed, {}, {"Redirect away from HTTPS, stopped following from: $URL"}},
        {"LookupStalls", body (newerDocument), Dialog::connectionFailed, {}, {"Failed to connect to: $URL"}, true, "stalled-lookup.invalid"},
    };
}

class UpdateCheckerServerTest : public ::testing::TestWithParam<ServerCase>
{
};

/** How long a check may take: the connection time-out when no answer came,
    else the bound of the whole request; either with 2 s to spare for a busy
    machine. Without the bounds a hostile server holds the check for its
    whole lifetime of 30 s, a stalled lookup for 20 s. */
std::chrono::milliseconds allowedTime (Dialog dialog)
{
    return std::chrono::milliseconds ((dialog == Dialog::connectionFailed ? 5000 : 8000) + 2000);
}

/** Far more than a version document and the transfer's buffers, far less
    than an unpacked bomb. */
constexpr double allowedMemoryRiseInMegabytes = 64.0;
} // namespace

TEST_P (UpdateCheckerServerTest, ShowsTheDialogAndDiagnosticsForTheAnswer)
{
    if (! GuiTestSupport::hasDisplay())
        GTEST_SKIP() << GuiTestSupport::noDisplayReason;

    const auto& c = GetParam();
    TestCertificates certificates;
    std::optional<ScopedCurlTestTrust> trust;

    if (c.testTrust)
        trust.emplace (certificates.authority());

    LoopbackVersionServer server (certificates, c.server);
    std::optional<ScopedStalledLookup> stall;

    if (c.stalledHost.isNotEmpty())
    {
        // Else the name would go to the system's resolver, off the machine.
        ASSERT_TRUE (ScopedStalledLookup::isInterposed());
        stall.emplace (c.stalledHost);
    }

    const auto url = server.versionJsonUrl (c.stalledHost.isNotEmpty() ? c.stalledHost : "127.0.0.1");

    UpdateChecker checker ("2.1.0", url, productPage);
    StderrCapture capture;
    ScopedPeakMemory memory;
    const auto start = std::chrono::steady_clock::now();
    checker.checkForUpdates();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start);
    const auto memoryRise = memory.riseInMegabytes();
    stall.reset();

    std::cout << "elapsed " << elapsed.count() << " ms, memory peak " << juce::String (memoryRise, 1) << " MB above the start" << std::endl;
    EXPECT_LE (elapsed, allowedTime (c.dialog));
    EXPECT_LT (memoryRise, allowedMemoryRiseInMegabytes);

    juce::String expected = "Checking for updates from: " + url + "\n";

    for (const auto& line : c.lines)
        expected << line.replace ("$URL", url) << "\n";

    EXPECT_EQ (capture.finish(), expected);

    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    const auto text = expectedDialog (c.dialog, c.latest);
    expectDialog (*dialog, text);

    // Every dialog's last button is its "Close" or "OK"; none opens anything.
    FakeDesktopOpener opener;
    answer (*dialog, std::get<2> (text.buttons.back()));
    EXPECT_FALSE (openedAnything (opener));
}

INSTANTIATE_TEST_SUITE_P (Answers, UpdateCheckerServerTest, ::testing::ValuesIn (serverCases()), [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

TEST (UpdateChecker, GoToWebsiteOpensExactlyTheProductPageEvenAfterTheOwnerIsGone)
{
    if (! GuiTestSupport::hasDisplay())
        GTEST_SKIP() << GuiTestSupport::noDisplayReason;

    TestCertificates certificates;
    ScopedCurlTestTrust trust (certificates.authority());
    auto options = body (R"({"version":"2.2.0"})");
    options.requests = 4;
    LoopbackVersionServer server (certificates, options);
    FakeDesktopOpener opener;

    struct Step
    {
        int key;
        bool ownerClosedFirst;
        bool opens;
    };

    for (const auto step : {Step {juce::KeyPress::returnKey, false, true}, Step {juce::KeyPress::escapeKey, false, false}, Step {juce::KeyPress::returnKey, true, true}, Step {juce::KeyPress::escapeKey, true, false}})
    {
        SCOPED_TRACE (juce::String (step.key == juce::KeyPress::returnKey ? "Return" : "Escape") + (step.ownerClosedFirst ? " after the owner closed" : ""));
        opener.clear();

        // Stands in for the editor: the checker's owner and the dialogs' parent.
        auto owner = std::make_unique<juce::Component>();
        owner->setBounds (300, 200, 620, 720);
        owner->addToDesktop (0);
        owner->setVisible (true);
        auto checker = std::make_unique<UpdateChecker> ("2.1.0", server.versionJsonUrl(), productPage);
        checker->parentComponent = owner.get();
        checker->checkForUpdates();

        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr);
        expectDialog (*dialog, expectedDialog (Dialog::newVersion, "2.2.0"));
        EXPECT_EQ (dialog->getScreenBounds().getCentre(), owner->getScreenBounds().getCentre());

        if (step.ownerClosedFirst)
        {
            checker.reset();
            owner.reset();
        }

        answer (*dialog, step.key);

        if (step.opens)
            EXPECT_EQ (opener.waitForArguments(), juce::StringArray {productPage});
        else
            EXPECT_FALSE (openedAnything (opener));
    }
}
