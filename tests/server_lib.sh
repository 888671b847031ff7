# Helpers for the process tests of kerfwell-server: start one on a free port, ask it things.

# start_server NAME ARGS...: starts kerfwell-server with ARGS on a free loopback port; sets
# ${NAME}_pid and ${NAME}_url, and stops it when the test ends. Its log is $scratch/NAME.log.
start_server() {
  local name=$1
  shift
  "$server_bin" --listen 127.0.0.1:0 --log "$scratch/$name.log" "$@" >"$scratch/$name.out" 2>&1 &
  local pid=$!
  stop_at_exit "$pid"
  local url=""
  for _ in $(seq 200); do
    url=$(sed -n 's/^kerfwell-server listening on //p' "$scratch/$name.out")
    [[ -n "$url" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  [[ -n "$url" ]] || fail "kerfwell-server $name did not start: $(cat "$scratch/$name.out" "$scratch/$name.log" 2>/dev/null)"
  printf -v "${name}_pid" '%s' "$pid"
  printf -v "${name}_url" '%s' "$url"
}

# json FIELD: the field of the JSON on standard input (dotted for nested fields).
json() {
  python3 -c 'import json, sys
v = json.load(sys.stdin)
for k in sys.argv[1].split("."): v = v[k]
print(json.dumps(v) if isinstance(v, (dict, list, bool)) else v)' "$1"
}

# sign_up URL NAME: prints the session token of a new user.
sign_up() {
  curl -sf -X POST "$1/v1/users" -d "{\"userName\": \"$2\", \"password\": \"pw-$2\"}" | json sessionToken
}

# release_stage URL TOKEN STAGEFILE: publishes a built-in stage's layout with its stored solution;
# prints the new stage's ID.
release_stage() {
  python3 - "$3" >"$scratch/release.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
print(json.dumps({"title": "load", "StageInfoList": s["objects"], "possibleCut": s["possibleCut"], "solution": s["solution"]}))
PY
  curl -sf -X POST "$1/v1/releases" -H "Authorization: Bearer $2" -d @"$scratch/release.json" | json objectId
}

stage_field() {
  curl -sf "$1/v1/stages/$2" | json "$3"
}
