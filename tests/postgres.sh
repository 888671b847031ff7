# A throwaway PostgreSQL cluster for a process test (source lib.sh first): its own folder, a free
# port on 127.0.0.1, trust authentication for the user postgres. stop_postgres (also run when the
# test exits) stops it by its PID and removes the folder. Sets KERFWELL_TEST_POSTGRES to
# "postgresql://postgres@127.0.0.1:PORT".
pg_bin=/usr/lib/postgresql/15/bin

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

as_postgres() {
  if [[ $(id -u) -eq 0 ]]; then
    su postgres -s /bin/sh -c "$1"
  else
    sh -c "$1"
  fi
}

start_postgres() {
  pg_dir=$(mktemp -d /tmp/kerfwell_pg.XXXXXX)
  chmod 755 "$pg_dir"
  [[ $(id -u) -eq 0 ]] && chown postgres "$pg_dir"
  as_postgres "$pg_bin/initdb -D $pg_dir/data -U postgres --auth=trust -E UTF8 >$pg_dir/initdb.log 2>&1" ||
    { cat "$pg_dir/initdb.log" >&2; return 1; }
  local port
  for _ in 1 2 3; do
    port=$(free_port)
    if as_postgres "$pg_bin/pg_ctl -D $pg_dir/data -l $pg_dir/log -w -o '-c listen_addresses=127.0.0.1 -p $port -k $pg_dir -c max_connections=300 -c shared_buffers=128MB' start >/dev/null"; then
      export KERFWELL_TEST_POSTGRES="postgresql://postgres@127.0.0.1:$port"
      run_at_exit stop_postgres
      return 0
    fi
  done
  cat "$pg_dir/log" >&2
  return 1
}

stop_postgres() {
  if [[ -n "${pg_dir:-}" && -f "$pg_dir/data/postmaster.pid" ]]; then
    local pid
    pid=$(head -n 1 "$pg_dir/data/postmaster.pid")
    kill -INT "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  fi
  [[ -n "${pg_dir:-}" ]] && rm -rf "$pg_dir"
  pg_dir=""
  return 0
}
