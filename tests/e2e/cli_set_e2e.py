#!/usr/bin/env python3
"""End to end: `netlaro-cli set` and `netlaro-cli apply` against simulated devices.

Runs inside `scripts/lab run NAME -- ...` (NETLARO_LAB names the lab), with the lab's devices of
netlaro_lab.py. Checks that a device's settings change, that the simulator received exactly
the request's bytes, that the permanent ARP entry the command pins while it works is gone
afterwards (and never written when the user declines), that flags left out keep the device's
values, that the exchange goes first to the link the device answered on, a silent device, the
locked model, and a plan with applied, refused, conflicting and absent rows that `apply`
verifies, also against a device that answers success but keeps its settings. Every wait is
bounded.
"""
import csv
import io
import json
import os
import pty
import subprocess
import sys

import netlaro_lab
from netlaro_lab import LAB_DEVICES, check, interrupt_when, stderr_reader

SET_REQUEST = (b'{"Function":"SetNetworkInfo","Params":{"DeviceName":"DOOR01","DHCP":"Off",'
               b'"IP":"10.77.1.50","SUBNET":"255.255.0.0","GATEWAY":"10.77.0.254",'
               b'"MAC":"00-1B-2C-00-00-01"}}')


def neighbours(lab):
    """The entries written by hand in the pc namespace's IPv4 neighbour (ARP) table, one a line,
    on both links. The others come and go on their own: the lab's side asks for the pc's address
    before its devices answer by unicast, and the pc learns the asker."""
    return subprocess.run(
        ["ip", "-4", "-n", f"{lab.name}-pc", "neigh", "show", "nud", "permanent"],
        capture_output=True, text=True, timeout=10).stdout


def listed_devices(lab):
    """The devices a search lists, by MAC: (name, ip, subnet, gateway)."""
    result = lab.cli("search", "--format", "csv")
    check(result.returncode == 0, f"search exited {result.returncode}: {result.err}")
    rows = list(csv.reader(io.StringIO(result.out, newline="")))[1:]
    return {row[3]: (row[2], row[5], row[6], row[7]) for row in rows}


def check_set(lab, work):
    simulator = lab.simulator(work / "set", LAB_DEVICES)
    try:
        result = lab.cli("set", "--mac", "00:1b:2c:00:00:01", "--name", "DOOR01", "--ip",
                         "10.77.1.50", "--mask", "255.255.0.0", "--gateway", "10.77.0.254",
                         "--yes")
        check(result.returncode == 0, f"set exited {result.returncode}: {result.err}")
        # The preview is shown where a question would be asked: standard error.
        # (Standard error is text for people: CR LF line ends on Windows.)
        check("\tIP Address: 10.77.1.50\n" in result.err.replace("\r\n", "\n"),
              f"no confirmation text: {result.err}")
        check(result.out == "Successfully Completed.\n", f"set printed: {result.out}")
        requests = simulator.set_requests()
        check(requests and all(request == SET_REQUEST for _, request in requests),
              f"the simulator received: {requests}")
        check([link for link, _ in requests] == [f"{lab.name}-l0"], f"not on l0 alone: {requests}")
        print(f"set: exact request bytes received on {[link for link, _ in requests]}")

        if not lab.wine:
            # Wine only pretends to write ARP entries; the Linux build writes them, and removes
            # them again once the exchange is over.
            table = neighbours(lab)
            check(table.strip() == "", f"a permanent entry was left behind: {table!r}")
            print("set: no permanent ARP entry left behind")
        devices = listed_devices(lab)
        check(devices.get("00:1B:2C:00:00:01") == ("DOOR01", "10.77.1.50", "255.255.0.0",
                                                   "10.77.0.254"),
              f"a following search lists: {devices}")
        print("set: a following search lists the new settings")

        before = len(simulator.set_requests())
        locked = lab.cli("set", "--mac", "00-1B-2C-00-00-03", "--name", "NEW", "--ip",
                         "10.77.1.70", "--mask", "255.255.0.0", "--yes")
        check(locked.returncode == 2 and "cannot be changed" in locked.err,
              f"locked model: exit {locked.returncode}, {locked.err}")
        check(len(simulator.set_requests()) == before, "the locked model was sent a request")
        absent = lab.cli("set", "--mac", "00-1B-2C-00-09-09", "--ip", "10.77.1.70", "--mask",
                         "255.255.0.0", "--yes")
        check(absent.returncode == 3, f"absent MAC: exit {absent.returncode}, {absent.err}")
        print("set: locked model refused (2), absent MAC (3)")

        if not lab.wine:
            # Ctrl+C during the search: nothing is sent and the exit status is 130.
            before = len(simulator.set_requests())
            searches = len(simulator.requests("ReadyToDiscovery"))
            interrupted = subprocess.Popen(
                lab.cli_command("set", "--mac", "00:1B:2C:00:00:02", "--ip", "10.77.1.71",
                                "--mask", "255.255.0.0", "--interval", "60000", "--yes"),
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            # Once the search's first request reached the devices, the search runs for minutes.
            code, said = interrupt_when(
                interrupted, lambda: len(simulator.requests("ReadyToDiscovery")) > searches)
            check(code == 130, f"interrupted set exited {code}")
            check("interrupted during the search; nothing was sent" in said, f"said: {said!r}")
            check(len(simulator.set_requests()) == before, "an interrupted set sent a request")
            print("set: Ctrl+C during the search gives 130, says so and sends nothing")

            # Declined at the question: nothing sent, the neighbour table as it was.
            table = neighbours(lab)
            declined = lab.cli("set", "--mac", "00:1B:2C:00:00:02", "--ip", "10.77.1.72",
                               answer="n\n")
            check(declined.returncode == 2, f"declined set exited {declined.returncode}: "
                                            f"{declined.err}")
            check("\tIP Address: 10.77.1.72\n" in declined.err and "[y/N]" in declined.err,
                  f"no preview before the question: {declined.err!r}")
            check(len(simulator.set_requests()) == before, "a declined set sent a request")
            check(neighbours(lab) == table, f"the neighbour table changed: {table!r} -> "
                                            f"{neighbours(lab)!r}")
            print("set: declined at the question, nothing sent, the neighbour table as it was")

            # Ctrl+C at the question: nothing was sent, and it says so.
            controller, terminal = pty.openpty()
            try:
                asking = subprocess.Popen(
                    lab.cli_command("set", "--mac", "00:1B:2C:00:00:02", "--ip", "10.77.1.73"),
                    stdin=terminal, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                asked, seen = stderr_reader(asking)
                code, said = interrupt_when(asking, asked)
            finally:
                os.close(terminal)
                os.close(controller)
            said = "".join(seen) + said
            check(code == 130 and "interrupted; nothing was sent" in said,
                  f"Ctrl+C at the question: exit {code}, {said!r}")
            check(len(simulator.set_requests()) == before, "Ctrl+C at the question sent a request")
            check(neighbours(lab) == table,
                  f"Ctrl+C at the question changed the table: {table!r} -> {neighbours(lab)!r}")
            print("set: Ctrl+C at the question gives 130 and says nothing was sent")

        # A new name alone: addresses and gateway stay the device's, and the request goes to
        # the second link, where the device answered, without trying the first.
        before = len(simulator.set_requests())
        renamed = lab.cli("set", "--mac", "00:1B:2C:00:01:01", "--name", "YARD9", "--yes")
        check(renamed.returncode == 0, f"rename exited {renamed.returncode}: {renamed.err}")
        links = [link for link, _ in simulator.set_requests()[before:]]
        check(links == [f"{lab.name}-l1"], f"rename sent on {links}")
        devices = listed_devices(lab)
        check(devices.get("00:1B:2C:00:01:01") == ("YARD9", "10.78.1.21", "255.255.0.0",
                                                   "10.78.0.254"), f"after rename: {devices}")
        print(f"set --name alone: addresses and gateway kept, sent on {links} only")

        # Another device's address is refused, naming that device, unless --force.
        before = len(simulator.set_requests())
        taken = lab.cli("set", "--mac", "00:1B:2C:00:01:02", "--ip", "10.78.1.21", "--yes")
        check(taken.returncode == 2 and "(YARD9) already uses 10.78.1.21" in taken.err,
              f"duplicate address: exit {taken.returncode}, {taken.err}")
        check(len(simulator.set_requests()) == before, "a duplicate address was sent")
        print("set: an address another device uses is refused (2)")
    finally:
        simulator.stop()


def check_silent_device(lab, work):
    simulator = lab.simulator(work / "silent", LAB_DEVICES, "--set-result", "silent")
    try:
        result = lab.cli("set", "--mac", "00:1B:2C:00:00:02", "--ip", "10.77.1.60", "--mask",
                         "255.255.0.0", "--yes")
        check(result.returncode == 1, f"silent device: exit {result.returncode}: {result.err}")
        check("Failed in the Setting." in result.err, f"silent device: {result.err}")
        links = sorted(link for link, _ in simulator.set_requests())
        check(links == [f"{lab.name}-l0", f"{lab.name}-l1"], f"requests on {links}")
        # The request went out only once the search had run its whole schedule (how long each
        # wait lasts is pinned by the unit tests on a fake clock).
        functions = simulator.log_functions()
        first_set = functions.index("SetNetworkInfo") if "SetNetworkInfo" in functions else 0
        check(functions[:first_set].count("GetNetworkInfo") >= 2 * 3,
              f"requests before the first SetNetworkInfo: {functions[:first_set]}")
        print(f"silent device: failed after {result.seconds:.1f} s, request sent on both links")
    finally:
        simulator.stop()


def check_apply(lab, work):
    simulator = lab.simulator(work / "apply", LAB_DEVICES)
    try:
        plan = work / "plan.csv"
        plan.write_text(
            "mac,name,ip,mask,gateway\r\n"
            "00:1B:2C:00:00:02,,10.77.1.60,255.255.0.0,\r\n"          # applied, name kept
            "00:1B:2C:00:01:01,YARD9,10.78.1.22,255.255.0.0,\r\n"     # YARD02 keeps .22
            "00:1B:2C:00:01:02,,10.78.1.0,255.255.255.0,\r\n"        # the network address
            "00:1B:2C:00:09:09,GHOST,10.77.1.90,255.255.0.0,\r\n"     # absent
            "00:1B:2C:00:00:01,GATE9,10.77.1.61,255.255.0.0,10.77.0.254\r\n")  # applied
        dry = lab.cli("apply", str(plan), "--dry-run", "--format", "json")
        check(dry.returncode == 1, f"dry run exited {dry.returncode}: {dry.err}")
        check(simulator.set_requests() == [], "the dry run sent a request")

        result = lab.cli("apply", str(plan), "--yes", "--format", "json")
        check(result.returncode == 1, f"apply exited {result.returncode}: {result.err}")
        rows = json.loads(result.out)
        statuses = [row["status"] for row in rows]
        check(statuses == ["applied", "conflict", "refused", "not found", "applied"],
              f"apply statuses: {statuses}")
        check(rows[2]["note"] == "IP Address / Subnet Mask is wrong.", f"note: {rows[2]}")
        check([row["line"] for row in rows] == [2, 3, 4, 5, 6], f"lines: {rows}")
        verified = [row["verified"] for row in rows]
        check(verified == [True, None, None, None, True], f"verified: {verified}")
        devices = listed_devices(lab)
        check(devices.get("00:1B:2C:00:00:02") == ("GATE02", "10.77.1.60", "255.255.0.0", ""),
              f"after apply: {devices}")
        check(devices.get("00:1B:2C:00:00:01") == ("GATE9", "10.77.1.61", "255.255.0.0",
                                                   "10.77.0.254"), f"after apply: {devices}")
        check(devices.get("00:1B:2C:00:01:01")[1] == "10.78.1.21", f"after apply: {devices}")
        print(f"apply: {statuses}, verified {verified}, exit 1, a following search lists them")

        # Every row applied and verified: exit 0.
        plan.write_text("mac,name,ip,mask,gateway\r\n"
                        "00:1B:2C:00:00:02,DONE,10.77.1.62,255.255.0.0,\r\n")
        result = lab.cli("apply", str(plan), "--yes")
        check(result.returncode == 0, f"apply exited {result.returncode}: {result.out}{result.err}")
        check("applied, verified" in result.out, f"apply printed: {result.out}")
        print("apply --yes: applied, verified, exit 0")
    finally:
        simulator.stop()


def check_interrupted_apply(lab, work):
    """Ctrl+C while the first of three rows is sent to a silent device: it finishes, no more."""
    simulator = lab.simulator(work / "interrupted", LAB_DEVICES, "--set-result", "silent")
    try:
        plan = work / "interrupted.csv"
        plan.write_text("mac,name,ip,mask,gateway\r\n"
                        "00:1B:2C:00:00:01,,10.77.1.81,255.255.0.0,\r\n"
                        "00:1B:2C:00:00:02,,10.77.1.82,255.255.0.0,\r\n"
                        "00:1B:2C:00:01:01,,10.78.1.83,255.255.0.0,\r\n")
        applying = subprocess.Popen(
            lab.cli_command("apply", str(plan), "--yes", "--format", "json"),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        code, said = interrupt_when(applying, lambda: len(simulator.set_requests()) > 0)
        rows = json.loads(applying.stdout.read().decode())
        statuses = [row["status"] for row in rows]
        check(code == 130, f"interrupted apply exited {code}: {said}")
        check(statuses == ["failed", "not attempted", "not attempted"], f"statuses: {statuses}")
        macs = {request.split(b'"MAC":"')[1][:17] for _, request in simulator.set_requests()}
        check(macs == {b"00-1B-2C-00-00-01"}, f"requests for {macs}")
        if not lab.wine:
            table = neighbours(lab)
            check(table.strip() == "", f"an entry was left behind: {table!r}")
        print(f"apply: Ctrl+C during the first row gives {statuses}, exit 130")
    finally:
        simulator.stop()


def check_this_pcs_address(lab, work):
    simulator = lab.simulator(work / "pc-address", LAB_DEVICES)
    try:
        before = len(simulator.set_requests())
        result = lab.cli("set", "--mac", "00:1B:2C:00:00:01", "--ip", "10.77.0.1", "--mask",
                         "255.255.0.0", "--yes")
        check(result.returncode == 2 and "10.77.0.1 is an address of this PC" in result.err,
              f"this PC's address: exit {result.returncode}: {result.err}")
        check(len(simulator.set_requests()) == before, "this PC's address was sent")
        print("this PC's address: refused, exit 2")
    finally:
        simulator.stop()


def check_forgetful_device(lab, work):
    simulator = lab.simulator(work / "forgetful", LAB_DEVICES, "--set-result", "forgetful")
    try:
        plan = work / "forgetful.csv"
        plan.write_text("mac,name,ip,mask,gateway\r\n"
                        "00:1B:2C:00:00:01,LIAR,10.77.1.63,255.255.0.0,\r\n")
        result = lab.cli("apply", str(plan), "--yes", "--format", "json")
        check(result.returncode == 1, f"apply exited {result.returncode}: {result.err}")
        rows = json.loads(result.out)
        check([(row["status"], row["verified"]) for row in rows] == [("applied", False)],
              f"apply rows: {rows}")
        check(len(simulator.set_requests()) == 1, "the row was not sent once")
        table = lab.cli("apply", str(plan), "--yes")
        check(table.returncode == 1 and "applied, not verified" in table.out,
              f"table: exit {table.returncode}, {table.out}")
        unchecked = lab.cli("apply", str(plan), "--yes", "--no-verify")
        check(unchecked.returncode == 0, f"--no-verify exited {unchecked.returncode}")
        # set asks the device again after its Success, and fails when it kept its settings.
        kept = lab.cli("set", "--mac", "00:1B:2C:00:00:01", "--ip", "10.77.1.64", "--yes")
        check(kept.returncode == 1 and "reported success but answers with other values" in kept.err
              and "Successfully Completed." not in kept.out,
              f"set: exit {kept.returncode}, {kept.out!r}, {kept.err!r}")
        taken = lab.cli("set", "--mac", "00:1B:2C:00:00:01", "--ip", "10.77.1.64", "--yes",
                        "--no-verify")
        check(taken.returncode == 0, f"set --no-verify exited {taken.returncode}: {taken.err}")
        print("a device that answers success but keeps its settings: not verified, exit 1")
    finally:
        simulator.stop()


def run_cases(lab):
    check_set(lab, lab.workdir)
    check_silent_device(lab, lab.workdir)
    check_apply(lab, lab.workdir)
    check_forgetful_device(lab, lab.workdir)
    check_this_pcs_address(lab, lab.workdir)
    if not lab.wine:
        check_interrupted_apply(lab, lab.workdir)


if __name__ == "__main__":
    sys.exit(netlaro_lab.main(run_cases, "end to end: set and apply passed"))
