#!/usr/bin/env python3
"""End to end: the command line where the lab holds more than devices.

Runs inside `scripts/lab run NAME -- ...` (NETLARO_LAB names the lab). The lab namespace's own
address on the first link (10.77.0.2) is a live host that answers ARP; the simulated devices do
not hold their addresses, so they answer no ARP. Parts:
- plan over a range that holds the live host: the host's address is skipped, naming its MAC; a
  device that answered on the second link and is planned into the first link's network is said
  to be off-subnet there; `set` onto the live host's address is refused with exit 2 and sends
  nothing (the simulator's log);
- apply run twice: the first applies and verifies every row, the second finds every row
  `unchanged` and sends no SetNetworkInfo at all (the simulator's log);
- with both links down, search, plan and set exit 1 saying that nothing can be sent.
Every wait is bounded.
"""
import csv
import io
import json
import re
import subprocess
import sys

import netlaro_lab
from netlaro_lab import check

FACTORY = "10.77.2.2"
DEVICES = [
    ("CX-100", "NEW", f"00-1B-2C-07-00-0{i}", "Off", FACTORY, "255.255.0.0", "", "l0")
    for i in range(1, 6)
] + [("CX-200", "FAR", "00-1B-2C-07-00-09", "Off", "10.78.0.90", "255.255.255.0", "", "l1")]


def lab_mac(lab, link):
    return subprocess.run(lab.lab("cat", f"/sys/class/net/{lab.name}-l{link}/address"),
                          capture_output=True, check=True, text=True).stdout.strip().upper()


def live_host(lab, simulator):
    print("--- a live host inside the planned range", flush=True)
    host_mac = lab_mac(lab, 0)
    plan = lab.cli("plan", "--ips", "10.77.0.2-10.77.0.40", "--mask", "255.255.255.0",
                   "--name", "CAM{n:02}", "--times", "1")
    stderr = plan.err
    check(plan.returncode == 0, f"plan exited {plan.returncode}: {stderr}")
    rows = list(csv.reader(io.StringIO(plan.stdout.decode(), newline="")))[1:]
    ips = [row[2] for row in rows]
    check(ips == [f"10.77.0.{i}" for i in range(3, 3 + len(DEVICES))],
          f"planned {ips}, not from 10.77.0.3 on")
    check(f"skipped: 10.77.0.2 answers ARP from {host_mac}: another host uses it" in stderr,
          f"no note of the live host {host_mac}: {stderr}")
    far = [row for row in rows if row[0] == "00:1B:2C:07:00:09"]
    check(len(far) == 1 and f"00:1B:2C:07:00:09 at {far[0][2]} will be off-subnet "
          f"({lab.name}-p1)" in stderr, f"no off-subnet note for the device on p1: {stderr}")
    check(stderr.count("note: off-subnet after the change") == 1, f"advice not once: {stderr}")
    print(f"plan: 10.77.0.2 skipped ({host_mac}), the device of p1 said to be off-subnet")

    before = len(simulator.set_requests())
    refused = lab.cli("set", "--mac", "00:1B:2C:07:00:01", "--ip", "10.77.0.2", "--mask",
                      "255.255.255.0", "--gateway", "none", "--yes", "--times", "1")
    said = refused.err
    check(refused.returncode == 2, f"set onto the live host exited {refused.returncode}: {said}")
    check(f"10.77.0.2 answers ARP from {host_mac}" in said, f"set did not name the host: {said}")
    check(len(simulator.set_requests()) == before, "set sent a SetNetworkInfo request")
    print("set onto 10.77.0.2: exit 2, naming its MAC, nothing sent")


def apply_twice(lab, simulator):
    print("--- apply twice", flush=True)
    plan = lab.cli("plan", "--ips", "10.77.0.100-10.77.0.140", "--mask", "255.255.255.0",
                   "--gateway", "10.77.0.254", "--name", "CAM{n:02}", "--match-ip", FACTORY,
                   "--times", "1")
    check(plan.returncode == 0, f"plan exited {plan.returncode}: {plan.stderr!r}")
    rack = lab.workdir / "rack.csv"
    rack.write_bytes(plan.stdout)
    first = lab.cli("apply", str(rack), "--yes", "--format", "json", "--times", "1")
    check(first.returncode == 0, f"the first apply exited {first.returncode}: {first.stderr!r}")
    statuses = [(row["status"], row["verified"]) for row in json.loads(first.stdout)]
    check(statuses == [("applied", True)] * 5, f"the first apply: {statuses}")
    sent = len(simulator.set_requests())
    check(sent >= 5, f"the simulator saw {sent} SetNetworkInfo requests for 5 rows")

    second = lab.cli("apply", str(rack), "--yes", "--format", "json", "--times", "1")
    said = second.err
    check(second.returncode == 0, f"the second apply exited {second.returncode}: {said}")
    rows = json.loads(second.stdout)
    check([(row["status"], row["verified"]) for row in rows] == [("unchanged", True)] * 5,
          f"the second apply: {rows}")
    check("netlaro-cli: 5 rows: 0 applied and verified, 5 unchanged, 0 failed\n" in said,
          f"no summary line: {said}")
    check(len(simulator.set_requests()) == sent,
          "the second apply sent SetNetworkInfo requests")
    print("apply twice: the second run found every row unchanged and sent nothing")


def no_network(lab):
    print("--- no interface up", flush=True)
    for link in (0, 1):
        subprocess.run(lab.pc("ip", "link", "set", f"{lab.name}-p{link}", "down"), check=True)
    commands = [
        ("search",),
        ("plan", "--ips", "10.77.0.100-10.77.0.140", "--mask", "255.255.255.0"),
        ("set", "--mac", "00:1B:2C:07:00:01", "--name", "X", "--yes"),
    ]
    for command in commands:
        result = lab.cli(*command, "--times", "1")
        said = result.err
        check(result.returncode == 1, f"{command[0]} exited {result.returncode}: {said}")
        check(len(re.findall("no usable IPv4 interface", said)) == 1, f"{command[0]}: {said}")
        check(result.stdout == b"", f"{command[0]} wrote {result.stdout!r}")
    print("search, plan and set exit 1 with one warning")


def run_parts(lab):
    with lab.simulator(lab.workdir / "devsim", DEVICES, "--delay", "0-50", "--seed",
                       "7") as simulator:
        live_host(lab, simulator)
        apply_twice(lab, simulator)
        no_network(lab)


if __name__ == "__main__":
    sys.exit(netlaro_lab.main(run_parts, "end to end: the command line in the field passed",
                              wine=False))
