#!/usr/bin/env python3
"""End to end: marks on listed devices and `netlaro-cli diagnose`, in a lab of two namespaces.

Runs inside `scripts/lab run NAME -- ...`. Each case starts netlaro-devsim in the lab namespace
with devices of its own, sets the PC namespace up as the case needs (reverse-path filtering, a
port held by another socket) and checks what `search --format json` and `diagnose --format json`
say. With --print-reports the text reports are printed too. Every wait is bounded.
"""
import argparse
import csv
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

from cli_search_e2e import Failure, check, wait_for

MODEL = "CX-100"
# A device of another subnet, answering from an address the PC has no route to.
FOREIGN_NET = "192.168.50"


class Lab:
    def __init__(self, args, workdir):
        self.name = os.environ["NETLARO_LAB"]
        self.args = args
        self.workdir = workdir
        self.wine_prefix = None

    def pc(self, *command):
        return ["ip", "netns", "exec", f"{self.name}-pc", *command]

    def lab(self, *command):
        return ["ip", "netns", "exec", f"{self.name}-lab", *command]

    def sysctl(self, namespace, setting):
        subprocess.run(["ip", "netns", "exec", f"{self.name}-{namespace}", "sysctl", "-qw", setting],
                       check=True, timeout=10)

    def rp_filter(self, value):
        for interface in ("all", f"{self.name}-p0", f"{self.name}-p1"):
            self.sysctl("pc", f"net.ipv4.conf.{interface}.rp_filter={value}")

    def prepare_wine(self):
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

    def cli(self, *arguments):
        if self.args.wine:
            command = self.pc("env", f"WINEPREFIX={self.wine_prefix}", "WINEDEBUG=-all", "wine",
                              self.args.cli, *arguments)
        else:
            command = self.pc(self.args.cli, *arguments)
        return subprocess.run(command, capture_output=True, timeout=180)


class Simulator:
    """netlaro-devsim with the given devices, for the life of a `with` block."""

    def __init__(self, lab, work, devices, reply_to="sender", faults=()):
        self.lab, self.work, self.devices, self.reply_to = lab, work, devices, reply_to
        self.faults = faults

    def __enter__(self):
        self.work.mkdir(parents=True)
        devices_csv = self.work / "devices.csv"
        with devices_csv.open("w", newline="") as f:
            writer = csv.writer(f)
            writer.writerow(["model", "name", "mac", "dhcp", "ip", "subnet", "gateway", "link"])
            for mac, ip, link in self.devices:
                writer.writerow([MODEL, "CAM", mac, "Off", ip, "255.255.255.0", "",
                                 f"{self.lab.name}-{link}"])
        ready = self.work / "devsim.ready"
        self.process = subprocess.Popen(
            self.lab.lab(self.lab.args.devsim, "--devices", str(devices_csv), "--links",
                         f"{self.lab.name}-l0,{self.lab.name}-l1", "--reply-to", self.reply_to,
                         "--ready-file", str(ready),
                         *[arg for fault in self.faults for arg in ("--fault", fault)]),
            stderr=open(self.work / "devsim.err", "w"))
        wait_for(lambda: ready.exists() or self.process.poll() is not None, 10, "the simulator")
        check(self.process.poll() is None,
              f"the simulator ended: {(self.work / 'devsim.err').read_text()}")
        return self

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()


def diagnose(lab, case, expected_exit=0):
    if lab.args.print_reports:
        text = lab.cli("diagnose", "--times", "1")
        print(f"=== {case}: diagnose (exit {text.returncode})\n{text.stdout.decode()}", flush=True)
    result = lab.cli("diagnose", "--times", "1", "--format", "json")
    stderr = result.stderr.decode(errors="replace")
    check(result.returncode == expected_exit,
          f"{case}: diagnose exited {result.returncode}, expected {expected_exit}: {stderr}")
    report = json.loads(result.stdout)
    for key in ("interfaces", "datagrams", "kernel", "firewall", "hints", "devices"):
        check(key in report, f"{case}: no {key} in the report")
    for key in ("receive_queue_drops", "reverse_path_drops"):
        check(key in report["kernel"], f"{case}: no kernel.{key}")
    for device in report["devices"]:
        check(isinstance(device.get("marks"), list), f"{case}: a device without marks: {device}")
    if lab.args.wine:
        # Wine has no counters to give: unknown, never a made-up zero.
        check(report["kernel"]["receive_queue_drops"] is None, f"{case}: {report['kernel']}")
        check(report["kernel"]["reverse_path_drops"] is None, f"{case}: {report['kernel']}")
    return report


def hint_codes(report):
    return [hint["code"] for hint in report["hints"]]


def marks_by_mac(devices):
    return {device["mac"]: device["marks"] for device in devices}


def case_marks(lab):
    devices = [("00-1B-2C-00-00-01", "10.77.0.50", "l0"), ("00-1B-2C-00-00-02", "10.77.0.50", "l0"),
               ("00-1B-2C-00-00-03", "10.77.0.1", "l0"), ("00-1B-2C-00-00-04", "10.78.0.60", "l1")]
    with Simulator(lab, lab.workdir / "marks", devices):
        result = lab.cli("search", "--times", "1", "--format", "json")
        check(result.returncode == 0, f"search exited {result.returncode}")
        marks = marks_by_mac(json.loads(result.stdout))
        check(marks == {"00:1B:2C:00:00:01": ["ip-conflict"], "00:1B:2C:00:00:02": ["ip-conflict"],
                        "00:1B:2C:00:00:03": ["host-ip"], "00:1B:2C:00:00:04": []},
              f"marks: {marks}")
        advice = result.stderr.decode()
        check("note: ip-conflict:" in advice and "note: host-ip:" in advice, f"advice: {advice}")
        report = diagnose(lab, "marks")
        check(hint_codes(report) == ["ip-conflict", "host-ip"], f"hints: {report['hints']}")
        check(marks_by_mac(report["devices"]) == marks, f"diagnose marks: {report['devices']}")
        print("marks: ip-conflict on two devices, host-ip on one, in search and diagnose")


def case_reverse_path(lab, rp_filter, expect_found):
    case = f"rp_filter={rp_filter}"
    # The lab's second link leaves the PC's subnet: its devices answer from 192.168.50.2.
    subprocess.run(["ip", "-n", f"{lab.name}-lab", "addr", "flush", "dev", f"{lab.name}-l1"],
                   check=True, timeout=10)
    subprocess.run(["ip", "-n", f"{lab.name}-lab", "addr", "add", f"{FOREIGN_NET}.2/24", "dev",
                    f"{lab.name}-l1"], check=True, timeout=10)
    lab.sysctl("lab", "net.ipv4.conf.all.rp_filter=0")
    lab.sysctl("lab", f"net.ipv4.conf.{lab.name}-l1.rp_filter=0")
    lab.rp_filter(rp_filter)
    devices = [("00-1B-2C-00-00-11", "10.77.0.70", "l0"),
               ("00-1B-2C-00-00-12", f"{FOREIGN_NET}.10", "l1")]
    with Simulator(lab, lab.workdir / f"rp{rp_filter}", devices, reply_to="group"):
        report = diagnose(lab, case)
    marks = marks_by_mac(report["devices"])
    p1 = next(d for d in report["datagrams"] if d["interface"] == f"{lab.name}-p1")
    if expect_found:
        check(marks == {"00:1B:2C:00:00:11": [], "00:1B:2C:00:00:12": ["off-subnet"]},
              f"{case}: marks {marks}")
        check("off-subnet" in hint_codes(report), f"{case}: hints {report['hints']}")
        check("reverse-path-filter" not in hint_codes(report), f"{case}: {report['hints']}")
        print(f"{case}: the device of another subnet is found and marked off-subnet")
    else:
        check(list(marks) == ["00:1B:2C:00:00:11"], f"{case}: devices {marks}")
        check(p1["received"] == 0, f"{case}: p1 received {p1}")
        drops = report["kernel"]["reverse_path_drops"]
        check(drops is not None and drops >= 1, f"{case}: kernel {report['kernel']}")
        check(report["kernel"]["rp_filter"].get(f"{lab.name}-p1") == rp_filter,
              f"{case}: rp_filter {report['kernel']['rp_filter']}")
        check("reverse-path-filter" in hint_codes(report), f"{case}: hints {report['hints']}")
        print(f"{case}: the device is missing, {drops} drops counted, reverse-path-filter hint")


def case_port_taken(lab):
    holder = subprocess.Popen(lab.pc("python3", "-c",
                                     "import socket,sys,time\n"
                                     "s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n"
                                     "s.bind(('0.0.0.0',80))\nprint('bound',flush=True)\n"
                                     "time.sleep(120)\n"),
                              stdout=subprocess.PIPE)
    try:
        check(holder.stdout.readline().strip() == b"bound", "the holder could not bind port 80")
        report = diagnose(lab, "port taken", expected_exit=1)
    finally:
        holder.kill()
        holder.wait(timeout=10)
    bind_hints = [h for h in report["hints"] if h["code"] == "bind-failed"]
    check(len(bind_hints) == 2, f"port taken: hints {report['hints']}")
    check(all("in use" in h["text"] for h in bind_hints), f"port taken: {bind_hints}")
    used = [i for i in report["interfaces"] if i["used"]]
    check(all(i["steps"]["bind"] == "Address already in use" for i in used), f"steps: {used}")
    print("port taken: bind-failed on both interfaces, with the reason")


def case_oversized(lab):
    # Beside each good reply the simulator sends a 3000-byte one describing a stranger.
    devices = [("00-1B-2C-00-00-21", "10.77.0.80", "l0")]
    with Simulator(lab, lab.workdir / "oversized", devices, faults=("oversized",)):
        report = diagnose(lab, "oversized")
    too_long = sum(d["refused"]["too-long"] for d in report["datagrams"])
    check(too_long >= 1, f"oversized: {report['datagrams']}")
    check(list(marks_by_mac(report["devices"])) == ["00:1B:2C:00:00:21"],
          f"oversized: devices {report['devices']}")
    print(f"oversized: {too_long} datagrams counted too long, none listed")


def case_no_devices(lab):
    report = diagnose(lab, "no devices")
    check(hint_codes(report) == ["no-replies"], f"no devices: hints {report['hints']}")
    check(all(d["requests_sent"] == 2 for d in report["datagrams"]), f"{report['datagrams']}")
    print("no devices: no-replies")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--devsim", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--wine", action="store_true", help="the command line is a Windows build")
    parser.add_argument("--print-reports", action="store_true")
    args = parser.parse_args()
    if os.geteuid() != 0 or "NETLARO_LAB" not in os.environ:
        print("needs root and a lab (scripts/lab run NAME -- ...); skipped")
        return 77
    with tempfile.TemporaryDirectory(prefix="netlaro-diagnose-") as workdir:
        lab = Lab(args, Path(workdir))
        try:
            if args.wine:
                lab.prepare_wine()
                case_no_devices(lab)
                case_marks(lab)
                case_oversized(lab)
            else:
                case_no_devices(lab)
                case_marks(lab)
                case_oversized(lab)
                case_port_taken(lab)
                case_reverse_path(lab, 1, expect_found=False)
                case_reverse_path(lab, 2, expect_found=False)
                case_reverse_path(lab, 0, expect_found=True)
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
        finally:
            lab.stop_wine()
    print("all diagnose cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
