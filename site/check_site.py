"""Checks a published copy of the program's web site: every address the program hands out for
the shipped smileys (their codes' pictures, the About page's two links) and the update
descriptor with the download page it names. Python 3, standard library only; run by
`scripts/site.sh --check URL`.

    check_site.py MANIFEST IM_FOLDER DESCRIPTOR [--connections N] [--timeout S] [--slow S]
                  [--deadline S]

A picture must answer 200 as image/gif with exactly the shipped bytes, the descriptor 200 as
text/plain with exactly this build's bytes, a page 200 as text/html; a redirect, an error, a
time-out or an answer slower than --slow is reported. Nothing follows a redirect: a code in a
forum post would have to, and some forums do not. Exit code 0 when every address is right, 1
when any is not, 2 on wrong use.
"""

import argparse
import concurrent.futures
import http.client
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse


class Target:
    def __init__(self, address, kind, expected=None, what=""):
        self.address = address
        self.kind = kind            # "image/gif", "text/plain" or "text/html"
        self.expected = expected    # the exact bytes, or None for a page
        self.what = what


def targets_of(manifest, im, descriptor):
    found = []
    for category in manifest["categories"]:
        for smiley in category["smileys"]:
            with open(os.path.join(im, category["folder"], smiley["file"]), "rb") as f:
                found.append(Target(smiley["address"], "image/gif", f.read(),
                                    f"{category['folder']}/{smiley['file']}"))
    with open(descriptor, "rb") as f:
        found.append(Target(manifest["descriptor_address"], "text/plain", f.read(), "the update descriptor"))
    for address, what in ((manifest["site"], "the site (About page)"),
                          (manifest["smiley_source"], "the smileys' page (About page)"),
                          (manifest["download_page"], "the download page (update descriptor)")):
        found.append(Target(address, "text/html", None, what))
    return found


class Fetcher:
    """One kept-alive connection per host and thread, so the pool's size bounds the
    connections to the site."""

    def __init__(self, timeout):
        self.timeout = timeout
        self.local = threading.local()
        self.tls = ssl.create_default_context()

    def connection(self, scheme, netloc, fresh=False):
        pool = self.local.__dict__.setdefault("pool", {})
        key = (scheme, netloc)
        if fresh or key not in pool:
            if key in pool:
                pool[key].close()
            if scheme == "https":
                pool[key] = http.client.HTTPSConnection(netloc, timeout=self.timeout, context=self.tls)
            else:
                pool[key] = http.client.HTTPConnection(netloc, timeout=self.timeout)
        return pool[key]

    def get(self, address):
        """(status, headers, body) of one GET; a kept connection the server closed meanwhile is
        opened again once."""
        parts = urllib.parse.urlsplit(address)
        path = urllib.parse.quote(parts.path or "/", safe="/%:@!$&'()*+,;=~-._")
        for attempt in (0, 1):
            connection = self.connection(parts.scheme.lower(), parts.netloc, fresh=attempt == 1)
            try:
                connection.request("GET", path, headers={"Accept-Encoding": "identity",
                                                         "User-Agent": "zelvor-site-check"})
                response = connection.getresponse()
                body = response.read()
                if response.getheader("Connection", "").lower() == "close":
                    connection.close()
                return response.status, response, body
            except (http.client.RemoteDisconnected, BrokenPipeError, ConnectionResetError):
                connection.close()
                if attempt == 1:
                    raise
        raise AssertionError("unreachable")


def check(target, fetcher, slow, deadline):
    """What is wrong with the target's answer, or None."""
    if time.monotonic() > deadline:
        return "not checked: the check ran out of time"
    started = time.monotonic()
    try:
        status, response, body = fetcher.get(target.address)
    except TimeoutError:
        return f"no answer within {fetcher.timeout:g} s"
    except (OSError, http.client.HTTPException) as error:
        return f"cannot be fetched: {error}"
    took = time.monotonic() - started
    if 300 <= status < 400:
        return f"redirects ({status}) to {response.getheader('Location', '(no Location)')}"
    if status in (404, 410):
        return f"missing ({status})"
    if status != 200:
        return f"answers {status} {response.reason}"
    kind = (response.getheader("Content-Type") or "").split(";")[0].strip().lower()
    if kind != target.kind:
        return f"served as {kind or 'no Content-Type'}, not {target.kind}"
    if target.expected is not None and body != target.expected:
        return (f"differs from the shipped bytes ({len(body)} bytes served, "
                f"{len(target.expected)} shipped)")
    if took > slow:
        return f"slow: {took:.1f} s (more than {slow:g} s)"
    return None


class Progress:
    def __init__(self, total, stream=sys.stderr):
        self.total, self.done, self.stream = total, 0, stream
        self.tty = stream.isatty()
        self.step = max(1, total // 10)
        self.lock = threading.Lock()

    def one_done(self):
        with self.lock:
            self.done += 1
            if self.tty:
                self.stream.write(f"\rchecked {self.done} of {self.total}")
                if self.done == self.total:
                    self.stream.write("\n")
            elif self.done % self.step == 0 or self.done == self.total:
                self.stream.write(f"checked {self.done} of {self.total}\n")
            self.stream.flush()


def main(argv):
    parser = argparse.ArgumentParser(description="Checks a published copy of the program's web site.")
    parser.add_argument("manifest")
    parser.add_argument("im")
    parser.add_argument("descriptor")
    parser.add_argument("--connections", type=int, default=8, help="at most this many at once (8)")
    parser.add_argument("--timeout", type=float, default=10.0, help="seconds for one answer (10)")
    parser.add_argument("--slow", type=float, default=2.0, help="an answer slower than this is reported (2)")
    parser.add_argument("--deadline", type=float, default=600.0, help="seconds for the whole check (600)")
    args = parser.parse_args(argv[1:])
    if args.connections < 1 or args.timeout <= 0 or args.slow <= 0 or args.deadline <= 0:
        parser.error("the connections and the times must be positive")
    with open(args.manifest, encoding="utf-8") as f:
        manifest = json.load(f)
    targets = targets_of(manifest, args.im, args.descriptor)
    print(f"checking {len(targets)} addresses of {manifest['site']} "
          f"({args.connections} connections, {args.timeout:g} s for each answer)", flush=True)
    fetcher = Fetcher(args.timeout)
    progress = Progress(len(targets))
    deadline = time.monotonic() + args.deadline
    problems = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.connections) as pool:
        futures = {pool.submit(check, target, fetcher, args.slow, deadline): target for target in targets}
        for future in concurrent.futures.as_completed(futures):
            problem = future.result()
            if problem:
                problems.append((futures[future], problem))
            progress.one_done()
    order = {id(target): i for i, target in enumerate(targets)}
    problems.sort(key=lambda item: order[id(item[0])])
    for target, problem in problems:
        print(f"WRONG {target.address} ({target.what}): {problem}")
    if problems:
        print(f"{len(problems)} of {len(targets)} addresses are wrong")
        return 1
    print(f"all {len(targets)} addresses answer with the shipped files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
