#!/usr/bin/env bash
# A new museum left alone for two minutes of play earns what the pacing model says,
# at the rates the model gives for its level.
set -euo pipefail
bin="$1"
pacing="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --seconds 120 --data-dir "$dir/data" --summary-json "$dir/summary.json" >/dev/null
python3 "$pacing" --run "$dir/summary.json" --check
