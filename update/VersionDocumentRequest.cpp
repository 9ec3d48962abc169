#include "update/VersionDocumentRequest.h"

#include <curl/curl.h>

#include <chrono>
#include <dlfcn.h>

namespace
{
using Clock = std::chrono::steady_clock;
using Outcome = VersionDocumentRequest::Outcome;

/** A name lookup left running at a deadline finishes later on libcurl's
    resolver thread, perhaps after the host has unloaded the plug-in: libcurl
    then stays loaded until the process ends, so that the thread never
    returns into code that is gone. */
bool keepLibraryLoaded()
{
    Dl_info library {};

    return dladdr (reinterpret_cast<void*> (&curl_easy_init), &library) != 0
           && library.dli_fname != nullptr
           && dlopen (library.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

/** libcurl is set up once per process, before its first handle. The request
    also needs libcurl's resolver to run name lookups on a thread of its own:
    a lookup made on the calling thread could not be left at the deadline, so
    a libcurl without one is not used at all. */
bool libraryIsUsable()
{
    static const bool usable = curl_global_init (CURL_GLOBAL_DEFAULT) == CURLE_OK
                               && (curl_version_info (CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS) != 0
                               && keepLibraryLoaded();
    return usable;
}

/** What the server has delivered so far, filled by libcurl's write callback. */
struct Transfer
{
    CURL* handle = nullptr;
    size_t maxBytes = 0;
    juce::MemoryBlock body;
    bool tooLarge = false;
    bool errorStatus = false;

    /** The status of the latest answer, 0 before the first status line. */
    long statusCode() const
    {
        long code = 0;
        curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    static bool isSuccess (long code) { return code >= 200 && code <= 299; }
};

/** Returning less than it was given ends the transfer. The bytes are
    counted as the server sent them: nothing unpacks them on the way. */
size_t receive (char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*> (user);
    const auto bytes = size * count;

    // The body of an error status is never read.
    if (! Transfer::isSuccess (transfer.statusCode()))
    {
        transfer.errorStatus = true;
        return 0;
    }

    if (bytes > transfer.maxBytes - transfer.body.getSize())
    {
        transfer.tooLarge = true;
        return 0;
    }

    transfer.body.append (data, bytes);
    return bytes;
}

/** One easy handle, run through a multi handle of its own so that the
    calling thread decides how long to wait; taken apart in the right order. */
struct Session
{
    Session() = default;

    /** Once the easy handle's options are set. */
    bool start()
    {
        added = curl_multi_add_handle (multi, easy) == CURLM_OK;
        return added;
    }

    ~Session()
    {
        // With CURLOPT_QUICK_EXIT set, a name lookup still running is left
        // to the resolver's thread instead of being waited for here.
        if (added)
            curl_multi_remove_handle (multi, easy);

        if (easy != nullptr)
            curl_easy_cleanup (easy);

        if (multi != nullptr)
            curl_multi_cleanup (multi);
    }

    Session (const Session&) = delete;
    Session& operator= (const Session&) = delete;

    CURLM* multi = curl_multi_init();
    CURL* easy = curl_easy_init();
    bool added = false;
};

bool configure (CURL* easy, const juce::URL& url, Transfer& transfer, const VersionDocumentRequest::Limits& limits)
{
    // The user agent the framework's own requests send.
    static const auto userAgent = juce::String ("curl/") + curl_version_info (CURLVERSION_NOW)->version;

    const auto set = [easy] (CURLoption option, auto value)
    { return curl_easy_setopt (easy, option, value) == CURLE_OK; };

    return set (CURLOPT_URL, url.toString (false).toRawUTF8())
           && set (CURLOPT_PROTOCOLS_STR, "https")
           && set (CURLOPT_REDIR_PROTOCOLS_STR, "https")
           && set (CURLOPT_FOLLOWLOCATION, 1L)
           && set (CURLOPT_MAXREDIRS, (long) limits.maxRedirects)
           && set (CURLOPT_SSL_VERIFYPEER, 1L)
           && set (CURLOPT_SSL_VERIFYHOST, 2L)
           // One switch for every unpacking stage, content and transfer
           // codings alike: a megabyte of gzip unpacks to a gigabyte. The
           // chunked framing is still taken off, which only ever shrinks the
           // body; switching transfer decoding off instead would leave that
           // framing in the document and unpack gzip all the same.
           && set (CURLOPT_HTTP_CONTENT_DECODING, 0L)
           && set (CURLOPT_CONNECTTIMEOUT_MS, (long) limits.connectionTimeoutMs)
           && set (CURLOPT_TIMEOUT_MS, (long) limits.totalTimeMs)
           // A host's process: no signals, and no wait for a stalled lookup.
           && set (CURLOPT_NOSIGNAL, 1L)
           && set (CURLOPT_QUICK_EXIT, 1L)
           && set (CURLOPT_USERAGENT, userAgent.toRawUTF8())
           && set (CURLOPT_WRITEFUNCTION, &receive)
           && set (CURLOPT_WRITEDATA, static_cast<void*> (&transfer));
}

struct Ending
{
    /** Left at a deadline of ours, not ended by libcurl. */
    bool outOfTime = false;
    /** A status line has come (a redirect's counts). */
    bool answered = false;
    CURLcode code = CURLE_OK;
};

/** Runs the transfer on the calling thread until it ends or a deadline
    passes: the connection's until the first status line, then the whole
    request's. libcurl never blocks inside these calls, and each wait ends at
    the deadline at the latest. */
Ending run (CURLM* multi, const Transfer& transfer, const VersionDocumentRequest::Limits& limits)
{
    const auto start = Clock::now();
    const auto connectionDeadline = start + std::chrono::milliseconds (limits.connectionTimeoutMs);
    const auto totalDeadline = start + std::chrono::milliseconds (limits.totalTimeMs);
    Ending ending;

    for (;;)
    {
        int running = 0;

        if (curl_multi_perform (multi, &running) != CURLM_OK)
        {
            ending.code = CURLE_FAILED_INIT;
            return ending;
        }

        ending.answered = ending.answered || transfer.statusCode() != 0;

        if (running == 0)
        {
            int queued = 0;

            while (auto* message = curl_multi_info_read (multi, &queued))
                if (message->msg == CURLMSG_DONE)
                    ending.code = message->data.result;

            return ending;
        }

        const auto deadline = ending.answered ? totalDeadline : connectionDeadline;
        const auto now = Clock::now();

        if (now >= deadline)
        {
            ending.outOfTime = true;
            return ending;
        }

        const auto wait = std::chrono::ceil<std::chrono::milliseconds> (deadline - now).count();

        if (curl_multi_poll (multi, nullptr, 0, (int) wait, nullptr) != CURLM_OK)
        {
            ending.code = CURLE_FAILED_INIT;
            return ending;
        }
    }
}

bool isConnectionFailure (CURLcode code)
{
    switch (code)
    {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
            return true;
        default:
            return false;
    }
}

Outcome classify (const Ending& ending, const Transfer& transfer, CURL* easy)
{
    // Until the server has answered, whatever went wrong is a connection
    // that failed; a lookup that never came back is one of them.
    if (ending.outOfTime || ending.code == CURLE_OPERATION_TIMEDOUT)
        return ending.answered ? Outcome::timedOut : Outcome::notConnected;

    if (transfer.tooLarge)
        return Outcome::tooLarge;

    if (transfer.errorStatus)
        return Outcome::httpError;

    if (ending.code == CURLE_OK)
        return Transfer::isSuccess (transfer.statusCode()) ? Outcome::received : Outcome::httpError;

    if (ending.code == CURLE_TOO_MANY_REDIRECTS)
        return Outcome::tooManyRedirects;

    long redirects = 0;
    curl_easy_getinfo (easy, CURLINFO_REDIRECT_COUNT, &redirects);

    // The address itself is always HTTPS; a protocol refused after a
    // redirect is the redirect's.
    if (ending.code == CURLE_UNSUPPORTED_PROTOCOL && redirects > 0)
        return Outcome::redirectLeftHttps;

    if (! ending.answered || isConnectionFailure (ending.code))
        return Outcome::notConnected;

    return Outcome::incomplete;
}
} // namespace

VersionDocumentRequest::Result VersionDocumentRequest::fetch (const juce::URL& url, const Limits& limits)
{
    Result result;

    if (! libraryIsUsable())
        return result;

    Session session;

    if (session.multi == nullptr || session.easy == nullptr)
        return result;

    Transfer transfer;
    transfer.handle = session.easy;
    transfer.maxBytes = (size_t) limits.maxBytes;

    if (! configure (session.easy, url, transfer, limits) || ! session.start())
        return result;

    const auto ending = run (session.multi, transfer, limits);
    result.outcome = classify (ending, transfer, session.easy);
    result.statusCode = (int) transfer.statusCode();

    if (result.outcome == Outcome::received)
        result.content = juce::MemoryInputStream (transfer.body, false).readEntireStreamAsString();

    return result;
}
