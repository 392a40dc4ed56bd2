#!/usr/bin/python3
"""Two server processes of the orders web sample behind HAProxy: new
sessions are spread over both, every session id starts with its node's name,
and one session keeps going to its own process through twenty events (a
request that reached the other process would find no such session).

Usage: haproxy_test.py QUELLMAKER EXAMPLES_FOLDER
Exits 77 (skipped) when haproxy is not installed."""

import http.client
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse

SKIP = 77

CONFIG = """global
    maxconn 2000
defaults
    mode http
    timeout connect 5s
    timeout client 30s
    timeout server 30s
frontend web
    bind 127.0.0.1:{proxy}
    acl to_n1 path_beg /s/n1-
    acl to_n2 path_beg /s/n2-
    use_backend node_n1 if to_n1
    use_backend node_n2 if to_n2
    default_backend nodes
backend nodes
    balance roundrobin
    server n1 127.0.0.1:{n1}
    server n2 127.0.0.1:{n2}
backend node_n1
    server n1 127.0.0.1:{n1}
backend node_n2
    server n2 127.0.0.1:{n2}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def request(port, method, path, body=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    headers = {"Content-Type": "application/x-www-form-urlencoded"} if body is not None else {}
    connection.request(method, path, body=body, headers=headers)
    response = connection.getresponse()
    data = response.read().decode("utf-8")
    location = response.getheader("Location")
    connection.close()
    return response.status, data, location


def main():
    quellmaker, examples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    haproxy = shutil.which("haproxy") or ("/usr/sbin/haproxy" if os.path.exists("/usr/sbin/haproxy") else None)
    if not haproxy:
        print("skipped: haproxy is not installed")
        return SKIP
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(os.path.join(examples, "orders.db"), folder)
        project = os.path.join(folder, "orders-web.qmkprj")
        subprocess.run([quellmaker, "convert", os.path.join(examples, "orders-web.json"), project],
                       check=True, env=dict(os.environ, DOVETREL_MESSAGES="stderr"))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["XDG_DATA_HOME"] = folder
        servers, ports = [], {}
        proxy = None
        try:
            for node in ("n1", "n2"):
                server = subprocess.Popen([quellmaker, "serve", project, "--port", "0", "--node", node],
                                          cwd=folder, env=env, stdout=subprocess.PIPE, text=True)
                servers.append(server)
                line = server.stdout.readline().strip()
                prefix = "The application server started, listening on port: "
                assert line.startswith(prefix), line
                ports[node] = int(line[len(prefix):])
            proxy_port = free_port()
            config = os.path.join(folder, "haproxy.cfg")
            with open(config, "w") as f:
                f.write(CONFIG.format(proxy=proxy_port, n1=ports["n1"], n2=ports["n2"]))
            proxy = subprocess.Popen([haproxy, "-f", config, "-db"], stdout=subprocess.DEVNULL)
            for _ in range(100):
                try:
                    request(proxy_port, "GET", "/dovetrel.js")
                    break
                except OSError:
                    time.sleep(0.05)

            # New sessions go to both processes, each id with its node's prefix.
            sessions = []
            for _ in range(4):
                status, _, location = request(proxy_port, "GET", "/")
                assert status == 303, status
                assert re.fullmatch(r"/s/n[12]-[0-9a-f]{32}/", location), location
                sessions.append(location)
            nodes = {s[3:5] for s in sessions}
            assert nodes == {"n1", "n2"}, sessions

            # One session through twenty events: Next (o6) walks the
            # customers, each answer the page of this same session.
            session = sessions[0]
            names = []
            for _ in range(20):
                status, body, _ = request(proxy_port, "POST", session + "event", urllib.parse.urlencode({"ev": 6}))
                assert status == 200, (status, body)
                answer = json.loads(body)
                assert "html" in answer and "end" not in answer, answer
                names.append(re.search(r'id="o2"[^>]*>([^<]*)<', answer["html"]).group(1))
            assert names[:2] == ["Grace Hopper", "Alan Turing"], names
            # The other process does not know the session.
            other = ports["n2" if session[3:5] == "n1" else "n1"]
            assert request(other, "GET", session)[0] == 404
            assert request(ports[session[3:5]], "GET", session)[0] == 200
        finally:
            if proxy:
                proxy.terminate()
                proxy.wait(10)
            for server in servers:
                server.terminate()
                assert server.wait(10) == 0
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
