#!/usr/bin/env bash
# A player's stage, headless: the stored solution of stage 1 cuts, clears and pays; a tap cuts
# nothing; a ball through the bottom edge shows the fail panel once.
source "$(dirname "$0")/lib.sh"
game=$1
root=$(cd "$(dirname "$0")/.." && pwd)

# Stage 1 with its solution.
solution_input "$root/content/stages/1.json" >"$scratch/solve.jsonl"
release=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['solution'][0]['release'])" "$root/content/stages/1.json")
"$game" --headless --scene 1 --frames 600 --input "$scratch/solve.jsonl" --data-dir "$scratch/solved" \
  --dump $((release + 1)):"$scratch/after_cut.json" --dump 600:"$scratch/end.json" \
  --screenshot $((release + 20)):"$scratch/cut.png" --screenshot 600:"$scratch/clear.png" 2>/dev/null || fail "stage 1 run exited $?"
is_png "$scratch/clear.png" || fail "no picture of the clear"
python3 - "$scratch/after_cut.json" "$scratch/end.json" "$scratch/solved/prefs.json" <<'PY' || fail "stage 1 did not play out"
import json, sys
def objects(path):
    return [o for s in json.load(open(path))["scenes"] for o in s["objects"]]
def manager(objs):
    return next(c for o in objs for c in o["components"] if c["type"] == "Cleaver2DDemoManager")
cut, end = objects(sys.argv[1]), objects(sys.argv[2])
m = manager(cut)
assert m["possibleCount"] == m["totalOpportunities"] - 1, m
assert any(c["type"] == "SlicedSprite" for o in cut for c in o["components"]), "no piece after the cut"
assert any(o["name"] == "GameOverPlane" for o in end), "no clear panel"
texts = [c.get("text") for o in end for c in o["components"] if c["type"] == "Text"]
assert "+3" in texts, texts
prefs = json.load(open(sys.argv[3]))["int"]
assert prefs["status1"] == 2 and prefs["CoinsAmount"] == 3, prefs
PY

# A tap (press and release in consecutive frames) across the same place cuts nothing.
printf '{"frame": 40, "pointer": "down", "x": 0, "y": 0, "space": "world"}\n{"frame": 41, "pointer": "up", "x": 0, "y": 0, "space": "world"}\n' >"$scratch/tap.jsonl"
"$game" --headless --scene 1 --frames 60 --input "$scratch/tap.jsonl" --data-dir "$scratch/tap" \
  --dump 60:"$scratch/tap.json" 2>/dev/null || fail "tap run exited $?"
python3 - "$scratch/tap.json" <<'PY' || fail "a tap changed the stage"
import json, sys
objs = [o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]]
m = next(c for o in objs for c in o["components"] if c["type"] == "Cleaver2DDemoManager")
assert m["possibleCount"] == m["totalOpportunities"], m
assert not any(c["type"] == "SlicedSprite" for o in objs for c in o["components"])
PY

# Both balls fall through the bottom edge: the fail panel shows once.
mkdir -p "$scratch/content/stages"
ln -s "$root/content/art" "$scratch/content/art"
cat >"$scratch/content/stages/1.json" <<'JSON'
{"format": 1, "possibleCut": 3, "fadeFragments": false, "isFirstScene": false,
 "objects": [[-1, -8, 10, 0, 10, 0, 1, 1, 3, 3], [-2, 8, 10, 0, 11, 0, 1, 1, 3, 3]],
 "hint": [], "solution": []}
JSON
KERFWELL_CONTENT="$scratch/content" "$game" --headless --scene 1 --frames 300 --data-dir "$scratch/fall" \
  --dump 300:"$scratch/fall.json" --screenshot 300:"$scratch/fail.png" 2>/dev/null || fail "falling run exited $?"
python3 - "$scratch/fall.json" <<'PY' || fail "the fail panel did not show exactly once"
import json, sys
objs = [o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]]
assert sum(1 for o in objs if o["name"] == "FailedOverPlane") == 1
PY
# In a real window under Xvfb, a person's drag along the same solution clears stage 1.
start_xvfb
SDL_AUDIODRIVER=dummy "$game" --scene 1 --frames 900 --data-dir "$scratch/window" 2>/dev/null &
pid=$!
stop_at_exit "$pid"
window=$(wait_for_window)
[[ -n "$window" ]] || fail "no game window"
sleep 1.5
solution_window_points "$root/content/stages/1.json" >"$scratch/drag.txt"
read -r x y <"$scratch/drag.txt"
xdotool mousemove --window "$window" "$x" "$y" mousedown 1
while read -r x y; do xdotool mousemove --window "$window" "$x" "$y"; sleep 0.04; done <"$scratch/drag.txt"
xdotool mouseup 1
wait "$pid" || fail "the windowed game exited with $?"
python3 - "$scratch/window/prefs.json" <<'PY' || fail "the xdotool drag did not clear stage 1"
import json, sys
assert json.load(open(sys.argv[1]))["int"]["status1"] == 2
PY
echo "stage play: ok"
