#!/usr/bin/env python3
"""End to end: the command line beside other programs, and `watch` while the network changes.

Runs inside `scripts/lab run NAME -- ...` (NETLARO_LAB names the lab), as root:
- another program holds UDP port 80 on the second link's address only: `search` still finds the
  device on the first link and names the program and its process on standard error; `diagnose`
  names it in its bind-failed hint;
- `watch` runs while `set` renames a device from another shell: both hold port 80, the setting
  succeeds and `watch` reports the change;
- a link is taken down while `watch` runs: `interface-down` comes before the `gone` of the device
  that was behind it.
Every wait is bounded.
"""
import json
import signal
import subprocess
import sys

import netlaro_lab
from netlaro_lab import Failure, LineReader, check

NEAR = ("CX-100", "CAM", "00-1B-2C-00-00-31", "Off", "10.77.0.31", "255.255.255.0", "", "l0")
FAR = ("CX-100", "CAM", "00-1B-2C-00-00-32", "Off", "10.78.0.32", "255.255.255.0", "", "l1")


def hold_port(lab, address):
    """A program of another kind holding UDP port 80 on one address, not sharing it."""
    holder = subprocess.Popen(lab.pc("python3", "-c",
                                     "import socket,time\n"
                                     "s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n"
                                     f"s.bind(('{address}',80))\nprint('bound',flush=True)\n"
                                     "time.sleep(120)\n"),
                              stdout=subprocess.PIPE)
    check(holder.stdout.readline().strip() == b"bound", "the holder could not bind port 80")
    return holder


def case_port_taken_on_one_address(lab):
    holder = hold_port(lab, "10.78.0.1")
    try:
        with lab.simulator(lab.workdir / "taken", [NEAR, FAR], "--reply-to", "sender"):
            search = lab.cli("search", "--format", "json", "--times", "1")
            report = lab.cli("diagnose", "--format", "json", "--times", "1")
    finally:
        holder.kill()
        holder.wait(timeout=10)
    err = search.err
    check(search.returncode == 0, f"search exited {search.returncode}: {err}")
    found = [device["mac"] for device in json.loads(search.stdout)]
    check("00:1B:2C:00:00:31" in found, f"search found {found}")
    holder_name = f"python3 (process {holder.pid})"
    check(f"port 80 is taken on {lab.name}-p1 10.78.0.1 by {holder_name}" in err, err)
    check(f"{lab.name}-p0" not in err, f"the first link was blamed: {err}")
    check(report.returncode == 0, f"diagnose exited {report.returncode}")
    hints = [h["text"] for h in json.loads(report.stdout)["hints"] if h["code"] == "bind-failed"]
    check(len(hints) == 1 and f"10.78.0.1: the port is in use by {holder_name}" in hints[0],
          f"bind-failed hints: {hints}")
    print(f"port taken on one address: the other link searched; {holder_name} named")


def start_watch(lab, work, *arguments):
    """`watch --format jsonl` running, and a reader of its events."""
    work.mkdir(parents=True, exist_ok=True)
    watch = subprocess.Popen(lab.cli_command("watch", "--format", "jsonl", "--times", "1",
                                             *arguments),
                             stdout=subprocess.PIPE, stderr=open(work / "watch.err", "w"))
    return watch, LineReader(watch.stdout)


def stop_watch(watch, work):
    if watch.poll() is None:
        watch.send_signal(signal.SIGINT)
        try:
            watch.wait(timeout=20)
        except subprocess.TimeoutExpired:
            watch.kill()
            raise Failure("watch did not end on Ctrl+C")
    check(watch.returncode == 130, f"watch exited {watch.returncode}: "
                                   f"{(work / 'watch.err').read_text()}")


def case_watch_and_set(lab):
    work = lab.workdir / "watchset"
    # Replies to the group reach every program that holds the port.
    with lab.simulator(work, [NEAR, FAR], "--reply-to", "group"):
        watch, reader = start_watch(lab, work)
        try:
            reader.events_until(lambda e: e["device"]["mac"] == "00:1B:2C:00:00:32", 30,
                                "the far device")
            result = lab.cli("set", "--mac", "00:1B:2C:00:00:32", "--name", "BESIDE", "--yes",
                             "--times", "1")
            check(result.returncode == 0 and result.stdout == b"Successfully Completed.\n",
                  f"set beside watch exited {result.returncode}: {result.err}")
            reader.events_until(lambda e: e["event"] == "changed"
                                and e["device"]["name"] == "BESIDE", 30, "the change")
        finally:
            stop_watch(watch, work)
    print("watch and set at once: set succeeded, watch reported the change")


def case_interface_down(lab):
    work = lab.workdir / "down"
    with lab.simulator(work, [NEAR, FAR], "--reply-to", "sender"):
        watch, reader = start_watch(lab, work, "--gone-after", "1")
        try:
            reader.events_until(lambda e: e.get("device", {}).get("mac") == "00:1B:2C:00:00:32",
                                30, "the far device")
            subprocess.run(lab.pc("ip", "link", "set", f"{lab.name}-p1", "down"), check=True,
                           timeout=10)
            events = reader.events_until(lambda e: e["event"] == "gone", 30, "gone")
        finally:
            stop_watch(watch, work)
            subprocess.run(lab.pc("ip", "link", "set", f"{lab.name}-p1", "up"), timeout=10)
    kinds = [(e["event"], e.get("interface", {}).get("name") or e["device"]["mac"])
             for e in events]
    check(("interface-down", f"{lab.name}-p1") in kinds and ("gone", "00:1B:2C:00:00:32") in kinds,
          f"events: {kinds}")
    down = kinds.index(("interface-down", f"{lab.name}-p1"))
    gone = kinds.index(("gone", "00:1B:2C:00:00:32"))
    check(down < gone, f"events in this order: {kinds}")
    event = events[down]
    check(event["interface"] == {"name": f"{lab.name}-p1", "address": "10.78.0.1"},
          f"interface-down: {event}")
    print("interface down during watch: interface-down, then gone")


CASES = {"port": case_port_taken_on_one_address, "watchset": case_watch_and_set,
         "down": case_interface_down}


def run_cases(lab):
    for name in lab.options.cases.split(","):
        CASES[name](lab)


if __name__ == "__main__":
    sys.exit(netlaro_lab.main(
        run_cases, "end to end: ports and watch passed",
        lambda parser: parser.add_argument("--cases", default="port,watchset,down"), wine=False))
