#!/usr/bin/env bash
# Runs the backend integration tests (or any command given after the build folder)
# against a throw-away PostgreSQL 15 cluster on a free loopback port.
#
#   server/tests/run-postgres.sh BUILD_DIR                 # the test binary
#   server/tests/run-postgres.sh BUILD_DIR CMD ARGS...     # CMD sees WAYFARER_TEST_PG
set -euo pipefail

build_dir=${1:?usage: run-postgres.sh BUILD_DIR [COMMAND...]}
shift
pg_bin=${PG_BIN:-/usr/lib/postgresql/15/bin}
[[ -x "$pg_bin/initdb" ]] || { echo "run-postgres.sh: no initdb in $pg_bin (install postgresql-15)" >&2; exit 1; }

work=$(mktemp -d /tmp/wayfarer-pg.XXXXXX)
chmod 755 "$work"
mkdir -p "$work/data" "$work/socket"

# initdb refuses to run as root: the cluster belongs to an unprivileged user.
as_owner=()
if [[ $(id -u) -eq 0 ]]; then
  owner=${PG_OWNER:-postgres}
  chown -R "$owner" "$work"
  as_owner=(runuser -u "$owner" --)
fi

stop_cluster() {
  "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop_cluster EXIT

"${as_owner[@]}" "$pg_bin/initdb" -D "$work/data" -U postgres --auth=trust -E UTF8 --locale=C >"$work/initdb.log" 2>&1 \
  || { cat "$work/initdb.log" >&2; exit 1; }
# A random high port; when another program holds it the start fails and the next one is tried.
# fsync off: the cluster lives for one run and holds nothing worth a disk flush.
port=
for attempt in $(seq 1 20); do
  candidate=$((20000 + RANDOM % 40000))
  if "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$work/data" -l "$work/postgres.log" -w \
       -o "-p $candidate -k $work/socket -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300" \
       start >/dev/null 2>&1; then
    port=$candidate
    break
  fi
done
[[ -n "$port" ]] || { echo "run-postgres.sh: PostgreSQL did not start" >&2; cat "$work/postgres.log" >&2; exit 1; }

export WAYFARER_TEST_PG="postgresql://postgres@127.0.0.1:$port/postgres"
echo "run-postgres.sh: PostgreSQL 15 on 127.0.0.1:$port"

if [[ $# -gt 0 ]]; then
  "$@"
else
  "$build_dir/server/wayfarer_server_tests"
fi
