#!/usr/bin/env python3
"""The bench page in a real headless Chromium, driven by Selenium, against the
real `zok-editor serve` and simulated radios (`zok-radio-sim`).

    bench_page.py BUILD_DIR SOURCE_DIR

Steps: open the page with the run's token; type a bad frequency and see the
problem on that cell; fix it; read a simulated radio into the grid; change a
channel and write it (the confirmation saying it verifies and where the
backup goes), and see the simulator hold the page's words; a
production line of two simulated radios plugged into a watched folder, both
ending written, seen live in a second tab opened before the watch. A
screenshot of each step goes to BUILD_DIR/web-screenshots/.

Chromium is found on PATH (or ZOK_CHROMIUM), its driver as chromedriver (or
ZOK_CHROMEDRIVER). A missing browser, driver or Selenium fails the test.
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

DEADLINE = 60  # seconds any one awaited state may take


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


try:
    from selenium import webdriver
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    fail("Selenium for Python is not installed (the package python3-selenium)")


def program(variable, *names):
    if os.environ.get(variable):
        return os.environ[variable]
    for name in names:
        found = shutil.which(name) or (os.path.exists("/usr/bin/" + name) and "/usr/bin/" + name)
        if found:
            return found
    fail("%s is not installed (the packages chromium and chromium-driver; or set %s)" % (names[0], variable))


class Bench:
    """The served folder, the simulators and the server, ended in reverse order."""

    def __init__(self, build, source):
        self.build = build
        self.source = source
        self.work = tempfile.mkdtemp(prefix="zok-browser-")
        self.served = os.path.join(self.work, "served")
        os.makedirs(os.path.join(self.served, "plugs"))
        os.makedirs(os.path.join(self.served, "backups"))
        self.processes = []
        self.shots = os.path.join(build, "web-screenshots")
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.shot_number = 0

    def start(self, command, **kwargs):
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                   **kwargs)
        self.processes.append(process)
        line = process.stdout.readline().strip()
        if not line:
            fail("%s said nothing on starting" % command[0])
        return process, line

    def simulator(self, name, words=None, link=None):
        """A simulated UHF radio of 14 channels; its EEPROM file and its device."""
        eeprom = os.path.join(self.work, name + ".eeprom")
        if words is not None:
            with open(eeprom, "w") as out:
                out.write("\n".join("%04X" % w for w in words) + "\n")
        command = [os.path.join(self.build, "zok-radio-sim"), "--band", "uhf", "--channels", "14", "--eeprom",
                   eeprom, "--log", os.devnull]
        if link:
            command += ["--link", link]
        _, device = self.start(command)
        return eeprom, device

    def serve(self):
        # The server's own backups go to a folder of this run, never into the home of whoever runs it.
        self.data_home = os.path.join(self.work, "data")
        environment = dict(os.environ, XDG_DATA_HOME=self.data_home)
        process, line = self.start([os.path.join(self.build, "zok-editor"), "serve", "--listen", "127.0.0.1:0",
                                    "--dir", self.served], env=environment)
        match = re.fullmatch(r"open (http://127\.0\.0\.1:(\d+)/)\?token=([0-9a-f]+)", line)
        if not match:
            fail("the first line of serve is not the address with its token: " + line)
        self.server = process
        self.base, self.token = match.group(1), match.group(3)
        return line[len("open "):]

    def api(self, path):
        request = urllib.request.Request(self.base.rstrip("/") + path,
                                         headers={"Authorization": "Bearer " + self.token})
        with urllib.request.urlopen(request, timeout=30) as answer:
            return answer.read().decode()

    def shot(self, driver, name):
        self.shot_number += 1
        path = os.path.join(self.shots, "%02d-%s.png" % (self.shot_number, name))
        driver.save_screenshot(path)

    def end(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGINT if process is getattr(self, "server", None) else signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


def words_of_hex(text):
    """The words of a word file, by address."""
    words = {}
    for line in text.splitlines():
        line = line.split("#")[0].strip()
        if line:
            address, word = line.split(":")
            words[int(address, 16)] = int(word, 16)
    return [words[a] for a in sorted(words)]


def words_of_eeprom(path):
    with open(path) as f:
        return [int(w, 16) for w in f.read().split()]


def browser(profile):
    options = Options()
    options.binary_location = program("ZOK_CHROMIUM", "chromium", "chromium-browser")
    for argument in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + profile, "--window-size=1400,1000"]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    service = Service(executable_path=program("ZOK_CHROMEDRIVER", "chromedriver"))
    return webdriver.Chrome(service=service, options=options)


def main():
    if len(sys.argv) != 3:
        fail("usage: bench_page.py BUILD_DIR SOURCE_DIR")
    bench = Bench(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    driver = None
    profile = tempfile.mkdtemp(prefix="zok-chromium-")
    try:
        # The radio read: the words of a stored UHF radio of 14 channels.
        stored = os.path.join(bench.work, "stored.hex")
        fixture = os.path.join(bench.source, "tests", "fixtures", "formats", "UHF14.FIL")
        subprocess.run([os.path.join(bench.build, "zok-editor"), "convert", fixture, stored], check=True)
        subprocess.run([os.path.join(bench.build, "zok-editor"), "convert", fixture, stored + ".json"], check=True)
        with open(stored) as f:
            stored_words = words_of_hex(f.read())
        with open(stored + ".json") as f:
            stored_page = json.load(f)
        eeprom_a, device_a = bench.simulator("radio-a", stored_words)
        address = bench.serve()

        driver = browser(profile)
        # The page is looked at every 50 ms (Selenium's own default is half a
        # second), so that each step goes on soon after the state it awaits.
        wait = WebDriverWait(driver, DEADLINE, poll_frequency=0.05)

        def cell(field):
            return driver.find_element(By.CSS_SELECTOR, 'input.cell[data-field="%s"]' % field)

        def retype(field, text):
            target = cell(field)
            target.click()
            target.send_keys(Keys.CONTROL, "a")
            target.send_keys(text)

        def status_says(words):
            try:
                wait.until(lambda d: words in d.find_element(By.ID, "status").text)
            except TimeoutException:
                fail("the page never said %r (it says %r)" % (words, driver.find_element(By.ID, "status").text))

        def view(name):
            driver.find_element(By.CSS_SELECTOR, 'nav button[data-view="%s"]' % name).click()

        # 1. Opened with the token: the grid of the page, the cookie set, the token gone from the address.
        driver.get(address)
        wait.until(lambda d: cell("channel 14 tx_ql").get_attribute("value") != "")
        if "token=" in driver.current_url:
            fail("the address still shows the token: " + driver.current_url)
        bench.shot(driver, "opened")

        # 2. A bad frequency: the problem on that cell, with its message.
        retype("channel 1 rx_freq", "999.5")
        try:
            wait.until(lambda d: "problem" in cell("channel 1 rx_freq").get_attribute("class").split())
        except TimeoutException:
            fail("the bad frequency was never marked as a problem")
        message = cell("channel 1 rx_freq").get_attribute("title")
        if "999.5" not in message or "MHz" not in message:
            fail("the problem's message does not say what is wrong: %r" % message)
        bench.shot(driver, "bad-frequency")

        # 3. Fixed: the mark goes and the page is taken.
        retype("channel 1 rx_freq", "146.52")
        try:
            wait.until(lambda d: "problem" not in cell("channel 1 rx_freq").get_attribute("class").split())
        except TimeoutException:
            fail("the fixed frequency stayed marked")
        status_says("page taken")
        if json.loads(bench.api("/api/page"))["channels"]["1"]["rx_freq"] != "146.52":
            fail("the fixed frequency did not become the page's")
        bench.shot(driver, "fixed")

        # 4. Read the simulated radio into the grid. The page is the subject here,
        # not the pacing: the reads and writes go at the fast pace.
        view("radios")
        Select(driver.find_element(By.ID, "opt-pace")).select_by_visible_text("fast")
        ports = driver.find_element(By.ID, "job-ports")
        ports.clear()
        ports.send_keys(device_a)
        driver.find_element(By.ID, "read").click()
        status_says("read done")
        view("grid")
        for number, channel in stored_page["channels"].items():
            for field in ("rx_freq", "tx_freq", "rx_ql", "tx_ql"):
                name = "channel %s %s" % (number, field)
                try:
                    wait.until(lambda d: cell(name).get_attribute("value") == channel[field])
                except TimeoutException:
                    fail("%s shows %r, the radio holds %r" % (name, cell(name).get_attribute("value"),
                                                             channel[field]))
        bench.shot(driver, "read")

        # 5. Change a channel and write it: the simulator holds the page's words.
        retype("channel 2 rx_freq", "450.1625")
        status_says("page taken")
        view("radios")

        def confirmation():
            driver.find_element(By.ID, "write").click()
            wait.until(lambda d: d.find_element(By.ID, "confirm").is_displayed())
            return driver.find_element(By.ID, "confirm-text").text

        # Without verify the confirmation promises none, and says the backups go to the server's own
        # folder; cancelled, nothing is written.
        plain = confirmation()
        if device_a not in plain or "option words" not in plain:
            fail("the confirmation does not name the port and what the radio keeps: %r" % plain)
        if "read back" in plain:
            fail("the confirmation promises a verify not asked for: %r" % plain)
        if "kept in the server's own folder of backups, zok-editor/backups" not in plain:
            fail("the confirmation does not say where the backups go by default: %r" % plain)
        driver.find_element(By.CSS_SELECTOR, '#confirm button[value="no"]').click()
        status_says("nothing written")
        # Asked for none, it says no backup is kept.
        driver.find_element(By.ID, "opt-no-backup").click()
        unkept = confirmation()
        if "No backup of the radios' old programming is kept." not in unkept or "kept in" in unkept:
            fail("the confirmation does not say that no backup is kept: %r" % unkept)
        driver.find_element(By.CSS_SELECTOR, '#confirm button[value="no"]').click()
        status_says("nothing written")
        driver.find_element(By.ID, "opt-no-backup").click()
        if words_of_eeprom(eeprom_a) != stored_words:
            fail("a cancelled write changed the radio")

        # With both: the confirmation says it verifies and where the backups go.
        driver.find_element(By.ID, "opt-verify").click()
        driver.find_element(By.ID, "opt-backup").send_keys("backups")
        told = confirmation()
        if device_a not in told or "read back" not in told or "kept in the folder backups" not in told:
            fail("the confirmation does not say it verifies and where the backups go: %r" % told)
        bench.shot(driver, "write-confirmation")
        driver.find_element(By.ID, "confirm-yes").click()
        status_says("write done")
        kept = os.listdir(os.path.join(bench.served, "backups"))
        hex_kept = [name for name in kept if name.endswith(".hex")]
        if len(hex_kept) != 1:
            fail("the backups folder holds %s, not one word file" % kept)
        with open(os.path.join(bench.served, "backups", hex_kept[0])) as f:
            if words_of_hex(f.read()) != stored_words:
                fail("the backup does not hold the radio's old words")
        # The line below writes without them, as before.
        driver.find_element(By.ID, "opt-verify").click()
        driver.find_element(By.ID, "opt-backup").clear()
        page_words = words_of_hex(bench.api("/api/page?format=hex"))
        held = words_of_eeprom(eeprom_a)
        if held != page_words:
            fail("the simulator holds %s, the page is %s" % (held, page_words))
        if held == stored_words:
            fail("the write changed nothing on the radio")
        bench.shot(driver, "written")

        # A second tab on the production line, opened before the watch starts, by
        # the cookie alone; marked, so that a reload would show.
        first_tab = driver.current_window_handle
        driver.switch_to.new_window("tab")
        second_tab = driver.current_window_handle
        driver.get(bench.base)
        wait.until(lambda d: cell("channel 14 tx_ql").get_attribute("value") != "")
        view("line")
        driver.execute_script("window.zokNotReloaded = true;")
        if driver.find_element(By.ID, "count-done").text != "0":
            fail("the second tab counts %s radios written before the watch" %
                 driver.find_element(By.ID, "count-done").text)
        driver.switch_to.window(first_tab)

        # 6. A production line of two radios plugged into a watched folder, both written.
        view("line")
        driver.find_element(By.ID, "watch-dir").send_keys("plugs")
        driver.find_element(By.ID, "watch-count").send_keys("2")
        driver.find_element(By.ID, "watch-start").click()
        status_says("watching for radios")
        plugged = [bench.simulator("plug-%d" % n, link=os.path.join(bench.served, "plugs", "radio-%d" % n))[0]
                   for n in (1, 2)]
        try:
            wait.until(lambda d: d.find_element(By.ID, "count-done").text == "2")
        except TimeoutException:
            fail("the line wrote %s radios, not 2" % driver.find_element(By.ID, "count-done").text)
        status_says("watch done")
        bench.shot(driver, "production-line")
        for eeprom in plugged:
            held = words_of_eeprom(eeprom)
            # Each radio keeps its own option words (4 to 7); every other word is the page's.
            if [w for a, w in enumerate(held) if not 4 <= a < 8] != \
               [w for a, w in enumerate(page_words) if not 4 <= a < 8]:
                fail("%s does not hold the page's words: %s" % (eeprom, held))
        rows = driver.find_elements(By.CSS_SELECTOR, "#rows tbody tr.done")
        if len(rows) < 2:
            fail("the line shows %d written rows" % len(rows))

        # The second tab saw the same line live, from the events, not reloaded.
        driver.switch_to.window(second_tab)

        def watched_written(d):
            return d.find_elements(By.CSS_SELECTOR, '#rows tbody tr[data-verb="watch"][data-result="written"]')

        try:
            wait.until(lambda d: len(watched_written(d)) == 2 and d.find_element(By.ID, "count-done").text == "2")
        except TimeoutException:
            fail("the second tab shows %d of the watch's radios written and counts %s" %
                 (len(watched_written(driver)), driver.find_element(By.ID, "count-done").text))
        if driver.execute_script("return window.zokNotReloaded === true;") is not True:
            fail("the second tab was reloaded")
        seen = sorted(row.find_elements(By.TAG_NAME, "td")[1].text for row in watched_written(driver))
        expected = sorted(os.path.join(bench.served, "plugs", "radio-%d" % n) for n in (1, 2))
        if seen != expected:
            fail("the second tab's rows name %s, not the radios plugged in %s" % (seen, expected))
        status_says("watch done")
        bench.shot(driver, "second-tab")
        driver.switch_to.window(first_tab)

        # The log holds every radio's record.
        view("log")
        records = driver.find_elements(By.CSS_SELECTOR, "#log tbody tr")
        if len(records) < 4:
            fail("the log holds %d records, not the read, the write and the two written" % len(records))
        bench.shot(driver, "log")
        print("bench page: every step passed; screenshots in " + bench.shots)
    finally:
        if driver is not None:
            driver.quit()
        bench.end()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
