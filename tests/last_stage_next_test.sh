#!/usr/bin/env bash
# The last stage that ships has no next: the bar hides its next (a skip would name a stage not
# built), a click where it would be leaves the player there, and the bar's retry and home still
# leave the stage afterwards. Headless, with scripted clicks.
source "$(dirname "$0")/lib.sh"
game=$1
root=$(cd "$(dirname "$0")/.." && pwd)

# The bar's buttons, from its layout on the 1080 x 1920 design (top row 830, bottom row -820).
next_at=(485 890)
# The skip alert's video offer, which the bar's next opens; --ads test pays it at once.
skip_video_at=(270 575)
retry_at=(485 65)
home_at=(55 65)

last=$(ls "$root/content/stages" | sed -n 's/^\([0-9]*\)\.json$/\1/p' | sort -n | tail -n 1)
missing=$((last + 1))

# Next at frame 100 and the skip's video at 130; retry or home at frame 200.
for way in retry home; do
  {
    click 100 "${next_at[@]}"
    click 130 "${skip_video_at[@]}"
    if [[ $way == retry ]]; then click 200 "${retry_at[@]}"; else click 200 "${home_at[@]}"; fi
  } >"$scratch/$way.jsonl"
  "$game" --headless --ads test --scene "$last" --frames 330 --input "$scratch/$way.jsonl" --data-dir "$scratch/$way" \
    --trace "$scratch/$way.trace" --dump 90:"$scratch/$way.json" 2>/dev/null || fail "$way run exited $?"
  python3 - "$scratch/$way.json" <<'PY' || fail "the last stage shows a next button"
import json, sys
objs = {o["path"]: o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]}
assert not objs["Canvas/Buttons/Next"]["active"]
PY
  [[ -z "$(frames_of "$scratch/$way.trace" "l.get('log') == 'scene \"$missing\" does not exist'")" ]] ||
    fail "a click on stage $last asked for stage $missing"
  if [[ $way == retry ]]; then
    condition="l.get('scene') == '$last'"
  else
    condition="l.get('scene') == 'Home'"
  fi
  left=$(frames_of "$scratch/$way.trace" "$condition and l['frame'] > 200")
  [[ -n "$left" ]] || fail "the bar's $way did nothing after the click: $(tail -n 5 "$scratch/$way.trace")"
done
echo "last stage next: ok"
