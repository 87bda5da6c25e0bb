#!/usr/bin/env bash
# The game as a user installs it: `cmake --install` into a scratch prefix, and the .deb that
# CPack makes, unpacked into a scratch root; each installed game runs headless from another
# directory and finds its own data beside its binary. The package's Depends must name the
# Debian package of every library the binaries and the web module link.
#   install_run.sh BUILD_DIR SANITIZED(ON/OFF)
set -euo pipefail
build="$1"
sanitized="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $3*256+$4, $7*256+$8}'; }

# The files of an installed tree under $1 (a prefix: bin/, share/).
check_tree() {
  local root="$1"
  for f in bin/lumenhall bin/lumenhall-backend; do [ -x "$root/$f" ] || fail "$f is not installed in $root"; done
  [ -f "$root/lib/lumenhall/lumenhall-http.so" ] || fail "the web module is not installed in $root"
  for f in zodiac plnt plnt_sp_lv_normal text_ja text_en text_zhtw text_ko; do
    [ -f "$root/share/lumenhall/master/$f.json" ] || fail "master data $f.json is not installed in $root"
  done
  grep -q '^Exec=lumenhall$' "$root/share/applications/lumenhall.desktop" || fail "no desktop entry in $root"
  grep -q '^Icon=lumenhall$' "$root/share/applications/lumenhall.desktop" || fail "the desktop entry names no icon"
  for s in 16 24 32 48 64 128 256 512; do
    local icon="$root/share/icons/hicolor/${s}x${s}/apps/lumenhall.png"
    [ -f "$icon" ] || fail "no ${s}x${s} icon in $root"
    [ "$(png_size "$icon")" = "${s}x${s}" ] || fail "the ${s}x${s} icon is $(png_size "$icon")"
  done
}

# Runs the installed game headless from an unrelated directory; the build tree's data and
# $LUMENHALL_ASSETS are out of the way, so only the installed data can be found.
run_installed() {
  local root="$1" name="$2"
  mkdir -p "$dir/elsewhere-$name"
  (cd "$dir/elsewhere-$name" &&
    LUMENHALL_ASSETS="$dir/nowhere" "$root/bin/lumenhall" --headless --seconds 2 --log-level debug \
      --data-dir "$dir/data-$name" >"$dir/$name.out" 2>"$dir/$name.err") || { cat "$dir/$name.err"; fail "the $name game exited $?"; }
  grep -q "Master data from $root/share/lumenhall (beside the binary)" "$dir/$name.err" ||
    { grep "Master data" "$dir/$name.err"; fail "the $name game did not take its own data"; }
  grep -q 'planet level    1' "$dir/$name.out" || { cat "$dir/$name.out"; fail "the $name game printed no summary"; }
  [[ "$("$root/bin/lumenhall" --version)" =~ ^lumenhall\ [0-9] ]] || fail "$name lumenhall --version"
  [[ "$("$root/bin/lumenhall-backend" --version)" =~ ^lumenhall-backend\ [0-9] ]] || fail "$name lumenhall-backend --version"
}

cmake --install "$build" --prefix "$dir/prefix" >/dev/null
check_tree "$dir/prefix"
run_installed "$dir/prefix" prefix

cpack --config "$build/CPackConfig.cmake" -B "$dir/package" >"$dir/cpack.log" 2>&1 || { cat "$dir/cpack.log"; fail "cpack failed"; }
deb="$(ls "$dir"/package/lumenhall_*.deb)"
dpkg-deb -I "$deb" >"$dir/info.txt"
grep -q '^ Package: lumenhall$' "$dir/info.txt" || { cat "$dir/info.txt"; fail "the package is not named lumenhall"; }
grep -q '^ Section: games$' "$dir/info.txt" || fail "the package is not in games"
depends="$(sed -n 's/^ Depends: //p' "$dir/info.txt")"
for p in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libgles2 libegl1 fonts-noto-cjk fonts-noto-core; do
  [[ ", $depends," == *", $p,"* ]] || fail "Depends lacks $p: $depends"
done
dpkg-deb -c "$deb" >"$dir/contents.txt"
for f in ./usr/bin/lumenhall ./usr/bin/lumenhall-backend ./usr/share/lumenhall/master/zodiac.json \
         ./usr/lib/lumenhall/lumenhall-http.so ./usr/share/applications/lumenhall.desktop \
         ./usr/share/icons/hicolor/512x512/apps/lumenhall.png; do
  grep -q " $f\$" "$dir/contents.txt" || fail "the package lacks $f"
done
dpkg-deb -x "$deb" "$dir/root"
check_tree "$dir/root/usr"
run_installed "$dir/root/usr" package

# A sanitizer build links its runtime, which no package of the game depends on.
if [ "$sanitized" != "ON" ]; then
  for bin in "$dir"/root/usr/bin/* "$dir"/root/usr/lib/lumenhall/*.so; do
    for lib in $(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      # awk reads the whole list: leaving early would break ldconfig's pipe under pipefail.
      path="$(ldconfig -p | awk -v l="$lib" '$1 == l && !found {print $NF; found = 1}')"
      [ -n "$path" ] || fail "$lib of $bin is not on this machine"
      owner="$(dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path")"
      owner="${owner%%:*}"
      [[ ", $depends," == *", $owner,"* ]] || fail "$(basename "$bin") links $lib of $owner, which Depends lacks: $depends"
    done
  done
fi
echo "install and package: ok"
