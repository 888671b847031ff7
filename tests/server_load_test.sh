#!/usr/bin/env bash
# 50 players recording 200 plays each on one stage: every acknowledged play is counted, exactly, on
# SQLite, on PostgreSQL, and with two server processes sharing one PostgreSQL.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/postgres.sh"
source "$(dirname "$0")/server_lib.sh"
server_bin=$1
load_bin=$2
stage_file="$(dirname "$0")/../content/stages/3.json"

# check_counts URL STAGE RESULT: the counts equal what the load generator had acknowledged.
check_counts() {
  local url=$1 stage=$2 result=$3
  local acked clears failed played completed players
  acked=$(json acked <"$result")
  clears=$(json acked_clears <"$result")
  failed=$(json failed <"$result")
  played=$(stage_field "$url" "$stage" count_Played)
  completed=$(stage_field "$url" "$stage" count_Completed)
  players=$(stage_field "$url" "$stage" players)
  ((failed == 0)) || fail "$failed plays failed: $(cat "$result"); the servers' logs: $(grep -hv 'signed up' "$scratch"/*.log | tail -20)"
  ((acked == 10000)) || fail "only $acked plays were acknowledged"
  ((played == acked)) || fail "count_Played is $played, $acked plays were acknowledged"
  ((completed == clears)) || fail "count_Completed is $completed, $clears clears were acknowledged"
  ((completed <= played)) || fail "more clears ($completed) than plays ($played)"
  ((players == 50)) || fail "$players distinct players, not 50"
}

run_load() {
  local stage=$1 result=$2
  shift 2
  "$load_bin" plays "$@" --stage "$stage" --clients 50 --plays 200 >"$result" || fail "the load generator failed"
}

# SQLite
start_server sqlite --db "$scratch/server.sqlite3" --auth-rate 100000
stage=$(release_stage "$sqlite_url" "$(sign_up "$sqlite_url" author01)" "$stage_file")
[[ -n "$stage" ]] || fail "the stage was not released on SQLite"
run_load "$stage" "$scratch/sqlite.json" --url "$sqlite_url"
check_counts "$sqlite_url" "$stage" "$scratch/sqlite.json"
kill -TERM "$sqlite_pid"
wait "$sqlite_pid" || fail "the SQLite server did not stop cleanly on SIGTERM"
echo "sqlite: $(cat "$scratch/sqlite.json")"

# PostgreSQL, one server, then two on the same database.
start_postgres || fail "the PostgreSQL cluster did not start"
db="$KERFWELL_TEST_POSTGRES/postgres"
start_server pg1 --db "$db" --auth-rate 100000
stage=$(release_stage "$pg1_url" "$(sign_up "$pg1_url" author02)" "$stage_file")
run_load "$stage" "$scratch/pg.json" --url "$pg1_url"
check_counts "$pg1_url" "$stage" "$scratch/pg.json"
echo "postgresql: $(cat "$scratch/pg.json")"

start_server pg2 --db "$db" --auth-rate 100000
stage=$(release_stage "$pg2_url" "$(sign_up "$pg2_url" author03)" "$stage_file")
run_load "$stage" "$scratch/pg2.json" --url "$pg1_url" --url "$pg2_url"
check_counts "$pg1_url" "$stage" "$scratch/pg2.json"
echo "postgresql, two servers: $(cat "$scratch/pg2.json")"
kill -TERM "$pg1_pid" "$pg2_pid"
wait "$pg1_pid" "$pg2_pid" || fail "the PostgreSQL servers did not stop cleanly on SIGTERM"
echo "server load: ok"
