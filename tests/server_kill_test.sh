#!/usr/bin/env bash
# SIGKILL the server in the middle of 50 players' plays and start it again: it opens, every
# acknowledged play is counted, and the stage's counts agree with the per-player rows, on SQLite
# and on PostgreSQL.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/postgres.sh"
source "$(dirname "$0")/server_lib.sh"
server_bin=$1
load_bin=$2
stage_file="$(dirname "$0")/../content/stages/3.json"

# kill_mid_load NAME DB CHECK: CHECK is a command printing "plays clears" summed over the
# per-player rows of stage $stage.
kill_mid_load() {
  local name=$1 db=$2 check=$3
  start_server "$name" --db "$db" --auth-rate 100000
  local pid_var="${name}_pid" url_var="${name}_url"
  local url=${!url_var}
  stage=$(release_stage "$url" "$(sign_up "$url" "author_$name")" "$stage_file")
  [[ -n "$stage" ]] || fail "$name: the stage was not released"
  "$load_bin" plays --url "$url" --stage "$stage" --clients 50 --plays 100 >"$scratch/$name.json" &
  local load=$!
  local played=0
  for _ in $(seq 400); do
    played=$(stage_field "$url" "$stage" count_Played 2>/dev/null || echo 0)
    ((played >= 300)) && break
    sleep 0.02
  done
  ((played >= 300)) || fail "$name: the load did not get going ($played plays)"
  kill -KILL "${!pid_var}"
  wait "${!pid_var}" 2>/dev/null || true
  wait "$load" || fail "$name: the load generator failed"
  start_server "${name}_again" --db "$db" --auth-rate 100000
  url_var="${name}_again_url"
  url=${!url_var}
  local acked clears completed players rows
  acked=$(json acked <"$scratch/$name.json")
  clears=$(json acked_clears <"$scratch/$name.json")
  played=$(stage_field "$url" "$stage" count_Played)
  completed=$(stage_field "$url" "$stage" count_Completed)
  players=$(stage_field "$url" "$stage" players)
  ((acked > 0 && acked < 5000)) || fail "$name: the kill did not fall in the load ($acked acknowledged)"
  # Plays in flight when the server died may have been written without an answer: one a player.
  ((played >= acked && played <= acked + 50)) || fail "$name: count_Played is $played, $acked acknowledged"
  ((completed >= clears && completed <= clears + 50)) || fail "$name: count_Completed is $completed, $clears acknowledged"
  ((completed <= played)) || fail "$name: more clears than plays"
  ((players <= 50)) || fail "$name: $players players"
  rows=$($check)
  [[ "$rows" == "$played $completed" ]] || fail "$name: the players' rows sum to $rows, the stage says $played $completed"
  # And it takes plays again.
  local token
  token=$(sign_up "$url" "after_$name")
  curl -sf -X POST "$url/v1/stages/$stage/plays" -H "Authorization: Bearer $token" -d '{"completed": true}' >/dev/null ||
    fail "$name: no play after the restart"
  ((played + 1 == $(stage_field "$url" "$stage" count_Played))) || fail "$name: the play after the restart was not counted"
  pid_var="${name}_again_pid"
  kill -TERM "${!pid_var}"
  wait "${!pid_var}" || fail "$name: the restarted server did not stop cleanly"
  echo "$name: killed after $acked acknowledged plays; $played counted"
}

sqlite_rows() {
  python3 - "$scratch/kill.sqlite3" "$stage" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
assert db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
print(*db.execute("SELECT sum(plays), sum(cleared) FROM plays WHERE stage_id = ?", (sys.argv[2],)).fetchone())
PY
}
kill_mid_load sqlite "$scratch/kill.sqlite3" sqlite_rows

start_postgres || fail "the PostgreSQL cluster did not start"
postgres_rows() {
  "$pg_bin/psql" -At -F ' ' "$KERFWELL_TEST_POSTGRES/postgres" \
    -c "SELECT sum(plays), sum(cleared) FROM plays WHERE stage_id = '$stage'"
}
kill_mid_load pg "$KERFWELL_TEST_POSTGRES/postgres" postgres_rows
echo "server kill: ok"
