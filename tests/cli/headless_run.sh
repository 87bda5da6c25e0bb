#!/usr/bin/env bash
# The headless front door as a player's machine runs it: a fresh data
# directory, a first run that starts the game once, a second run that finds
# the files the first one wrote, and the one-line errors of bad input.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

"$bin" --headless --log-level info --seconds 3 --data-dir "$dir/data" --seed 5 2>"$dir/first.log" || fail "first run exited $?"
[ "$(grep -c 'UIシーンが存在しないため、追加します。' "$dir/first.log")" -eq 1 ] || fail "UI load line not logged once"
grep -q 'SLOT0 LOADED!!! </color> ' "$dir/first.log" || fail "slot 0 was not restored"
grep -q "No save data in $dir/data yet" "$dir/first.log" || fail "first run did not start fresh"
[ -f "$dir/data/save04" ] || { ls -la "$dir/data"; fail "the settings file was not written"; }
grep -q '"my_zodiac": *"{\\"items\\":\[\]}"' "$dir/data/prefs.json" || { cat "$dir/data/prefs.json"; fail "the first-run documents were not stored"; }

# A link loop planted in the data directory is skipped, not a reason to stop.
ln -s loop "$dir/data/loop"
"$bin" --headless --log-level info --seconds 1 --data-dir "$dir/data" 2>"$dir/second.log" || fail "second run exited $?"
grep -q 'SLOT0 LOADED!!! </color> ' "$dir/second.log" || fail "second run did not restore"
grep -q "Save data in $dir/data: .*save04" "$dir/second.log" || fail "second run did not find the first run's files"

# A fixed step trades exactness for speed: 2 s of play at 10 frames a second is 20 frames.
"$bin" --headless --seconds 2 --fixed-step 10 --data-dir "$dir/coarse" >"$dir/coarse.out" || fail "fixed-step run exited $?"
grep -q 'play time       2.0 s (20 frames of 1/10 s)' "$dir/coarse.out" || { cat "$dir/coarse.out"; fail "--fixed-step was not honoured headless"; }
"$bin" --headless --seconds 1 --data-dir "$dir/data" >"$dir/second.out" || fail "third run exited $?"
grep -q 'play time       1.0 s (30 frames of 1/30 s)' "$dir/second.out" || fail "the default headless rate is not 30 frames a second"

# The title waits for a tap no one gives: the game does not start, the first run still happens.
"$bin" --headless --log-level info --scene Title --seconds 8 --data-dir "$dir/title" 2>"$dir/title.log" || fail "title run exited $?"
grep -q 'Preferences initialised with the first-run documents' "$dir/title.log" || fail "title run did not set up the first run"
if grep -q 'SLOT0 LOADED' "$dir/title.log"; then fail "the game started without a tap"; fi

set +e
# One game per data directory: a second one says so in one line and leaves the files alone.
"$bin" --headless --log-level info --seconds 100000 --data-dir "$dir/data" 2>"$dir/first-holder.log" &
holder=$!
for _ in $(seq 100); do grep -q 'SLOT0 LOADED' "$dir/first-holder.log" && break; sleep 0.1; done
"$bin" --headless --seconds 1 --data-dir "$dir/data" 2>"$dir/locked.log"; code=$?
kill "$holder"; wait "$holder" 2>/dev/null
[ "$code" -eq 2 ] || fail "a second game on one data directory exited $code"
[ "$(cat "$dir/locked.log")" = "lumenhall: another Lumenhall is running on the data directory $dir/data" ] \
  || { cat "$dir/locked.log"; fail "the second game did not say why in one line"; }
"$bin" --headless --scene Nowhere --data-dir "$dir/nowhere" 2>"$dir/scene.log"; code=$?
[ "$code" -eq 2 ] || fail "unknown scene exit code $code"
grep -q 'no scene named "Nowhere"' "$dir/scene.log" || fail "unknown scene not reported"
"$bin" --no-such-flag 2>"$dir/err.log"; code=$?
[ "$code" -eq 2 ] || fail "bad flag exit code $code"
[ "$(wc -l <"$dir/err.log")" -eq 1 ] || fail "bad flag error is not one line"
"$bin" --headless --seconds nan --data-dir "$dir/nan" 2>"$dir/nan.log"; code=$?
[ "$code" -eq 2 ] || fail "--seconds nan exit code $code"
touch "$dir/file"
"$bin" --headless --seconds 1 --data-dir "$dir/file/sub" 2>"$dir/err2.log"; code=$?
[ "$code" -eq 2 ] || fail "unwritable data dir exit code $code"
[ "$(wc -l <"$dir/err2.log")" -eq 1 ] || { cat "$dir/err2.log"; fail "data dir error is not one line"; }
# Flags a run cannot honour are refused in one line, before anything starts.
for args in "--headless --screenshot s.png" "--headless --script in.txt" "--headless --frames-report" \
            "--headless --quit-after 3" "--headless --window 720x1280" "--headless --unpaced" \
            "--headless --at 2" "--headless --language en" "--seconds 3" "--window 720x1280 --seconds 3" \
            "--summary-json s.json"; do
  # shellcheck disable=SC2086
  "$bin" $args --data-dir "$dir/refused" 2>"$dir/refused.log"; code=$?
  [ "$code" -eq 2 ] || fail "'$args' exit code $code"
  [ "$(wc -l <"$dir/refused.log")" -eq 1 ] || { cat "$dir/refused.log"; fail "'$args' error is not one line"; }
  [ ! -e "$dir/refused" ] || fail "'$args' started a game"
done

# SIGINT and SIGTERM end a long headless run as closing the window does: the game goes to the
# background (time stored, reminder scheduled), quits and exits 0.
for sig in INT TERM; do
  data="$dir/sig$sig"
  "$bin" --headless --seconds 1000000 --data-dir "$data" 2>"$dir/sig$sig.log" & pid=$!
  # The game has started once it has settled the (empty) absence and stored the time.
  for _ in $(seq 300); do grep -qs '"goBgAppTime"' "$data/save04" && break; sleep 0.1; done
  kill -"$sig" "$pid"
  # A run that ignores the signal is stopped for good after a while and fails.
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "SIG$sig did not stop the run"; }
  wait "$pid"; code=$?
  [ "$code" -eq 0 ] || fail "SIG$sig exit code $code"
  grep -q "Headless run stopped by SIG$sig" "$dir/sig$sig.log" || fail "SIG$sig stop not logged"
  grep -q '"title": "Lumenhall"' "$data/localNotifications.json" || fail "SIG$sig: no reminder scheduled"
done

"$bin" --help >"$dir/help.txt"; code=$?
[ "$code" -eq 0 ] || fail "--help exit code $code"
for flag in --headless --seconds --data-dir --seed --window --screenshot --at --script --frames-report --scene; do
  grep -q -- "$flag" "$dir/help.txt" || fail "--help does not describe $flag"
done
echo "headless front door: ok"
