#!/usr/bin/env python3
"""A release service for the updater's tests, on loopback only.

  release_server.py serve CERT KEY ROUTES LOG PORTFILE   writes its port, then answers until killed
  release_server.py zip OUT NAME=FILE... [link:NAME=TARGET]...

ROUTES is a JSON object read at every request: path (without the query) to
{"status", "file", "body", "location", "headers", "mode"}; mode "endless" sends bytes without end,
"stall" sends the head and then nothing. LOG gets one JSON line per request: path, host header and
authorization header.
"""
import http.server
import os
import json
import socket
import ssl
import stat
import sys
import threading
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import wall_clock  # noqa: E402


def serve(cert, key, routes_path, log_path, port_path):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *arguments):
            pass

        def do_GET(self):
            path = self.path.split("?", 1)[0]
            with open(log_path, "a") as log:
                log.write(json.dumps({"path": path, "host": self.headers.get("Host", ""),
                                      "authorization": self.headers.get("Authorization", ""),
                                      "accept": self.headers.get("Accept", "")}) + "\n")
            with open(routes_path) as routes_file:
                route = json.load(routes_file).get(path, {"status": 404, "body": "not here"})
            body = route.get("body", "").encode()
            if "file" in route:
                with open(route["file"], "rb") as source:
                    body = source.read()
            mode = route.get("mode", "")
            self.send_response(route.get("status", 200))
            for name, value in route.get("headers", {}).items():
                self.send_header(name, value)
            if "location" in route:
                self.send_header("Location", route["location"])
            if mode == "endless":
                self.send_header("Connection", "close")
                self.end_headers()
                chunk = b"[" * 65536
                try:
                    for _ in range(1 << 16):  # 4 GiB at most, then the test has long failed
                        self.wfile.write(chunk)
                except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                    pass
                return
            if mode == "stall":
                self.send_header("Content-Length", str(len(body) + 1))
                self.end_headers()
                self.wfile.write(body)
                self.wfile.flush()
                # Far longer than any client waits for a stalled service, which it must give up.
                time.sleep(wall_clock.seconds(120))
                return
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    context.maximum_version = ssl.TLSVersion.TLSv1_2  # what every client here speaks

    class Server6(http.server.ThreadingHTTPServer):
        address_family = socket.AF_INET6

    # "localhost" may mean either loopback address: one port on both.
    for _ in range(50):
        servers = [Server6(("::1", 0), Handler)]
        try:
            servers.append(http.server.ThreadingHTTPServer(
                ("127.0.0.1", servers[0].server_address[1]), Handler))
            break
        except OSError:
            servers[0].server_close()
    for server in servers:
        server.daemon_threads = True
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(port_path + ".new", "w") as port_file:
        port_file.write(str(servers[0].server_address[1]))
    os.replace(port_path + ".new", port_path)

    # A server that its test can no longer stop ends when the test's folder goes, or at the latest
    # after five minutes (grown with the tests' time factor).
    def watch():
        started = time.monotonic()
        folder = os.path.dirname(os.path.abspath(routes_path))
        while os.path.isdir(folder) and time.monotonic() - started < wall_clock.seconds(300):
            time.sleep(0.25)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    threading.Thread(target=servers[1].serve_forever, daemon=True).start()
    servers[0].serve_forever()


def make_zip(out, entries):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for entry in entries:
            name, source = entry.split("=", 1)
            if name.startswith("link:"):
                info = zipfile.ZipInfo(name[5:])
                info.create_system = 3
                info.external_attr = (stat.S_IFLNK | 0o777) << 16
                archive.writestr(info, source)
                continue
            info = zipfile.ZipInfo(name)
            info.create_system = 3
            info.external_attr = (stat.S_IFREG | 0o755) << 16
            with open(source, "rb") as data:
                archive.writestr(info, data.read())


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve(*sys.argv[2:7])
    else:
        make_zip(sys.argv[2], sys.argv[3:])
