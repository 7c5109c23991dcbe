"""The program's web site, built by scripts/site.sh for an address on 127.0.0.1 and served by
Debian's nginx with the repository's configuration, the way a host serves it. Shared by the
site's tests and the end-to-end test of the program against it.

Environment (set by CTest): ZELVOR_SITE_DATA and ZELVOR_HELP_SOURCES, the build's tools that
scripts/site.sh runs.
"""

import ctypes
import http.client
import json
import os
import signal
import socket
import subprocess
import tempfile
import time

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NGINX = "/usr/sbin/nginx"
SITE_CONFIG = os.path.join(REPO, "site", "nginx", "zelvor-site.conf")

_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG: never outlive the test


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def site_script(*args, site=None, env=None, timeout=120):
    """Runs scripts/site.sh with the build's tools; ZELVOR_SITE is `site` when given, else unset."""
    run_env = dict(os.environ if env is None else env)
    run_env.pop("ZELVOR_SITE", None)
    if site is not None:
        run_env["ZELVOR_SITE"] = site
    for name in ("ZELVOR_SITE_DATA", "ZELVOR_HELP_SOURCES"):
        if not os.access(os.environ.get(name, ""), os.X_OK):
            raise RuntimeError(f"{name} does not name the built tool: {os.environ.get(name)!r}")
        run_env[name] = os.environ[name]
    return subprocess.run(["bash", os.path.join(REPO, "scripts", "site.sh"), *args], env=run_env,
                          capture_output=True, timeout=timeout, text=True)


def build_site(out, site):
    result = site_script(out, site=site)
    if result.returncode != 0:
        raise AssertionError(f"scripts/site.sh {out} failed ({result.returncode}):\n{result.stderr}")
    return result


def manifest_for(site, folder):
    """What the program's own code gives for the shipped set at `site`: its categories, with
    each picture's address and code (the build's site data tool)."""
    path = os.path.join(folder, "manifest.json")
    subprocess.run([os.environ["ZELVOR_SITE_DATA"], os.path.join(REPO, "data", "im"), site, path],
                   check=True, timeout=60)
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Nginx:
    """nginx on 127.0.0.1:`port` serving `root` with the repository's site configuration;
    everything it writes (pid, temporary files, logs) stays in a folder of its own. `extra` is
    added inside the server block, after the site's configuration."""

    def __init__(self, root, port, extra=""):
        if not os.access(NGINX, os.X_OK):
            raise RuntimeError(f"{NGINX} is missing (Debian package nginx-light; scripts/setup.sh installs it)")
        self.root, self.port = root, port
        # Started as root, nginx serves from workers of an unprivileged user: the site must be
        # readable to others, as on a host (a temporary folder is the owner's alone).
        # (Only the folders below the temporary folder that the test made.)
        folder, temp = os.path.realpath(root), os.path.realpath(tempfile.gettempdir())
        while folder.startswith(temp + os.sep) and os.stat(folder).st_uid == os.geteuid():
            os.chmod(folder, os.stat(folder).st_mode | 0o755)
            folder = os.path.dirname(folder)
        self.folder = tempfile.mkdtemp(prefix="zelvor-nginx-")
        self.access_log = os.path.join(self.folder, "access.log")
        self.error_log = os.path.join(self.folder, "error.log")
        self.config = os.path.join(self.folder, "nginx.conf")
        temp = {name: os.path.join(self.folder, name) for name in
                ("client_body", "proxy", "fastcgi", "uwsgi", "scgi")}
        with open(self.config, "w") as f:
            f.write(f"""daemon off;
worker_processes 1;
pid {self.folder}/nginx.pid;
error_log {self.error_log} warn;
events {{ worker_connections 256; }}
http {{
    access_log {self.access_log};
    client_body_temp_path {temp['client_body']};
    proxy_temp_path {temp['proxy']};
    fastcgi_temp_path {temp['fastcgi']};
    uwsgi_temp_path {temp['uwsgi']};
    scgi_temp_path {temp['scgi']};
    server {{
        listen 127.0.0.1:{port};
        server_name localhost;
        root {root};
        include {SITE_CONFIG};
{extra}
    }}
}}
""")
        self.process = None

    def start(self):
        # -e: the error log before the configuration is read, where nginx would otherwise try
        # the system's /var/log/nginx.
        self.process = subprocess.Popen(
            [NGINX, "-p", self.folder, "-c", self.config, "-e", self.error_log],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            preexec_fn=_die_with_parent)
        deadline = time.monotonic() + 20
        while True:
            if self.process.poll() is not None:
                raise AssertionError(f"nginx ended ({self.process.returncode}): "
                                     f"{self.process.stderr.read().decode(errors='replace')}")
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    return self
            except OSError:
                if time.monotonic() > deadline:
                    raise AssertionError("nginx did not listen within 20 s")
                time.sleep(0.05)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        if self.process:
            self.process.stderr.close()

    @property
    def base(self):
        return f"http://127.0.0.1:{self.port}"

    def request(self, method, path, headers=None):
        """(response, body) of one request on a connection of its own."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=20)
        try:
            connection.request(method, path, headers=headers or {})
            response = connection.getresponse()
            return response, response.read()
        finally:
            connection.close()

    def requests_logged(self):
        with open(self.access_log) as f:
            return f.read().splitlines()
