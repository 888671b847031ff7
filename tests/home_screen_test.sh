#!/usr/bin/env bash
# The home screen, headless and in a real window: what a fresh data folder shows, the grid after a
# clear, an upside-down tile that opens its stage turned, and a person who reaches stage 3 from the
# grid with clicks.
source "$(dirname "$0")/lib.sh"
game=$1
root=$(cd "$(dirname "$0")/.." && pwd)
shots=${HOME_SCREEN_SHOTS:-$scratch}

# The objects of a scene dump, by path.
cat >"$scratch/dump.py" <<'PY'
import json
def objects(path):
    return {o["path"]: o for s in json.load(open(path))["scenes"] for o in s["objects"]}
def component(obj, kind):
    return next((c for c in obj["components"] if c["type"] == kind), None)
def tile(objs, pass_name, stage):
    set_index = (stage - 1) // 15 + 1
    return objs[f"Canvas/StageGrid/Pages/{pass_name}{set_index}/{stage}"]
def window_point(obj):
    # Overlay canvases place objects in screen pixels from the lower-left; windows count from the top.
    return round(obj["position"][0]), round(960 - obj["position"][1])
PY
export PYTHONPATH="$scratch"

# Window pixels of an object of a dump, or nothing when it is not shown.
point_of() {
  python3 - "$1" "$2" <<'PY'
import sys
from dump import objects, window_point
o = objects(sys.argv[1]).get(sys.argv[2])
if o and o["active"]:
    print(*window_point(o))
PY
}

# Seeds a data folder's store with the given integers (JSON object text).
seed() {
  mkdir -p "$1"
  python3 - "$1/prefs.json" "$2" <<'PY'
import json, sys
json.dump({"float": {}, "int": json.loads(sys.argv[2]), "string": {}}, open(sys.argv[1], "w"))
PY
}

# The sign-in panel opens over a fresh home screen; its close button gets it out of the way.
sign_close_input() {
  local at
  at=$(point_of "$1" "Canvas/SignView/Panel/Close")
  [[ -n "$at" ]] && click "$2" $at
  return 0
}

# 1. A fresh data folder.
"$game" --headless --scene Home --frames 30 --data-dir "$scratch/fresh" --dump 30:"$scratch/fresh.json" \
  --log "$scratch/fresh.log" 2>/dev/null || fail "fresh home exited $?"
python3 - "$scratch/fresh.json" "$scratch/fresh/prefs.json" <<'PY' || fail "a fresh grid is not as it should be"
import json, sys
from dump import objects, component, tile
objs = objects(sys.argv[1])
def state(stage, pass_name="Set"):
    return component(tile(objs, pass_name, stage), "StageRect")
assert not state(1)["isLooked"], state(1)
assert state(2)["isLooked"] and state(2)["videoUnlock"], state(2)
assert all(state(s)["isLooked"] and not state(s)["videoUnlock"] for s in range(3, 31))
assert objs["Canvas/StageGrid/Pages/Set2"]["active"], "set 2 is shown, locked"
assert not any(objs[f"Canvas/StageGrid/Pages/Set{i}"]["active"] for i in range(3, 9))
assert not any(objs[f"Canvas/StageGrid/Pages/SetUpsideDown{i}"]["active"] for i in range(1, 9))
assert component(objs["Canvas/Cleared/ClearedCount"], "Text")["text"] == "0/240"
assert component(objs["Canvas/StageGrid"], "PageScrollRect")["prevPageIndex"] == 0
assert json.load(open(sys.argv[2]))["int"]["status1"] == 1
PY
grep -q "^pos: 0$" "$scratch/fresh.log" || fail "no scroll target logged"
sign_close_input "$scratch/fresh.json" 5 >"$scratch/close.jsonl"
"$game" --headless --scene Home --frames 40 --input "$scratch/close.jsonl" --data-dir "$scratch/fresh" \
  --screenshot 40:"$shots/home_fresh.png" 2>/dev/null || fail "fresh screenshot run exited $?"
is_png "$shots/home_fresh.png" || fail "no picture of the fresh grid"

# 2. After clearing stage 1 through play, with its stored solution.
solution_input "$root/content/stages/1.json" >"$scratch/solve.jsonl"
"$game" --headless --scene 1 --frames 400 --input "$scratch/solve.jsonl" --data-dir "$scratch/played" \
  2>/dev/null || fail "stage 1 run exited $?"
"$game" --headless --scene Home --frames 30 --data-dir "$scratch/played" --dump 30:"$scratch/played.json" \
  2>/dev/null || fail "home after the clear exited $?"
python3 - "$scratch/played.json" "$scratch/played/prefs.json" <<'PY' || fail "the grid does not show the clear"
import json, sys
from dump import objects, component, tile
objs = objects(sys.argv[1])
prefs = json.load(open(sys.argv[2]))["int"]
assert prefs["status1"] == 2, prefs
one = component(tile(objs, "Set", 1), "StageRect")
assert one["cleared"] and not one["isLooked"], one
stars = [component(objs[f"Canvas/StageGrid/Pages/Set1/1/Starlevel/Star{i}"], "Image")["sprite"] for i in (1, 2, 3)]
best = prefs["StarLevel1"]
assert stars == ["art/star.svg"] * best + ["art/star_empty.svg"] * (3 - best), (stars, best)
two = component(tile(objs, "Set", 2), "StageRect")
assert not two["isLooked"] and not two["cleared"], two
assert component(tile(objs, "Set", 3), "StageRect")["videoUnlock"]
assert component(objs["Canvas/Cleared/ClearedCount"], "Text")["text"] == "1/240"
PY
sign_close_input "$scratch/played.json" 5 >"$scratch/close.jsonl"
"$game" --headless --scene Home --frames 40 --input "$scratch/close.jsonl" --data-dir "$scratch/played" \
  --screenshot 40:"$shots/home_after_clear.png" 2>/dev/null || fail "screenshot after the clear exited $?"

# 3. The upside-down pass opens after 120 clears; its first tile starts stage 1 turned.
seed "$scratch/turned" "$(python3 -c 'import json; print(json.dumps({f"status{i}": 2 for i in range(1, 121)}))')"
"$game" --headless --scene Home --frames 30 --data-dir "$scratch/turned" --dump 30:"$scratch/turned.json" \
  2>/dev/null || fail "upside-down home exited $?"
python3 - "$scratch/turned.json" <<'PY' || fail "the upside-down grid is not shown"
import sys
from dump import objects, component, tile
objs = objects(sys.argv[1])
assert objs["Canvas/StageGrid/Pages/SetUpsideDown1"]["active"]
assert not objs["Canvas/StageGrid/Pages/SetUpsideDown2"]["active"]
first = component(tile(objs, "SetUpsideDown", 1), "StageRect")
assert first["isUpsideDown"] and not first["isLooked"], first
assert objs["Canvas/StageGrid/Pages/SetUpsideDown1/1/Number"]["rotation"] == 180
assert component(objs["Canvas/Cleared/ClearedCount"], "Text")["text"] == "120/240"
PY
at=$(point_of "$scratch/turned.json" "Canvas/StageGrid/Pages/SetUpsideDown1/1")
[[ -n "$at" ]] || fail "upside-down stage 1 is not on the screen"
{ sign_close_input "$scratch/turned.json" 5; click 20 $at; } >"$scratch/turned.jsonl"
"$game" --headless --scene Home --frames 90 --input "$scratch/turned.jsonl" --data-dir "$scratch/turned" \
  --screenshot 18:"$shots/home_upside_down.png" --dump 90:"$scratch/turned_stage.json" \
  2>/dev/null || fail "upside-down tap run exited $?"
python3 - "$scratch/turned_stage.json" "$scratch/turned/prefs.json" <<'PY' || fail "the stage did not open turned"
import json, sys
from dump import objects
d = json.load(open(sys.argv[1]))
assert d["activeScene"] == "1", d["activeScene"]
camera = objects(sys.argv[1])["Main Camera"]
assert abs(abs(camera["rotation"]) - 180) < 0.01, camera["rotation"]
assert json.load(open(sys.argv[2]))["int"]["upsideDown"] == 1
PY

# 4. In a real window, a person clicks stage 3 on the grid, with stages 1 and 2 cleared.
seed "$scratch/window" '{"status1": 2, "status2": 2}'
"$game" --headless --scene Home --frames 30 --data-dir "$scratch/window" --dump 30:"$scratch/window.json" \
  2>/dev/null || fail "home layout run exited $?"
stage3=$(point_of "$scratch/window.json" "Canvas/StageGrid/Pages/Set1/3")
close=$(point_of "$scratch/window.json" "Canvas/SignView/Panel/Close")
[[ -n "$stage3" ]] || fail "stage 3 is not on the screen"
start_xvfb
SDL_AUDIODRIVER=dummy "$game" --scene Home --frames 420 --data-dir "$scratch/window" --log "$scratch/window.log" 2>/dev/null &
pid=$!
stop_at_exit "$pid"
window=$(wait_for_window)
[[ -n "$window" ]] || fail "no game window: $(cat "$scratch/window.log")"
sleep 1.5
if [[ -n "$close" ]]; then
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $close click 1
  sleep 0.8
fi
# shellcheck disable=SC2086
xdotool mousemove --window "$window" $stage3 click 1
wait "$pid" || fail "the windowed game exited with $?"
python3 - "$scratch/window/prefs.json" <<'PY' || fail "the click did not reach stage 3"
import json, sys
prefs = json.load(open(sys.argv[1]))
assert prefs["string"].get("preStageIndex") == "3", prefs
assert prefs["int"]["upsideDown"] == 0
PY
echo "home screen: ok"
