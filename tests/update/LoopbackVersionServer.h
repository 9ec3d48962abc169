#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>

/** Certificates made for one test run: an authority the checker is told to
    trust, a server certificate it signed, and a self-signed one that nobody
    trusts. Deleted with the object. */
struct TestCertificates
{
    TestCertificates()
    {
        folder.createDirectory();
        juce::ChildProcess maker;

        if (! maker.start (juce::StringArray {"python3", script().getFullPathName(), "certs", folder.getFullPathName()}, 0)
            || ! maker.waitForProcessToFinish (30000) || maker.getExitCode() != 0 || ! authority().existsAsFile())
            throw std::runtime_error ("could not make the test certificates (python3 and openssl are needed)");
    }

    ~TestCertificates() { folder.deleteRecursively(); }

    juce::File authority() const { return folder.getChildFile ("ca.pem"); }

    static juce::File script() { return juce::File (TANDRO_TESTS_DIR).getChildFile ("update/version_server.py"); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tandro-update-certs-" + juce::Uuid().toString());
};

/** One HTTPS server on 127.0.0.1, started for a test and stopped with the
    object. The server itself also gives up after a bounded number of
    requests and seconds, so nothing outlives a crashed test for long. */
struct LoopbackVersionServer
{
    struct Options
    {
        juce::String mode = "body";
        juce::String body;
        int status = 200;
        bool trustedCertificate = true;
        int requests = 1;
        int lifetimeSeconds = 30;
        /** redirect-chain: how many redirects come before the body. */
        int hops = 0;
        /** redirect-away: the scheme the redirect points to. */
        juce::String scheme = "http";
    };

    LoopbackVersionServer (const TestCertificates& certificates, const Options& options)
    {
        const auto certificate = certificates.folder.getChildFile (options.trustedCertificate ? "server" : "untrusted");

        juce::StringArray args {"python3", TestCertificates::script().getFullPathName(), "serve", "--mode", options.mode, "--status", juce::String (options.status), "--requests", juce::String (options.requests), "--lifetime", juce::String (options.lifetimeSeconds), "--hops", juce::String (options.hops), "--scheme", options.scheme, "--cert", certificate.withFileExtension ("pem").getFullPathName(), "--key", certificate.withFileExtension ("key").getFullPathName()};

        if (options.body.isNotEmpty())
            args.addArray ({"--body-hex", juce::String::toHexString (options.body.toRawUTF8(), (int) options.body.getNumBytesAsUTF8(), 0)});

        if (! process.start (args, juce::ChildProcess::wantStdOut))
            throw std::runtime_error ("could not start python3");

        // The server prints its port once it listens; it always ends within
        // its lifetime, which ends this read too.
        juce::String line;
        char c = 0;

        while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
            line += c;

        port = line.getIntValue();

        if (port <= 0)
            throw std::runtime_error ("the test server did not start");
    }

    ~LoopbackVersionServer()
    {
        if (process.isRunning())
            process.kill();

        process.waitForProcessToFinish (5000);
    }

    LoopbackVersionServer (const LoopbackVersionServer&) = delete;
    LoopbackVersionServer& operator= (const LoopbackVersionServer&) = delete;

    /** The address of the version document, on 127.0.0.1 unless another
        host name is given. */
    juce::String versionJsonUrl (const juce::String& host = "127.0.0.1") const { return "https://" + host + ":" + juce::String (port) + "/Merovane_website/Plugins/Tandro/version.json"; }

    juce::ChildProcess process;
    int port = 0;
};
