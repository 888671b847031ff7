#!/usr/bin/env bash
# The editor keeps its stage on disk after every edit: a run killed in the middle of editing loses
# at most the last edit, and the next run's editor opens the draft. --open opens a stage file.
source "$(dirname "$0")/lib.sh"
game=$1
data="$scratch/data"
mkdir -p "$data"
echo '{"int": {"EditorTutorial": 1}}' >"$data/prefs.json"

# Two balls dragged up from the palette (window pixels of the 540 x 960 screen), then the run
# goes on until it is killed.
python3 - >"$scratch/input.jsonl" <<'PY'
import json
def drag(f, a, b):
    print(json.dumps({"frame": f, "pointer": "down", "x": a[0], "y": a[1]}))
    for i in range(1, 11):
        t = i / 10
        print(json.dumps({"frame": f + i, "pointer": "move", "x": a[0] + (b[0] - a[0]) * t, "y": a[1] + (b[1] - a[1]) * t}))
    print(json.dumps({"frame": f + 12, "pointer": "up", "x": b[0], "y": b[1]}))
drag(20, (45, 844), (200, 300))
drag(60, (135, 844), (340, 600))
PY
"$game" --headless --scene Editor --frames 100000 --input "$scratch/input.jsonl" --data-dir "$data" &
run=$!
draft="$data/drafts/draft.json"
for _ in $(seq 200); do
  [[ -f "$draft" ]] && python3 -c "import json,sys; sys.exit(len(json.load(open('$draft'))['objects']) < 2)" 2>/dev/null && break
  sleep 0.05
done
kill -9 "$run"; wait "$run" 2>/dev/null || true
python3 -c "import json; d = json.load(open('$draft')); assert [o[0] for o in d['objects']] == [-1, -2], d" \
  || fail "the draft does not hold both balls"

# The next run opens the draft.
"$game" --headless --scene Editor --frames 5 --dump 5:"$scratch/d.json" --data-dir "$data" || fail "the editor did not open"
python3 - "$scratch/d.json" <<'PY' || fail "the draft was not reopened"
import json, sys
d = json.load(open(sys.argv[1]))
names = [o["name"] for s in d["scenes"] for o in s["objects"] if o["path"].startswith("StageObjects/Balls/")]
assert names == ["Ball_A", "Ball_B"], names
PY

# --open FILE starts from a built-in stage; its edits go to the draft, not to the file.
stage="$(dirname "$0")/../content/stages/5.json"
before=$(sha256sum "$stage")
"$game" --headless --scene Editor --open "$stage" --frames 5 --data-dir "$data" || fail "--open did not run"
python3 -c "import json; a = json.load(open('$draft'))['objects']; b = json.load(open('$stage'))['objects']; assert len(a) == len(b), (a, b)" \
  || fail "the opened stage is not the draft"
[[ "$(sha256sum "$stage")" == "$before" ]] || fail "the built-in stage file was changed"
echo "editor draft: ok"
