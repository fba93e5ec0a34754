#!/usr/bin/env python3
"""make bench: the bench in a browser, from the outside, as rows of the table.

    web.py BUILD_DIR

- the page loaded in headless Chromium until its grid shows the page (median of 5);
- a POST /api/check round trip (median of 200);
- the lag of a progress event: from the server's change of a radio's row to
  an event stream client holding it (median and largest of a read's events);
- a watch of 8 radios plugged in at once through the web, from the plug-in to
  the job's end, as a ratio to the same watch from the command line.
A figure that cannot be measured says why in its row.
"""
import http.client
import json
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
editor = os.path.join(build, "zok-editor")
simulator = os.path.join(build, "zok-radio-sim")
work = tempfile.mkdtemp(prefix="zok-web-bench-")
served = os.path.join(work, "served")
os.makedirs(served)
processes = []


def row(figure, measured, aim=""):
    print("| %s | %s | %s |" % (figure, measured, aim), flush=True)


def start(command):
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    processes.append(process)
    return process, process.stdout.readline().strip()


def radio(*more):
    _, device = start([simulator, "--band", "vhf", "--channels", "14", "--log", os.devnull, *more])
    return device


def stop(process, sig=signal.SIGTERM):
    if process.poll() is None:
        process.send_signal(sig)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Server:
    def __init__(self):
        self.process, line = start([editor, "serve", "--listen", "127.0.0.1:0", "--dir", served])
        match = re.fullmatch(r"open (http://127\.0\.0\.1:(\d+)/)\?token=([0-9a-f]+)", line)
        if not match:
            raise RuntimeError("serve said " + line)
        self.address, self.port, self.token = line[len("open "):], int(match.group(2)), match.group(3)
        self.base = match.group(1).rstrip("/")

    def call(self, method, path, body=None):
        request = urllib.request.Request(self.base + path, method=method, data=body,
                                         headers={"Authorization": "Bearer " + self.token,
                                                  "Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=60) as answer:
            return json.loads(answer.read().decode() or "null")


def page_load(server):
    figure = "web: page load until the grid shows the page (median of 5)"
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.by import By
        from selenium.webdriver.support.ui import WebDriverWait
    except ImportError:
        return row(figure, "not measured: python3-selenium not installed")
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    driver_path = shutil.which("chromedriver")
    if not chromium or not driver_path:
        return row(figure, "not measured: chromium or chromium-driver not installed")
    profile = tempfile.mkdtemp(prefix="zok-chromium-", dir=work)
    options = Options()
    options.binary_location = chromium
    for argument in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + profile]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service(executable_path=driver_path), options=options)
    try:
        cell = 'input.cell[data-field="channel 14 tx_ql"]'
        times = []
        for n in range(6):
            began = time.monotonic()
            driver.get(server.address if n == 0 else server.base + "/")
            WebDriverWait(driver, 30).until(
                lambda d: d.find_element(By.CSS_SELECTOR, cell).get_attribute("value") != "")
            times.append(time.monotonic() - began)
        row(figure, "%.0f ms" % (statistics.median(times[1:]) * 1000), "under 1 s")
    finally:
        driver.quit()


def check_round_trip(server):
    page = json.dumps(server.call("GET", "/api/page")).encode()
    connection = http.client.HTTPConnection("127.0.0.1", server.port)
    connection.connect()
    # The request's headers and body go out in two writes: without this the
    # client's own delayed acknowledgement would be measured, not the server.
    connection.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    headers = {"Authorization": "Bearer " + server.token, "Content-Type": "application/json"}
    times = []
    for _ in range(200):
        began = time.monotonic()
        connection.request("POST", "/api/check?format=json", body=page, headers=headers)
        connection.getresponse().read()
        times.append(time.monotonic() - began)
    row("web: POST /api/check round trip (median of 200)", "%.2f ms" % (statistics.median(times) * 1000),
        "well under the 120 ms the page waits after a key")


def event_lag(server):
    device = radio()
    lags = []
    done = threading.Event()

    def listen():
        connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=60)
        connection.request("GET", "/api/events", headers={"Authorization": "Bearer " + server.token})
        stream = connection.getresponse()
        for raw in stream:
            line = raw.decode().strip()
            if line.startswith("data: "):
                event = json.loads(line[6:])
                if "at_ms" in event and event.get("verb") == "read":
                    lags.append(time.time() * 1000 - event["at_ms"])
                    if event.get("result"):
                        done.set()
                        return

    listener = threading.Thread(target=listen, daemon=True)
    listener.start()
    time.sleep(0.5)  # the stream is open before the job starts
    server.call("POST", "/api/jobs", json.dumps({"verb": "read", "ports": [device],
                                                  "options": {"pace": "fast"}}).encode())
    if not done.wait(60) or not lags:
        return row("web: lag of a progress event", "not measured: no events came")
    row("web: lag of a progress event, server to an event stream client (%d events of a read)" % len(lags),
        "median %.2f ms, largest %.2f ms" % (statistics.median(lags), max(lags)), "a few ms")


def plug_eight(folder):
    return [radio("--link", os.path.join(folder, "radio%d" % n)) for n in range(8)]


def watch_ratio(server):
    figure = "web: a watch of 8 radios plugged in at once beside the same watch from the command line"
    page = os.path.join(served, "line.json")
    with open(page, "w") as f:
        f.write(json.dumps(server.call("GET", "/api/page")))
    # The command line's watch.
    folder = os.path.join(work, "cli-line")
    os.makedirs(folder)
    watch = subprocess.Popen([editor, "write", page, "--watch", "--watch-dir", folder, "--count", "8",
                              "--write-option-words", "--yes", "--quiet", "--no-backup"],
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes.append(watch)
    time.sleep(0.5)  # the watch has listed the folder and is waiting
    plugged = time.monotonic()
    plug_eight(folder)
    status = watch.wait(timeout=300)
    command_line = time.monotonic() - plugged
    if status != 0:
        return row(figure, "not measured: the command line's watch ended %d" % status)
    # The same through the web.
    os.makedirs(os.path.join(served, "web-line"))
    job = server.call("POST", "/api/jobs", json.dumps({"verb": "watch", "options": {
        "watch-dir": "web-line", "count": 8, "write-option-words": True, "no-backup": True,
        "file": "line.json"}}).encode())["id"]
    while not server.call("GET", "/api/jobs/" + job).get("watching"):
        time.sleep(0.01)
    plugged = time.monotonic()
    plug_eight(os.path.join(served, "web-line"))
    while True:
        state = server.call("GET", "/api/jobs/" + job)
        if state["state"] != "running":
            break
        time.sleep(0.005)
    web = time.monotonic() - plugged
    if state["state"] != "done":
        return row(figure, "not measured: the web's watch ended " + state["state"])
    row(figure, "%.3f s beside %.3f s (ratio %.4f)" % (web, command_line, web / command_line), "at most 1.05")


def main():
    if not os.access(editor, os.X_OK) or not os.access(simulator, os.X_OK):
        return row("web", "not measured: zok-editor or zok-radio-sim was not built")
    server = None
    try:
        server = Server()
        page_load(server)
        check_round_trip(server)
        event_lag(server)
        watch_ratio(server)
    finally:
        if server:
            stop(server.process, signal.SIGINT)
        for process in reversed(processes):
            stop(process)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
