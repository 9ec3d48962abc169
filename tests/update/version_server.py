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

Modes: body (--status and --body-hex, with Content-Length), chunked (the same
body in chunks of a few bytes), truncated (drops the connection after part of
the announced body), mute (completes the TLS handshake, then never answers the
request), large (10 MB, no Content-Length, ends with the connection), trickle
(headers, then a few bytes every 50 ms, never finishing), gzip-bomb and
gzip-chunked-bomb (about 1 MB in the transfer coding "gzip", alone or under
"chunked", that unpacks to 1 GiB of zeros), redirect-chain (--hops redirects
from one path of this server to the next, then the body), redirect-away (one
redirect to --scheme://127.0.0.1 on a second, plain listener of this process,
which serves the body without TLS), silent (accepts connections into the
backlog and never answers), refused (prints a port nobody listens on).
"""

import argparse
import http.server
import os
import signal
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time
import zlib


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


def gzip_bomb():
    """1 GiB of zeros in the gzip format, about 1 MB. After a full flush the
    compressor starts afresh, so every further MiB of zeros packs into the
    same bytes: one block is made and repeated, which takes a moment instead
    of the seconds that packing the whole GiB would."""
    zeros = bytes(1 << 20)
    count = 1024
    first = zlib.compressobj(9, zlib.DEFLATED, 31)
    head = first.compress(zeros) + first.flush(zlib.Z_FULL_FLUSH)
    raw = zlib.compressobj(9, zlib.DEFLATED, -15)
    block = raw.compress(zeros) + raw.flush(zlib.Z_FULL_FLUSH)
    crc = 0
    for _ in range(count):
        crc = zlib.crc32(zeros, crc)
    tail = raw.flush(zlib.Z_FINISH) + struct.pack("<II", crc, (count * len(zeros)) & 0xFFFFFFFF)
    return head + block * (count - 1) + tail


def chunks(data, size):
    for i in range(0, len(data), size):
        piece = data[i:i + size]
        yield b"%x\r\n" % len(piece) + piece + b"\r\n"
    yield b"0\r\n\r\n"


def plain_listener(body):
    """A plain HTTP server on another loopback port, serving the body to
    whoever comes, on a thread of its own."""

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *_):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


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
    bomb = gzip_bomb() if args.mode.endswith("bomb") else b""
    away_port = plain_listener(body) if args.mode == "redirect-away" else 0

    class Handler(http.server.BaseHTTPRequestHandler):
        def redirect(self, location):
            self.send_response(302)
            self.send_header("Location", location)
            self.send_header("Content-Length", "0")
            self.end_headers()

        def do_GET(self):
            try:
                if args.mode == "body":
                    self.send_response(args.status)
                    self.send_header("Content-Type", "application/json")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                elif args.mode == "chunked":
                    self.protocol_version = "HTTP/1.1"
                    self.send_response(200)
                    self.send_header("Transfer-Encoding", "chunked")
                    self.send_header("Connection", "close")
                    self.end_headers()
                    for piece in chunks(body, 5):
                        self.wfile.write(piece)
                elif args.mode in ("gzip-bomb", "gzip-chunked-bomb"):
                    chunked = args.mode == "gzip-chunked-bomb"
                    self.protocol_version = "HTTP/1.1"
                    self.send_response(200)
                    self.send_header("Content-Type", "application/json")
                    self.send_header("Transfer-Encoding", "gzip, chunked" if chunked else "gzip")
                    self.send_header("Connection", "close")
                    self.end_headers()
                    pieces = chunks(bomb, 16384) if chunked else (bomb[i:i + 16384] for i in range(0, len(bomb), 16384))
                    for piece in pieces:
                        self.wfile.write(piece)
                elif args.mode == "redirect-chain":
                    hop = int(self.path.rsplit("/", 1)[1]) if self.path.startswith("/hop/") else 0
                    if hop < args.hops:
                        self.redirect("https://127.0.0.1:%d/hop/%d" % (self.server.server_address[1], hop + 1))
                    else:
                        self.send_response(200)
                        self.send_header("Content-Length", str(len(body)))
                        self.end_headers()
                        self.wfile.write(body)
                elif args.mode == "redirect-away":
                    self.redirect("%s://127.0.0.1:%d/Merovane_website/Plugins/Tandro/version.json" % (args.scheme, away_port))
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

    # The plain listener serves whoever follows the redirect, for as long as
    # the server lives.
    if args.mode == "redirect-away":
        time.sleep(args.lifetime)


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    certs = sub.add_parser("certs")
    certs.add_argument("folder")
    s = sub.add_parser("serve")
    s.add_argument("--cert")
    s.add_argument("--key")
    s.add_argument("--mode", required=True,
                   choices=["body", "chunked", "truncated", "mute", "large", "trickle", "gzip-bomb",
                            "gzip-chunked-bomb", "redirect-chain", "redirect-away", "silent", "refused"])
    s.add_argument("--status", type=int, default=200)
    s.add_argument("--body-hex", default="")
    s.add_argument("--requests", type=int, default=1)
    s.add_argument("--lifetime", type=int, default=30)
    s.add_argument("--hops", type=int, default=0)
    s.add_argument("--scheme", default="http")
    args = parser.parse_args()

    if args.command == "certs":
        make_certs(args.folder)
    else:
        serve(args)


if __name__ == "__main__":
    sys.exit(main())
