#!/usr/bin/env python3
"""A throw-away HTTPS server on the loopback interface for the update check's
tests, and the certificates it presents.

    version_server.py certs DIR
        Writes DIR/ca.pem (a certificate authority made for this run),
        DIR/server.pem + server.key (signed by it, for 127.0.0.1) and
        DIR/untrusted.pem + untrusted.key (self-signed, trusted by nobody).

    version_server.py serve --cert C --key K --mode MODE [options]
        Binds 127.0.0.1 on a free port, prints the port on a line of its own,
        then serves. Every server is bounded: it answers at most --requests
        requests and exits after --lifetime seconds whatever happens.

Modes: body (--status and --body-hex, with Content-Length), truncated (drops
the connection after part of the announced body), mute (completes the TLS
handshake, then never answers the request), large (10 MB, no Content-Length,
ends with the connection), trickle (headers, then a few bytes every 50 ms,
never finishing), silent (accepts connections into the backlog and never
answers), refused (prints a port nobody listens on).
"""

import argparse
import http.server
import os
import signal
import socket
import ssl
import subprocess
import sys
import time


def make_certs(folder):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *key, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
        "-subj", "/CN=Tandro test authority")
    run("req", *key, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(folder, "server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")
    run("req", "-x509", *key, "-keyout", "untrusted.key", "-out", "untrusted.pem", "-days", "2",
        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost")


def serve(args):
    signal.signal(signal.SIGALRM, lambda *_: os._exit(0))
    signal.alarm(args.lifetime)

    if args.mode in ("silent", "refused"):
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        port = listener.getsockname()[1]
        if args.mode == "refused":
            listener.close()
            print(port, flush=True)
            return
        listener.listen(8)
        print(port, flush=True)
        time.sleep(args.lifetime)
        return

    body = bytes.fromhex(args.body_hex)

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            try:
                if args.mode == "body":
                    self.send_response(args.status)
                    self.send_header("Content-Type", "application/json")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                elif args.mode == "truncated":
                    self.send_response(200)
                    self.send_header("Content-Length", "4096")
                    self.end_headers()
                    self.wfile.write(b'{"version":"9.9.9"')
                    self.wfile.flush()
                    # Late enough that the client has started on the body.
                    time.sleep(2)
                    self.connection.shutdown(socket.SHUT_RDWR)
                elif args.mode == "mute":
                    time.sleep(args.lifetime)
                elif args.mode == "large":
                    self.send_response(200)
                    self.end_headers()
                    chunk = b'{"version":"9.9.9","padding":"' + b"x" * 65536
                    for _ in range(160):
                        self.wfile.write(chunk)
                elif args.mode == "trickle":
                    self.send_response(200)
                    self.end_headers()
                    self.wfile.write(b'{"version":"9.9.9","padding":"')
                    deadline = time.monotonic() + args.lifetime
                    while time.monotonic() < deadline:
                        self.wfile.write(b"x" * 100)
                        self.wfile.flush()
                        time.sleep(0.05)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass

        def log_message(self, *_):
            pass

    class Server(http.server.HTTPServer):
        def handle_error(self, *_):
            pass

    server = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.timeout = args.lifetime
    print(server.server_address[1], flush=True)

    for _ in range(args.requests):
        server.handle_request()


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    certs = sub.add_parser("certs")
    certs.add_argument("folder")
    s = sub.add_parser("serve")
    s.add_argument("--cert")
    s.add_argument("--key")
    s.add_argument("--mode", required=True,
                   choices=["body", "truncated", "mute", "large", "trickle", "silent", "refused"])
    s.add_argument("--status", type=int, default=200)
    s.add_argument("--body-hex", default="")
    s.add_argument("--requests", type=int, default=1)
    s.add_argument("--lifetime", type=int, default=30)
    args = parser.parse_args()

    if args.command == "certs":
        make_certs(args.folder)
    else:
        serve(args)


if __name__ == "__main__":
    sys.exit(main())
