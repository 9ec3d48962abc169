#pragma once

#include <juce_core/juce_core.h>

/** Fetches a small document over HTTPS with hard bounds on what the server
    can make the caller wait for and hold in memory.

    The request is driven here, through libcurl, rather than through the
    framework's stream: the framework lets libcurl unpack a compressed
    transfer unasked into one unbounded buffer, follows redirects to any
    protocol, and when a name lookup stalls it cannot give up before the
    resolver returns. Here:
    - nothing is unpacked: the body is counted as the server delivers it, and
      reading stops at maxBytes;
    - the request and every redirect must stay on HTTPS, and at most
      maxRedirects are followed;
    - the calling thread runs the transfer itself and leaves it at the
      deadlines, however the server or the name lookup behaves; a lookup still
      running then is left to finish on libcurl's resolver thread.
    libcurl's peer and host checks stay on. A GET with no extra headers. */
class VersionDocumentRequest
{
public:
    struct Limits
    {
        /** From the start until the server's status line: the name lookup,
            the connection, the TLS handshake and the wait for an answer. */
        int connectionTimeoutMs = 5000;
        /** The whole request: the connection time-out plus 3 s for the body. */
        int totalTimeMs = 8000;
        int maxBytes = 64 * 1024;
        int maxRedirects = 5;
    };

    enum class Outcome
    {
        /** No answer: the lookup, the connection or the TLS handshake failed,
            or no status line came within connectionTimeoutMs. */
        notConnected,
        /** A body with a successful (2xx) status, in content. */
        received,
        /** The server answered with a status outside 200..299, in statusCode. */
        httpError,
        /** The body is longer than maxBytes; reading stopped there. */
        tooLarge,
        /** The body broke off after the answer had started. */
        incomplete,
        /** No complete answer within totalTimeMs. */
        timedOut,
        /** A redirect pointed to an address that is not HTTPS; it was not
            followed. */
        redirectLeftHttps,
        /** The server redirected more than maxRedirects times. */
        tooManyRedirects
    };

    struct Result
    {
        Outcome outcome = Outcome::notConnected;
        /** The body, decoded as juce::InputStream::readEntireStreamAsString does. */
        juce::String content;
        int statusCode = 0;
    };

    /** Blocks the calling thread for at most about limits.totalTimeMs, and
        for at most about limits.connectionTimeoutMs when no answer comes. */
    static Result fetch (const juce::URL&, const Limits&);
};
