"""The lab of the end-to-end tests and of scripts/benchmark: its namespaces, the device
simulator, the command line run in the PC namespace, and bounded waits.

A lab made by `scripts/lab` is two namespaces, NAME-pc and NAME-lab, joined by veth pairs
NAME-pI <-> NAME-lI (10.77.0.1/24 and 10.78.0.1/24 on the PC's side). A test runs inside
`scripts/lab run NAME -- ...`, which names the lab in NETLARO_LAB; `main()` parses the options
every test takes, skips (exit 77) without root or a lab, and turns a Failure into exit 1.
"""
import argparse
import contextlib
import csv
import json
import os
import pty
import queue
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
DEVICE_COLUMNS = ["model", "name", "mac", "dhcp", "ip", "subnet", "gateway", "link"]

# The devices of the search and set tests: three on the first link, two on the second, each
# outside the PC's /24 on its link (10.77.1.x beside 10.77.0.1/24).
LAB_DEVICES = [
    # model, name, mac, dhcp, ip, subnet, gateway, link
    ("CX-100", "GATE01", "00-1B-2C-00-00-01", "Off", "10.77.1.11", "255.255.0.0", "10.77.0.254", "l0"),
    ("CX-100", "GATE02", "00-1B-2C-00-00-02", "On", "10.77.1.12", "255.255.0.0", "255.255.255.255", "l0"),
    ("ZD-KR270", "", "00:1B:2C:00:00:03", "Off", "10.77.1.13", "255.255.0.0", "", "l0"),
    ("CX-200", "YARD01", "00-1B-2C-00-01-01", "Off", "10.78.1.21", "255.255.0.0", "10.78.0.254", "l1"),
    ("CX-200", "YARD02", "00-1B-2C-00-01-02", "Off", "10.78.1.22", "255.255.0.0", "0.0.0.0", "l1"),
]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(predicate, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}")


def stop_process(process, seconds=10):
    """Ctrl+C, then a kill if it does not end in time."""
    if process.poll() is None:
        process.send_signal(signal.SIGINT)
        try:
            process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run(command, timeout=180, stdin=None, answer=None, env=None):
    """Runs `command` to its end: the CompletedProcess with its output as text too (out, err)
    and its length in seconds. `answer`, when given, is typed on a terminal as its input."""
    started = time.monotonic()
    if answer is None:
        # No terminal, unless the test gives one: a question is never left waiting.
        feed = {"input": stdin} if stdin is not None else {"stdin": subprocess.DEVNULL}
        result = subprocess.run(command, capture_output=True, timeout=timeout, env=env, **feed)
    else:
        controller, terminal = pty.openpty()
        try:
            os.write(controller, answer.encode())
            result = subprocess.run(command, stdin=terminal, capture_output=True,
                                    timeout=timeout, env=env)
        finally:
            os.close(terminal)
            os.close(controller)
    result.seconds = time.monotonic() - started
    result.out = result.stdout.decode("utf-8", errors="replace")
    result.err = result.stderr.decode("utf-8", errors="replace")
    return result


def interrupt_when(process, ready, timeout=30):
    """Ctrl+C to `process` once `ready()` holds; its exit status and standard error."""
    wait_for(lambda: ready() or process.poll() is not None, timeout, "the moment to interrupt")
    process.send_signal(signal.SIGINT)
    code = process.wait(timeout=30)
    return code, process.stderr.read().decode(errors="replace")


def stderr_reader(process):
    """A ready() that reads `process`'s standard error as it comes and looks for the question."""
    seen = []

    def asked():
        while select.select([process.stderr], [], [], 0)[0]:
            chunk = os.read(process.stderr.fileno(), 4096)
            if not chunk:
                break
            seen.append(chunk.decode(errors="replace"))
        return "[y/N]" in "".join(seen)

    return asked, seen


class LineReader:
    """The lines a running program writes, read on a thread of their own, so that each wait
    for the next one is bounded. `lines` keeps every line read, as it came."""

    def __init__(self, stream):
        self.lines = []
        self.events = []
        self._queue = queue.Queue()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            self._queue.put(line)
        self._queue.put(None)

    def next_line(self, seconds):
        """The next line, or None once the stream has ended; a Failure after `seconds`."""
        try:
            line = self._queue.get(timeout=seconds)
        except queue.Empty:
            raise Failure(f"no line in {seconds} s; lines so far: {self.lines}") from None
        if line is None:
            self._queue.put(None)  # the end stays the end
            return None
        self.lines.append(line)
        return line

    def events_until(self, predicate, seconds, what):
        """The JSON lines read until one satisfies `predicate`, that one included."""
        events = []
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                line = self.next_line(max(0.1, deadline - time.monotonic()))
            except Failure:
                break
            if line is None:
                raise Failure(f"the program ended before {what}; events so far: {self.events}")
            events.append(json.loads(line))
            self.events.append(events[-1])
            if predicate(events[-1]):
                return events
        raise Failure(f"timed out waiting for {what}; events so far: {self.events}")

    def rest(self, seconds):
        """Every line until the stream ends."""
        rest = []
        deadline = time.monotonic() + seconds
        while (line := self.next_line(max(0.1, deadline - time.monotonic()))) is not None:
            rest.append(line)
        return rest


def write_devices(path, devices):
    """A devices file of the simulator: one (model, name, mac, dhcp, ip, subnet, gateway,
    interface) a device."""
    with path.open("w", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(DEVICE_COLUMNS)
        writer.writerows(devices)


class Simulator:
    """netlaro-devsim in a namespace, serving once started, until stop() or the end of a
    `with` block. `devices`, when given, is what write_devices takes; `arguments` are the
    simulator's other options. Its files are in `work`: the devices, the log of what it
    received (with log=True), its standard error."""

    def __init__(self, devsim, namespace, work, links, *arguments, devices=None, log=True,
                 duration=None):
        work.mkdir(parents=True, exist_ok=True)
        self.work = work
        self.log = work / "devsim.log"
        ready = work / "devsim.ready"
        ready.unlink(missing_ok=True)
        command = ["ip", "netns", "exec", namespace, str(devsim), "--links", ",".join(links)]
        if devices is not None:
            write_devices(work / "devices.csv", devices)
            command += ["--devices", str(work / "devices.csv")]
        command += [*map(str, arguments), "--ready-file", str(ready)]
        if log:
            command += ["--log", str(self.log)]
        if duration:
            command += ["--duration", str(duration)]
        self.process = subprocess.Popen(command, stderr=open(work / "devsim.err", "w"))
        try:
            wait_for(lambda: ready.exists() or self.process.poll() is not None, 10,
                     "the simulator")
            check(self.process.poll() is None,
                  f"the simulator ended: {(work / 'devsim.err').read_text()}")
        except Failure:
            self.stop()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    def stop(self):
        stop_process(self.process)

    def log_text(self):
        return self.log.read_text(errors="replace") if self.log.exists() else ""

    def requests(self, function):
        """(link, bytes) of every request of `function` the devices received, in order."""
        requests = []
        for line in self.log_text().splitlines():
            parts = line.split(" ", 4)
            if len(parts) == 5 and f'"Function":"{function}"' in parts[4]:
                check(int(parts[3]) == len(parts[4]), f"escaped bytes in the log: {line}")
                requests.append((parts[1], parts[4].encode()))
        return requests

    def set_requests(self):
        """(link, bytes) of every SetNetworkInfo request the devices received."""
        return self.requests("SetNetworkInfo")

    def log_functions(self):
        """The function of every request received, in the order of the log."""
        functions = []
        for line in self.log_text().splitlines():
            match = re.search(r'"Function":"(\w+)"', line)
            if match:
                functions.append(match.group(1))
        return functions


class Lab:
    """A lab of scripts/lab: its namespaces, its simulator, and the command line under test in
    its PC namespace (natively, or a Windows build under Wine with a wineserver there)."""

    def __init__(self, name, workdir, cli=None, devsim=None, wine=False, links=2, options=None):
        self.name = name
        self.options = options  # the test's command line
        self.workdir = workdir
        self.cli_program = cli
        self.devsim = devsim
        self.wine = wine
        self.links = links
        self.wine_prefix = None

    def pc(self, *command):
        return ["ip", "netns", "exec", f"{self.name}-pc", *map(str, command)]

    def lab(self, *command):
        return ["ip", "netns", "exec", f"{self.name}-lab", *map(str, command)]

    def link(self, short):
        """The interface name of a short name: l0 and p0 are NAME-l0 and NAME-p0."""
        return f"{self.name}-{short}"

    def sysctl(self, namespace, setting):
        subprocess.run(["ip", "netns", "exec", f"{self.name}-{namespace}", "sysctl", "-qw", setting],
                       check=True, timeout=10)

    def rp_filter(self, value):
        for interface in ("all", f"{self.name}-p0", f"{self.name}-p1"):
            self.sysctl("pc", f"net.ipv4.conf.{interface}.rp_filter={value}")

    def simulator(self, work, devices, *arguments, log=True):
        """The simulator on every lab link with `devices`, each on its link's short name (l0),
        or the devices that `arguments` ask for (--count) when None: for at most 280 s, so
        that none outlives its test."""
        if devices is not None:
            devices = [(*device[:7], self.link(device[7])) for device in devices]
        return Simulator(self.devsim, f"{self.name}-lab", work,
                         [self.link(f"l{i}") for i in range(self.links)], *arguments,
                         devices=devices, log=log, duration=280)

    def prepare_wine(self):
        """Starts a wineserver inside the PC namespace, so Wine's sockets live there."""
        self.wine_prefix = str(self.workdir / "wine")
        env = dict(os.environ, WINEPREFIX=self.wine_prefix, WINEDEBUG="-all")
        template = os.environ.get("NETLARO_WINE_TEMPLATE")
        if template:
            # A copy of a booted prefix starts in a fraction of a first start's time.
            shutil.copytree(template, self.wine_prefix, symlinks=True)
        subprocess.run(self.pc("wineboot", "-i"), env=env, check=True, timeout=180,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop_wine(self):
        if self.wine_prefix:
            env = dict(os.environ, WINEPREFIX=self.wine_prefix)
            subprocess.run(self.pc("wineserver", "-k"), env=env, timeout=30, check=False)

    def cli_command(self, *arguments):
        """The command line under test with `arguments`, in the PC namespace."""
        if self.wine:
            return self.pc("env", f"WINEPREFIX={self.wine_prefix}", "WINEDEBUG=-all", "wine",
                           self.cli_program, *arguments)
        return self.pc(self.cli_program, *arguments)

    def cli(self, *arguments, timeout=180, stdin=None, answer=None):
        """The command line run to its end: see run()."""
        return run(self.cli_command(*arguments), timeout=timeout, stdin=stdin, answer=answer)


@contextlib.contextmanager
def made_lab(name, links=2):
    """A lab of `links` links made by scripts/lab for the life of a `with` block (root)."""
    env = dict(os.environ, NETLARO_LAB_LINKS=str(links))
    subprocess.run([ROOT / "scripts" / "lab", "up", name], env=env, check=True)
    try:
        yield name
    finally:
        subprocess.run([ROOT / "scripts" / "lab", "down", name], check=False)


def main(cases, passed, add_arguments=None, wine=True):
    """The frame of a test that runs inside `scripts/lab run`: parses --devsim, --cli (and
    --wine) and what `add_arguments` adds, skips without root, a lab or the command line, and
    runs `cases(lab)` in a work folder of its own (lab.options holds the options). Returns the
    exit status."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--devsim", required=True)
    parser.add_argument("--cli", required=True)
    if wine:
        parser.add_argument("--wine", action="store_true",
                            help="the command line is a Windows build")
    if add_arguments:
        add_arguments(parser)
    options = parser.parse_args()
    if os.geteuid() != 0 or "NETLARO_LAB" not in os.environ:
        print("skipped: needs root and a lab (run through scripts/lab run)")
        return 77
    if not Path(options.cli).exists():
        print(f"skipped: {options.cli} has not been built")
        return 77
    with tempfile.TemporaryDirectory(prefix="netlaro-e2e-") as directory:
        lab = Lab(os.environ["NETLARO_LAB"], Path(directory), options.cli, options.devsim,
                  wine=wine and options.wine, options=options)
        try:
            if lab.wine:
                lab.prepare_wine()
            cases(lab)
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
        finally:
            lab.stop_wine()
    print(passed)
    return 0
