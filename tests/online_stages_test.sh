#!/usr/bin/env bash
# The online stages in the running game: the built-in server on the first visit, a standalone
# server given by --server, and one that is down.
source "$(dirname "$0")/lib.sh"
game=$1
server_bin=$2
data="$scratch/data"

run_game() {
  # Headless frames are not paced: enough small ones for the answers to come on a slow machine.
  "$game" --headless --scene UserStage --frames 3000 --size 90x160 "$@" 2>>"$scratch/err.txt" || fail "the game exited $?"
}
pref() {
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["string"].get(sys.argv[2], ""))' "$1/prefs.json" "$2"
}

# The first visit: the built-in server starts and one account is made, its password sealed.
run_game --data-dir "$data"
log=$(newest_log "$data")
grep -q "^built-in stage server on http://127.0.0.1:" "$log" || fail "the built-in server did not start"
[[ $(grep -c "新規登録に成功" "$log") == 1 ]] || fail "not one sign-up: $(grep -E '新規|user_ID' "$log")"
id=$(pref "$data" user_ID)
[[ $id =~ ^[0-9a-z]{8}$ ]] || fail "the account ID is \"$id\""
[[ $(pref "$data" user_PASS) == sealed:v1:* ]] || fail "the password is not sealed"
[[ $(pref "$data" user_Session) == sealed:v1:* ]] || fail "the session is not sealed"
[[ -s "$data/server.sqlite3" ]] || fail "the built-in server keeps nothing in the data folder"

# The next visit logs in as the same player and loads the player's stages; nobody signs up.
run_game --data-dir "$data"
log=$(newest_log "$data")
grep -q "ログイン中のユーザー: $id" "$log" || fail "the next run did not find the current user"
grep -q "LoadMyStageList Succeeded" "$log" || fail "the next run did not load the player's stages"
! grep -q "でサインアップする" "$log" || fail "the next run signed up again"

# A standalone server: the game talks to it and starts none of its own.
"$server_bin" --listen 127.0.0.1:0 --db "$scratch/remote.sqlite3" --log "$scratch/server.log" >"$scratch/server.out" &
server_pid=$!
stop_at_exit "$server_pid"
for _ in $(seq 100); do grep -q "listening on" "$scratch/server.out" && break; sleep 0.05; done
url=$(grep -o 'http://[0-9.:]*' "$scratch/server.out" | head -n 1)
[[ -n $url ]] || fail "the standalone server did not say where it listens"
remote="$scratch/remote-data"
run_game --data-dir "$remote" --server "$url"
log=$(newest_log "$remote")
grep -q "新規登録に成功" "$log" || fail "no sign-up on the standalone server"
! grep -q "built-in stage server" "$log" || fail "the built-in server started beside --server"
rid=$(pref "$remote" user_ID)
curl -sf "$url/health" >/dev/null || fail "the standalone server is not healthy"
status=$(curl -s -o /dev/null -w '%{http_code}' -X POST -H 'Content-Type: application/json' \
  -d "{\"userName\": \"$rid\", \"password\": \"not-it\"}" "$url/v1/login")
[[ $status == 401 ]] || fail "the account $rid is not on the standalone server (log-in answered $status)"
kill -TERM "$server_pid"
wait "$server_pid" || fail "the standalone server did not stop cleanly"

# A server that is down: the error panel, and the account stays as it was.
run_game --data-dir "$data" --server "$url"
log=$(newest_log "$data")
grep -q "online error panel" "$log" || fail "no error panel with the server down"
[[ $(pref "$data" user_ID) == "$id" ]] || fail "the account ID changed while the server was down"
[[ $(pref "$data" user_PASS) == sealed:v1:* ]] || fail "the password was lost while the server was down"

# An address that is not one is refused before anything starts.
if "$game" --headless --frames 1 --server ftp://example 2>"$scratch/bad.txt"; then fail "a bad --server was accepted"; fi
grep -q -- "--server wants an http" "$scratch/bad.txt" || fail "no message for a bad --server"
echo "online stages: ok"
