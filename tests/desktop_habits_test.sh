#!/usr/bin/env bash
# Desktop habits of a real window: F11 covers the display and gives the window back, Ctrl+Q saves
# and quits, and the next run opens at the size the window was left at.
source "$(dirname "$0")/lib.sh"
game=$1
start_xvfb

run_game() {
  SDL_AUDIODRIVER=dummy "$game" --data-dir "$scratch/data" --log "$scratch/game$1.log" "${@:2}" 2>/dev/null &
  pid=$!
  stop_at_exit "$pid"
  window=$(wait_for_window)
  [[ -n "$window" ]] || fail "no window appeared on $DISPLAY (windows: $(xdotool search --name . getwindowname %@ 2>&1 | tr '\n' ' ')): $(cat "$scratch/game$1.log")"
  sleep 0.5
}

# Ctrl+Q ends the run, with status 0, within five seconds.
quit_game() {
  press_to_close ctrl+q
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "Ctrl+Q did not quit the game"; fi
  wait "$pid" || fail "the game exited with $? after Ctrl+Q"
}

wait_for_line() {
  for _ in $(seq 30); do grep -qF "$2" "$1" && return 0; sleep 0.1; done
  fail "no \"$2\" in the log: $(tail -n 5 "$1")"
}

run_game 1
xdotool key --window "$window" F11
wait_for_line "$scratch/game1.log" "fullscreen on"
wait_for_line "$scratch/game1.log" "screen 720x1280 in a 720x1280 window"
xdotool key --window "$window" F11
wait_for_line "$scratch/game1.log" "fullscreen off"
wait_for_line "$scratch/game1.log" "screen 540x960 in a 540x960 window"

xdotool windowsize "$window" 600 1000
wait_for_line "$scratch/game1.log" "in a 600x1000 window"
quit_game
grep -q '"windowWidth": 600' "$scratch/data/prefs.json" || fail "the window's width was not saved: $(cat "$scratch/data/prefs.json")"
grep -q '"windowHeight": 1000' "$scratch/data/prefs.json" || fail "the window's height was not saved"
grep -q '"isFullScreen": 0' "$scratch/data/prefs.json" || fail "the window was saved as fullscreen"

run_game 2
size=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
[[ "$size" == "600x1000" ]] || fail "the restarted window is $size, not the 600x1000 it was left at"
quit_game

# The settings panel's switch does what F11 does: on the home screen, past the sign-in panel, the
# gear opens the settings and the fullscreen switch covers the display.
run_game 3 --scene Home --size 540x960
sleep 1
xdotool mousemove --window "$window" 475 135 click 1
sleep 0.5
xdotool mousemove --window "$window" 192 52 click 1
sleep 0.5
xdotool mousemove --window "$window" 365 458 click 1
wait_for_line "$scratch/game3.log" "fullscreen on"
quit_game
grep -q '"isFullScreen": 1' "$scratch/data/prefs.json" || fail "the fullscreen choice was not saved"
echo "desktop habits under Xvfb: ok"
