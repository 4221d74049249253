#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL server: a new cluster in a temporary folder,
# reached only through a unix socket in that folder, stopped and removed when the command
# ends. The command finds the server's URI in TONVALE_TEST_DATABASE.
# Usage: scripts/with-postgres.sh COMMAND [ARGUMENT...]
set -euo pipefail

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
    echo "with-postgres: no PostgreSQL server under /usr/lib/postgresql (run scripts/install-deps.sh)" >&2
    exit 1
fi

folder=$(mktemp -d -t tonvale-pg.XXXXXX)
# The server refuses to run as root: then it runs as an unprivileged user.
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    owner=nobody
    chown "$owner" "$folder"
    as_owner=(setpriv --reuid="$owner" --regid="$(id -g "$owner")" --clear-groups --)
fi

stop() {
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$folder"
}
trap stop EXIT

# A port no one listens on; the server listens on no TCP address, but the port names its socket.
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port=$((20000 + RANDOM % 40000))
while port_in_use "$port"; do
    port=$((20000 + RANDOM % 40000))
done

"${as_owner[@]}" "$bindir/initdb" -D "$folder/data" -U tonvale --auth=trust \
    --encoding=UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1 ||
    { cat "$folder/initdb.log" >&2; exit 1; }
"${as_owner[@]}" "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
    -o "-c listen_addresses='' -c unix_socket_directories='$folder' -p $port -c fsync=off" \
    start >/dev/null || { cat "$folder/server.log" >&2; exit 1; }
"${as_owner[@]}" "$bindir/createdb" -h "$folder" -p "$port" -U tonvale tonvale_test

export TONVALE_TEST_DATABASE="postgresql:///tonvale_test?host=$folder&port=$port&user=tonvale"
"$@"
