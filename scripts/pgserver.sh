# Starts and stops a throw-away PostgreSQL cluster on a free loopback port.
# Sourced by scripts/test and scripts/bench; exports QV_PG_HOST, QV_PG_PORT and
# QV_PG_USER. When the server cannot be started, pg_start says why on stderr.

pg_bin() {
  local dir
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$dir" ] && echo "$dir"
}

pg_free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 30000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# The reason pg_start gives up, with the end of the log that tells more,
# and the half-made cluster removed.
pg_fail() {
  local log=${2:-}
  echo "${0##*/}: $1" >&2
  [ -n "$log" ] && [ -f "$log" ] && tail -n 5 "$log" | sed 's/^/  /' >&2
  if [ -n "${QV_PG_DIR:-}" ]; then
    rm -rf "$QV_PG_DIR"
    unset QV_PG_DIR
  fi
  return 1
}

pg_start() {
  local bin port
  bin=$(pg_bin) || pg_fail "no PostgreSQL server programs under /usr/lib/postgresql (package postgresql)" || return 1
  port=$(pg_free_port) || pg_fail "no free loopback port found for PostgreSQL" || return 1
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    pg_fail "running as root, but there is no postgres account to own the cluster" || return 1
  fi
  QV_PG_DIR=$(mktemp -d /tmp/qv-pg.XXXXXX) || pg_fail "no temporary folder for the cluster" || return 1
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$QV_PG_DIR"
  pg_as_owner "$bin/initdb" -D "$QV_PG_DIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$QV_PG_DIR/initdb.log" 2>&1 ||
    pg_fail "initdb failed" "$QV_PG_DIR/initdb.log" || return 1
  pg_as_owner "$bin/pg_ctl" -D "$QV_PG_DIR/data" -l "$QV_PG_DIR/server.log" -w \
    -o "-p $port -k $QV_PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null 2>&1 ||
    pg_fail "the PostgreSQL server did not start on port $port" "$QV_PG_DIR/server.log" || return 1
  export QV_PG_HOST=127.0.0.1 QV_PG_PORT=$port QV_PG_USER=postgres QV_PG_DIR
  echo "${0##*/}: PostgreSQL on 127.0.0.1:$port"
}

pg_stop() {
  local bin
  bin=$(pg_bin) || return 0
  [ -n "${QV_PG_DIR:-}" ] || return 0
  pg_as_owner "$bin/pg_ctl" -D "$QV_PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$QV_PG_DIR"
}
