# Helpers shared by the process tests.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A PNG file starts with these eight bytes.
is_png() {
  [[ -s "$1" ]] && [[ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]]
}

png_size() {
  identify -format '%wx%h' "$1"
}

scratch=$(mktemp -d)

# Processes the test started, stopped and waited for when it ends, the newest first. Waiting
# matters: an X server still closing when the next window test starts its own can leave both on
# one display number, and the next test's game then draws where the test never looks.
# Commands given to run_at_exit run after them, also the newest first.
started=()
stop_at_exit() {
  started+=("$@")
}
cleanups=()
run_at_exit() {
  cleanups+=("$1")
}
finish_test() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null || true
    wait "${started[i]}" 2>/dev/null || true
  done
  for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}" || true; done
  rm -rf "$scratch"
}
trap finish_test EXIT

# Starts an X server and points DISPLAY at it; it is stopped when the test ends. Xvfb picks a free
# display itself and names it on a descriptor, so tests running side by side never share a screen.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  xvfb=$!
  stop_at_exit "$xvfb"
  for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
  [[ -s "$scratch/display" ]] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$scratch/display")"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# The id of the window titled $1 (the game's by default) once it has appeared; empty after thirty
# seconds without one (a sanitized build on a busy machine takes its time to open a window).
wait_for_window() {
  local title=${1:-Kerfwell} window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] && break
    sleep 0.1
  done
  echo "$window"
}

# What windows the X server has, for a failure that found none of the game's.
windows_seen() {
  xwininfo -root -tree 2>/dev/null | grep -E '^ +0x' | head -n 20
}

# A press and release at window pixels of the game's $window, with a short hold as a finger gives,
# then a moment for the game to answer.
tap() {
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}

# Presses keys that close the game in its $window and leaves them held: the game closes on the
# press, and a release sent after it would go to a window that is gone, which xdotool fails on.
press_to_close() {
  xdotool keydown --window "$window" "$1"
}

# The advertisement card the game shows after a clear and on a retry: a person waits until it may
# close and closes it with the back key, which never reaches the game. $1 says after what, $2 how
# many cards the run has shown by then.
close_card() {
  wait_for "no advertisement after $1" "logs.count('advertisement \"i\" shown') >= $2"
  sleep 3
  xdotool key --window "$window" Escape
  wait_for "the advertisement after $1 did not close" "logs.count('advertisement \"i\" closed') >= $2"
}

# World-space pointer lines for a stage file's stored solution, one per frame while held.
solution_input() {
  python3 - "$1" <<'PY'
import json, sys
for cut in json.load(open(sys.argv[1]))["solution"]:
    (x0, y0), (x1, y1), p, r = cut["from"], cut["to"], cut["press"], cut["release"]
    print(json.dumps({"frame": p, "pointer": "down", "x": x0, "y": y0, "space": "world"}))
    for f in range(p + 1, r):
        t = (f - p) / max(1, r - 1 - p)
        print(json.dumps({"frame": f, "pointer": "move", "x": x0 + (x1 - x0) * t, "y": y0 + (y1 - y0) * t, "space": "world"}))
    print(json.dumps({"frame": r, "pointer": "up", "x": x1, "y": y1, "space": "world"}))
PY
}

# Pointer lines in window pixels of a 540 x 960 screen for a stage file's stored solution, placed
# where a player sees each stored point: with "turned", in the upside-down pass's view, the picture
# turned 180° about the screen's middle. The camera's 70 units of height fill the 960 pixels.
solution_screen_input() {
  python3 - "$1" "${2:-}" <<'PY'
import json, sys
px, turned = 960 / 70, sys.argv[2] == "turned"
def pixel(x, y):
    u, v = 270 + x * px, 480 - y * px
    return (540 - u, 960 - v) if turned else (u, v)
def line(frame, phase, x, y):
    u, v = pixel(x, y)
    return json.dumps({"frame": frame, "pointer": phase, "x": round(u, 2), "y": round(v, 2)})
for cut in json.load(open(sys.argv[1]))["solution"]:
    (x0, y0), (x1, y1), p, r = cut["from"], cut["to"], cut["press"], cut["release"]
    print(line(p, "down", x0, y0))
    for f in range(p + 1, r):
        t = (f - p) / max(1, r - 1 - p)
        print(line(f, "move", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    print(line(r, "up", x1, y1))
PY
}

# Window pixels along a stage file's first stored cut, eleven points from start to end, for
# xdotool in a 540x960 window: the camera's 70 units of height fill the 960 pixels.
solution_window_points() {
  python3 - "$1" <<'PY'
import json, sys
cut = json.load(open(sys.argv[1]))["solution"][0]
px = 960 / 70
for i in range(11):
    t = i / 10
    x = cut["from"][0] + (cut["to"][0] - cut["from"][0]) * t
    y = cut["from"][1] + (cut["to"][1] - cut["from"][1]) * t
    print(round(270 + x * px), round(480 - y * px))
PY
}

# The game's newest log file in data folder $1.
newest_log() {
  ls -t "$1"/logs/*.log | head -n 1
}

# A click (press and release on consecutive frames) at window pixels of the 540 x 960 screen.
click() {
  printf '{"frame": %d, "pointer": "down", "x": %d, "y": %d}\n{"frame": %d, "pointer": "up", "x": %d, "y": %d}\n' \
    "$1" "$2" "$3" $(($1 + 1)) "$2" "$3"
}
# The frames of the trace's lines matching a Python condition on `l`, one per line.
frames_of() {
  python3 - "$1" "$2" <<'PY'
import json, sys
for l in (json.loads(t) for t in open(sys.argv[1]) if t.strip()):
    if eval(sys.argv[2]):
        print(l["frame"])
PY
}

# Scripted input for the editor with a stage file open (540 x 960 window): Space starts the test
# play, the stored cut is dragged in world units on its own frames after the start, then the
# cleared-editor scene's Publish and the confirmation's Publish are tapped in window pixels.
publish_input() {
  python3 - "$1" <<'PY'
import json, sys
cut = json.load(open(sys.argv[1]))["solution"][0]
start = 20
def event(frame, **kw):
    print(json.dumps({"frame": frame, **kw}))
event(start, key="Space", state="down")
event(start + 1, key="Space", state="up")
a, b = cut["from"], cut["to"]
steps = cut["release"] - cut["press"]
event(start + cut["press"], pointer="down", x=a[0], y=a[1], space="world")
for i in range(1, steps):
    t = i / steps
    event(start + cut["press"] + i, pointer="move", x=a[0] + (b[0] - a[0]) * t, y=a[1] + (b[1] - a[1]) * t, space="world")
event(start + cut["release"], pointer="up", x=b[0], y=b[1], space="world")
def tap(frame, x, y):
    event(frame, pointer="down", x=x, y=y)
    event(frame + 2, pointer="up", x=x, y=y)
tap(800, 270, 735)  # Publish
tap(840, 270, 510)  # the confirmation's Publish
PY
}

# Waits up to 30 s until a Python condition holds over the game's trace in $scratch/trace.jsonl
# (`lines`, the trace's lines as dicts; `logs`, its log lines; `scenes`, its scene activations);
# fails with what the trace had otherwise.
wait_for() {
  local what=$1 condition=$2
  for _ in $(seq 300); do
    python3 - "$scratch/trace.jsonl" "$condition" <<'PY' && return 0
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
logs = [l["log"] for l in lines if "log" in l]
scenes = [l["scene"] for l in lines if "scene" in l]
sys.exit(0 if eval(sys.argv[2]) else 1)
PY
    sleep 0.1
  done
  fail "$what; scenes and log so far: $(tail -n 20 "$scratch/trace.jsonl")"
}

# open_game_window GAME_ARGS...: starts the game with these arguments in a window of the X server
# start_xvfb started, tracing into $scratch/trace.jsonl and logging into $scratch/game.log; sets
# pid and window.
open_game_window() {
  SDL_AUDIODRIVER=dummy "$game" "$@" --trace "$scratch/trace.jsonl" --log "$scratch/game.log" 2>/dev/null &
  pid=$!
  stop_at_exit "$pid"
  window=$(wait_for_window)
  [[ -n "$window" ]] || fail "no game window; the X server has: $(windows_seen); the game's log: $(cat "$scratch/game.log")"
}

# In the window open_game_window opened: a capture into $shots/NAME.png, a move and a click at
# window pixels.
shoot() {
  sleep 0.4
  import -window "$window" "$shots/$1.png"
  is_png "$shots/$1.png" || fail "no capture for $1"
}
move() { xdotool mousemove --window "$window" "$1" "$2"; }
