#!/usr/bin/env bash
# The offers of a stage with the advertisement card, headless with scripted input: the hint menu
# buys a hint for five hearts and shows the toast at four; the fail panel's video skip shows the
# card and, after its countdown, opens the next stage unlocked; closing the card early pays
# nothing; the clear panel's doubled reward pays once however often it is pressed; with no video
# every offer says so; failed loads are retried a minute of game time apart; analytics.jsonl
# holds the start, finish and fail of the stages played.
source "$(dirname "$0")/lib.sh"
game=$1

# Input lines from a few Python calls: cut(frame, from, to) in world units, tap(frame, x, y) in
# window pixels, key(frame).
script() {
  python3 - "$@" <<'PY'
import json, sys
out = []
def cut(f, a, b, n=10):
    out.append({"frame": f, "pointer": "down", "x": a[0], "y": a[1], "space": "world"})
    for i in range(1, n):
        out.append({"frame": f + i, "pointer": "move", "x": a[0] + (b[0] - a[0]) * i / n,
                    "y": a[1] + (b[1] - a[1]) * i / n, "space": "world"})
    out.append({"frame": f + n, "pointer": "up", "x": b[0], "y": b[1], "space": "world"})
def tap(f, x, y):
    out.extend([{"frame": f, "pointer": "down", "x": x, "y": y}, {"frame": f + 1, "pointer": "up", "x": x, "y": y}])
def key(f):
    out.append({"frame": f, "key": "Escape", "state": "down"})
    out.append({"frame": f + 1, "key": "Escape", "state": "up"})
# Stage 1 lost: thin strips of its plank use up the three cuts, then releases are refused.
def lose():
    for i, y in enumerate([11.5, 11.7, 11.85, 12.65, 12.5, 12.35, 12.2]):
        cut(80 + 25 * i, (-14, y), (14, y))
for line in sys.argv[1:]:
    exec(line)
for l in out:
    print(json.dumps(l))
PY
}
prefs() {
  mkdir -p "$1" && echo "{\"float\": {}, \"int\": {$2}, \"string\": {}}" >"$1/prefs.json"
}
int_of() {
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["int"].get(sys.argv[2], 0))' "$1/prefs.json" "$2"
}
# Window pixels (540 x 960): the bar's hint button, the menu's five-heart hint, the fail panel's
# video skip, the clear panel's doubled reward.
hint_at="55, 890"
buy_hint_at="270, 383"
video_skip_at="270, 522"
double_at="270, 495"

# 1. Ten hearts buy the hint: five are taken, the picture shows, "HaveHint2" is 1 on disk.
prefs "$scratch/hint" '"CoinsAmount": 10, "status2": 1'
script "tap(80, $hint_at)" "tap(110, $buy_hint_at)" >"$scratch/hint.jsonl"
"$game" --headless --scene 2 --frames 150 --input "$scratch/hint.jsonl" --data-dir "$scratch/hint" \
  --dump 150:"$scratch/hint.json" 2>/dev/null || fail "hint run exited $?"
[[ "$(int_of "$scratch/hint" CoinsAmount)" == 5 ]] || fail "the hint did not cost five hearts"
[[ "$(int_of "$scratch/hint" HaveHint2)" == 1 ]] || fail "the hint was not stored as bought"
python3 - "$scratch/hint.json" <<'PY' || fail "the hint picture does not show"
import json, sys
objs = {o["path"]: o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]}
assert objs["Canvas/Buttons/Hints/2"]["active"]
PY

# 2. Four hearts: the toast, and nothing is taken.
prefs "$scratch/poor" '"CoinsAmount": 4, "status2": 1'
"$game" --headless --scene 2 --frames 150 --input "$scratch/hint.jsonl" --data-dir "$scratch/poor" \
  --trace "$scratch/poor.trace" 2>/dev/null || fail "poor run exited $?"
[[ "$(int_of "$scratch/poor" CoinsAmount)" == 4 ]] || fail "hearts were taken without the price"
[[ "$(int_of "$scratch/poor" HaveHint2)" == 0 ]] || fail "a hint was given for four hearts"
[[ -n "$(frames_of "$scratch/poor.trace" 'l.get("log") == "ShowReminder"')" ]] || fail "no toast at four hearts"

# 3. Lost stage 1: the interstitial closed by the back key, then the video skip's card; after its
# countdown stage 2 opens, unlocked.
prefs "$scratch/skip" '"CoinsAmount": 0, "status1": 1'
script "lose()" "key(540)" "tap(600, $video_skip_at)" "key(950)" >"$scratch/skip.jsonl"
"$game" --headless --scene 1 --frames 1000 --input "$scratch/skip.jsonl" --data-dir "$scratch/skip" \
  --trace "$scratch/skip.trace" --screenshot 700:"$scratch/card.png" 2>/dev/null || fail "skip run exited $?"
is_png "$scratch/card.png" || fail "no picture of the card"
dark=$(convert "$scratch/card.png" -colorspace gray -format '%[fx:mean]' info:)
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < 0.3 else 1)" "$dark" || fail "no card over the game (mean $dark)"
opened=$(frames_of "$scratch/skip.trace" 'l.get("scene") == "2"')
[[ -n "$opened" ]] || fail "the video skip did not open stage 2"
((opened >= 600 + 295)) || fail "stage 2 opened at frame $opened, before the countdown ended"
[[ "$(int_of "$scratch/skip" status2)" == 1 ]] || fail "stage 2 was not unlocked"

# 4. The same card closed two seconds in: nothing is paid, the player stays on stage 1.
prefs "$scratch/early" '"CoinsAmount": 0, "status1": 1'
script "lose()" "key(540)" "tap(600, $video_skip_at)" "key(720)" >"$scratch/early.jsonl"
"$game" --headless --scene 1 --frames 1000 --input "$scratch/early.jsonl" --data-dir "$scratch/early" \
  --trace "$scratch/early.trace" 2>/dev/null || fail "early run exited $?"
[[ -z "$(frames_of "$scratch/early.trace" 'l.get("scene") == "2"')" ]] || fail "a card closed early paid the skip"
[[ "$(int_of "$scratch/early" status2)" == 0 ]] || fail "a card closed early unlocked stage 2"

# 5. Stage 1 cleared: the clear panel's doubled reward, pressed four times, pays its three hearts once.
prefs "$scratch/double" '"CoinsAmount": 0, "status1": 1'
script "cut(40, (0, 8), (0, 13.2), 20)" "key(480)" "tap(500, $double_at)" "tap(504, $double_at)" \
  "tap(508, $double_at)" "tap(512, $double_at)" "key(830)" >"$scratch/double.jsonl"
"$game" --headless --scene 1 --frames 1000 --input "$scratch/double.jsonl" --data-dir "$scratch/double" \
  --trace "$scratch/double.trace" 2>/dev/null || fail "double run exited $?"
[[ "$(int_of "$scratch/double" CoinsAmount)" == 6 ]] ||
  fail "the doubled reward left $(int_of "$scratch/double" CoinsAmount) hearts, not 6"
python3 - "$scratch/double/analytics.jsonl" "$scratch/skip/analytics.jsonl" <<'PY' || fail "analytics.jsonl lacks a line"
import json, sys
cleared = [json.loads(l) for l in open(sys.argv[1])]
lost = [json.loads(l) for l in open(sys.argv[2])]
assert {"event": "startLevel", "level": "lvl1"}.items() <= cleared[0].items(), cleared[0]
assert any(l["event"] == "finishLevel" and l["level"] == "lvl 1" and l["scene"] == "1" for l in cleared), cleared
assert any(l["event"] == "LevelPer10_1st" and l["params"] == {"0level_id_per10": 1} for l in cleared), cleared
assert any(l["event"] == "failLevel" and l["level"] == "lvl 1" for l in lost), lost
PY

# 6. No video at all: the offers say so and grant nothing.
prefs "$scratch/none" '"CoinsAmount": 0, "status1": 1'
script "lose()" "tap(600, $video_skip_at)" >"$scratch/none.jsonl"
"$game" --headless --ads none --scene 1 --frames 700 --input "$scratch/none.jsonl" --data-dir "$scratch/none" \
  --trace "$scratch/none.trace" --dump 640:"$scratch/none.json" 2>/dev/null || fail "none run exited $?"
[[ -n "$(frames_of "$scratch/none.trace" 'l.get("log") == "ShowRewardedVideo v is not ready"')" ]] ||
  fail "the video skip did not find that no video is ready"
python3 - "$scratch/none.json" <<'PY' || fail "the player is not told that no video is available"
import json, sys
objs = {o["path"]: o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]}
toast = next(o for p, o in objs.items() if p.endswith("/NoVideo"))
group = next(c for c in toast["components"] if c["type"] == "CanvasGroup")
assert group["alpha"] > 0.5, group
PY
[[ "$(int_of "$scratch/none" status2)" == 0 ]] || fail "no video, yet stage 2 was unlocked"

# 7. Loads that fail are tried again a minute of game time later, and again after that: with a
# quarter of a second a frame, 240 frames apart.
"$game" --headless --ads fail --scene 1 --fixed-dt 0.25 --frames 620 --data-dir "$scratch/fail" \
  --trace "$scratch/fail.trace" 2>/dev/null || fail "fail run exited $?"
retries=$(frames_of "$scratch/fail.trace" 'l.get("log") == "Delay: loading the rewarded video again"')
[[ "$(echo "$retries" | grep -c .)" -eq 2 ]] || fail "the video load was retried at frames ${retries:-never}"
python3 -c 'import sys; a, b = map(int, sys.argv[1:]); sys.exit(0 if abs(b - a - 240) <= 2 else 1)' $retries ||
  fail "the retries came at frames $retries, not a minute apart"
echo "rewards with the card: ok"
