#!/usr/bin/env python3
"""End to end: `netlaro-cli search` against simulated devices in a lab of two namespaces.

Runs inside `scripts/lab run NAME -- ...` (NETLARO_LAB names the lab). For each mode it starts
netlaro-devsim in the lab namespace, captures both of the PC's links, runs the command line in
the PC namespace (natively, or the Windows build under Wine) and checks the devices listed and
every request on the wire, byte for byte. Every wait is bounded.
"""
import contextlib
import csv
import io
import struct
import subprocess
import sys
import time
from pathlib import Path

import netlaro_lab
from netlaro_lab import LAB_DEVICES, Failure, check, wait_for

READY_TO_DISCOVERY = b'{"Function":"ReadyToDiscovery","Params":{"Option":"Normal"}}'
GET_NETWORK_INFO = b'{"Function":"GetNetworkInfo"}'
PC_ADDRESSES = {"p0": "10.77.0.1", "p1": "10.78.0.1"}

# A full rack on the first link, every device answering at the same instant: a burst of 255
# replies that must not overflow the endpoint between two cycles.
BURST_DEVICES = [
    ("CX-100", f"RACK{i:03d}", f"00-1B-2C-02-{i >> 8:02X}-{i & 0xFF:02X}", "Off",
     f"10.77.{1 + i // 254}.{1 + i % 254}", "255.255.0.0", "10.77.0.254", "l0")
    for i in range(255)
]

FAULTS = ["malformed", "oversized", "long-texts", "duplicate", "wrong-function", "wrong-result",
          "not-json", "leading-space"]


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


@contextlib.contextmanager
def captured_requests(lab, work):
    """tcpdump of the requests leaving each of the PC's links: {link: capture file}."""
    captures = {}
    try:
        for link in ("p0", "p1"):
            pcap = work / f"{link}.pcap"
            err = work / f"tcpdump-{link}.err"
            tcpdump = subprocess.Popen(
                lab.pc("tcpdump", "-i", lab.link(link), "-n", "-U", "-s", "4096", "-w",
                       str(pcap), "udp and dst host 239.0.255.255 and dst port 80"),
                stderr=open(err, "w"))
            captures[link] = (pcap, tcpdump)
            wait_for(lambda: "listening on" in err.read_text(), 10, f"tcpdump on {link}")
        yield {link: pcap for link, (pcap, _) in captures.items()}
        time.sleep(0.2)  # the capture's last packets reach their files
    finally:
        for _, tcpdump in captures.values():
            netlaro_lab.stop_process(tcpdump)


def run_mode(lab, mode):
    print(f"--- {mode}{' (Windows build under Wine)' if lab.wine else ''}", flush=True)
    work = lab.workdir / mode
    devices = BURST_DEVICES if mode == "burst" else LAB_DEVICES
    options = ["--reply-to", "group" if mode == "group" else "sender",
               "--delay", "0" if mode == "burst" else "0-50", "--seed", "7"]
    if mode == "faults":
        for fault in FAULTS:
            options += ["--fault", fault]
    with lab.simulator(work, devices, *options) as devsim, \
            captured_requests(lab, work) as captures:
        result = lab.cli("search", "--format", "csv", "--sort", "mac", timeout=120)

    check(result.returncode == 0, f"netlaro-cli exited {result.returncode}: {result.err}")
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

    for link, pcap in captures.items():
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

    check(devsim.log_text().count("GetNetworkInfo") >= 6, "the simulator logged too few requests")
    print(f"listed {len(rows) - 1} devices as expected")


def run_modes(lab):
    for mode in lab.options.modes.split(","):
        run_mode(lab, mode)


if __name__ == "__main__":
    sys.exit(netlaro_lab.main(
        run_modes, "end to end: all modes passed",
        lambda parser: parser.add_argument("--modes", default="sender,group,faults",
                                           help="comma-separated: sender, group, faults, burst")))
