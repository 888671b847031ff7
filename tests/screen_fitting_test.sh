#!/usr/bin/env bash
# Stage 1 on the screen shapes phones have, headless and in a real window that is resized while
# it runs: the screen follows the window, the paper fills it, nothing is cut off, taps land.
source "$(dirname "$0")/lib.sh"
game=$1

# "R,G,B" of a pixel, x from the left and y from the top.
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
is_paper() {
  local r g b
  IFS=, read -r r g b <<<"$1"
  ((r > 190 && g > 180 && b > 150))
}
# Set KEEP_SHOTS to a folder to keep the pictures for a look.
keep() {
  if [[ -n "${KEEP_SHOTS:-}" ]]; then mkdir -p "$KEEP_SHOTS" && cp "$1" "$KEEP_SHOTS/"; fi
}
is_black() {
  [[ "$1" == "0,0,0" ]]
}

# Headless at 9:16, 9:18 and 9:19.5: the screenshot is the whole window, paper to every corner,
# the top and bottom rows of the bar on the screen, the camera grown on the tall ones.
for size in 540x960 540x1080 540x1170; do
  w=${size%x*}
  h=${size#*x}
  shot="$scratch/stage_$size.png"
  "$game" --headless --size "$size" --scene 1 --frames 100 --screenshot 100:"$shot" \
    --dump 100:"$scratch/stage_$size.json" --data-dir "$scratch/data_$size" 2>/dev/null ||
    fail "stage 1 at $size exited $?"
  is_png "$shot" || fail "no screenshot at $size"
  keep "$shot"
  [[ "$(png_size "$shot")" == "$size" ]] || fail "the $size screenshot is $(png_size "$shot")"
  for corner in "0 0" "$((w - 1)) 0" "0 $((h - 1))" "$((w - 1)) $((h - 1))"; do
    c=$(pixel "$shot" $corner)
    is_paper "$c" || fail "corner $corner of the $size screen is $c, not paper"
  done
  # The outer buttons' orange shows near both ends of the screen, inside it.
  python3 - "$scratch/stage_$size.json" "$w" "$h" <<'PY' || fail "stage 1 is laid out wrong at $size"
import json, sys
d = json.load(open(sys.argv[1]))
w, h = int(sys.argv[2]), int(sys.argv[3])
assert d["screen"] == [w, h], d["screen"]
objs = {o["path"]: o for s in d["scenes"] for o in s["objects"]}
cam = next(c for c in objs["Main Camera"]["components"] if c["type"] == "Camera")
assert cam["rect"] == [0, 0, 1, 1], cam
assert cam["orthographicSize"] == (43 if h / w > 1.8 else 35), cam
PY
  # The bar's orange buttons show in the top and bottom quarters and stop short of the edges.
  convert "$shot" ppm:"$scratch/stage.ppm"
  python3 - "$scratch/stage.ppm" <<'PY' || fail "the bar is cut off or missing at $size"
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)
w, h, pixels = int(fields[1]), int(fields[2]), fields[4]
def orange(i):
    r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
    return r > 200 and 100 < g < 200 and b < 120
rows = [y for y in range(h) if any(orange((y * w + x) * 3) for x in range(0, w, 2))]
assert rows, "no orange at all"
assert 0 < rows[0] < h // 4, f"topmost button row {rows[0]}"
assert 3 * h // 4 < rows[-1] < h - 1, f"bottommost button row {rows[-1]} of {h}"
PY
done

# A landscape window keeps a 9:16 screen in the middle.
"$game" --headless --size 960x540 --scene 1 --frames 30 --screenshot 30:"$scratch/wide.png" \
  --data-dir "$scratch/data_wide" 2>/dev/null || fail "stage 1 in a landscape window exited $?"
[[ "$(png_size "$scratch/wide.png")" == "304x540" ]] || fail "the landscape screen is $(png_size "$scratch/wide.png")"

# A tap on the home button of a tall screen, in window pixels, reaches it and leaves the stage.
python3 - "$scratch/stage_540x1170.json" >"$scratch/home_tap.jsonl" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
w, h = d["screen"]
objs = {o["path"]: o for s in d["scenes"] for o in s["objects"]}
cam = objs["Main Camera"]
size = next(c for c in cam["components"] if c["type"] == "Camera")["orthographicSize"]
px, py = objs["Canvas/Buttons/Home"]["position"][:2]
k = h / (2 * size)
x, y = w / 2 + (px - cam["position"][0]) * k, h / 2 - (py - cam["position"][1]) * k
for frame, kind in ((100, "down"), (102, "up")):
    print(json.dumps({"frame": frame, "pointer": kind, "x": round(x), "y": round(y)}))
PY
"$game" --headless --size 540x1170 --scene 1 --frames 260 --input "$scratch/home_tap.jsonl" \
  --trace "$scratch/home.jsonl" --data-dir "$scratch/data_home" 2>/dev/null || fail "the home tap run exited $?"
grep -q '"scene":"Home"' "$scratch/home.jsonl" || fail "a tap on the home button of a 540x1170 screen did not go home"

# A real window, resized while it runs: each shape is laid out again and painted to its edges;
# a landscape shape gets black bars at the sides.
start_xvfb
SDL_AUDIODRIVER=dummy "$game" --size 540x960 --scene 1 --data-dir "$scratch/data_x" \
  --log "$scratch/window.log" 2>/dev/null &
pid=$!
stop_at_exit "$pid"
window=$(wait_for_window)
[[ -n "$window" ]] || fail "no window appeared"
# At the top-left corner the tallest shape still fits on the X screen, so captures are whole.
xdotool windowmove "$window" 0 0
sleep 1
for size in 540x1080 540x1170 540x960 720x405; do
  w=${size%x*}
  h=${size#*x}
  xdotool windowsize --sync "$window" "$w" "$h" 2>/dev/null || xdotool windowsize "$window" "$w" "$h"
  for _ in $(seq 50); do
    grep -q "in a ${size} window" "$scratch/window.log" && break
    sleep 0.1
  done
  case $size in
    720x405) expected="228x405" ;;
    *) expected=$size ;;
  esac
  grep -q "screen ${expected} in a ${size} window" "$scratch/window.log" ||
    fail "resizing to $size did not lay the screen out as $expected: $(tail -n 3 "$scratch/window.log")"
  sleep 0.5
  shot="$scratch/window_$size.png"
  import -window "$window" "$shot"
  keep "$shot"
  [[ "$(png_size "$shot")" == "$size" ]] || fail "the window capture at $size is $(png_size "$shot")"
  middle=$(pixel "$shot" $((w / 2)) 2)
  is_paper "$middle" || fail "the top middle of the $size window is $middle, not paper"
  if [[ $size == 720x405 ]]; then
    for x in 2 $((w - 3)); do
      c=$(pixel "$shot" "$x" $((h / 2)))
      is_black "$c" || fail "the side bar at x=$x of the landscape window is $c"
    done
  else
    for corner in "0 0" "$((w - 1)) $((h - 1))"; do
      c=$(pixel "$shot" $corner)
      is_paper "$c" || fail "corner $corner of the $size window is $c, not paper"
    done
  fi
done
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "screen fitting: ok"
