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
trap 'rm -rf "$scratch"' EXIT

# Starts an X server on one of the displays :BASE to :BASE+8 and points DISPLAY at it; it is
# stopped when the test ends. Tests that run at the same time use different bases.
start_xvfb() {
  local display=":$(($1 + RANDOM % 9))"
  Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# The id of the game's window once it has appeared; empty after ten seconds without one.
wait_for_window() {
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Kerfwell$' 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] && break
    sleep 0.1
  done
  echo "$window"
}
