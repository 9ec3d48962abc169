#include "update/VersionDocumentRequest.h"

#include <thread>

namespace
{
// Small reads: the size limit is checked after each one, and the framework's
// read returns only once its whole amount has come or the transfer has ended.
constexpr int readChunkBytes = 256;

struct Transfer
{
    Transfer (juce::WebInputStream& s, const VersionDocumentRequest::Limits& l)
        : stream (s)
        , limits (l)
    {
    }

    juce::WebInputStream& stream;
    const VersionDocumentRequest::Limits& limits;
    juce::WaitableEvent finished;

    VersionDocumentRequest::Outcome outcome = VersionDocumentRequest::Outcome::noStream;
    juce::MemoryBlock body;
    int statusCode = 0;

    void run()
    {
        outcome = readAll();
        finished.signal();
    }

    VersionDocumentRequest::Outcome readAll()
    {
        using Outcome = VersionDocumentRequest::Outcome;

        if (! stream.connect (nullptr) || stream.isError())
            return Outcome::noStream;

        statusCode = stream.getStatusCode();

        if (statusCode < 200 || statusCode > 299)
            return Outcome::httpError;

        if (stream.getTotalLength() > limits.maxBytes)
            return Outcome::tooLarge;

        char chunk[readChunkBytes];

        while (! stream.isExhausted())
        {
            const auto got = stream.read (chunk, (int) sizeof (chunk));

            if (got <= 0)
                break;

            if (body.getSize() + (size_t) got > (size_t) limits.maxBytes)
                return Outcome::tooLarge;

            body.append (chunk, (size_t) got);
        }

        // A transfer that broke off (the server dropped it, or stalled until
        // the framework gave up) delivered no complete document.
        return stream.isError() ? Outcome::incomplete : Outcome::received;
    }
};
} // namespace

VersionDocumentRequest::Result VersionDocumentRequest::fetch (const juce::URL& url, const Limits& limits)
{
    juce::WebInputStream stream (url, false);
    stream.withConnectionTimeout (limits.connectionTimeoutMs);
    stream.withNumRedirectsToFollow (5);

    Transfer transfer (stream, limits);
    std::thread worker ([&transfer]
                        { transfer.run(); });

    const auto inTime = transfer.finished.wait ((double) limits.totalTimeMs);

    if (! inTime)
        stream.cancel();

    worker.join();

    Result result;
    result.statusCode = transfer.statusCode;

    if (! inTime)
    {
        result.outcome = Outcome::timedOut;
        return result;
    }

    result.outcome = transfer.outcome;

    if (result.outcome == Outcome::received)
        result.content = juce::MemoryInputStream (transfer.body, false).readEntireStreamAsString();

    return result;
}
