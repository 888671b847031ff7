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
