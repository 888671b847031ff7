#!/usr/bin/env bash
# A published stage as another player meets it, in a real window driven by the mouse: opened from
# the browser's newest list, it shows its ID, the favourite star, the hint button and the report
# control. The player stars it, buys the hint (the first cut of the author's solution), reports it
# as spam and leaves; the server then counts one play, one favourite and the player's list holds
# the stage. The screen is captured at each step (PUBLISHED_SHOTS=DIR keeps the pictures).
source "$(dirname "$0")/lib.sh"
game=$1
server_bin=$2
source "$(dirname "$0")/server_lib.sh"
shots=${PUBLISHED_SHOTS:-$scratch}
mkdir -p "$shots"
stage="$(dirname "$0")/../content/stages/3.json"

start_server shared --db "$scratch/shared.sqlite3"
author=$(sign_up "$shared_url" author)
id=$(release_stage "$shared_url" "$author" "$stage")
[[ -n $id ]] || fail "the author could not publish $stage"

start_xvfb
player="$scratch/player"
mkdir -p "$player"
echo '{"int": {"EditorTutorial": 1, "CoinsAmount": 10}}' >"$player/prefs.json"
open_game_window --scene UserStage --data-dir "$player" --server "$shared_url"
# Window pixels (540 x 960) of the controls.
tab_new=(270 145)
first_card=(140 339)
star=(492 168)
report=(390 168)
hint=(56 888)
start_panel=(270 480)
reason_spam=(270 486)

wait_for "the player's own list never came" '"0個のデータがあった" in logs'
tap "${tab_new[@]}"
wait_for "the newest list never came" '"loadStageList_New" in logs and "1個のデータがあった" in logs'
shoot published-browser-new
tap "${first_card[@]}"
wait_for "the stage did not open in the editor" '"Editor" in scenes'
wait_for "the hint never came" '"FetchSolution" not in " ".join(logs)'
sleep 1.5
shoot published-opened
tap "${star[@]}"
shoot published-starred
tap "${start_panel[@]}"
sleep 0.5
tap "${hint[@]}"
sleep 0.8
shoot published-hint-menu
tap 270 382
wait_for "the hint was not bought" '"Hint" in logs'
sleep 1.5
shoot published-hint
tap "${report[@]}"
sleep 0.5
shoot published-report-reasons
tap "${reason_spam[@]}"
wait_for "the report was not sent" '"reported '"$id"'" in logs'
sleep 0.6
shoot published-report-thanks
xdotool key Escape
wait_for "the player did not come back to the browser" 'scenes.count("UserStage") >= 2'
wait_for "leaving did not record the play" '"PlayedCountUp_CurrentStage セーブ成功" in logs'
kill "$pid"
wait "$pid" 2>/dev/null || true

grep -q "クリア ファボをしていなかったが ファボをする 場合" "$scratch/game.log" || fail "leaving did not add the favourite"
[[ $(stage_field "$shared_url" "$id" count_Played) == 1 ]] || fail "the play was not recorded"
[[ $(stage_field "$shared_url" "$id" count_Fovorite) == 1 ]] || fail "the favourite was not recorded"
[[ $(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["int"].get("CoinsAmount"))' "$player/prefs.json") == 5 ]] \
  || fail "the hint did not cost 5 hearts"
echo "published stage under Xvfb: ok"
