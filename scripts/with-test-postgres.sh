#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL server of its own, for the tests of the
# backend's PostgreSQL store:
#
#   scripts/with-test-postgres.sh ctest --preset debug -R AccountStore
#
# A fresh cluster in a temporary directory, run by an unprivileged user (PostgreSQL refuses
# root; as root the cluster belongs to "nobody"), reachable only through a unix socket in that
# directory (no TCP port at all), with one database "lumenhall_test". The command finds it in
# $LUMENHALL_TEST_POSTGRES_URL. The server is stopped and the directory removed when the
# command ends, however it ends; the command's exit status is the script's.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
bin=${LUMENHALL_POSTGRES_BIN:-}
if [ -z "$bin" ]; then
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
fi
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "$0: no PostgreSQL server found (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/lumenhall-postgres.XXXXXX")
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody: "$dir"
  as_owner=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
chmod 700 "$dir"

stop() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    (cd / && "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1) || true
  fi
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT TERM

# Only the owner can enter the directory, so trusting whoever reaches the socket is safe.
(cd / && "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U lumenhall --auth=trust \
  --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1) || {
  cat "$dir/initdb.log" >&2
  exit 1
}
mkdir "$dir/socket"
[ ${#as_owner[@]} -eq 0 ] || chown nobody: "$dir/socket"
# Throw-away data: no need to wait for the disk, unless LUMENHALL_TEST_POSTGRES_FSYNC=on asks
# for a server that syncs every commit as a real one does (for measuring).
durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
[ "${LUMENHALL_TEST_POSTGRES_FSYNC:-off}" != on ] || durability=""
(cd / && "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
  -o "-c listen_addresses='' -k $dir/socket -c max_connections=300 $durability" \
  start >/dev/null) || {
  cat "$dir/server.log" >&2
  exit 1
}
"$bin/createdb" -h "$dir/socket" -U lumenhall lumenhall_test

export LUMENHALL_TEST_POSTGRES_URL="postgresql:///lumenhall_test?host=$dir/socket&user=lumenhall"
echo "$0: PostgreSQL test server in $dir" >&2
set +e
"$@"
status=$?
set -e
exit $status
