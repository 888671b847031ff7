#!/usr/bin/env bash
# The whole campaign's clears, headless, with real clears along the way: the last normal stage
# cleared through play opens the upside-down pass on the home screen, upside-down stage 1 cleared
# through the turned view unlocks the next upside-down tile, and the last upside-down stage cleared
# from a store of 239 clears makes 240 and unlocks the last ball skin. The upside-down switch stays
# hidden throughout, as nothing a player does writes the key it waits for.
source "$(dirname "$0")/lib.sh"
game=$1
root=$(cd "$(dirname "$0")/.." && pwd)
data="$scratch/data"
# The campaign's last stage is its highest numbered stage file.
last=$(find "$root/content/stages" -name '[0-9]*.json' -printf '%f\n' | sed 's/\.json$//' | sort -n | tail -n 1)
[[ -n "$last" ]] || fail "no numbered stage files"

cat >"$scratch/dump.py" <<'PY'
import json
def objects(path):
    return {o["path"]: o for s in json.load(open(path))["scenes"] for o in s["objects"]}
def component(obj, kind):
    return next((c for c in obj["components"] if c["type"] == kind), None)
def tile(objs, pass_name, stage):
    return component(objs[f"Canvas/StageGrid/Pages/{pass_name}{(stage - 1) // 15 + 1}/{stage}"], "StageRect")
def shown(objs, path):
    return objs[path]["active"]
def cleared_label(objs):
    return component(objs["Canvas/Cleared/ClearedCount"], "Text")["text"]
def prefs(folder):
    return json.load(open(folder + "/prefs.json"))["int"]
PY
export PYTHONPATH="$scratch"

# Writes the given integers (a Python dict expression) into the data folder's store, keeping
# what is there.
store() {
  mkdir -p "$data"
  python3 - "$data/prefs.json" "$1" <<'PY'
import json, os, sys
path = sys.argv[1]
prefs = json.load(open(path)) if os.path.exists(path) else {"float": {}, "int": {}, "string": {}}
prefs["int"].update(eval(sys.argv[2]))
json.dump(prefs, open(path, "w"))
PY
}

# Plays stage $1 from the data folder with its stored solution, dragged where a player sees it
# (upside down with "turned"), and fails unless the clear is stored under the pass's key.
clear_stage() {
  local stage=$1 turned=${2:-} frames
  store "{'upsideDown': $([[ $turned == turned ]] && echo 1 || echo 0)}"
  solution_screen_input "$root/content/stages/$stage.json" "$turned" >"$scratch/drag.jsonl"
  frames=$(($(tail -n 1 "$scratch/drag.jsonl" | python3 -c 'import json, sys; print(json.load(sys.stdin)["frame"])') + 600))
  "$game" --headless --size 540x960 --scene "$stage" --frames "$frames" --input "$scratch/drag.jsonl" \
    --data-dir "$data" --log "$scratch/stage$stage$turned.log" 2>/dev/null || fail "stage $stage $turned exited $?"
  python3 - "$data" "$stage" "$turned" <<'PY' || fail "stage $stage $turned was not cleared: $(tail -n 5 "$scratch/stage$stage$turned.log")"
import sys
from dump import prefs
p, stage, turned = prefs(sys.argv[1]), sys.argv[2], sys.argv[3] == "turned"
key = f"status{stage}" + ("_UpsideDown" if turned else "")
assert p.get(key) == 2, (key, p.get(key))
PY
}

home() {
  "$game" --headless --size 540x960 --scene Home --frames 30 --data-dir "$data" --dump 30:"$scratch/$1.json" \
    2>/dev/null || fail "home ($1) exited $?"
}

# 1. Every normal stage but the last cleared (all 120 keys are written, so the counts hold while
# the campaign is being built): no upside-down set yet.
store "{f'status{i}': 2 for i in range(1, 121) if i != $last}"
home before
python3 - "$scratch/before.json" <<'PY' || fail "the grid before the last normal clear is wrong"
import sys
from dump import objects, tile, shown, cleared_label
objs = objects(sys.argv[1])
assert not any(shown(objs, f"Canvas/StageGrid/Pages/SetUpsideDown{i}") for i in range(1, 9))
assert cleared_label(objs) == "119/240", cleared_label(objs)
assert not shown(objs, "Canvas/Settings/UpsideDown")
PY

# 2. The last normal stage cleared through play: the upside-down pass opens with its first tile.
clear_stage "$last"
home opened
python3 - "$scratch/opened.json" "$data" <<'PY' || fail "the upside-down pass did not open"
import sys
from dump import objects, tile, shown, cleared_label, prefs
objs, p = objects(sys.argv[1]), prefs(sys.argv[2])
assert shown(objs, "Canvas/StageGrid/Pages/SetUpsideDown1")
assert not shown(objs, "Canvas/StageGrid/Pages/SetUpsideDown2")
first, second = tile(objs, "SetUpsideDown", 1), tile(objs, "SetUpsideDown", 2)
assert first["isUpsideDown"] and not first["isLooked"] and not first["cleared"], first
assert second["isLooked"], second
assert cleared_label(objs) == "120/240", cleared_label(objs)
assert not any(k.endswith("_UpsideDown") for k in p), "the normal clear wrote an upside-down key"
assert not shown(objs, "Canvas/Settings/UpsideDown")
PY

# 3. Upside-down stage 1 cleared through the turned view: its own key, the next tile playable.
clear_stage 1 turned
home turned1
python3 - "$scratch/turned1.json" <<'PY' || fail "the upside-down clear of stage 1 is not shown"
import sys
from dump import objects, tile, cleared_label
objs = objects(sys.argv[1])
assert tile(objs, "SetUpsideDown", 1)["cleared"]
assert not tile(objs, "SetUpsideDown", 2)["isLooked"]
assert tile(objs, "SetUpsideDown", 3)["isLooked"]
assert tile(objs, "Set", 1)["cleared"]
assert cleared_label(objs) == "121/240", cleared_label(objs)
PY

# 4. Every other upside-down stage but the last cleared: 239 clears. The last ball skin still waits, and says for how many clears.
store "{f'status{i}': 2 for i in range(1, 121)} | {f'status{i}_UpsideDown': 2 for i in range(1, 121) if i != $last}"
"$game" --headless --size 540x960 --scene 1 --frames 30 --data-dir "$data" --dump 30:"$scratch/skins239.json" \
  2>/dev/null || fail "stage 1 with 239 clears exited $?"
python3 - "$scratch/skins239.json" "$data" <<'PY' || fail "the skins at 239 clears are wrong"
import sys
from dump import objects, component, prefs
objs, p = objects(sys.argv[1]), prefs(sys.argv[2])
balls = {o["path"].rsplit("/", 1)[1]: o for path, o in objs.items() if "/SkinMenu/Panel/List/Content/Ball" in path
         and path.rsplit("/", 1)[1].startswith("Ball")}
assert "Ball19" in balls, sorted(balls)
assert p.get("status_ball18") == 1 and "status_ball19" not in p, {k: v for k, v in p.items() if "ball" in k}
assert component(balls["Ball19"], "Image")["color"] != component(balls["Ball18"], "Image")["color"]
PY
home all_but_one
python3 - "$scratch/all_but_one.json" <<'PY' || fail "the grid at 239 clears is wrong"
import sys
from dump import objects, cleared_label
assert cleared_label(objects(sys.argv[1])) == "239/240"
PY

# 5. The last upside-down stage cleared through the turned view: 240, and skin 19 unlocks.
clear_stage "$last" turned
home complete
python3 - "$scratch/complete.json" <<'PY' || fail "the grid at 240 clears is wrong"
import sys
from dump import objects, tile, shown, cleared_label
objs = objects(sys.argv[1])
assert cleared_label(objs) == "240/240", cleared_label(objs)
assert all(shown(objs, f"Canvas/StageGrid/Pages/SetUpsideDown{i}") for i in range(1, 9))
assert all(tile(objs, "SetUpsideDown", s)["cleared"] for s in range(1, 121))
assert not shown(objs, "Canvas/Settings/UpsideDown")
PY
"$game" --headless --size 540x960 --scene 1 --frames 30 --data-dir "$data" --dump 30:"$scratch/skins240.json" \
  2>/dev/null || fail "stage 1 with 240 clears exited $?"
python3 - "$scratch/skins240.json" "$data" <<'PY' || fail "skin 19 did not unlock at 240 clears"
import sys
from dump import objects, component, prefs
objs, p = objects(sys.argv[1]), prefs(sys.argv[2])
content = next(path for path in objs if path.endswith("/SkinMenu/Panel/List/Content"))
assert p.get("status_ball19") == 1, {k: v for k, v in p.items() if "ball" in k}
assert component(objs[content + "/Ball19"], "Image")["color"] == component(objs[content + "/Ball0"], "Image")["color"]
# The menu is closed; its new badge waits on the skin for when it opens.
assert objs[content + "/Ball19/New"]["activeSelf"]
PY

# 6. The switch shows only once the key it waits for holds 2.
store "{'status1_1': 2}"
home switch
python3 - "$scratch/switch.json" <<'PY' || fail "the upside-down switch did not show"
import sys
from dump import objects, shown
assert shown(objects(sys.argv[1]), "Canvas/Settings/UpsideDown")
PY
echo "campaign clears: ok"
