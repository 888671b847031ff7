#!/usr/bin/env bash
# The engine showcase renders every part headless, and in a real window it answers a drag.
source "$(dirname "$0")/lib.sh"
showcase=$1

# Headless: scripted drag, then a picture and a dump.
cat >"$scratch/drag.jsonl" <<'JSON'
{"frame": 10, "pointer": "down", "x": 100, "y": 500}
{"frame": 12, "pointer": "move", "x": 300, "y": 520}
{"frame": 14, "pointer": "move", "x": 440, "y": 540}
{"frame": 15, "pointer": "up", "x": 440, "y": 540}
JSON
"$showcase" --headless --frames 120 --input "$scratch/drag.jsonl" --screenshot 120:"$scratch/showcase.png" \
  --dump 120:"$scratch/showcase.json" --data-dir "$scratch/data" 2>"$scratch/err.txt" || fail "showcase exited $?"
is_png "$scratch/showcase.png" || fail "no showcase picture"
python3 - "$scratch/showcase.json" <<'PY' || fail "showcase dump is wrong"
import json, sys
d = json.load(open(sys.argv[1]))
objs = {o["path"]: o for s in d["scenes"] for o in s["objects"]}
def comp(path, kind):
    return next(c for c in objs[path]["components"] if c["type"] == kind)
assert comp("Main Camera", "DragLine")["drags"] == 1, "the scripted drag was not seen"
assert comp("TriggerZone", "TriggerCounter")["entered"] >= 1, "the ball never reached the trigger"
hinged = objs["HingedPlank"]["rotation"] % 360
welded = objs["WeldedPlank"]["rotation"] % 360
assert 5 < hinged < 355, f"the hinged plank did not swing ({hinged})"
assert welded < 1 or welded > 359, f"the welded plank moved ({welded})"
assert comp("HingedPlank", "Rigidbody2D")["mass"] == 2
PY

# In a window under Xvfb: a real drag with xdotool is counted.
start_xvfb
# The run ends by itself after 300 frames (about five seconds) and dumps what it saw.
SDL_AUDIODRIVER=dummy "$showcase" --data-dir "$scratch/data" --frames 300 --dump 300:"$scratch/window.json" 2>/dev/null &
pid=$!
stop_at_exit "$pid"
window=$(wait_for_window "Kerfwell showcase")
[[ -n "$window" ]] || fail "the showcase window did not appear"
sleep 0.5
xdotool mousemove --window "$window" 100 500 mousedown 1
for x in 150 200 250 300 350 400; do xdotool mousemove --window "$window" "$x" 520; sleep 0.05; done
xdotool mouseup 1
sleep 0.5
import -window root "$scratch/window.png"
is_png "$scratch/window.png" || fail "no capture of the window"
wait "$pid" || fail "the showcase window exited with $?"
python3 - "$scratch/window.json" <<'PY' || fail "the xdotool drag was not counted"
import json, sys
d = json.load(open(sys.argv[1]))
camera = next(o for s in d["scenes"] for o in s["objects"] if o["name"] == "Main Camera")
assert next(c for c in camera["components"] if c["type"] == "DragLine")["drags"] == 1
PY
echo "showcase: ok"
