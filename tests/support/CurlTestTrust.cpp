/*
 * Takes the place of curl_easy_setopt in the test executable and passes calls on to libcurl's own
 * function. The scope object and the requests share one atomic pointer to a file path: while it is
 * set, a successful CURLOPT_URL is followed by the CA options on the same handle.
 */
#include "tests/support/CurlTestTrust.h"

#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include <atomic>
#include <cstdarg>
#include <dlfcn.h>
#include <string>

namespace
{
// Set before a request starts and cleared after it has ended; the request's
// worker thread only reads it.
std::atomic<const std::string*> trustedAuthorityFile {nullptr};

using SetOpt = CURLcode (*) (CURL*, CURLoption, ...);

SetOpt realSetOpt()
{
    // RTLD_NEXT searches past this executable's own definition; calling curl_easy_setopt by name
    // here would recurse.
    static const auto real = reinterpret_cast<SetOpt> (dlsym (RTLD_NEXT, "curl_easy_setopt"));
    return real;
}
} // namespace

ScopedCurlTestTrust::ScopedCurlTestTrust (const juce::File& caFile)
{
    jassert (caFile.existsAsFile());
    trustedAuthorityFile.store (new std::string (caFile.getFullPathName().toStdString()));
}

ScopedCurlTestTrust::~ScopedCurlTestTrust()
{
    delete trustedAuthorityFile.exchange (nullptr);
}

extern "C" CURLcode curl_easy_setopt (CURL* handle, CURLoption option, ...)
{
    auto* real = realSetOpt();

    if (real == nullptr)
        return CURLE_FAILED_INIT;

    va_list args;
    va_start (args, option);
    CURLcode result;

    // va_arg must name the type the caller passed, and option numbers are grouped by type in steps
    // of 10000. CURLOPT_URL is 10002, so it is read as a pointer.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real (handle, option, va_arg (args, long));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real (handle, option, va_arg (args, void*));
    else if (option < CURLOPTTYPE_BLOB)
        result = real (handle, option, va_arg (args, curl_off_t));
    else
        result = real (handle, option, va_arg (args, void*));

    va_end (args);

    // Every request sets its address first, so the trust goes in beside it.
    if (result == CURLE_OK && option == CURLOPT_URL)
    {
        if (const auto* file = trustedAuthorityFile.load())
        {
            real (handle, CURLOPT_CAINFO, file->c_str());
            real (handle, CURLOPT_CAPATH, static_cast<const char*> (nullptr));
        }
    }

    return result;
}
