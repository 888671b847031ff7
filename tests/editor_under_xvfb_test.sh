#!/usr/bin/env bash
# A stage maker's path through a real window with the mouse and the keyboard: "Make a stage" on
# the home screen, two balls, a ground strip, a plank and two pivots from the palette, the plank
# moved onto the pivots, turned by a right-drag and grown by the wheel, every step undone and
# redone, test play by Space, one cut, the clear, the cleared screen's checks, and back in the
# editor the stage as it was when play began. The screen is captured at each step
# (EDITOR_SHOTS=DIR keeps the pictures).
source "$(dirname "$0")/lib.sh"
game=$1
shots=${EDITOR_SHOTS:-$scratch}
start_xvfb
data="$scratch/data"
mkdir -p "$data"
# Ten stages cleared open the editor's lock; today's sign-in bonus is taken; the first-time
# panel has been seen.
python3 - >"$data/prefs.json" <<'PY'
import datetime, json
ints = {f"status{i}": 2 for i in range(1, 11)}
ints.update({"EditorTutorial": 1, "signNum": 1, "SignStatus": 1})
now = datetime.datetime.now().strftime("%Y-%m-%dT%H:%M:%S")
print(json.dumps({"int": ints, "string": {"signData": now}}))
PY
open_game_window --scene Home --data-dir "$data"

# Window pixels of a world point: the camera's 70 units of height fill the 960 pixels.
at() { python3 -c "import sys; print(round(270 + float(sys.argv[1]) * 960 / 70), round(480 - float(sys.argv[2]) * 960 / 70))" "$1" "$2"; }
drag() {
  move "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.1
  for i in $(seq 10); do move $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10)); sleep 0.03; done
  sleep 0.1; xdotool mouseup 1; sleep 0.6
}
tap() { move "$1" "$2"; sleep 0.1; xdotool click 1; sleep 0.7; }
# A key chord pressed as fingers press one: each key down in turn, then up in turn.
chord() {
  for k in "$@"; do xdotool keydown "$k"; sleep 0.03; done
  sleep 0.05
  for k in "$@"; do xdotool keyup "$k"; sleep 0.03; done
  sleep 0.4
}
draft="$data/drafts/draft.json"
layout() { python3 -c "import json; print(json.dumps([[round(v, 2) for v in o] for o in json.load(open('$draft'))['objects']]))"; }

wait_for "home did not open" '"Home" in scenes'
sleep 1.5
shoot 00_home
tap 397 847
wait_for "the editor did not open" '"Editor" in scenes'
sleep 1
shoot 01_editor
# The palette: tabs along y 765, entries at x 45, 135, … in rows at y 844 and 922.
drag 45 844 $(at 0 6.5)
drag 135 844 $(at 0 -17.7)
tap 405 765
drag 45 922 $(at 0 -20)
tap 225 765
drag 45 844 $(at 4 9)
tap 135 765
drag 45 844 $(at -2.5 5)
drag 45 844 $(at 2.5 5)
shoot 02_placed
placed=$(layout)
[[ $(python3 -c "import json; print(sorted(o[0] for o in json.loads('$placed')))") == "[-2.0, -1.0, 0.0, 0.0, 10.0, 36.0]" ]] \
  || fail "the palette placed $placed"
read -r px py < <(at 4 9)
read -r tx ty < <(at 0 5)
drag "$px" "$py" "$tx" "$ty"
shoot 03_moved
moved=$(layout)
move $((tx + 60)) "$ty"; sleep 0.1; xdotool mousedown 3; sleep 0.1
for i in $(seq 6); do move $((tx + 60)) $((ty + 10 * i)); sleep 0.05; done
sleep 0.2; xdotool mouseup 3; sleep 0.3
move "$tx" "$ty"; xdotool click 4; sleep 0.3; xdotool click 4; sleep 0.5
shoot 04_turned_and_grown
edited=$(layout)
[[ "$edited" != "$moved" ]] || fail "neither the right-drag nor the wheel changed the plank"
chord ctrl z; chord ctrl z; chord ctrl z
shoot 05_undone
[[ "$(layout)" == "$moved" ]] || fail "three undos left $(layout), not $moved"
chord ctrl shift z; chord ctrl shift z; chord ctrl shift z
[[ "$(layout)" == "$edited" ]] || fail "three redos left $(layout), not $edited"
chord ctrl z; chord ctrl z; chord ctrl z
shoot 06_before_play
[[ "$(layout)" == "$moved" ]] || fail "undone again, the stage is $(layout)"

chord space
shoot 07_play
read -r cx cy < <(at 0 2.5)
read -r ex ey < <(at 0 5.8)
drag "$cx" "$cy" "$ex" "$ey"
shoot 08_cut
wait_for "the test play did not clear" '"Cleared_Editor" in scenes'
sleep 1
shoot 09_cleared
grep -q "check .* failed" "$scratch/game.log" && fail "a check failed: $(grep 'check .* failed' "$scratch/game.log")"
python3 -c "import json; d = json.load(open('$draft')); assert len(d['solution']) == 1 and all(c['passed'] for c in d['checks']), d" \
  || fail "the draft lacks the solution or the passed checks"
# "Back to the editor" on the cleared screen's card.
tap 270 652
wait_for "the editor did not come back" 'scenes.count("Editor") == 2'
sleep 1
shoot 10_back_in_editor
[[ "$(layout)" == "$moved" ]] || fail "back in the editor the stage is $(layout), not $moved"
echo "editor under xvfb: ok"
