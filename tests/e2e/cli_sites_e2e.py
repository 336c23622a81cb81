#!/usr/bin/env python3
"""End to end: `netlaro-cli --via` over ssh to two sites behind a router.

Builds its own lab of namespaces (names start with --lab, at most 8 characters):

  LAB-pc  10.77.250.1/30 <-> LAB-rt <-> 10.77.251.2/30  LAB-sa  10.77.1.1/24 <-> LAB-da (devices)
          10.78.1.1/24 <-> LAB-dl (devices)     <-> 10.78.251.2/30  LAB-sb  10.77.1.1/24 <-> LAB-db (devices)

The PC reaches the sites only through the router; each site runs an sshd started here (its own
host key, a key made here, its own port) and a simulator on a link of its own. Both sites use
the same device network, as two branches often do. Needs root (exit 77 without).
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import netlaro_lab
from netlaro_lab import Failure, LineReader, check, wait_for

# model, name, mac, ip, namespace of its simulator
DEVICES = [
    ("CX-100", "A-ONE", "00-1B-2C-0A-00-01", "10.77.1.20", "da"),
    ("CX-100", "A-TWO", "00-1B-2C-0A-00-02", "10.77.1.21", "da"),
    ("CX-200", "A-THREE", "00-1B-2C-0A-00-03", "10.77.1.21", "da"),  # clashes with A-TWO
    ("CX-100", "B-ONE", "00-1B-2C-0B-00-01", "10.77.1.20", "db"),  # A-ONE's address, other site
    ("CX-300", "L-ONE", "00-1B-2C-0C-00-01", "10.78.1.10", "dl"),
]
SITE_A = "site-a"  # an alias of the ssh configuration
SITE_B = "ssh://10.78.251.2:2202"
UNREACHABLE = "ssh://10.77.251.2:2299"  # the site's address, a port nothing listens on


def sh(*words):
    subprocess.run(words, check=True)


class Sites:
    """The namespaces of the drawing above, the sites' sshd and simulators."""

    def __init__(self, name, work, cli, devsim):
        self.name, self.work, self.cli, self.devsim = name, work, cli, devsim
        self.sims = {}
        self.sshd = {}

    def ns(self, short):
        return f"{self.name}-{short}"

    def run_in(self, short, *words):
        return ["ip", "netns", "exec", self.ns(short), *words]

    def link(self, a, b, a_addr, b_addr):
        ia, ib = f"{self.name}-{a}{b}", f"{self.name}-{b}{a}"
        sh("ip", "link", "add", ia, "netns", self.ns(a), "type", "veth", "peer", "name", ib,
           "netns", self.ns(b))
        for short, iface, addr in ((a, ia, a_addr), (b, ib, b_addr)):
            sh("ip", "-n", self.ns(short), "addr", "add", addr, "dev", iface)
            sh(*self.run_in(short, "sysctl", "-qw", f"net.ipv6.conf.{iface}.disable_ipv6=1"))
            sh("ip", "-n", self.ns(short), "link", "set", iface, "up")
        return ia, ib

    def up(self):
        self.down()
        for short in ("pc", "rt", "sa", "sb", "da", "db", "dl"):
            sh("ip", "netns", "add", self.ns(short))
            sh("ip", "-n", self.ns(short), "link", "set", "lo", "up")
            sh(*self.run_in(short, "sysctl", "-qw", "net.ipv4.ip_unprivileged_port_start=0"))
        sh(*self.run_in("rt", "sysctl", "-qw", "net.ipv4.ip_forward=1"))
        self.link("pc", "rt", "10.77.250.1/30", "10.77.250.2/30")
        self.link("rt", "sa", "10.77.251.1/30", "10.77.251.2/30")
        self.link("rt", "sb", "10.78.251.1/30", "10.78.251.2/30")
        self.dev_links = {
            "da": self.link("sa", "da", "10.77.1.1/24", "10.77.1.2/24")[1],
            "db": self.link("sb", "db", "10.77.1.1/24", "10.77.1.2/24")[1],
            "dl": self.link("pc", "dl", "10.78.1.1/24", "10.78.1.2/24")[1],
        }
        for dest in ("10.77.251.0/30", "10.78.251.0/30"):
            sh("ip", "-n", self.ns("pc"), "route", "add", dest, "via", "10.77.250.2")
        sh("ip", "-n", self.ns("sa"), "route", "add", "10.77.250.0/30", "via", "10.77.251.1")
        sh("ip", "-n", self.ns("sb"), "route", "add", "10.77.250.0/30", "via", "10.78.251.1")
        time.sleep(0.3)  # carriers up

    def down(self):
        for short in ("pc", "rt", "sa", "sb", "da", "db", "dl"):
            subprocess.run(["ip", "netns", "pids", self.ns(short)], capture_output=True)
            pids = subprocess.run(["ip", "netns", "pids", self.ns(short)], capture_output=True,
                                  text=True).stdout.split()
            for pid in pids:
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except (ProcessLookupError, ValueError):
                    pass
            subprocess.run(["ip", "netns", "del", self.ns(short)], stderr=subprocess.DEVNULL)

    def start_simulator(self, short):
        link = self.dev_links[short]
        self.sims[short] = netlaro_lab.Simulator(
            self.devsim, self.ns(short), self.work / short, [link], devices=[
                (model, name, mac, "Off", ip, "255.255.255.0", "", link)
                for model, name, mac, ip, where in DEVICES if where == short], duration=280)

    def sim_log(self, short):
        return self.sims[short].log_text()

    def stop_simulators(self):
        for simulator in self.sims.values():
            simulator.stop()

    def make_keys(self):
        sh("ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", str(self.work / "id"))
        (self.work / "authorized_keys").write_text((self.work / "id.pub").read_text())
        known = []
        for short, addr, port in (("sa", "10.77.251.2", 2201), ("sb", "10.78.251.2", 2202)):
            key = self.work / f"{short}_host_key"
            sh("ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", str(key))
            public = (self.work / f"{short}_host_key.pub").read_text().split()
            known.append(f"[{addr}]:{port} {public[0]} {public[1]}")
            (self.work / f"{short}_sshd_config").write_text(
                f"Port {port}\nListenAddress {addr}\nHostKey {key}\n"
                f"PidFile {self.work}/{short}_sshd.pid\n"
                f"AuthorizedKeysFile {self.work}/authorized_keys\n"
                "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\n"
                "PermitRootLogin prohibit-password\nStrictModes no\nPrintMotd no\n"
                "Subsystem sftp internal-sftp\n")
        (self.work / "known_hosts").write_text("\n".join(known) + "\n")
        (self.work / "empty_known_hosts").write_text("")
        for config, known_file in (("ssh_config", "known_hosts"),
                                   ("stranger_config", "empty_known_hosts")):
            (self.work / config).write_text(
                f"Host {SITE_A}\n  HostName 10.77.251.2\n  Port 2201\n"
                f"Host *\n  User root\n  IdentityFile {self.work}/id\n  IdentitiesOnly yes\n"
                f"  UserKnownHostsFile {self.work}/{known_file}\n"
                "  GlobalKnownHostsFile /dev/null\n  StrictHostKeyChecking yes\n"
                "  ConnectTimeout 5\n  LogLevel ERROR\n")

    def start_sshd(self, short):
        # sshd wants its privilege separation directory; Debian makes it when its service starts.
        Path("/run/sshd").mkdir(mode=0o755, exist_ok=True)
        self.sshd[short] = subprocess.Popen(
            self.run_in(short, "/usr/sbin/sshd", "-D", "-f",
                        str(self.work / f"{short}_sshd_config"), "-E",
                        str(self.work / f"{short}_sshd.log")))
        port = 2201 if short == "sa" else 2202
        wait_for(lambda: f":{port} " in subprocess.run(self.run_in(short, "ss", "-ltn"),
                                                       capture_output=True, text=True).stdout,
                 10, f"sshd in {short}")

    def stop_sshd(self, short):
        """The server and every session it started: the connection ends."""
        for pid in subprocess.run(["ip", "netns", "pids", self.ns(short)], capture_output=True,
                                  text=True).stdout.split():
            try:
                if Path(f"/proc/{pid}/comm").read_text().strip().startswith("sshd"):
                    os.kill(int(pid), signal.SIGTERM)
            except (FileNotFoundError, ProcessLookupError):
                pass
        self.sshd[short].wait(timeout=10)

    def programs_in(self, short, name="netlaro-cli"):
        found = []
        for pid in subprocess.run(["ip", "netns", "pids", self.ns(short)], capture_output=True,
                                  text=True).stdout.split():
            try:
                if Path(f"/proc/{pid}/comm").read_text().strip() == name:
                    found.append(pid)
            except FileNotFoundError:
                pass
        return found

    def cli_argv(self, *arguments):
        return self.run_in("pc", self.cli, *arguments)

    def env(self, config="ssh_config"):
        env = dict(os.environ, LANG="C.UTF-8")
        env["NETLARO_SSH_COMMAND"] = f"ssh -F '{self.work / config}'"
        return env

    def cli_run(self, *arguments, config="ssh_config", stdin=None, answer=None, timeout=90):
        return netlaro_lab.run(self.cli_argv(*arguments), timeout=timeout, stdin=stdin,
                               answer=answer, env=self.env(config))

    def via(self, *sites):
        words = []
        for site in sites:
            words += ["--via", site]
        return words + ["--remote-command", self.cli]


def devices_by_site(stdout):
    devices = json.loads(stdout)
    return {(d["site"], d["name"]): d for d in devices}


def test_search_of_sites(lab):
    """Two sites and this PC: every device with its site, marks per site."""
    times = {}
    started = time.monotonic()
    local = lab.cli_run("search", "--format", "json")
    times["local"] = time.monotonic() - started
    check(local.returncode == 0, f"local search: {local.returncode} {local.err}")
    check([d["site"] for d in json.loads(local.out)] == ["local"],
          f"a local search's devices say site local: {local.out}")

    started = time.monotonic()
    result = lab.cli_run("search", "--format", "json", *lab.via(SITE_A, SITE_B, "local"))
    times["sites"] = time.monotonic() - started
    check(result.returncode == 0, f"search of sites: {result.returncode} {result.err}")
    found = devices_by_site(result.out)
    expected = {
        (SITE_A, "A-ONE"): [], (SITE_A, "A-TWO"): ["ip-conflict"],
        (SITE_A, "A-THREE"): ["ip-conflict"], (SITE_B, "B-ONE"): [], ("local", "L-ONE"): [],
    }
    check({key: found[key]["marks"] for key in found} == expected,
          f"devices and marks by site: {result.out}")
    check(list(json.loads(result.out)[0])[0] == "site", "site is the first key")

    for form, header in (("table", "Site"), ("csv", "site")):
        shown = lab.cli_run("search", "--format", form, *lab.via(SITE_A, "local"))
        check(shown.returncode == 0, f"{form}: {shown.err}")
        lines = shown.out.splitlines()
        check(lines[0].startswith(header), f"{form} starts with {header}: {shown.out}")
        check(sum(line.startswith(SITE_A) for line in lines) == 3 and
              sum(line.startswith("local") for line in lines) == 1, f"{form} rows: {shown.out}")
    print(f"timing: local search {times['local']:.2f} s, two sites and local "
          f"{times['sites']:.2f} s", flush=True)


def test_failures_named(lab):
    """Each failing site is one line naming it; the good site's devices still come."""
    other_version = lab.work / "other-version"
    other_version.write_text("#!/bin/sh\necho 'netlaro-cli 99.0.0'\ncat >/dev/null\n")
    other_version.chmod(0o755)
    cli = lab.cli
    cases = [
        # name, the failing site, the sites and program, ssh configuration, words of the failure
        ("unreachable", UNREACHABLE, ["--via", SITE_A, "--via", UNREACHABLE, "--remote-command", cli],
         "ssh_config", ["Connection refused"]),
        ("unknown host key", SITE_B, ["--via", "local", "--via", SITE_B, "--remote-command", cli],
         "stranger_config", ["Host key verification failed"]),
        ("no program", SITE_B,
         ["--via", "local", "--via", SITE_B, "--remote-command", "/nonexistent/netlaro-cli"],
         "ssh_config", ["not found"]),
        ("other major version", SITE_B,
         ["--via", "local", "--via", SITE_B, "--remote-command", str(other_version)],
         "ssh_config", ["netlaro-cli 99.0.0", "major version"]),
    ]
    for name, bad_site, sites, config, words in cases:
        before = lab.sim_log("db")
        result = lab.cli_run("search", "--format", "json", *sites, config=config)
        check(result.returncode == 1, f"{name}: exit {result.returncode}: {result.err}")
        failures = [line for line in result.err.splitlines() if line.startswith("netlaro-cli: site ")]
        check(len(failures) == 1 and all(w in failures[0] for w in words) and
              bad_site in failures[0], f"{name}: the failure line: {result.err}")
        found = {d["site"] for d in json.loads(result.out)}
        check(found and bad_site not in found, f"{name}: the good site's devices: {found}")
        if bad_site == SITE_B:
            check(lab.sim_log("db") == before, f"{name}: nothing ran on the site")


def test_hostile_value(lab):
    """Quotes, substitutions and newlines reach the remote program as one argument, run nothing."""
    marker = lab.work / "owned"
    for value in [f"x;touch {marker}", f"$(touch {marker})", f"`touch {marker}`",
                  f"x\ntouch {marker}", f"x' ; touch {marker} ; '", f"x&touch {marker}&"]:
        result = lab.cli_run("plan", *lab.via(SITE_A), "--ips", "10.77.1.100-10.77.1.110",
                             "--mask", "255.255.255.0", "--match-model", value)
        check(result.returncode == 3, f"{value!r}: no device of that model: {result.returncode} "
                                      f"{result.err}")
        check(not marker.exists(), f"{value!r} ran a command on the site")


def test_set_and_apply_through_sites(lab):
    result = lab.cli_run("set", *lab.via(SITE_A), "--mac", "00:1B:2C:0A:00:01", "--name", "NEWNAME",
                         "--yes")
    check(result.returncode == 0, f"set through a site: {result.returncode} {result.err}")
    check('"DeviceName":"NEWNAME"' in lab.sim_log("da"), "the site's simulator got the request")

    no_answer = lab.cli_run("set", *lab.via(SITE_A), "--mac", "00:1B:2C:0A:00:01", "--name", "X")
    check(no_answer.returncode == 2 and "--yes" in no_answer.err,
          f"without a terminal --yes is required: {no_answer.returncode} {no_answer.err}")

    # The site asks, this terminal answers.
    for answer, sent in (("n\n", False), ("y\n", True)):
        asked = lab.cli_run("set", *lab.via(SITE_A), "--mac", "00:1B:2C:0A:00:02", "--name",
                            "ASKED", answer=answer)
        check("[y/N]" in asked.err, f"the site's question is shown here: {asked.err}")
        check(('"DeviceName":"ASKED"' in lab.sim_log("da")) == sent and
              (asked.returncode == 0) == sent, f"answered {answer!r}: {asked.returncode} "
                                                f"{asked.err}")

    plan = lab.work / "plan.csv"
    plan.write_text("mac,name,ip,mask,gateway\n00:1B:2C:0B:00:01,BNEW,10.77.1.30,255.255.255.0,\n")
    result = lab.cli_run("apply", str(plan), *lab.via(SITE_B), "--yes", "--format", "json")
    check(result.returncode == 0, f"apply through a site: {result.returncode} {result.err}")
    check('"IP":"10.77.1.30"' in lab.sim_log("db"), "the site's simulator got the plan's row")

    out = lab.work / "site-plan.csv"
    result = lab.cli_run("plan", *lab.via(SITE_B), "--ips", "10.77.1.100-10.77.1.110", "--mask",
                         "255.255.255.0", "--output", str(out))
    check(result.returncode == 0 and out.read_text().lower().startswith("mac,name,ip"),
          f"plan through a site writes here: {result.returncode} {result.err}")
    result = lab.cli_run("diagnose", *lab.via(SITE_B), "--format", "json")
    check(result.returncode == 0 and json.loads(result.out), f"diagnose: {result.err}")


def test_watch_site_lost_and_back(lab):
    watch = subprocess.Popen(
        lab.cli_argv("watch", "--format", "jsonl", "--every", "1", "--times", "1", *lab.via(SITE_A)),
        stdout=subprocess.PIPE, stderr=open(lab.work / "watch.err", "w"), text=True, env=lab.env())
    reader = LineReader(watch.stdout)

    def read_until(kind, seconds):
        try:
            reader.events_until(lambda event: event["event"] == kind, seconds, f"a {kind} event")
        except Failure as failure:
            raise Failure(f"{failure} {(lab.work / 'watch.err').read_text()}") from None

    try:
        read_until("appeared", 30)
        check(all(e["site"] == SITE_A for e in reader.events),
              f"events carry the site: {reader.events}")
        lab.stop_sshd("sa")
        read_until("site-lost", 30)
        wait_for(lambda: not lab.programs_in("sa"), 10, "the site's program to end")
        lab.start_sshd("sa")
        read_until("site-back", 30)
        read_until("appeared", 30)
        watch.send_signal(signal.SIGINT)
        check(watch.wait(timeout=20) == 130, "watch ends with 130 on Ctrl+C")
        wait_for(lambda: not lab.programs_in("sa"), 10, "nothing left running on the site")
    finally:
        if watch.poll() is None:
            watch.kill()
            watch.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--devsim", required=True)
    parser.add_argument("--lab", default="e26")
    parser.add_argument("--only", help="run only this test")
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("needs root (network namespaces, sshd)", file=sys.stderr)
        return 77
    if not Path("/usr/sbin/sshd").exists() or not shutil.which("ssh"):
        print("needs openssh-server and openssh-client (scripts/install-deps)", file=sys.stderr)
        return 77
    # A test runner's timeout still removes the lab.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    work = Path(tempfile.mkdtemp(prefix="netlaro-sites-"))
    os.chmod(work, 0o755)
    lab = Sites(args.lab, work, str(Path(args.cli).resolve()), str(Path(args.devsim).resolve()))
    try:
        lab.up()
        lab.make_keys()
        for short in ("da", "db", "dl"):
            lab.start_simulator(short)
        for short in ("sa", "sb"):
            lab.start_sshd(short)
        for test in (test_search_of_sites, test_failures_named, test_hostile_value,
                     test_set_and_apply_through_sites, test_watch_site_lost_and_back):
            if args.only and test.__name__ != args.only:
                continue
            print(f"-- {test.__name__}", flush=True)
            test(lab)
        print("all passed")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        for log in sorted(work.glob("*sshd.log")):
            print(f"{log.name}:\n{log.read_text()[-2000:]}", file=sys.stderr)
        return 1
    finally:
        lab.stop_simulators()
        lab.down()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
