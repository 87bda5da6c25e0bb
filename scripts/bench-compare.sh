#!/usr/bin/env bash
# Compares two commits of the game side by side: builds both (release, benchmarks on) in
# temporary worktrees, then runs every figure alternating old and new, and prints the
# median of each with the ratio old / new (above 1: the new one is faster or smaller).
#
#   scripts/bench-compare.sh OLD_REF NEW_REF [--runs N] [--pin CPUS] [--no-window] [--keep]
#
# --runs N     runs of each figure per build (default 5)
# --pin CPUS   run everything under `taskset -c CPUS` (e.g. 0,1 for two cores)
# --no-window  skip the windowed figures (they need a display or Xvfb, and software GL)
# --keep       leave the temporary worktrees and builds behind (printed at the end)
#
# Both builds run NEW_REF's sources of the compared benchmarks, so the two measure the same
# thing (OLD_REF's own, with a note, where it cannot build NEW_REF's).
# Figures: the Google benchmarks of bench/GameRunBench.cpp and the readable amounts, an hour of
# headless play started from the command line (on disk and on tmpfs); with a window, the cold
# start of a returning player and the first start ever (from launching the process to the
# title's first frame on screen, and to the museum taking input, read from --frames-report;
# also launch to exit of a run that ends at its first frame, which older builds can give too),
# frame work of the museum at 1080x1920, and the CPU and frame work of the museum while idle at
# 540x960. Without a display, one Xvfb is started for the whole comparison, so its own start
# counts in no figure.
set -euo pipefail

usage() { sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
[ $# -ge 2 ] || usage
old_ref=$1 new_ref=$2
shift 2
runs=5 pin="" window=1 keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --pin) pin=$2; shift 2 ;;
    --no-window) window=0; shift ;;
    --keep) keep=1; shift ;;
    *) usage ;;
  esac
done

repo=$(git rev-parse --show-toplevel)
old_sha=$(git -C "$repo" rev-parse --verify "$old_ref^{commit}")
new_sha=$(git -C "$repo" rev-parse --verify "$new_ref^{commit}")
work=$(mktemp -d "${TMPDIR:-/tmp}/lumen-compare.XXXXXX")
cleanup() {
  if [ "$keep" = 1 ]; then echo "kept: $work"; return; fi
  for side in old new; do
    [ -d "$work/$side" ] && git -C "$repo" worktree remove --force "$work/$side" >/dev/null 2>&1
  done
  rm -rf "$work"
}
trap cleanup EXIT

run() { if [ -n "$pin" ]; then taskset -c "$pin" "$@"; else "$@"; fi; }

jobs=${JOBS:-4}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$work  # the same sources hit the cache whatever the temporary path
fi
for side in old new; do
  sha=$old_sha
  [ "$side" = new ] && sha=$new_sha
  git -C "$repo" worktree add --detach "$work/$side" "$sha" >/dev/null 2>&1
  # The same benchmarks on both sides: NEW_REF's sources of the compared figures, linked as
  # the game run needs. A benchmark of something OLD_REF does not have yet would not build
  # there, so only these files are taken, and without them when even they do not build.
  compared='bench/GameRunBench.cpp bench/ReadableNumberBench.cpp bench/BigIntBench.cpp'
  for file in $compared; do
    git -C "$work/$side" checkout "$new_sha" -- "$file" 2>/dev/null || true
  done
  grep -q lumen_app "$work/$side/bench/CMakeLists.txt" ||
    sed -i 's/target_link_libraries(lumen_bench PRIVATE lumen_game/target_link_libraries(lumen_bench PRIVATE lumen_app lumen_content lumen_game/' \
      "$work/$side/bench/CMakeLists.txt"
  echo "building $side ($(git -C "$repo" log -1 --format='%h %s' "$sha" | cut -c1-70))" >&2
  build() {
    (cd "$work/$side" && cmake --preset release -DLUMENHALL_BENCH=ON "${launcher[@]}" >/dev/null &&
      cmake --build --preset release -j"$jobs" >"$work/$side.build.log" 2>&1)
  }
  if ! build; then
    failed() { echo "build of $side failed; see $work/$side.build.log" >&2; keep=1; exit 1; }
    [ "$side" = old ] || failed
    echo "old does not build NEW's benchmarks; building it with its own" >&2
    git -C "$work/$side" reset -q --hard "$old_sha"
    build || failed
  fi
done

results=$work/results.tsv
: >"$results"
record() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$results"; }  # side figure value

benchmarks='BM_MuseumFrame|BM_HeadlessHourOnDisk|BM_HeadlessHourOnTmpfs|BM_IdleMinuteSaves|BM_Start|BM_Readable|^scientific3(Parts)?/300$'
bench_once() {  # side
  local out=$work/$1.bench.json
  # The report goes to its own file: a headless run inside a benchmark prints its summary.
  run "$work/$1/build/release/bench/lumen_bench" --benchmark_filter="$benchmarks" \
    --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1
  python3 - "$out" "$1" >>"$results" <<'EOF'
import json, sys
data = json.load(open(sys.argv[1]))
for b in data["benchmarks"]:
    unit = b.get("time_unit", "ns")
    print(f"{sys.argv[2]}\t{b['name']} ({unit})\t{b['real_time']}")
    for counter, what in (("written_per_min", "bytes written per idle minute"),
                          ("disk_per_min", "bytes left for the disk per idle minute")):
        if counter in b:
            print(f"{sys.argv[2]}\t{b['name']} {what}\t{b[counter]}")
EOF
}

# An hour of headless play from the command line, as a player's tool would start it, in a fresh
# data directory on disk and on tmpfs (any build can give these, benchmarks or not).
hour_once() {  # side
  local bin=$work/$1/build/release/app/lumenhall where data
  for where in disk tmpfs; do
    if [ "$where" = disk ]; then data=$work/$1.hour; else data=/dev/shm/lumen-compare.$$.$1; fi
    [ "$where" = tmpfs ] && [ ! -d /dev/shm ] && continue
    rm -rf "$data" && mkdir -p "$data"
    run /usr/bin/time -o "$work/hour.txt" -f '%e' "$bin" --headless --seconds 3600 \
      --data-dir "$data" >/dev/null 2>&1
    record "$1" "headless hour from the command line, $where (s)" "$(tail -1 "$work/hour.txt")"
    rm -rf "$data"
  done
}

display=()
xvfb_pid=""
if [ "$window" = 1 ] && [ -z "${DISPLAY:-}" ]; then
  if command -v Xvfb >/dev/null; then
    n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1200x2000x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
  else
    echo "no display and no Xvfb: skipping the windowed figures" >&2
    window=0
  fi
fi
stop_xvfb() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap 'stop_xvfb; cleanup' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Launches `lumenhall ARGS...` (pinned like everything else) and prints "first interactive
# exit" in ms from the launch: the first frame on screen and the game taking input, as the
# frames report gives them on the steady clock ("-" when the build does not report them or the
# game never took input), and the process's end.
launch_times() {
  python3 - "$pin" "$@" <<'EOF'
import os, re, subprocess, sys, time
pin, cmd = sys.argv[1], sys.argv[2:]
cpus = set()
for part in filter(None, pin.split(",")):
    lo, _, hi = part.partition("-")
    cpus.update(range(int(lo), int(hi or lo) + 1))
pre = (lambda: os.sched_setaffinity(0, cpus)) if cpus else None
t0 = time.monotonic()
out = subprocess.run(cmd, capture_output=True, text=True, preexec_fn=pre).stdout
end = (time.monotonic() - t0) * 1000
m = re.search(r"steady clock ([0-9.]+) s, ([0-9.]+|-)", out)
ms = lambda at: f"{(float(at) - t0) * 1000:.1f}" if at and at != "-" else "-"
print(ms(m.group(1) if m else None), ms(m.group(2) if m else None), f"{end:.1f}")
EOF
}

window_once() {  # side
  local bin=$work/$1/build/release/app/lumenhall data=$work/$1.data
  rm -rf "$data" && mkdir -p "$data"
  local first interactive end
  # Cold start: a new process from the launch to the title's first frame and to the museum
  # taking input (the frames report), and the whole process of a run that ends with a
  # screenshot of its first frame. Once as a first start ever (a fresh data directory), then as
  # the start of a returning player (the data directory that first start left).
  local label
  for scene in Title Main; do
    rm -rf "$data" && mkdir -p "$data"
    for label in "first start ever" "cold start"; do
      read -r first interactive end < <(launch_times "$bin" --data-dir "$data" --scene "$scene" \
        --quit-after 1 --frames-report)
      if [ "$scene" = Title ]; then
        record "$1" "$label, launch to the title's first frame on screen (ms)" "$first"
      else
        record "$1" "$label, launch to the museum taking input (ms)" "$interactive"
      fi
    done
    read -r first interactive end < <(launch_times "$bin" --data-dir "$data" --scene "$scene" \
      --screenshot "$work/shot.png" --at 0)
    record "$1" "cold start, launch to exit after the first frame of $scene (ms)" "$end"
  done
  rm -rf "$data" && mkdir -p "$data"
  # Frame work of the museum at 1080x1920 (step + draw + swap), 10 s of play.
  local report
  report=$(run "${display[@]}" "$bin" --data-dir "$data" --scene Main --window 1080x1920 \
    --quit-after 10 --frames-report 2>/dev/null | grep '^frame work')
  record "$1" "museum frame work at 1080x1920, median (ms)" \
    "$(sed -E 's/.*median ([0-9.]+) ms.*/\1/' <<<"$report")"
  record "$1" "museum frame work at 1080x1920, p95 (ms)" \
    "$(sed -E 's/.*p95 ([0-9.]+) ms.*/\1/' <<<"$report")"
  # CPU of the idle museum at 540x960 over 20 s of paced play, in % of one core.
  # Its frame work too, as the frames report gives it.
  report=$(run "${display[@]}" /usr/bin/time -o "$work/time.txt" -f '%U %S %e' "$bin" \
    --data-dir "$data" --scene Main --quit-after 20 --frames-report 2>/dev/null | grep '^frame work')
  record "$1" "idle museum CPU at 540x960 (% of a core)" \
    "$(tail -1 "$work/time.txt" | awk '{print ($1 + $2) / $3 * 100}')"
  record "$1" "museum frame work at 540x960, median (ms)" \
    "$(sed -E 's/.*median ([0-9.]+) ms.*/\1/' <<<"$report")"
  record "$1" "museum frame work at 540x960, p95 (ms)" \
    "$(sed -E 's/.*p95 ([0-9.]+) ms.*/\1/' <<<"$report")"
}

for ((i = 1; i <= runs; ++i)); do
  echo "run $i of $runs" >&2
  for side in old new; do
    bench_once "$side"
    hour_once "$side"
    [ "$window" = 1 ] && window_once "$side"
  done
done

echo
echo "old: $(git -C "$repo" log -1 --format='%h %s' "$old_sha" | cut -c1-80)"
echo "new: $(git -C "$repo" log -1 --format='%h %s' "$new_sha" | cut -c1-80)"
echo "medians of $runs runs${pin:+, pinned to CPUs $pin}; ratio = old / new"
python3 - "$results" <<'EOF'
import statistics, sys
values = {}
order = []
for line in open(sys.argv[1]):
    side, figure, value = line.rstrip("\n").split("\t")
    if figure not in values:
        values[figure] = {"old": [], "new": []}
        order.append(figure)
    try:
        values[figure][side].append(float(value))
    except ValueError:
        pass
width = max(len(f) for f in order) if order else 10
print(f"{'figure':<{width}}  {'old':>12}  {'new':>12}  {'ratio':>8}")
for figure in order:
    old, new = values[figure]["old"], values[figure]["new"]
    if not new:
        continue
    n = statistics.median(new)
    if not old:  # a figure the older build cannot give
        print(f"{figure:<{width}}  {'-':>12}  {n:12.3f}  {'-':>8}")
        continue
    o = statistics.median(old)
    ratio = f"{o / n:8.2f}" if n else "     inf"
    print(f"{figure:<{width}}  {o:12.3f}  {n:12.3f}  {ratio}")
EOF
