#!/usr/bin/env bash
# The stage validator as scripts and CI run it: one JSON line per stage, a failing status for any
# stage that is broken or does not clear, and the same report on every run.
source "$(dirname "$0")/lib.sh"
stagecheck=$1

# Nothing holds "Ball_A" up, so it drops straight onto "Ball_B".
cat >"$scratch/5.json" <<'JSON'
{"format": 1, "possibleCut": 3, "objects": [
  [0, -2.5, -12, 0, 0, 0, 1, 1], [0, 2.5, -12, 0, 0, 0, 1, 1], [10, 0, -12, 0, 1, 0, 1, 1],
  [-1, 0, 0, 0, 2, 0, 1, 1], [-2, 0, -10.4, 0, 2, 0, 1, 1]
], "solution": []}
JSON
printf '{"format": 1, "objects": [' >"$scratch/6.json"

if "$stagecheck" "$scratch/5.json" "$scratch/6.json" "$scratch/7.json" >"$scratch/first.txt" 2>"$scratch/err.txt"; then
  fail "broken stages passed"
fi
python3 - "$scratch" <<'PY' || fail "report is wrong: $(cat "$scratch/first.txt")"
import json, sys
folder = sys.argv[1]
lines = [json.loads(line) for line in open(folder + "/first.txt")]
assert [l["stage"] for l in lines] == ["5", "6", "7"], lines
assert lines[0]["clearsWithoutCut"] is True and lines[0]["cutsUsed"] == 0, lines[0]
for field in ("cleared", "stars", "cutsUsed", "possibleCut", "frames", "hash"):
    assert field in lines[0], field
assert len(lines[0]["hash"]) == 16 and int(lines[0]["hash"], 16) >= 0, lines[0]
assert "is not JSON" in lines[1]["error"] and folder + "/6.json" in lines[1]["error"], lines[1]
assert "cannot be opened" in lines[2]["error"], lines[2]
PY

"$stagecheck" "$scratch/5.json" "$scratch/6.json" "$scratch/7.json" >"$scratch/second.txt" 2>/dev/null || true
# A second process replays to the same world, bit for bit: the hashes agree too.
cmp -s "$scratch/first.txt" "$scratch/second.txt" || fail "two runs differ"

# --quick plays only the replay and the uncut run: no nudged or shifted plays are reported.
"$stagecheck" --quick "$scratch/5.json" >"$scratch/quick.txt" 2>/dev/null || true
grep -q '"clearsWithoutCut":true' "$scratch/quick.txt" || fail "--quick report is wrong: $(cat "$scratch/quick.txt")"
if grep -q nudgeFailures "$scratch/quick.txt"; then fail "--quick nudged the solution"; fi

if "$stagecheck" --frames 3 >/dev/null 2>&1; then fail "an unknown flag was accepted"; fi
echo "stagecheck: ok"
