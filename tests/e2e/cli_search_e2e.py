#!/usr/bin/env python3
"""End to end: `netlaro-cli search` against simulated devices in a lab of two namespaces.

Runs inside `scripts/lab run NAME -- ...` (NETLARO_LAB names the lab). For each mode it starts
netlaro-devsim in the lab namespace, captures both of the PC's links, runs the command line in
the PC namespace (natively, or the Windows build under Wine) and checks the devices listed and
every request on the wire, byte for byte. Every wait is bounded.
"""
import argparse
import csv
import io
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

READY_TO_DISCOVERY = b'{"Function":"ReadyToDiscovery","Params":{"Option":"Normal"}}'
GET_NETWORK_INFO = b'{"Function":"GetNetworkInfo"}'
PC_ADDRESSES = {"p0": "10.77.0.1", "p1": "10.78.0.1"}

# The lab's devices: three on the first link, two on the second.
DEVICES = [
    # model, name, mac, dhcp, ip, subnet, gateway, link
    ("CX-100", "GATE01", "00-1B-2C-00-00-01", "Off", "10.77.1.11", "255.255.0.0", "10.77.0.254", "l0"),
    ("CX-100", "GATE02", "00-1B-2C-00-00-02", "On", "10.77.1.12", "255.255.0.0", "255.255.255.255", "l0"),
    ("ZD-KR270", "", "00:1B:2C:00:00:03", "Off", "10.77.1.13", "255.255.0.0", "", "l0"),
    ("CX-200", "YARD01", "00-1B-2C-00-01-01", "Off", "10.78.1.21", "255.255.0.0", "10.78.0.254", "l1"),
    ("CX-200", "YARD02", "00-1B-2C-00-01-02", "Off", "10.78.1.22", "255.255.0.0", "0.0.0.0", "l1"),
]

# A full rack on the first link, every device answering at the same instant: a burst of 255
# replies that must not overflow the endpoint between two cycles.
BURST_DEVICES = [
    ("CX-100", f"RACK{i:03d}", f"00-1B-2C-02-{i >> 8:02X}-{i & 0xFF:02X}", "Off",
     f"10.77.{1 + i // 254}.{1 + i % 254}", "255.255.0.0", "10.77.0.254", "l0")
    for i in range(255)
]

FAULTS = ["malformed", "oversized", "long-texts", "duplicate", "wrong-function", "wrong-result",
          "not-json", "leading-space"]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def expected_rows(devices):
    rows = []
    for model, name, mac, dhcp, ip, subnet, gateway, _ in sorted(devices, key=lambda d: mac_key(d[2])):
        shown_gateway = "" if gateway == "255.255.255.255" else gateway
        # Every lab device lies outside the PC's /24 on its link (10.77.1.x beside 10.77.0.1/24).
        rows.append([model, name, mac.replace("-", ":"), dhcp, ip, subnet, shown_gateway,
                     "off-subnet"])
    return [[f"{i + 1:03d}"] + row for i, row in enumerate(rows)]


def mac_key(mac):
    return bytes(int(mac[i:i + 2], 16) for i in range(0, 17, 3))


def wait_for(predicate, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}")


def read_pcap(path):
    """Yields (seconds, ip header + payload) of each IPv4 packet of an Ethernet capture."""
    data = Path(path).read_bytes()
    check(len(data) >= 24, f"{path}: no capture header")
    magic = struct.unpack("<I", data[:4])[0]
    endian = "<" if magic in (0xA1B2C3D4, 0xA1B23C4D) else ">"
    nanos = magic in (0xA1B23C4D, 0x4D3CB2A1)
    linktype = struct.unpack(endian + "I", data[20:24])[0]
    check(linktype == 1, f"{path}: link type {linktype}, expected Ethernet")
    offset = 24
    while offset + 16 <= len(data):
        sec, frac, incl, _ = struct.unpack(endian + "IIII", data[offset:offset + 16])
        frame = data[offset + 16:offset + 16 + incl]
        offset += 16 + incl
        if len(frame) >= 14 and frame[12:14] == b"\x08\x00":
            yield sec + frac / (1e9 if nanos else 1e6), frame[14:]


def udp_datagrams(path):
    for stamp, ip in read_pcap(path):
        header_length = (ip[0] & 0x0F) * 4
        if ip[9] != 17:
            continue
        ttl = ip[8]
        source = ".".join(str(b) for b in ip[12:16])
        destination = ".".join(str(b) for b in ip[16:20])
        sport, dport, length = struct.unpack("!HHH", ip[header_length:header_length + 6])
        payload = ip[header_length + 8:header_length + length]
        yield {"time": stamp, "ttl": ttl, "src": source, "dst": destination, "sport": sport,
               "dport": dport, "payload": payload}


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
        if self.args.wine:
            return self.pc("env", f"WINEPREFIX={self.wine_prefix}", "WINEDEBUG=-all", "wine",
                           self.args.cli, *arguments)
        return self.pc(self.args.cli, *arguments)


def run_mode(lab, mode):
    print(f"--- {mode}{' (Windows build under Wine)' if lab.args.wine else ''}", flush=True)
    work = lab.workdir / mode
    work.mkdir()
    devices = BURST_DEVICES if mode == "burst" else DEVICES
    devices_csv = work / "devices.csv"
    with devices_csv.open("w", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(["model", "name", "mac", "dhcp", "ip", "subnet", "gateway", "link"])
        for model, name, mac, dhcp, ip, subnet, gateway, link in devices:
            writer.writerow([model, name, mac, dhcp, ip, subnet, gateway, f"{lab.name}-{link}"])

    ready = work / "devsim.ready"
    devsim_log = work / "devsim.log"
    devsim_command = lab.lab(lab.args.devsim, "--devices", str(devices_csv), "--links",
                             f"{lab.name}-l0,{lab.name}-l1", "--reply-to",
                             "group" if mode == "group" else "sender", "--delay",
                             "0" if mode == "burst" else "0-50",
                             "--seed", "7", "--log", str(devsim_log), "--ready-file", str(ready))
    if mode == "faults":
        for fault in FAULTS:
            devsim_command += ["--fault", fault]
    processes = []
    try:
        devsim = subprocess.Popen(devsim_command, stderr=open(work / "devsim.err", "w"))
        processes.append(devsim)
        wait_for(lambda: ready.exists() or devsim.poll() is not None, 10, "the simulator")
        check(devsim.poll() is None, f"the simulator ended: {(work / 'devsim.err').read_text()}")

        captures = {}
        for link in ("p0", "p1"):
            pcap = work / f"{link}.pcap"
            err = work / f"tcpdump-{link}.err"
            tcpdump = subprocess.Popen(
                lab.pc("tcpdump", "-i", f"{lab.name}-{link}", "-n", "-U", "-s", "4096", "-w",
                       str(pcap), "udp and dst host 239.0.255.255 and dst port 80"),
                stderr=open(err, "w"))
            processes.append(tcpdump)
            wait_for(lambda: "listening on" in err.read_text(), 10, f"tcpdump on {link}")
            captures[link] = (pcap, tcpdump)

        result = subprocess.run(lab.cli_command("search", "--format", "csv", "--sort", "mac"),
                                capture_output=True, timeout=120)
        time.sleep(0.2)  # the capture's last packets reach their files
        for _, tcpdump in captures.values():
            tcpdump.send_signal(signal.SIGINT)
            tcpdump.wait(timeout=10)

        stderr = result.stderr.decode(errors="replace")
        check(result.returncode == 0, f"netlaro-cli exited {result.returncode}: {stderr}")
        rows = list(csv.reader(io.StringIO(result.stdout.decode("utf-8"), newline="")))
        check(rows and rows[0][0] == "number", f"no header row: {result.stdout!r}")
        expected = expected_rows(devices)
        if rows[1:] != expected:
            listed = [row[1:] for row in rows[1:]]
            missing = [row[1:] for row in expected if row[1:] not in listed]
            if missing:
                raise Failure(f"{len(missing)} of {len(expected)} devices missing, for example "
                              f"{missing[:5]}")
            raise Failure(f"devices listed:\n{rows[1:]}\nexpected:\n{expected}")

        for link, (pcap, _) in captures.items():
            sent = [d for d in udp_datagrams(pcap) if d["src"] == PC_ADDRESSES[link]]
            payloads = [d["payload"] for d in sent]
            check(payloads == [READY_TO_DISCOVERY] + [GET_NETWORK_INFO] * 3,
                  f"{link}: requests on the wire: {payloads}")
            for d in sent:
                check((d["sport"], d["dport"], d["ttl"]) == (80, 80, 1),
                      f"{link}: ports and TTL {d['sport']}, {d['dport']}, {d['ttl']}")
            # When each request leaves is the schedule's business, pinned by the unit tests
            # on a fake clock; the times here are for the log only.
            times = [round((d["time"] - sent[0]["time"]) * 1000) for d in sent]
            print(f"{link}: {len(sent)} requests at {times} ms, exact bytes, TTL 1, port 80")

        received = devsim_log.read_text(errors="replace")
        check(received.count("GetNetworkInfo") >= 6, "the simulator logged too few requests")
        print(f"listed {len(rows) - 1} devices as expected")
    finally:
        for process in processes:
            if process.poll() is None:
                process.send_signal(signal.SIGINT)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--devsim", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--wine", action="store_true", help="the command line is a Windows build")
    parser.add_argument("--modes", default="sender,group,faults",
                        help="comma-separated: sender, group, faults, burst")
    args = parser.parse_args()
    if os.geteuid() != 0 or "NETLARO_LAB" not in os.environ:
        print("skipped: needs root and a lab (run through scripts/lab run)")
        return 77
    if not Path(args.cli).exists():
        print(f"skipped: {args.cli} has not been built")
        return 77
    with tempfile.TemporaryDirectory(prefix="netlaro-e2e-") as directory:
        lab = Lab(args, Path(directory))
        try:
            if args.wine:
                lab.prepare_wine()
            for mode in args.modes.split(","):
                run_mode(lab, mode)
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
        finally:
            lab.stop_wine()
    print("end to end: all modes passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
