#pragma once

#include <juce_core/juce_core.h>

/** Makes the test executable's HTTPS requests trust exactly one certificate
    authority file, made for the test run, instead of the system's store.

    Debian's libcurl takes its CA bundle only from the handle (its
    compiled-in default), never from the environment, and the plug-in offers
    no way to set one. The test executable therefore interposes its own
    curl_easy_setopt, which forwards every option to libcurl and, while a file
    is set here, adds CURLOPT_CAINFO with that file (and no CA folder) to each
    request. Only the test executable contains it: the plug-in keeps libcurl's
    own certificate checks untouched. Peer and host verification stay on. */
struct ScopedCurlTestTrust
{
    explicit ScopedCurlTestTrust (const juce::File& caFile);
    ~ScopedCurlTestTrust();

    ScopedCurlTestTrust (const ScopedCurlTestTrust&) = delete;
    ScopedCurlTestTrust& operator= (const ScopedCurlTestTrust&) = delete;
};
