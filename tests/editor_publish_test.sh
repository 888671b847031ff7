#!/usr/bin/env bash
# Publishing from the editor in the running game, with the built-in server in a data folder of its
# own: a built-in stage opened in the editor, test-played to a clear with its stored cut, published
# from the cleared-editor scene (the confirm button pressed twice), and the server's database
# holding one released record with the stage's budget and the cut that proved it.
source "$(dirname "$0")/lib.sh"
game=$1
data="$scratch/data"
mkdir -p "$data"
echo '{"int": {"EditorTutorial": 1}}' >"$data/prefs.json"
stage="$(dirname "$0")/../content/stages/1.json"

# The player's first visit to the player stages makes the account.
"$game" --headless --scene UserStage --frames 3000 --size 90x160 --data-dir "$data" 2>>"$scratch/err.txt" \
  || fail "the player stages screen exited $?"
grep -q "新規登録に成功" "$(newest_log "$data")" || fail "no account was made"

{
  publish_input "$stage"
  # and the confirmation's Publish again, while the first is on its way
  printf '{"frame": 846, "pointer": "down", "x": 270, "y": 510}\n{"frame": 848, "pointer": "up", "x": 270, "y": 510}\n'
} >"$scratch/input.jsonl"
"$game" --headless --scene Editor --open "$stage" --frames 3000 --input "$scratch/input.jsonl" --data-dir "$data" \
  --screenshot 2990:"$scratch/published.png" 2>>"$scratch/err.txt" || fail "the editor run exited $?"
log=$(newest_log "$data")
id=$(sed -n 's/^release published: //p' "$log")
[[ -n $id ]] || fail "not published: $(grep -E 'release|publish|backend' "$log")"
grep -q "セーブ成功object IDは$id" "$log" || fail "no save line for $id"
is_png "$scratch/published.png" || fail "no screenshot of the published verdict"

budget=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['possibleCut'])" "$stage")
db="$data/server.sqlite3"
[[ $(sqlite3 "$db" "SELECT count(*) FROM stages") == 1 ]] || fail "not one record: $(sqlite3 "$db" 'SELECT object_id, is_released FROM stages')"
[[ $(sqlite3 "$db" "SELECT is_released || ' ' || possible_cut FROM stages WHERE object_id = '$id'") == "1 $budget" ]] \
  || fail "the record is not released with the budget $budget"
sqlite3 "$db" "SELECT solution FROM stages WHERE object_id = '$id'" >"$scratch/solution.json"
# The server keeps the cut the test play recorded, as the draft holds it, beside the stored one.
python3 - "$scratch/solution.json" "$data/drafts/draft.json" "$stage" <<'PY' || fail "the stored solution is not the cut that cleared"
import json, sys
stored = json.load(open(sys.argv[1]))
recorded = json.load(open(sys.argv[2]))["solution"]
cut = json.load(open(sys.argv[3]))["solution"][0]
assert len(stored) == 1 and len(recorded) == 1, (stored, recorded)
for key in ("press", "release", "from", "to"):
    assert stored[0][key] == recorded[0][key], (stored, recorded)
assert all(abs(s - c) < 0.5 for s, c in zip(stored[0]["to"], cut["to"])), (stored, cut)
PY
echo "editor publish: ok"
