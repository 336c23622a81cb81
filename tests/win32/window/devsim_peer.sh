#!/usr/bin/env bash
# The lab side of the window's search tests: simulated devices on both links of
# the lab (scripts/wine-in-lab runs this in the lab namespace). NETLARO_DEVSIM
# is the simulator, NETLARO_DEVSIM_COUNT how many devices it serves.
set -euo pipefail
exec "$NETLARO_DEVSIM" --count "${NETLARO_DEVSIM_COUNT:-6}" \
  --links "$NETLARO_LAB-l0,$NETLARO_LAB-l1" --delay 0-50 --ready-file "$NETLARO_PEER_READY"
