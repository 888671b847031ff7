#!/usr/bin/env bash
# The backend's figures on this machine, SQLite beside PostgreSQL, one Release server process each:
# 100,000 stages seeded (80 % released), the all-time ranking (80 records) from 32 keep-alive
# connections as fast as they are answered and again paced at 3,000 requests/s, and recorded plays
# from 32 players spread over 160 released stages.
# bench/backend_bench.sh [SECONDS] (10 by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-10}
"$root/scripts/deps"
"$root/scripts/build" --target kerfwell-server "$root/build/bench" -DCMAKE_BUILD_TYPE=Release >&2
"$root/scripts/build" --target kerfwell_load "$root/build/bench" -DCMAKE_BUILD_TYPE=Release >&2
server_bin="$root/build/bench/app/kerfwell-server"
load_bin="$root/build/bench/bench/load/kerfwell_load"
source "$root/tests/lib.sh"
source "$root/tests/postgres.sh"
source "$root/tests/server_lib.sh"

ranking="/v1/stages?query=rank&rankType=3&measure=plays"
declare -A results

# played_sum URL IDS: count_Played summed over the stages.
played_sum() {
  python3 - "$1" "$2" <<'PY'
import json, sys, urllib.request
print(sum(json.load(urllib.request.urlopen(f"{sys.argv[1]}/v1/stages/{i}"))["count_Played"] for i in sys.argv[2].split(",")))
PY
}

bench_store() {
  local name=$1 db=$2
  echo "== $name: seeding 100000 stages" >&2
  "$load_bin" seed --db "$db" --stages 100000 --released 0.8 >&2
  start_server "$name" --db "$db" --threads 32 --auth-rate 100000
  local url_var="${name}_url" pid_var="${name}_pid"
  local url=${!url_var}
  # Warm the caches and the connection pool first.
  "$load_bin" get --url "$url" --path "$ranking" --connections 32 --seconds 1 >/dev/null
  echo "== $name: all-time ranking, 32 connections, ${seconds} s" >&2
  results[$name.get]=$("$load_bin" get --url "$url" --path "$ranking" --connections 32 --seconds "$seconds")
  echo "== $name: all-time ranking at 3000 requests/s, 32 connections, ${seconds} s" >&2
  results[$name.paced]=$("$load_bin" get --url "$url" --path "$ranking" --connections 32 --seconds "$seconds" --rate 3000)
  local stages
  stages=$( (curl -sf "$url$ranking"; echo; curl -sf "$url/v1/stages?query=new") |
    python3 -c 'import json, sys; print(",".join(s["objectId"] for l in sys.stdin if l.strip() for s in json.loads(l)["results"]))')
  echo "== $name: recorded plays, 32 players, ${seconds} s" >&2
  local before after
  before=$(played_sum "$url" "$stages")
  results[$name.plays]=$("$load_bin" plays --url "$url" --stage "$stages" --clients 32 --seconds "$seconds")
  after=$(played_sum "$url" "$stages")
  results[$name.lost]=$(($(json acked <<<"${results[$name.plays]}") - (after - before)))
  kill -TERM "${!pid_var}"
  wait "${!pid_var}" || true
}

bench_store sqlite "$scratch/bench.sqlite3"
start_postgres
bench_store postgresql "$KERFWELL_TEST_POSTGRES/postgres"

python3 - "${results[sqlite.get]}" "${results[postgresql.get]}" "${results[sqlite.plays]}" "${results[postgresql.plays]}" \
  "${results[sqlite.paced]}" "${results[postgresql.paced]}" "${results[sqlite.lost]}" "${results[postgresql.lost]}" <<'PY'
import json, sys
sg, pg, sp, pp, sr, pr = (json.loads(a) for a in sys.argv[1:7])
sl, pl = sys.argv[7:9]
print(f"{'':34}{'SQLite':>12}{'PostgreSQL':>12}")
for label, key in (("requests/s", "requests_per_s"), ("p50 ms", "p50_ms"), ("p90 ms", "p90_ms"), ("p99 ms", "p99_ms")):
    print(f"{'all-time ranking ' + label:34}{sg[key]:>12}{pg[key]:>12}")
for label, key in (("requests/s", "requests_per_s"), ("p50 ms", "p50_ms"), ("p90 ms", "p90_ms"), ("p99 ms", "p99_ms")):
    print(f"{'ranking at 3000/s ' + label:34}{sr[key]:>12}{pr[key]:>12}")
for label, key in (("plays/s", "plays_per_s"), ("p50 ms", "p50_ms"), ("p90 ms", "p90_ms"), ("p99 ms", "p99_ms")):
    print(f"{'recorded plays ' + label:34}{sp[key]:>12}{pp[key]:>12}")
print(f"{'recorded plays failed':34}{sp['failed']:>12}{pp['failed']:>12}")
print(f"{'acknowledged plays not counted':34}{sl:>12}{pl:>12}")
PY
