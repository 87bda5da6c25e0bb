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
# Both builds run the benchmark sources of NEW_REF, so the two measure the same thing.
# Figures: the Google benchmarks of bench/GameRunBench.cpp and the readable amounts; with a
# window, the cold start to the title's and the museum's first frame, frame work of the
# museum at 1080x1920, and the CPU the museum takes while idle at 540x960.
set -euo pipefail

usage() { sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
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
  # The same benchmarks on both sides: NEW_REF's sources, linked as the game run needs.
  git -C "$work/$side" checkout "$new_sha" -- 'bench/*.cpp'
  grep -q lumen_app "$work/$side/bench/CMakeLists.txt" ||
    sed -i 's/target_link_libraries(lumen_bench PRIVATE lumen_game/target_link_libraries(lumen_bench PRIVATE lumen_app lumen_content lumen_game/' \
      "$work/$side/bench/CMakeLists.txt"
  echo "building $side ($(git -C "$repo" log -1 --format='%h %s' "$sha" | cut -c1-70))" >&2
  (cd "$work/$side" && cmake --preset release -DLUMENHALL_BENCH=ON "${launcher[@]}" >/dev/null &&
    cmake --build --preset release -j"$jobs" >"$work/$side.build.log" 2>&1) ||
    { echo "build of $side failed; see $work/$side.build.log" >&2; keep=1; exit 1; }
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

display=()
if [ "$window" = 1 ] && [ -z "${DISPLAY:-}" ]; then
  if command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a -s "-screen 0 1200x2000x24")
  else
    echo "no display and no xvfb-run: skipping the windowed figures" >&2
    window=0
  fi
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

window_once() {  # side
  local bin=$work/$1/build/release/app/lumenhall data=$work/$1.data
  rm -rf "$data" && mkdir -p "$data"
  local t0 t1
  # Cold start: to the title's first frame, and to the museum's (a screenshot at 0 s ends it).
  for scene in Title Main; do
    t0=$(date +%s.%N)
    run "${display[@]}" "$bin" --data-dir "$data" --scene "$scene" --screenshot "$work/shot.png" \
      --at 0 >/dev/null 2>&1
    t1=$(date +%s.%N)
    record "$1" "cold start to the first frame of $scene, whole process (ms)" \
      "$(python3 -c "print(($t1 - $t0) * 1000)")"
  done
  # Frame work of the museum at 1080x1920 (step + draw + swap), 10 s of play.
  local report
  report=$(run "${display[@]}" "$bin" --data-dir "$data" --scene Main --window 1080x1920 \
    --quit-after 10 --frames-report 2>/dev/null | grep '^frame work')
  record "$1" "museum frame work at 1080x1920, median (ms)" \
    "$(sed -E 's/.*median ([0-9.]+) ms.*/\1/' <<<"$report")"
  record "$1" "museum frame work at 1080x1920, p95 (ms)" \
    "$(sed -E 's/.*p95 ([0-9.]+) ms.*/\1/' <<<"$report")"
  # CPU of the idle museum at 540x960 over 20 s of paced play, in % of one core.
  run "${display[@]}" /usr/bin/time -o "$work/time.txt" -f '%U %S %e' "$bin" --data-dir "$data" \
    --scene Main --quit-after 20 >/dev/null 2>&1
  record "$1" "idle museum CPU at 540x960 (% of a core)" \
    "$(tail -1 "$work/time.txt" | awk '{print ($1 + $2) / $3 * 100}')"
}

for ((i = 1; i <= runs; ++i)); do
  echo "run $i of $runs" >&2
  for side in old new; do
    bench_once "$side"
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
    if not old or not new:
        continue
    o, n = statistics.median(old), statistics.median(new)
    ratio = f"{o / n:8.2f}" if n else "     inf"
    print(f"{figure:<{width}}  {o:12.3f}  {n:12.3f}  {ratio}")
EOF
