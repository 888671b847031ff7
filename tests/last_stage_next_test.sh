#!/usr/bin/env bash
# The bar's next on the last stage that ships names a stage not built yet: that load fails, and the
# bar's retry and home must still leave the stage afterwards. Headless, with scripted clicks.
source "$(dirname "$0")/lib.sh"
game=$1
root=$(cd "$(dirname "$0")/.." && pwd)

# The bar's buttons, from its layout on the 1080 x 1920 design (top row 830, bottom row -820).
next_at=(485 890)
retry_at=(485 65)
home_at=(55 65)

last=$(ls "$root/content/stages" | sed -n 's/^\([0-9]*\)\.json$/\1/p' | sort -n | tail -n 1)
missing=$((last + 1))

# Next at frame 100; retry or home at frame 200, after the time a fade out and in would take.
for way in retry home; do
  {
    click 100 "${next_at[@]}"
    if [[ $way == retry ]]; then click 200 "${retry_at[@]}"; else click 200 "${home_at[@]}"; fi
  } >"$scratch/$way.jsonl"
  "$game" --headless --scene "$last" --frames 330 --input "$scratch/$way.jsonl" --data-dir "$scratch/$way" \
    --trace "$scratch/$way.trace" 2>/dev/null || fail "$way run exited $?"
  [[ -n "$(frames_of "$scratch/$way.trace" "l.get('log') == 'scene \"$missing\" does not exist'")" ]] ||
    fail "the bar's next on stage $last did not ask for stage $missing"
  if [[ $way == retry ]]; then
    condition="l.get('scene') == '$last'"
  else
    condition="l.get('scene') == 'Home'"
  fi
  left=$(frames_of "$scratch/$way.trace" "$condition and l['frame'] > 200")
  [[ -n "$left" ]] || fail "the bar's $way did nothing after the failed next: $(tail -n 5 "$scratch/$way.trace")"
  [[ -n "$(frames_of "$scratch/$way.trace" "'did not load' in l.get('log', '')")" ]] ||
    fail "the failed load of stage $missing was not logged"
done
echo "last stage next: ok"
