#!/usr/bin/env bash
# A person's path through a real window, with the mouse and the keyboard only: stage 1 cleared by
# dragging its stored solution, next on the clear panel, retry on the bar of stage 2, and Escape
# back to the home screen. Each step is read from the game's trace of scene activations and log
# lines, and the screen is captured along the way.
source "$(dirname "$0")/lib.sh"
game=$1
root=$(cd "$(dirname "$0")/.." && pwd)
shots=${PERSON_PATH_SHOTS:-$scratch}
start_xvfb

open_game_window --scene 1 --data-dir "$scratch/data"

shoot() {
  import -window root "$shots/$1.png"
  is_png "$shots/$1.png" || fail "no capture for $1"
}

# The window is 540 x 960 and shows the 720 x 1280 canvas; the panels and the bar are laid out on
# a 1080 x 1920 design, two thirds of a canvas unit each. Window pixels of a design point:
design() {
  python3 -c "import sys; x, y = float(sys.argv[1]), float(sys.argv[2]); print(round(270 + x * 2 / 3 * 0.75), round(480 - y * 2 / 3 * 0.75))" "$1" "$2"
}

# 1. Stage 1 opens; once its iris has opened, the stored solution is dragged across the window.
wait_for "stage 1 did not open" '"1" in scenes and "Ball_B あった" in logs'
sleep 1.5
solution_window_points "$root/content/stages/1.json" >"$scratch/drag.txt"
read -r x y <"$scratch/drag.txt"
xdotool mousemove --window "$window" "$x" "$y" mousedown 1
while read -r x y; do xdotool mousemove --window "$window" "$x" "$y"; sleep 0.04; done <"$scratch/drag.txt"
xdotool mouseup 1
wait_for "the drag did not clear stage 1" '"ShowOverPlane" in logs'
close_card "the clear" 1
sleep 1
shoot clear
python3 - "$scratch/data/prefs.json" <<'PY' || fail "the clear of stage 1 was not stored"
import json, sys
assert json.load(open(sys.argv[1]))["int"]["status1"] == 2
PY

# 2. Next on the clear panel: the panel's board sits at (0, 80), its next button 260 right and 380
# down from there.
read -r x y < <(design 260 -300)
tap "$x" "$y"
wait_for "next on the clear panel did not open stage 2" 'scenes[-1] == "2" and "StartLevel lvl2" in logs'
sleep 2
shoot stage2

# 3. Retry on the bar (top right corner): an interstitial, and stage 2 reloads through the white fade.
read -r x y < <(design 430 830)
tap "$x" "$y"
wait_for "the bar's retry did not reload stage 2" 'scenes.count("2") == 2'
close_card "the retry" 2
sleep 1
shoot retried

# 4. Escape, the phone's back key, leaves the stage for the home screen.
xdotool key --window "$window" Escape
wait_for "Escape did not leave the stage for Home" 'scenes[-1] == "Home"'
sleep 1
shoot home

python3 - "$scratch/trace.jsonl" <<'PY' || fail "the path went astray"
import json, sys
scenes = [json.loads(l).get("scene") for l in open(sys.argv[1]) if l.strip()]
scenes = [s for s in scenes if s]
assert scenes == ["1", "2", "2", "Home"], scenes
PY
# Every step changed what the screen showed.
for pair in "clear stage2" "stage2 home"; do
  set -- $pair
  difference=$(compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1 || true)
  [[ "${difference%% *}" -gt 1000 ]] || fail "$1 and $2 look the same"
done

kill "$pid"
wait "$pid" || fail "the game did not end cleanly when asked: $?"
echo "person's path under Xvfb: ok"
