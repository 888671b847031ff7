#!/usr/bin/env bash
# The moderation path through the real programs: a player reports a published stage, the moderate
# sub-command lists the report and hides the stage beside the running server, the stage leaves the
# ranking for others while its author still sees it with the reason, and restore brings it back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/server_lib.sh"
server_bin=$1
db="$scratch/moderate.sqlite3"

start_server s --db "$db"
author=$(sign_up "$s_url" author01)
player=$(sign_up "$s_url" player01)
stage=$(release_stage "$s_url" "$author" "$(dirname "$0")/../content/stages/1.json")
[[ -n "$stage" ]] || fail "the stage was not published"

reported=$(curl -s -X POST "$s_url/v1/stages/$stage/reports" -H "Authorization: Bearer $player" -d '{"reason": "offensive"}')
[[ "$reported" == '{"reported":true}' ]] || fail "the report was answered with $reported"
own=$(curl -s -o /dev/null -w '%{http_code}' -X POST "$s_url/v1/stages/$stage/reports" \
  -H "Authorization: Bearer $author" -d '{"reason": "spam"}')
[[ "$own" == 403 ]] || fail "the author's own report was answered $own"

moderate() { "$server_bin" moderate --db "$db" "$@"; }
listing=$(moderate list) || fail "moderate list failed"
grep -q "^$stage	load	No Name (author01)	offensive 1	.*	visible$" <<<"$listing" || fail "the list shows: $listing"

# ranked URL TOKEN: the IDs of the all-time ranking.
ranked() {
  curl -sf "$s_url/v1/stages?query=rank&rankType=3&measure=plays" -H "Authorization: Bearer $1" |
    python3 -c 'import json, sys; print(" ".join(s["objectId"] for s in json.load(sys.stdin)["results"]))'
}
[[ "$(ranked "$player")" == "$stage" ]] || fail "the stage is not ranked before it is hidden"

moderate hide "$stage" --reason "insults in the title" >"$scratch/hide.out" || fail "moderate hide failed"
grep -q "hidden: insults in the title" "$scratch/hide.out" || fail "hide said: $(cat "$scratch/hide.out")"
# The server keeps its lists for at most a second; the moderator's change shows within that.
for _ in $(seq 30); do
  [[ -z "$(ranked "$player")" ]] && break
  sleep 0.1
done
[[ -z "$(ranked "$player")" ]] || fail "the hidden stage is still ranked"
[[ $(curl -s -o /dev/null -w '%{http_code}' "$s_url/v1/stages/$stage" -H "Authorization: Bearer $player") == 404 ]] ||
  fail "another player still reads the hidden stage"
mine=$(curl -sf "$s_url/v1/stages?query=mine" -H "Authorization: Bearer $author")
[[ $(json results <<<"$mine" | python3 -c 'import json, sys; r = json.load(sys.stdin)[0]; print(r["hidden"], r["hiddenReason"])') == "True insults in the title" ]] ||
  fail "the author's list shows: $mine"
moderate list | grep -q "hidden since .*: insults in the title$" || fail "the list does not show the stage hidden"

rc=0
moderate hide NoSuchStage00000 --reason spam 2>"$scratch/unknown.err" || rc=$?
[[ $rc == 1 ]] || fail "hiding an unknown stage exited $rc, not 1"
grep -q "no stage NoSuchStage00000" "$scratch/unknown.err" || fail "hiding an unknown stage said: $(cat "$scratch/unknown.err")"
rc=0
moderate hide "$stage" 2>/dev/null || rc=$?
[[ $rc == 2 ]] || fail "a hide without a reason exited $rc, not 2"

moderate restore "$stage" | grep -q "restored" || fail "moderate restore failed"
for _ in $(seq 30); do
  [[ "$(ranked "$player")" == "$stage" ]] && break
  sleep 0.1
done
[[ "$(ranked "$player")" == "$stage" ]] || fail "the restored stage is not ranked again"
kill -TERM "$s_pid"
wait "$s_pid" || fail "the server did not stop cleanly"
echo "moderation: ok"
