#!/usr/bin/env bash
# The lab side of the window's search tests: simulated devices on the links of
# the lab (scripts/wine-in-lab runs this in the lab namespace). NETLARO_DEVSIM
# is the simulator, NETLARO_DEVSIM_COUNT how many devices it serves,
# NETLARO_DEVSIM_LINKS on how many links (1 or 2, default 2),
# NETLARO_DEVSIM_DELAY their reply delay in ms (default 0-50),
# NETLARO_DEVSIM_LOG, when set, where it logs every datagram it receives, and
# NETLARO_DEVSIM_SET_RESULT how its devices answer SetNetworkInfo (success).
# NETLARO_DEVSIM_DEVICES, when set, is a devices file to serve instead of
# generated devices, with @LAB@ where the lab's name goes in its link names.
set -euo pipefail
if [[ ! -x ${NETLARO_DEVSIM:-} ]]; then
  echo "devsim_peer.sh: no device simulator at '${NETLARO_DEVSIM:-}' (build the linux preset)" >&2
  exit 1
fi
links=$NETLARO_LAB-l0
[[ ${NETLARO_DEVSIM_LINKS:-2} == 1 ]] || links+=,$NETLARO_LAB-l1
[[ -n ${NETLARO_DEVSIM_LOG:-} ]] && rm -f "$NETLARO_DEVSIM_LOG"
devices=(--count "${NETLARO_DEVSIM_COUNT:-6}")
if [[ -n ${NETLARO_DEVSIM_DEVICES:-} ]]; then
  # Beside the ready file, in the run's own folder, which goes with the run.
  file=$(dirname "$NETLARO_PEER_READY")/devices.csv
  sed "s/@LAB@/$NETLARO_LAB/g" "$NETLARO_DEVSIM_DEVICES" >"$file"
  devices=(--devices "$file")
fi
exec "$NETLARO_DEVSIM" "${devices[@]}" --links "$links" \
  --delay "${NETLARO_DEVSIM_DELAY:-0-50}" --ready-file "$NETLARO_PEER_READY" \
  --set-result "${NETLARO_DEVSIM_SET_RESULT:-success}" \
  ${NETLARO_DEVSIM_LOG:+--log "$NETLARO_DEVSIM_LOG"}
