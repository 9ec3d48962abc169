#pragma once

#include <juce_core/juce_core.h>

/** Fetches a small document over HTTP(S) with hard bounds on what the server
    can make the caller wait for and hold in memory.

    The framework bounds only the connection. A server that accepts and then
    sends slowly, or endlessly, would otherwise block the caller without limit,
    and a huge body would be taken into memory whole. Here the transfer runs on
    a worker thread while the calling thread waits at most totalTimeMs; when
    the time is up the transfer is cancelled and the worker joined, so nothing
    outlives the call. At most maxBytes of the body are kept.

    A GET with no extra headers, following up to 5 redirects; the connection
    time-out goes to the framework as given. */
class VersionDocumentRequest
{
public:
    struct Limits
    {
        int connectionTimeoutMs = 5000;
        /** The whole request, connection included. */
        int totalTimeMs = 8000;
        int maxBytes = 64 * 1024;
    };

    enum class Outcome
    {
        /** No stream: the framework could not connect or reported an error. */
        noStream,
        /** A body with a successful (2xx) status, in content. */
        received,
        /** The server answered with a status outside 200..299, in statusCode. */
        httpError,
        /** The body is longer than maxBytes; reading stopped there. */
        tooLarge,
        /** The body broke off: the framework reported an error after the
            stream had started. */
        incomplete,
        /** No complete answer within totalTimeMs. */
        timedOut
    };

    struct Result
    {
        Outcome outcome = Outcome::noStream;
        /** The body, decoded as juce::InputStream::readEntireStreamAsString does. */
        juce::String content;
        int statusCode = 0;
    };

    /** Blocks the calling thread for at most about limits.totalTimeMs, plus
        the moment a cancelled transfer takes to return. */
    static Result fetch (const juce::URL&, const Limits&);
};
