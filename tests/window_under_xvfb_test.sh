#!/usr/bin/env bash
# A real window on an X server: it shows, it is drawn, and Escape closes it.
source "$(dirname "$0")/lib.sh"
game=$1
start_xvfb

SDL_AUDIODRIVER=dummy "$game" --data-dir "$scratch/data" --log "$scratch/game.log" 2>"$scratch/stderr.txt" &
pid=$!
stop_at_exit "$pid"
window=$(wait_for_window)
[[ -n "$window" ]] || fail "no window appeared: $(cat "$scratch/game.log")"
sleep 1
import -window root "$scratch/screen.png"
is_png "$scratch/screen.png" || fail "no capture of the X screen"
# The window's paper background is on the screen.
colors=$(convert "$scratch/screen.png" -format '%k' info:)
[[ "$colors" -gt 2 ]] || fail "the screen is blank"

press_to_close Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "Escape did not close the game"; fi
wait "$pid" || fail "the game exited with $?"
# Without --verbose or --log -, a windowed run leaves the console quiet; its log is in the data folder too.
[[ ! -s "$scratch/stderr.txt" ]] || fail "the windowed run wrote to standard error: $(head -n 3 "$scratch/stderr.txt")"
grep -q . "$scratch"/data/logs/kerfwell-*.log || fail "the windowed run left no log in its data folder"
echo "window under Xvfb: ok"
