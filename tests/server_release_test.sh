#!/usr/bin/env bash
# kerfwell-server proves releases with the game's own replay: stage 4's two-cut solution is refused
# with a budget of one (the reason in the answer and the log) and published with two; a shape the
# game has no template for is refused at the save; SIGTERM stops the server cleanly.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/server_lib.sh"
server_bin=$1
stage4="$(dirname "$0")/../content/stages/4.json"

start_server s --db "$scratch/release.sqlite3"
token=$(sign_up "$s_url" maker001)
auth=(-H "Authorization: Bearer $token")
body() {
  python3 - "$stage4" "$@" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
out = {"title": "Four", "StageInfoList": s["objects"]}
for arg in sys.argv[2:]:
    key, value = arg.split("=", 1)
    out[key] = s["solution"] if value == "SOLUTION" else json.loads(value)
print(json.dumps(out))
PY
}

stage=$(curl -sf -X POST "$s_url/v1/stages" "${auth[@]}" -d "$(body possibleCut=1)" | json objectId)
[[ -n "$stage" ]] || fail "the draft was not saved"

code=$(curl -s -o "$scratch/refused.json" -w '%{http_code}' -X POST "$s_url/v1/releases" "${auth[@]}" \
  -d "$(body objectId="\"$stage\"" solution=SOLUTION)")
[[ "$code" == 422 ]] || fail "a two-cut solution on a budget of one answered $code: $(cat "$scratch/refused.json")"
grep -q "failed after 1 of 1 cuts" "$scratch/refused.json" || fail "the refusal gave no reason: $(cat "$scratch/refused.json")"
grep -q "release refused for stage $stage: the stage failed" "$scratch/s.log" || fail "the refusal was not logged"
[[ $(stage_field "$s_url" "$stage" isReleased 2>/dev/null || curl -sf "$s_url/v1/stages/$stage" "${auth[@]}" | json isReleased) == false ]] ||
  fail "a refused stage was published"

code=$(curl -s -o "$scratch/released.json" -w '%{http_code}' -X POST "$s_url/v1/releases" "${auth[@]}" \
  -d "$(body objectId="\"$stage\"" possibleCut=2 solution=SOLUTION)")
[[ "$code" == 200 ]] || fail "the release answered $code: $(cat "$scratch/released.json")"
[[ $(json possibleCut <"$scratch/released.json") == 2 ]] || fail "the release did not write its budget"
[[ $(stage_field "$s_url" "$stage" isReleased) == true ]] || fail "the released stage is not published"
stage_field "$s_url" "$stage" solution >"$scratch/stored.json"
python3 -c 'import json, sys; sys.exit(json.load(open(sys.argv[1])) != json.load(open(sys.argv[2]))["solution"])' \
  "$scratch/stored.json" "$stage4" ||
  fail "the solution was not stored with the record"

code=$(curl -s -o "$scratch/unknown.json" -w '%{http_code}' -X POST "$s_url/v1/stages" "${auth[@]}" \
  -d '{"StageInfoList": [[9, 0, 0, 0, 0, 0, 1, 1, 1, 1]]}')
[[ "$code" == 400 ]] || fail "a shape without a template answered $code"
grep -q "not a known shape" "$scratch/unknown.json" || fail "the unknown shape was not named: $(cat "$scratch/unknown.json")"

kill -TERM "$s_pid"
wait "$s_pid" || fail "the server did not stop cleanly on SIGTERM"
grep -q "stopping on SIGTERM" "$scratch/s.log" || fail "the stop was not logged"
echo "server release: ok"
