#!/usr/bin/env bash
# Moving between stages headless, with scripted input: the bar's next through the skip alert's video, back
# hidden on the first stage and at once from the second, a skip for hearts from a lost stage, refused cuts that lose a stage
# once, the back key leaving a stage for the home screen, the review asked for after stage 6
# and the hint picture.
source "$(dirname "$0")/lib.sh"
game=$1
root=$(cd "$(dirname "$0")/.." && pwd)

# A cut stroke in world units: press, held frames, release.
stroke() {
  local frame=$1 x0=$2 y0=$3 x1=$4 y1=$5
  printf '{"frame": %d, "pointer": "down", "x": %s, "y": %s, "space": "world"}\n' "$frame" "$x0" "$y0"
  printf '{"frame": %d, "pointer": "move", "x": %s, "y": %s, "space": "world"}\n' $((frame + 1)) "$x1" "$y1"
  printf '{"frame": %d, "pointer": "move", "x": %s, "y": %s, "space": "world"}\n' $((frame + 2)) "$x1" "$y1"
  printf '{"frame": %d, "pointer": "up", "x": %s, "y": %s, "space": "world"}\n' $((frame + 3)) "$x1" "$y1"
}
# The bar's buttons, from its layout on the 1080 x 1920 design (top row 830, bottom row -820).
next_at=(485 890)
back_at=(160 65)
# The skip alert's video offer, 190 below the middle of the design.
skip_video_at=(270 575)

# 1. From stage 3 the bar's next offers the skip alert; its video (paid at once with --ads test)
# unlocks stage 4 and opens it. Until the video has paid, the player stays on stage 3.
{
  click 100 "${next_at[@]}"
  click 130 "${skip_video_at[@]}"
} >"$scratch/next.jsonl"
"$game" --headless --ads test --scene 3 --frames 260 --input "$scratch/next.jsonl" --data-dir "$scratch/next" \
  --trace "$scratch/next.trace" --dump 120:"$scratch/next.json" 2>/dev/null || fail "next run exited $?"
python3 - "$scratch/next.json" <<'PY' || fail "the bar's next did not show the skip alert"
import json, sys
objs = {o["path"]: o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]}
assert objs["Canvas/Buttons/PopupUIs/SkipAlert"]["active"]
PY
arrived=$(frames_of "$scratch/next.trace" 'l.get("scene") == "4"')
[[ -n "$arrived" ]] || fail "the skip alert's video did not open stage 4"
((arrived > 131)) || fail "stage 4 opened at frame $arrived, before the video"
python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["int"]["status4"] == 1' "$scratch/next/prefs.json" ||
  fail "the skip did not unlock stage 4"

# 2. Stage 1 is the first position of the list, from which going back is refused: its back button
# is hidden, and a click where it would be leaves the player there. From stage 2 the back button
# opens stage 1 at once, without the fade.
click 100 "${back_at[@]}" >"$scratch/back.jsonl"
"$game" --headless --scene 1 --frames 160 --input "$scratch/back.jsonl" --data-dir "$scratch/back" \
  --trace "$scratch/back.trace" --dump 99:"$scratch/back.json" 2>/dev/null || fail "back run exited $?"
python3 - "$scratch/back.json" <<'PY' || fail "stage 1 shows a back button"
import json, sys
objs = {o["path"]: o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]}
assert not objs["Canvas/Buttons/Back"]["active"]
PY
[[ "$(frames_of "$scratch/back.trace" '"scene" in l' | wc -l)" -eq 1 ]] || fail "back from stage 1 left it"
"$game" --headless --scene 2 --frames 160 --input "$scratch/back.jsonl" --data-dir "$scratch/back2" \
  --trace "$scratch/back2.trace" 2>/dev/null || fail "back from stage 2 exited $?"
went_back=$(frames_of "$scratch/back2.trace" 'l.get("scene") == "1"')
[[ -n "$went_back" ]] || fail "back from stage 2 did not open stage 1"
((went_back <= 103)) || fail "stage 1 opened at frame $went_back, not at once"

# Stages of our own: 5 cuts one plank and then has no cuts left; 7 loses at once, its balls
# falling out; 8 is the real stage 8.
mkdir -p "$scratch/content/stages"
ln -s "$root/content/art" "$scratch/content/art"
[[ -d "$root/content/sounds" ]] && ln -s "$root/content/sounds" "$scratch/content/sounds"
cp "$root/content/stages/8.json" "$scratch/content/stages/8.json"
cat >"$scratch/content/stages/5.json" <<'JSON'
{"format": 1, "possibleCut": 1, "fadeFragments": false, "isFirstScene": false,
 "objects": [[-1, -10, -7, 0, 10, 0, 1, 1, 3, 3], [-2, 10, -7, 0, 11, 0, 1, 1, 3, 3],
             [36, -10, -10, 0, 0, 0, 1, 1, 8, 2.5], [36, 10, -10, 0, 0, 0, 1, 1, 8, 2.5],
             [0, -6, 12, 0, 6, 0, 1, 1, 1, 1], [0, 6, 12, 0, 7, 0, 1, 1, 1, 1],
             [11, 0, 12, 0, 5, 0, 1, 1, 1.4, 1.5]],
 "hint": [[0, 8, 0, 13.2]], "solution": []}
JSON
cat >"$scratch/content/stages/7.json" <<'JSON'
{"format": 1, "possibleCut": 3, "fadeFragments": false, "isFirstScene": false,
 "objects": [[-1, -8, 10, 0, 10, 0, 1, 1, 3, 3], [-2, 8, 10, 0, 11, 0, 1, 1, 3, 3]],
 "hint": [], "solution": []}
JSON

# 3. A skip for five hearts from lost stage 7 unlocks stage 8 and opens it with the iris open;
# stage 8 spends the skip's mark, so the stage after it opens its iris from closed again.
mkdir -p "$scratch/skip"
echo '{"float": {}, "int": {"CoinsAmount": 5}, "string": {}}' >"$scratch/skip/prefs.json"
# The fail panel's board sits at (0, 80) of the design, its heart skip 170 left of its centre.
click 240 185 440 >"$scratch/skip.jsonl"
# No interstitial covers the panel with --ads none.
KERFWELL_CONTENT="$scratch/content" "$game" --headless --ads none --scene 7 --frames 320 --input "$scratch/skip.jsonl" \
  --data-dir "$scratch/skip" --trace "$scratch/skip.trace" 2>/dev/null || fail "skip run exited $?"
opened=$(frames_of "$scratch/skip.trace" 'l.get("scene") == "8"')
[[ -n "$opened" ]] || fail "the heart skip did not open stage 8: $(tail -n 5 "$scratch/skip.trace")"
python3 - "$scratch/skip/prefs.json" <<'PY' || fail "the skip did not store what it should"
import json, sys
ints = json.load(open(sys.argv[1]))["int"]
assert ints.get("status8") == 1, ints
assert ints.get("camPosiData") == 0, ints
assert ints.get("status7", 0) != 2, ints
assert ints.get("CoinsAmount") == 0, ints
PY
# The same run again, looked at on stage 8's first frame.
dump_at=$((opened + 1))
mkdir -p "$scratch/skip2" && echo '{"float": {}, "int": {"CoinsAmount": 5}, "string": {}}' >"$scratch/skip2/prefs.json"
KERFWELL_CONTENT="$scratch/content" "$game" --headless --ads none --scene 7 --frames $((dump_at + 1)) \
  --input "$scratch/skip.jsonl" --data-dir "$scratch/skip2" --dump "$dump_at:$scratch/skip.json" 2>/dev/null ||
  fail "second skip run exited $?"
python3 - "$scratch/skip.json" <<'PY' || fail "stage 8 did not open with its iris open"
import json, sys
scenes = json.load(open(sys.argv[1]))["scenes"]
stage = next(s for s in scenes if s["name"] == "8")
iris = next(o for o in stage["objects"] if o["name"] == "HoleView")
assert abs(iris["position"][2] - 1) < 1e-3, iris["position"]
PY

# 4. Five refused releases in stage 5, after its only cut: one fail panel, 3 s after the first.
{
  stroke 100 0 8 0 13.2
  for i in 0 1 2 3 4; do stroke $((140 + i * 30)) -5 -25 5 -25; done
} >"$scratch/refused.jsonl"
KERFWELL_CONTENT="$scratch/content" "$game" --headless --scene 5 --frames 600 --input "$scratch/refused.jsonl" \
  --data-dir "$scratch/refused" --trace "$scratch/refused.trace" --dump 600:"$scratch/refused.json" 2>/dev/null ||
  fail "refused-cut run exited $?"
failed=$(frames_of "$scratch/refused.trace" 'l.get("log", "").startswith("FailLevel")')
[[ "$(echo "$failed" | grep -c .)" -eq 1 ]] || fail "the fail panel was reported ${failed:-never}, not once"
# The first refused release is at frame 143. The wait is 3 s of game time, 180 frames, and each of
# the four later strokes aims for two frames at half speed, a frame of game time lost each.
((failed >= 143 + 184 - 2 && failed <= 143 + 184 + 2)) || fail "the fail panel came at frame $failed"
python3 - "$scratch/refused.json" <<'PY' || fail "the lost stage does not show one fail panel"
import json, sys
objs = [o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]]
assert sum(1 for o in objs if o["name"] == "FailedOverPlane") == 1
bar = next(c for o in objs for c in o["components"] if c["type"] == "ButtonScript")
assert bar["isOver"] and bar["remainCut"] == "0", bar
PY

# 5. The back key with nothing open leaves the stage for Home through the fade.
echo '{"frame": 100, "key": "Escape"}' >"$scratch/escape.jsonl"
"$game" --headless --scene 3 --frames 200 --input "$scratch/escape.jsonl" --data-dir "$scratch/escape" \
  --trace "$scratch/escape.trace" 2>/dev/null || fail "escape run exited $?"
home=$(frames_of "$scratch/escape.trace" 'l.get("scene") == "Home"')
[[ -n "$home" ]] || fail "Escape did not leave stage 3"
((home >= 125)) || fail "Home opened at frame $home, without the fade"
# 6. After stage 6, one of the stages that ask for a review, the clear panel's next first shows the
# review panel; only its answer goes on to stage 7. The clear panel shows at frame 255 of the
# stored solution; its next lies at (260, -300) of the design, the review's later at (-210, -240).
solution_input "$root/content/stages/6.json" >"$scratch/review.jsonl"
{
  click 330 400 630
  click 410 165 600
} >>"$scratch/review.jsonl"
"$game" --headless --ads none --scene 6 --frames 520 --input "$scratch/review.jsonl" --data-dir "$scratch/review" \
  --trace "$scratch/review.trace" --dump 400:"$scratch/review.json" 2>/dev/null || fail "review run exited $?"
python3 - "$scratch/review.json" "$scratch/review/prefs.json" <<'PY' || fail "next after stage 6 did not ask for a review"
import json, sys
objs = {o["path"]: o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]}
assert objs["Canvas/ReviewPanel"]["active"], "no review panel"
assert json.load(open(sys.argv[2]))["int"]["showedPleaseReview6"] == 1
PY
went_on=$(frames_of "$scratch/review.trace" 'l.get("scene") == "7"')
[[ -n "$went_on" ]] || fail "the review's later did not go on to stage 7"
((went_on > 411)) || fail "stage 7 opened at frame $went_on, before the review was answered"
# 7. The bar's hint button (bottom left) opens the hint menu; five hearts there show stage 1's hint
# picture, and it is remembered as bought.
{
  click 100 55 890
  click 120 270 383
} >"$scratch/hint.jsonl"
mkdir -p "$scratch/hint" && echo '{"float": {}, "int": {"CoinsAmount": 5}, "string": {}}' >"$scratch/hint/prefs.json"
"$game" --headless --scene 1 --frames 130 --input "$scratch/hint.jsonl" --data-dir "$scratch/hint" \
  --dump 99:"$scratch/hint_before.json" --dump 130:"$scratch/hint.json" 2>/dev/null || fail "hint run exited $?"
python3 - "$scratch/hint_before.json" "$scratch/hint.json" "$scratch/hint/prefs.json" <<'PY' || fail "the hint button did not show the picture"
import json, sys
def picture(path):
    objs = {o["path"]: o for s in json.load(open(path))["scenes"] for o in s["objects"]}
    return objs["Canvas/Buttons/Hints/1"]
assert not picture(sys.argv[1])["active"], "shown before the press"
shown = picture(sys.argv[2])
assert shown["active"]
lines = next(c for c in shown["components"] if c["type"] == "HintPicture")["lines"]
assert [[round(v, 3) for v in l] for l in lines] == [[0, 8, 0, 13.2]], lines
ints = json.load(open(sys.argv[3]))["int"]
assert ints["HaveHint1"] == 1 and ints["CoinsAmount"] == 0, ints
PY
echo "stage navigation: ok"
