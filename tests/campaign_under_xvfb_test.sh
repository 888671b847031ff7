#!/usr/bin/env bash
# The end of the campaign in a real window, with the mouse only: from a data folder with every
# stage but 120 cleared, a person drags stage 120's hint lines (each when the stored solution makes
# that cut), goes on from the clear panel to the home screen, finds the upside-down pass offered
# there, taps its first tile and clears stage 1 upside down with a drag placed where the turned
# picture shows the hint. Screenshots of each step go to CAMPAIGN_SHOTS when it is set.
source "$(dirname "$0")/lib.sh"
game=$1
root=$(cd "$(dirname "$0")/.." && pwd)
shots=${CAMPAIGN_SHOTS:-$scratch}
data="$scratch/data"
final="$root/content/stages/120.json"
[[ -f "$final" ]] || fail "stage 120 is not there"

mkdir -p "$data"
python3 - "$data/prefs.json" <<'PY'
import json, sys
json.dump({"float": {}, "int": {f"status{i}": 2 for i in range(1, 120)}, "string": {}}, open(sys.argv[1], "w"))
PY

cat >"$scratch/dump.py" <<'PY'
import json
def objects(path):
    return {o["path"]: o for s in json.load(open(path))["scenes"] for o in s["objects"]}
def window_point(obj):
    # Overlay canvases place objects in screen pixels from the lower-left; windows count from the top.
    return round(obj["position"][0]), round(960 - obj["position"][1])
PY
export PYTHONPATH="$scratch"

start_xvfb
open_game_window --scene 120 --data-dir "$data"

shoot() {
  import -window root "$shots/campaign-$1.png"
  is_png "$shots/campaign-$1.png" || fail "no capture for $1"
}

# The hint's lines of a stage file as drags: one line per cut, "SECONDS X0 Y0 X1 Y1" in window
# pixels, the seconds after the stage opens at which the stored solution presses for that cut.
# With "turned" each point is where the upside-down picture shows it.
hint_drags() {
  python3 - "$1" "${2:-}" <<'PY'
import json, sys
stage = json.load(open(sys.argv[1]))
px, turned = 960 / 70, sys.argv[2] == "turned"
def pixel(x, y):
    u, v = 270 + x * px, 480 - y * px
    return (540 - u, 960 - v) if turned else (u, v)
for (x0, y0, x1, y1), cut in zip(stage["hint"], stage["solution"]):
    print(cut["press"] / 60, *(round(c) for c in pixel(x0, y0) + pixel(x1, y1)))
PY
}

# Drags each hint line at its moment, counted from when the stage opened, in eleven steps over a
# quarter of a second as a quick hand does.
drag_hint() {
  local opened=$1 at x0 y0 x1 y1
  while read -r at x0 y0 x1 y1; do
    python3 -c "import time, sys; time.sleep(max(0.0, float(sys.argv[1]) + float(sys.argv[2]) - time.time()))" "$opened" "$at"
    xdotool mousemove --window "$window" "$x0" "$y0" mousedown 1
    for i in $(seq 1 10); do
      xdotool mousemove --window "$window" $((x0 + (x1 - x0) * i / 10)) $((y0 + (y1 - y0) * i / 10))
      sleep 0.025
    done
    xdotool mouseup 1
  done
}

# 1. Stage 120 opens; once its iris is open the person drags the hint's lines.
wait_for "stage 120 did not open" '"120" in scenes and "Ball_B あった" in logs'
opened=$(date +%s.%N)
sleep 0.4
shoot 120-open
hint_drags "$final" | drag_hint "$opened"
wait_for "the hint's drags did not clear stage 120" '"ShowOverPlane" in logs'
close_card "the clear of stage 120" 1
sleep 1
shoot 120-cleared
python3 - "$data/prefs.json" <<'PY' || fail "the clear of stage 120 was not stored"
import json, sys
prefs = json.load(open(sys.argv[1]))["int"]
assert prefs["status120"] == 2 and "status120_UpsideDown" not in prefs, prefs
PY

# 2. Next on the clear panel of the last stage leads home (design point 260, -300 of the 1080 x
# 1920 panel layout shown in the 540 x 960 window).
tap 400 630
wait_for "next after stage 120 did not lead home" 'scenes[-1] == "Home"'
sleep 2
# Where the home screen has its upside-down tile and the sign-in panel's close button: the same
# data folder, laid out headless.
cp -r "$data" "$scratch/layout"
"$game" --headless --size 540x960 --scene Home --frames 30 --data-dir "$scratch/layout" \
  --dump 30:"$scratch/home.json" 2>/dev/null || fail "the home layout run exited $?"
read -r close tile < <(python3 - "$scratch/home.json" <<'PY'
import sys
from dump import objects, window_point
objs = objects(sys.argv[1])
close = objs.get("Canvas/SignView/Panel/Close")
first = objs["Canvas/StageGrid/Pages/SetUpsideDown1/1"]
assert objs["Canvas/StageGrid/Pages/SetUpsideDown1"]["active"], "the upside-down set is not shown"
print(",".join(map(str, window_point(close))) if close and close["active"] else "-",
      ",".join(map(str, window_point(first))))
PY
) || fail "the home screen does not offer the upside-down pass"
if [[ $close != - ]]; then
  tap "${close%,*}" "${close#*,}"
  sleep 1
fi
shoot home-upside-down

# 3. The first upside-down tile opens stage 1 turned.
tap "${tile%,*}" "${tile#*,}"
wait_for "the upside-down tile did not open stage 1" 'scenes[-1] == "1" and logs.count("Ball_B あった") >= 2'
opened=$(date +%s.%N)
sleep 1
shoot 1-upside-down

# 4. Stage 1's hint dragged where the turned picture shows it clears it in this pass.
hint_drags "$root/content/stages/1.json" turned | drag_hint "$opened"
wait_for "the turned drag did not clear stage 1 upside down" 'logs.count("ShowOverPlane") >= 2'
close_card "the upside-down clear" 2
sleep 1
shoot 1-upside-down-cleared
python3 - "$data/prefs.json" <<'PY' || fail "the upside-down clear was not stored under its own key"
import json, sys
prefs = json.load(open(sys.argv[1]))["int"]
assert prefs["upsideDown"] == 1 and prefs["status1_UpsideDown"] == 2 and prefs["status1"] == 2, prefs
PY

# Every step changed what the screen showed.
for pair in "120-open 120-cleared" "120-cleared home-upside-down" "home-upside-down 1-upside-down" \
  "1-upside-down 1-upside-down-cleared"; do
  set -- $pair
  difference=$(compare -metric AE "$shots/campaign-$1.png" "$shots/campaign-$2.png" null: 2>&1 || true)
  [[ "${difference%% *}" -gt 1000 ]] || fail "$1 and $2 look the same"
done

kill "$pid"
wait "$pid" || fail "the game did not end cleanly when asked: $?"
echo "campaign under Xvfb: ok"
