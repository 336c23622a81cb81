#!/usr/bin/env bash
# Smoke test of netlaro-devsim in a two-namespace lab: discovery on both links,
# a settings change by MAC, replies to the controller group with every fault,
# the datagram log, a clean exit on SIGTERM and the error for a taken port.
#   tests/e2e/devsim/devsim_smoke.sh PATH/TO/netlaro-devsim
# Needs root (network namespaces); exits 77 without it. Every wait is bounded.
set -euo pipefail

if [[ ${1:-} != --inner ]]; then
  [[ $# -eq 1 && -x $1 ]] || { echo "usage: $0 PATH/TO/netlaro-devsim" >&2; exit 2; }
  if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: the devsim smoke test needs root for its network namespaces" >&2
    exit 77
  fi
  command -v python3 >/dev/null || { echo "SKIP: python3 is missing" >&2; exit 77; }
  repo=$(cd "$(dirname "$0")/../../.." && pwd)
  exec "$repo/scripts/lab" run "ds$(($$ % 100000))" -- "$0" --inner "$(realpath "$1")"
fi

devsim=$2
lab=$NETLARO_LAB
work=$(mktemp -d)
simulator=
cleanup() {
  # SIGTERM reaches the simulator through timeout(1); its --duration bounds it anyway.
  [[ -n $simulator ]] && kill -TERM "$simulator" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts the simulator in the lab namespace with the given options and waits
# (at most 10 s) for its ready file. timeout passes a signal on --foreground,
# without the SIGCONT it sends after it otherwise: a SIGCONT that comes while
# the leak check of an exiting sanitizer build stops its threads cancels the
# stop, and the check then waits for ever.
start_simulator() {
  rm -f "$work/ready"
  ip netns exec "$lab-lab" timeout --foreground 60 "$devsim" --duration 50 --ready-file "$work/ready" --seed 1 "$@" \
    2>"$work/stderr" &
  simulator=$!
  for _ in $(seq 100); do
    [[ -f $work/ready ]] && return 0
    kill -0 "$simulator" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/stderr" >&2
  fail "the simulator did not get ready"
}

# Ends the simulator with SIGTERM and expects exit status 0 (at most 10 s).
stop_simulator() {
  kill -TERM "$simulator"
  local status=0
  for _ in $(seq 100); do
    kill -0 "$simulator" 2>/dev/null || break
    sleep 0.1
  done
  wait "$simulator" || status=$?
  simulator=
  [[ $status -eq 0 ]] || fail "the simulator ended with status $status"
}

# A program-side probe in the pc namespace. Arguments: interface, local
# address ("0.0.0.0" to receive group replies), request, number of datagrams
# expected. Prints one JSON line per datagram received: it waits at most 3 s
# for the expected number, then 0.3 s more for any that should not come.
probe() {
  ip netns exec "$lab-pc" python3 - "$@" <<'PYTHON'
import json, socket, sys, time
interface, local, request, wanted = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
address = {"p0": "10.77.0.1", "p1": "10.78.0.1"}[interface[-2:]]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BINDTODEVICE, interface.encode())
s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, 1)
s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton(address))
s.bind((local, 80))
s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
             socket.inet_aton("239.0.255.254") + socket.inet_aton(address))
s.sendto(request.encode(), ("239.0.255.255", 80))
deadline = time.monotonic() + 3
received = 0
while time.monotonic() < deadline:
    if received == wanted:
        deadline = min(deadline, time.monotonic() + 0.3)
    s.settimeout(max(0.01, deadline - time.monotonic()))
    try:
        data, sender = s.recvfrom(65536)
    except socket.timeout:
        break
    received += 1
    print(json.dumps({"sender": "%s:%d" % sender, "length": len(data),
                      "text": data.decode("latin-1")}))
PYTHON
}

# MACs of the well-formed, successful GetNetworkInfo replies among the probe's
# lines, sorted, one per line; fails on a reply that is not plain JSON strings.
listed_macs() {
  python3 -c '
import json, sys
for line in sys.stdin:
    d = json.loads(line)
    if d["length"] > 2048 or not d["text"].startswith("{\""):
        continue
    try:
        reply = json.loads(d["text"])
    except ValueError:
        continue
    if reply.get("Function") != "GetNetworkInfo" or reply.get("Result") != "Success":
        continue
    if len(reply["Return"]["MAC"]) > 23:
        continue
    assert all(isinstance(v, str) for v in reply["Return"].values()), d
    print(reply["Return"]["MAC"])
' | sort
}

get='{"Function":"GetNetworkInfo"}'

# 1. Discovery on both links, replies to the sender's address and port.
start_simulator --count 4 --log "$work/log"
probe "$lab-p0" 10.77.0.1 "$get" 2 >"$work/l0"
probe "$lab-p1" 10.78.0.1 "$get" 2 >"$work/l1"
[[ $(listed_macs <"$work/l0" | paste -sd,) == 00-1B-2C-00-00-01,00-1B-2C-00-00-03 ]] ||
  fail "link 0 replies: $(cat "$work/l0")"
[[ $(listed_macs <"$work/l1" | paste -sd,) == 00-1B-2C-00-00-02,00-1B-2C-00-00-04 ]] ||
  fail "link 1 replies: $(cat "$work/l1")"
grep -q '"sender": "10.77.0.2:80"' "$work/l0" || fail "link 0 replies came from elsewhere"

# 2. A settings change by MAC, seen in the next discovery.
set='{"Function":"SetNetworkInfo","Params":{"DeviceName":"LOBBY","DHCP":"Off","IP":"10.77.5.5","SUBNET":"255.255.0.0","GATEWAY":"255.255.255.255","MAC":"00-1B-2C-00-00-03"}}'
probe "$lab-p0" 10.77.0.1 "$set" 1 >"$work/set"
grep -qF '{\"Function\":\"SetNetworkInfo\",\"Result\":\"Success\"}' "$work/set" ||
  fail "no success answer: $(cat "$work/set")"
probe "$lab-p0" 10.77.0.1 "$get" 2 >"$work/after"
grep -qF '\"DeviceName\":\"LOBBY\"' "$work/after" || fail "new name not reported"
grep -qF '\"IP\":\"10.77.5.5\"' "$work/after" || fail "new IP not reported"

# 3. The log has the request byte for byte, and SIGTERM ends the run cleanly.
grep -Eq "^[0-9]+ $lab-l0 10\.77\.0\.1:80 29 \{\"Function\":\"GetNetworkInfo\"\}\$" "$work/log" ||
  fail "log line missing: $(cat "$work/log")"
grep -Eq "^[0-9]+ $lab-l0 10\.77\.0\.1:80 [0-9]+ \{\"Function\":\"SetNetworkInfo\"," "$work/log" ||
  fail "SetNetworkInfo not logged"

# 4. A second simulator on a link that is served already is refused.
status=0
ip netns exec "$lab-lab" timeout --foreground 10 "$devsim" --links "$lab-l0" --duration 1 2>"$work/taken" ||
  status=$?
[[ $status -eq 1 ]] && grep -q "port 80 is taken" "$work/taken" ||
  fail "a taken port gave status $status: $(cat "$work/taken")"
stop_simulator

# 5. Replies to the controller group, with one bad datagram of every fault.
faults=()
for kind in malformed oversized long-texts duplicate wrong-function wrong-result not-json \
  leading-space; do
  faults+=(--fault "$kind")
done
start_simulator --count 4 --reply-to group "${faults[@]}"
# Two devices, each twice, and seven bad datagrams.
probe "$lab-p0" 0.0.0.0 "$get" 11 >"$work/faults"
[[ $(wc -l <"$work/faults") -eq 11 ]] || fail "expected 11 datagrams: $(cat "$work/faults")"
[[ $(listed_macs <"$work/faults" | paste -sd,) == \
  00-1B-2C-00-00-01,00-1B-2C-00-00-01,00-1B-2C-00-00-03,00-1B-2C-00-00-03 ]] ||
  fail "only the good devices may be listable: $(cat "$work/faults")"
grep -q '"length": 3000' "$work/faults" || fail "no oversized datagram"
stop_simulator

echo "PASS: devsim smoke test"
