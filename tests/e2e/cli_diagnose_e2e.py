#!/usr/bin/env python3
"""End to end: marks on listed devices and `netlaro-cli diagnose`, in a lab of two namespaces.

Runs inside `scripts/lab run NAME -- ...`. Each case starts netlaro-devsim in the lab namespace
with devices of its own, sets the PC namespace up as the case needs (reverse-path filtering, a
port held by another socket) and checks what `search --format json` and `diagnose --format json`
say. With --print-reports the text reports are printed too. Every wait is bounded.
"""
import json
import subprocess
import sys

import netlaro_lab
from netlaro_lab import check

MODEL = "CX-100"
# A device of another subnet, answering from an address the PC has no route to.
FOREIGN_NET = "192.168.50"


def cameras(*devices):
    """The simulator's devices of (mac, ip, link): cameras alone on a /24."""
    return [(MODEL, "CAM", mac, "Off", ip, "255.255.255.0", "", link) for mac, ip, link in devices]


def simulator(lab, case, devices, reply_to="sender", faults=()):
    return lab.simulator(lab.workdir / case, cameras(*devices), "--reply-to", reply_to,
                         *[arg for fault in faults for arg in ("--fault", fault)])


def diagnose(lab, case, expected_exit=0):
    if lab.options.print_reports:
        text = lab.cli("diagnose", "--times", "1")
        print(f"=== {case}: diagnose (exit {text.returncode})\n{text.out}", flush=True)
    result = lab.cli("diagnose", "--times", "1", "--format", "json")
    check(result.returncode == expected_exit,
          f"{case}: diagnose exited {result.returncode}, expected {expected_exit}: {result.err}")
    report = json.loads(result.stdout)
    for key in ("interfaces", "datagrams", "kernel", "firewall", "hints", "devices"):
        check(key in report, f"{case}: no {key} in the report")
    for key in ("receive_queue_drops", "reverse_path_drops"):
        check(key in report["kernel"], f"{case}: no kernel.{key}")
    for device in report["devices"]:
        check(isinstance(device.get("marks"), list), f"{case}: a device without marks: {device}")
    if lab.wine:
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
    with simulator(lab, "marks", devices):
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
    with simulator(lab, f"rp{rp_filter}", devices, reply_to="group"):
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
    with simulator(lab, "oversized", devices, faults=("oversized",)):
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


def run_cases(lab):
    case_no_devices(lab)
    case_marks(lab)
    case_oversized(lab)
    if not lab.wine:
        case_port_taken(lab)
        case_reverse_path(lab, 1, expect_found=False)
        case_reverse_path(lab, 2, expect_found=False)
        case_reverse_path(lab, 0, expect_found=True)


if __name__ == "__main__":
    sys.exit(netlaro_lab.main(
        run_cases, "all diagnose cases passed",
        lambda parser: parser.add_argument("--print-reports", action="store_true")))
