#!/usr/bin/env bash
# The fail panel's words follow the system language from the locale environment: Japanese under
# a Japanese locale or a LANGUAGE list that puts Japanese first, the English it was made with
# under English, an unknown language and the C locale.
source "$(dirname "$0")/lib.sh"
game=$1
root=$(cd "$(dirname "$0")/.." && pwd)

# Both balls fall through the bottom edge, so the fail panel shows.
mkdir -p "$scratch/content/stages"
ln -s "$root/content/art" "$scratch/content/art"
cat >"$scratch/content/stages/1.json" <<'JSON'
{"format": 1, "possibleCut": 3, "fadeFragments": false, "isFirstScene": false,
 "objects": [[-1, -8, 10, 0, 10, 0, 1, 1, 3, 3], [-2, 8, 10, 0, 11, 0, 1, 1, 3, 3]],
 "hint": [], "solution": []}
JSON

# run NAME EXPECTED VAR=VALUE...: the fail panel's title under that environment.
run() {
  local name=$1 expected=$2
  shift 2
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" KERFWELL_CONTENT="$scratch/content" \
    "$game" --headless --ads none --scene 1 --frames 300 --data-dir "$scratch/$name" \
    --dump 300:"$scratch/$name.json" --screenshot 300:"$scratch/$name.png" 2>/dev/null || fail "$name: exited $?"
  is_png "$scratch/$name.png" || fail "$name: no picture of the fail panel"
  python3 - "$scratch/$name.json" "$expected" <<'PY' || fail "$name: the fail panel's title is not \"$expected\""
import json, sys
objs = [o for s in json.load(open(sys.argv[1]))["scenes"] for o in s["objects"]]
titles = [c["text"] for o in objs if o["path"].endswith("FailedOverPlane/Panel/Title")
          for c in o["components"] if c["type"] == "Text"]
assert titles == [sys.argv[2]], titles
PY
}

run japanese "ステージ失敗" LANG=ja_JP.UTF-8
run english "Stage failed" LANG=en_US.UTF-8
run language_list "ステージ失敗" LANG=en_US.UTF-8 LANGUAGE=ja:en
run messages_locale "ステージ失敗" LANG=en_US.UTF-8 LC_MESSAGES=ja_JP.UTF-8
run c_locale "Stage failed" LC_ALL=C LANGUAGE=ja LANG=ja_JP.UTF-8
run portuguese "Stage failed" LANG=pt_BR.UTF-8

# The two languages look different where the words are, and alike elsewhere: the same panel.
differ=$(compare -metric AE "$scratch/japanese.png" "$scratch/english.png" null: 2>&1 || true)
[[ "$differ" =~ ^[0-9]+$ ]] || fail "the screenshots could not be compared: $differ"
((differ > 200)) || fail "the Japanese and English panels look the same ($differ pixels differ)"
same=$(compare -metric AE "$scratch/english.png" "$scratch/portuguese.png" null: 2>&1 || true)
[[ "$same" == "0" ]] || fail "an unknown language does not show the English panel ($same pixels differ)"
echo "localisation: ok"
