#!/usr/bin/env bash
# The game opens on the playable start screen; its stored first cut slides it away and the home
# screen appears. Left alone it waits on the start screen; Escape there leaves the game.
source "$(dirname "$0")/lib.sh"
game=$1
root=$(cd "$(dirname "$0")/.." && pwd)
shots=${START_SCREEN_SHOTS:-$scratch}
mkdir -p "$shots"

# World-space pointer lines for the start stage's stored cut, one per frame while held, and the
# frame of its release.
python3 - "$root/content/stages/Start.json" "$scratch/cut.jsonl" >"$scratch/release.txt" <<'PY'
import json, sys
cut = json.load(open(sys.argv[1]))["solution"][0]
(x0, y0), (x1, y1), p, r = cut["from"], cut["to"], cut["press"], cut["release"]
with open(sys.argv[2], "w") as out:
    print(json.dumps({"frame": p, "pointer": "down", "x": x0, "y": y0, "space": "world"}), file=out)
    for f in range(p + 1, r):
        t = (f - p) / max(1, r - 1 - p)
        print(json.dumps({"frame": f, "pointer": "move", "x": x0 + (x1 - x0) * t, "y": y0 + (y1 - y0) * t,
                          "space": "world"}), file=out)
    print(json.dumps({"frame": r, "pointer": "up", "x": x1, "y": y1, "space": "world"}), file=out)
print(r)
PY
release=$(cat "$scratch/release.txt")
# At 60 frames a second: the slide starts a second after the cut, lasts two, and home comes 2.8 s
# after the cut.
during=$((release + 60 + 50))
after=$((release + 200))

"$game" --headless --frames $((after + 10)) --input "$scratch/cut.jsonl" --data-dir "$scratch/cut" \
  --trace "$scratch/cut_trace.jsonl" --dump $((release - 5)):"$scratch/before.json" \
  --dump "$during":"$scratch/during.json" --dump "$after":"$scratch/after.json" --screenshot $((release - 25)):"$shots/start_before.png" \
  --screenshot "$during":"$shots/start_during.png" --screenshot "$after":"$shots/start_after.png" \
  --log "$scratch/cut_err.txt" 2>/dev/null || fail "the start screen run exited $?: $(tail -n 5 "$scratch/cut_err.txt")"
for shot in before during after; do is_png "$shots/start_$shot.png" || fail "no picture $shot the slide"; done
python3 - "$scratch/before.json" "$scratch/during.json" "$scratch/after.json" "$scratch/cut_trace.jsonl" \
  "$release" "$scratch/cut/prefs.json" <<'PY' ||
import json, os, sys
before, during, after = (json.load(open(p)) for p in sys.argv[1:4])
release = int(sys.argv[5])
assert before["activeScene"] == "Start", before["activeScene"]
paths = {o["path"] for s in before["scenes"] for o in s["objects"]}
for needed in ("Canvas/Hand", "Canvas/TitleLogo", "CutStartUnder/StageObjects/Balls/Ball_A"):
    assert needed in paths, needed
# The balls meet as a greeting: no clear effect, no panel, nothing stored for the start screen.
names = {o["name"] for s in during["scenes"] for o in s["objects"]}
assert during["activeScene"] == "Start" and not names & {"Ball_Colorful", "GameOverPlane", "FailedOverPlane"}, names
if os.path.exists(sys.argv[6]):
    stored = json.load(open(sys.argv[6])).get("int", {})
    assert "statusStart" not in stored and "StarLevelStart" not in stored, stored
assert after["activeScene"] == "Home", after["activeScene"]
trace = [json.loads(line) for line in open(sys.argv[4])]
scenes = [(t["frame"], t["scene"]) for t in trace if "scene" in t]
assert scenes[0][1] == "Start", scenes
cut = next(t["frame"] for t in trace if t.get("log") == "StartFirstCut")
assert cut == release, (cut, release)
home = next(f for f, s in scenes if s == "Home")
# Not before the slide has all but ended, and not long after.
assert release + 165 <= home <= release + 175, (release, home)
PY
  fail "the first cut did not lead from the start screen to home"
# The three pictures differ: the screen really moves.
for pair in "before during" "during after"; do
  read -r a b <<<"$pair"
  diff=$(compare -metric AE "$shots/start_$a.png" "$shots/start_$b.png" null: 2>&1 || true)
  [[ "${diff%% *}" -gt 1000 ]] || fail "the screen did not change between $a and $b ($diff)"
done

# Left alone the start screen waits, and the game ends cleanly at the last frame.
"$game" --headless --frames 400 --data-dir "$scratch/idle" --trace "$scratch/idle_trace.jsonl" \
  --dump 400:"$scratch/idle.json" 2>/dev/null || fail "the idle run exited $?"
python3 - "$scratch/idle.json" "$scratch/idle_trace.jsonl" <<'PY' || fail "the start screen did not wait"
import json, sys
assert json.load(open(sys.argv[1]))["activeScene"] == "Start"
scenes = [json.loads(line).get("scene") for line in open(sys.argv[2])]
assert [s for s in scenes if s] == ["Start"], scenes
PY

# Escape on the start screen leaves the game at once, with success.
printf '{"frame": 40, "key": "Escape"}\n' >"$scratch/escape.jsonl"
"$game" --headless --frames 300 --input "$scratch/escape.jsonl" --data-dir "$scratch/escape" \
  --dump 100:"$scratch/escape.json" 2>/dev/null || fail "Escape ended the game with $?"
[[ ! -e "$scratch/escape.json" ]] || fail "the game went on after Escape"
echo "start screen: ok"
