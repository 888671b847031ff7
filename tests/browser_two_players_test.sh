#!/usr/bin/env bash
# Two players on one standalone server, each with a data folder of their own. Player A publishes
# built-in stage 1 from the editor (its stored cut test-plays it clear). Player B, in a real
# window driven by the mouse, finds it under "New" and under the weekly ranking, opens it, cuts it
# clear and leaves back to the browser. A's own tab then shows the stage as published. The
# screen is captured at each step (BROWSER_SHOTS=DIR keeps the pictures).
source "$(dirname "$0")/lib.sh"
game=$1
server_bin=$2
source "$(dirname "$0")/server_lib.sh"
shots=${BROWSER_SHOTS:-$scratch}
mkdir -p "$shots"
stage="$(dirname "$0")/../content/stages/1.json"

start_server shared --db "$scratch/shared.sqlite3"

# Player A: the first visit makes the account, then the editor publishes the stage.
a="$scratch/a"
mkdir -p "$a"
echo '{"int": {"EditorTutorial": 1}}' >"$a/prefs.json"
"$game" --headless --scene UserStage --frames 3000 --size 90x160 --data-dir "$a" --server "$shared_url" \
  2>>"$scratch/err.txt" || fail "player A's first visit exited $?"
grep -q "新規登録に成功" "$(newest_log "$a")" || fail "player A has no account"
publish_input "$stage" >"$scratch/publish.jsonl"
"$game" --headless --scene Editor --open "$stage" --frames 3000 --input "$scratch/publish.jsonl" \
  --data-dir "$a" --server "$shared_url" 2>>"$scratch/err.txt" || fail "player A's editor exited $?"
id=$(sed -n 's/^release published: //p' "$(newest_log "$a")")
[[ -n $id ]] || fail "player A did not publish: $(grep -E 'release|publish|backend' "$(newest_log "$a")")"

# Player B, in a window.
start_xvfb
b="$scratch/b"
mkdir -p "$b"
# B has seen the editor's first-time panel, which would otherwise cover the stage B plays.
echo '{"int": {"EditorTutorial": 1}}' >"$b/prefs.json"
open_game_window --scene UserStage --data-dir "$b" --server "$shared_url"

# Window pixels (540 x 960) of the browser's controls.
tab_new=(270 145)
tab_rank=(165 145)
tab_search=(375 145)
week=(150 220)
first_card=(140 339)

wait_for "player B's own list never came" '"0個のデータがあった" in logs'
shoot browser-b-own
tap "${tab_new[@]}"
wait_for "the newest list never came" '"loadStageList_New" in logs and "1個のデータがあった" in logs'
shoot browser-b-new
tap "${tab_rank[@]}"
wait_for "the ranking never came" '"loadStageList_Rank" in logs'
tap "${week[@]}"
# New, the all-time ranking and the weekly one each found the stage.
wait_for "the weekly ranking never came" "logs.count('loadStageList_Rank') >= 2 and logs.count('1個のデータがあった') >= 3"
shoot browser-b-week
tap "${tab_search[@]}"
shoot browser-b-search
xdotool key Escape
sleep 0.5

tap "${first_card[@]}"
wait_for "the stage did not open in the editor" '"Editor" in scenes'
sleep 1.5
shoot browser-b-playing
# The stage waits for a first tap, as every stage does.
tap 270 880
sleep 1
points=($(solution_window_points "$stage"))
move "${points[0]}" "${points[1]}"
sleep 0.1
xdotool mousedown 1
for ((i = 2; i < ${#points[@]}; i += 2)); do
  move "${points[i]}" "${points[i + 1]}"
  sleep 0.03
done
xdotool mouseup 1
wait_for "the stage was not cleared" '"Cleared_Editor" in scenes'
sleep 1
shoot browser-b-cleared
xdotool key Escape
wait_for "B did not come back to the browser" 'scenes.count("UserStage") >= 2'
sleep 1
shoot browser-b-back
kill "$pid"
wait "$pid" 2>/dev/null || true

# Leaving recorded B's play and clear of the stage A published.
[[ $(stage_field "$shared_url" "$id" isReleased) == true ]] || fail "the stage $id is not released"
[[ $(stage_field "$shared_url" "$id" count_Played) == 1 ]] || fail "B's play was not recorded"
[[ $(stage_field "$shared_url" "$id" count_Completed) == 1 ]] || fail "B's clear was not recorded"

# Player A's own tab shows the stage, published, played once and cleared once.
"$game" --headless --scene UserStage --frames 3000 --data-dir "$a" --server "$shared_url" \
  --dump 2990:"$scratch/a.json" --screenshot 2990:"$shots/browser-a-own.png" 2>>"$scratch/err.txt" \
  || fail "player A's last visit exited $?"
python3 - "$scratch/a.json" "$id" <<'PY' || fail "A's own list does not show $id published"
import json, sys
found = []
def walk(node):
    if isinstance(node, dict):
        if node.get("ObjectID") == sys.argv[2]:
            found.append(node)
        for v in node.values():
            walk(v)
    elif isinstance(node, list):
        for v in node:
            walk(v)
walk(json.load(open(sys.argv[1])))
assert found and all(f["IsReleased"] for f in found), found
assert all(f["CurrentCount_Played"] == 1 and f["CurrentCount_Completed"] == 1 for f in found), found
PY
echo "browser two players: ok"
