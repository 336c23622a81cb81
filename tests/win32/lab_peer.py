#!/usr/bin/env python3
"""The far side of the Windows endpoint tests. Runs in the lab namespace.

Listens on UDP port 80 of both lab links, joined to the request group on each,
and notes every datagram: the link it came in on, its source and destination,
its TTL, its length and its text. Commands, sent to it as datagrams whose text
starts with "peer ":

  peer report          answer the sender with one line per datagram noted since
                       the last report, in arrival order
  peer unicast-reply   send "unicast reply" to 10.77.0.1:80, then the markers
  peer group-reply     send "group reply" to 239.0.255.254:80 out of link l0,
                       then the markers
  peer oversized       send 3000 and 2049 bytes of "O", 2048 bytes of "E", then
                       "after oversized", to 10.77.0.1:80, then the markers
  peer quit            end

The markers, one "marker" datagram to 10.77.0.1:80 and one to 10.78.0.1:80,
tell the test that everything sent before them has been sent. The peer ends by
itself after --lifetime seconds. When ready it creates the file named by
NETLARO_PEER_READY, if set.
"""

import argparse
import os
import select
import socket
import struct
import sys
import time

IP_PKTINFO = 8  # Linux option numbers the socket module does not name
IP_RECVTTL = 12

PORT = 80
REQUEST_GROUP = "239.0.255.255"
REPLY_GROUP = "239.0.255.254"
PC_ADDRESSES = ("10.77.0.1", "10.78.0.1")
LAB_ADDRESSES = ("10.77.0.2", "10.78.0.2")


def open_listener():
    listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    listener.setsockopt(socket.IPPROTO_IP, IP_PKTINFO, 1)
    listener.setsockopt(socket.IPPROTO_IP, IP_RECVTTL, 1)
    listener.bind(("0.0.0.0", PORT))
    for address in LAB_ADDRESSES:
        membership = socket.inet_aton(REQUEST_GROUP) + socket.inet_aton(address)
        listener.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
    return listener


def describe(data, ancillary, sender):
    link, destination, ttl = "?", "?", "?"
    for level, kind, value in ancillary:
        if level == socket.IPPROTO_IP and kind == IP_PKTINFO:
            index, _, header_destination = struct.unpack("i4s4s", value[:12])
            # Lab interface names are NAME-l0, NAME-l1: report l0, l1.
            link = socket.if_indextoname(index).rsplit("-", 1)[-1]
            destination = socket.inet_ntoa(header_destination)
        elif level == socket.IPPROTO_IP and kind == socket.IP_TTL:
            ttl = str(struct.unpack("i", value[:4])[0])
    text = data.decode("latin-1")
    return (f"{link} {sender[0]}:{sender[1]} > {destination}:{PORT} "
            f"ttl={ttl} len={len(data)} {text}")


def send_markers(sender):
    for address in PC_ADDRESSES:
        sender.sendto(b"marker", (address, PORT))


def obey(command, listener, noted, sender):
    if command == "report":
        listener.sendto("\n".join(noted).encode("latin-1"), sender)
        noted.clear()
    elif command == "unicast-reply":
        listener.sendto(b"unicast reply", (PC_ADDRESSES[0], PORT))
        send_markers(listener)
    elif command == "group-reply":
        listener.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF,
                            socket.inet_aton(LAB_ADDRESSES[0]))
        listener.sendto(b"group reply", (REPLY_GROUP, PORT))
        send_markers(listener)
    elif command == "oversized":
        for datagram in (b"O" * 3000, b"O" * 2049, b"E" * 2048):
            listener.sendto(datagram, (PC_ADDRESSES[0], PORT))
        listener.sendto(b"after oversized", (PC_ADDRESSES[0], PORT))
        send_markers(listener)
    elif command == "quit":
        return False
    else:
        print(f"lab_peer: unknown command {command!r}", file=sys.stderr)
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lifetime", type=float, default=300.0)
    arguments = parser.parse_args()

    listener = open_listener()
    ready_file = os.environ.get("NETLARO_PEER_READY")
    if ready_file:
        with open(ready_file, "w", encoding="ascii") as ready:
            ready.write("ready\n")

    deadline = time.monotonic() + arguments.lifetime
    noted = []
    running = True
    while running:
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            print("lab_peer: lifetime over", file=sys.stderr)
            break
        readable, _, _ = select.select([listener], [], [], remaining)
        if not readable:
            continue
        data, ancillary, _, sender = listener.recvmsg(65536, 256)
        if data.startswith(b"peer "):
            running = obey(data[5:].decode("latin-1"), listener, noted, sender)
        else:
            noted.append(describe(data, ancillary, sender))
    return 0


if __name__ == "__main__":
    sys.exit(main())
