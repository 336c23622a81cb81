#!/usr/bin/env python3
"""End to end: a rack set up from the command line, and devices watched coming and going.

Runs inside `scripts/lab run NAME -- ...` (NETLARO_LAB names the lab). Three parts:
- a site of 300 devices: `search` lists every one of them;
- `plan` gives devices on one factory address distinct addresses of a range, skipping one that
  another device holds; `apply --dry-run` finds every row ready, `apply --yes` sets them and a
  search then lists them at their new addresses;
- `watch --format jsonl` over a lab where, between two rounds, one device comes, one changes its
  address, one stops answering and a link gets its address back (its device appears): exactly
  those events, each line valid JSON.
Every wait is bounded.
"""
import csv
import io
import json
import subprocess
import sys

import netlaro_lab
from netlaro_lab import LineReader, check

FACTORY = "10.77.2.2"
RACK = [
    ("CX-100", "NEW", "00-1B-2C-03-00-03", "Off", FACTORY, "255.255.0.0", "", "l0"),
    ("CX-100", "NEW", "00-1B-2C-03-00-01", "Off", FACTORY, "255.255.0.0", "", "l0"),
    ("ZD-KR270", "LOCKED", "00-1B-2C-03-00-02", "Off", FACTORY, "255.255.0.0", "", "l0"),
    ("CX-200", "HOLDER", "00-1B-2C-03-00-09", "Off", "10.77.3.2", "255.255.0.0", "", "l0"),
]

SITE = [
    ("CX-100", f"S{i:03d}", f"00-1B-2C-04-{i >> 8:02X}-{i & 0xFF:02X}", "Off",
     f"10.77.{10 + i // 200}.{1 + i % 200}", "255.255.0.0", "10.77.0.254", "l0")
    for i in range(300)
]

# The watched lab before and after the change between rounds.
STAYS = ("CX-100", "STAYS", "00-1B-2C-05-00-01", "Off", "10.77.5.1", "255.255.0.0", "", "l0")
LEAVES = ("CX-100", "LEAVES", "00-1B-2C-05-00-02", "Off", "10.77.5.2", "255.255.0.0", "", "l0")
MOVES = ("CX-100", "MOVES", "00-1B-2C-05-00-03", "Off", "10.77.5.3", "255.255.0.0", "", "l0")
MOVED = ("CX-100", "MOVES", "00-1B-2C-05-00-03", "Off", "10.77.5.33", "255.255.0.0", "", "l0")
COMES = ("CX-100", "COMES", "00-1B-2C-05-00-04", "Off", "10.77.5.4", "255.255.0.0", "", "l0")
BEHIND = ("CX-200", "BEHIND", "00-1B-2C-05-00-05", "Off", "10.78.5.5", "255.255.0.0", "", "l1")


def start_devices(lab, work, devices, delay="0-50"):
    return lab.simulator(work, devices, "--delay", delay, "--seed", "7")


def search_json(lab):
    result = lab.cli("search", "--format", "json", "--times", "1")
    check(result.returncode == 0, f"search exited {result.returncode}: {result.stderr!r}")
    return json.loads(result.stdout), result.err


def site_of_300(lab, work):
    print("--- 300 devices", flush=True)
    simulator = start_devices(lab, work / "site", SITE, delay="0-400")
    try:
        devices, stderr = search_json(lab)
        listed = {device["mac"] for device in devices}
        wanted = {device[2].replace("-", ":") for device in SITE}
        check(listed == wanted, f"{len(wanted - listed)} of 300 devices not listed, "
                                f"for example {sorted(wanted - listed)[:5]}")
        check("full" not in stderr, f"a warning of a full table: {stderr}")
        print("search listed all 300 devices")
        last = SITE[-1]
        changed = lab.cli("set", "--mac", last[2], "--ip", "10.77.11.150", "--mask", last[5],
                      "--gateway", last[6], "--yes", "--times", "1")
        check(changed.returncode == 0, f"set on device 300 exited {changed.returncode}: "
                                       f"{changed.stderr!r}")
        print("set reached device 300")
    finally:
        simulator.stop()


def rack_plan(lab, work):
    print("--- plan and apply", flush=True)
    simulator = start_devices(lab, work / "rack", RACK)
    try:
        plan = lab.cli("plan", "--ips", "10.77.3.1-10.77.3.20", "--mask", "255.255.0.0",
                   "--gateway", "10.77.0.254", "--name", "CAM{n:02}", "--match-ip", FACTORY)
        check(plan.returncode == 0, f"plan exited {plan.returncode}: {plan.stderr!r}")
        rows = list(csv.reader(io.StringIO(plan.stdout.decode(), newline="")))
        expected = [
            ["mac", "name", "ip", "mask", "gateway"],
            ["00:1B:2C:03:00:01", "CAM01", "10.77.3.1", "255.255.0.0", "10.77.0.254"],
            ["00:1B:2C:03:00:02", "", "10.77.3.3", "255.255.0.0", "10.77.0.254"],  # locked name
            ["00:1B:2C:03:00:03", "CAM03", "10.77.3.4", "255.255.0.0", "10.77.0.254"],
        ]
        check(rows == expected, f"plan:\n{rows}\nexpected:\n{expected}")
        print("plan: distinct addresses, 10.77.3.2 (held by another device) skipped")

        too_small = lab.cli("plan", "--ips", "10.77.3.1-10.77.3.3", "--mask", "255.255.0.0",
                        "--match-ip", FACTORY)
        check(too_small.returncode == 2 and b"3 free addresses are needed" in too_small.stderr,
              f"a range too small: {too_small.returncode} {too_small.stderr!r}")
        none = lab.cli("plan", "--ips", "10.77.3.1-10.77.3.3", "--mask", "255.255.0.0",
                   "--match-model", "NONE")
        check(none.returncode == 3, f"no match: {none.returncode} {none.stderr!r}")

        rack_csv = work / "rack.csv"
        rack_csv.write_bytes(plan.stdout)
        dry = lab.cli("apply", str(rack_csv), "--dry-run", "--format", "json")
        check(dry.returncode == 0, f"apply --dry-run exited {dry.returncode}: {dry.stderr!r}")
        check([row["status"] for row in json.loads(dry.stdout)] == ["ready"] * 3,
              f"apply --dry-run: {dry.stdout!r}")
        applied = lab.cli("apply", "-", "--yes", "--format", "json", stdin=plan.stdout)
        check(applied.returncode == 0, f"apply - --yes exited {applied.returncode}: "
                                       f"{applied.stdout!r} {applied.stderr!r}")
        devices, _ = search_json(lab)
        now = {device["mac"]: (device["name"], device["ip"]) for device in devices}
        for mac, name, ip, _, _ in expected[1:]:
            want_name = name or "LOCKED"
            check(now.get(mac) == (want_name, ip), f"{mac} is {now.get(mac)}, not {(want_name, ip)}")
        print("apply set the plan; a search lists every device at its new address")
    finally:
        simulator.stop()


def watch_events(lab, work):
    print("--- watch", flush=True)
    # The second link has no address yet: its device can only be found once it has.
    subprocess.run(lab.pc("ip", "addr", "del", "10.78.0.1/24", "dev", f"{lab.name}-p1"), check=True)
    simulator = start_devices(lab, work / "watch1", [STAYS, LEAVES, MOVES, BEHIND])
    watch = subprocess.Popen(
        lab.cli_command("watch", "--format", "jsonl", "--rounds", "2", "--every", "8",
                        "--gone-after", "1", "--times", "1"),
        stdout=subprocess.PIPE, stderr=open(work / "watch.err", "w"))
    reader = LineReader(watch.stdout)
    try:
        # Round 1 ends with its events; then the lab changes before round 2 starts.
        while len(reader.lines) < 3 and reader.next_line(30) is not None:
            pass
        check(len(reader.lines) == 3, f"round 1 gave {reader.lines}")
        simulator.stop()
        simulator = start_devices(lab, work / "watch2", [STAYS, MOVED, COMES, BEHIND])
        subprocess.run(lab.pc("ip", "addr", "add", "10.78.0.1/24", "dev", f"{lab.name}-p1"),
                       check=True)
        watch.wait(timeout=60)
        reader.rest(10)
        lines = reader.lines
        check(watch.returncode == 0, f"watch exited {watch.returncode}: "
                                     f"{(work / 'watch.err').read_text()}")
    finally:
        if watch.poll() is None:
            watch.kill()
        simulator.stop()

    check(all(line.endswith(b"\n") for line in lines), "a line without its end")
    events = [json.loads(line) for line in lines]  # every line parses on its own
    for event in events:
        check(event["time"].endswith("Z") and len(event["time"]) == 24, f"time {event['time']}")
        if "interface" in event:
            continue
        check(set(event["device"]) >= {"number", "model", "name", "mac", "dhcp", "ip", "mask",
                                       "gateway", "raw"}, f"device keys {event['device']}")
    # An interface's event stands by its address in place of a MAC (its name is the system's:
    # the Linux name natively, checked below).
    said = sorted((e["round"], e["event"],
                   e["interface"]["address"] if "interface" in e else e["device"]["mac"],
                   json.dumps(e.get("before")))
                  for e in events)
    if not lab.wine:
        names = [e["interface"]["name"] for e in events if "interface" in e]
        check(names == [f"{lab.name}-p1"], f"interface events name {names}")
    mac = lambda device: device[2].replace("-", ":")  # noqa: E731
    expected = sorted([
        (1, "appeared", mac(STAYS), "null"),
        (1, "appeared", mac(LEAVES), "null"),
        (1, "appeared", mac(MOVES), "null"),
        (2, "interface-up", "10.78.0.1", "null"),
        (2, "appeared", mac(COMES), "null"),
        (2, "appeared", mac(BEHIND), "null"),
        (2, "changed", mac(MOVES), json.dumps({"ip": "10.77.5.3"})),
        (2, "gone", mac(LEAVES), "null"),
    ])
    check(said == expected, f"events:\n{said}\nexpected:\n{expected}")
    print(f"watch: {len(events)} events as expected, each line valid JSON")


PARTS = {"site": site_of_300, "plan": rack_plan, "watch": watch_events}


def run_parts(lab):
    for part in lab.options.parts.split(","):
        PARTS[part](lab, lab.workdir)


if __name__ == "__main__":
    sys.exit(netlaro_lab.main(
        run_parts, "end to end: rack passed",
        lambda parser: parser.add_argument("--parts", default="site,plan,watch")))
