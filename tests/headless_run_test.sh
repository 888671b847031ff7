#!/usr/bin/env bash
# The game runs with no display: screenshots, dumps, traces, scripted input, bad input.
source "$(dirname "$0")/lib.sh"
game=$1
data="$scratch/data"

"$game" --headless --frames 60 --screenshot 30:"$scratch/a.png" --dump 31:"$scratch/d.json" \
  --trace "$scratch/trace.jsonl" --data-dir "$data" 2>"$scratch/err.txt" || fail "headless run exited $?"
is_png "$scratch/a.png" || fail "no PNG written"
[[ "$(png_size "$scratch/a.png")" == "540x960" ]] || fail "screenshot is $(png_size "$scratch/a.png")"
python3 - "$scratch/d.json" <<'PY' || fail "dump is wrong"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["frame"] == 31 and d["activeScene"] == "Start", d
objects = [o for s in d["scenes"] for o in s["objects"]]
cam = next(o for o in objects if o["name"] == "Main Camera")
for field in ("path", "active", "layer", "position", "rotation", "scale", "components"):
    assert field in cam, field
assert any(c["type"] == "Camera" for c in cam["components"])
PY
grep -m 1 '"scene"' "$scratch/trace.jsonl" | grep -q '"scene":"Start"' || fail "trace lacks the scene activation"

# A bad flag is refused with a message and a non-zero status.
if "$game" --frames ten 2>"$scratch/bad.txt"; then fail "a bad flag was accepted"; fi
grep -q -- "--frames wants a whole number" "$scratch/bad.txt" || fail "no message for a bad flag"

# A corrupted preferences file is kept aside and the game still runs.
printf '{"int": {"CoinsAmount": 7' >"$data/prefs.json"
"$game" --headless --frames 3 --data-dir "$data" 2>"$scratch/err2.txt" || fail "corrupted prefs stopped the game"
ls "$data" | grep -q 'prefs.json.corrupt' || fail "the corrupted file was not kept aside"

# So is one holding a number beyond a double, which the JSON library refuses in its own way.
rm -f "$data"/prefs.json.corrupt-*
printf '{"int": {"CoinsAmount": 1e400}}' >"$data/prefs.json"
"$game" --headless --frames 3 --data-dir "$data" --log "$scratch/err3.txt" 2>/dev/null ||
  fail "an overflowing number in prefs exited $?"
ls "$data" | grep -q 'prefs.json.corrupt' || fail "the prefs file with 1e400 was not kept aside"
grep -q 'number overflow' "$scratch/err3.txt" || fail "the prefs file with 1e400 was not logged"

# An unknown scene is refused like a bad flag, naming the scenes there are.
status=0
"$game" --headless --frames 5 --scene Nowhere --data-dir "$data" 2>"$scratch/noscene.txt" || status=$?
((status == 2)) || fail "an unknown scene exited $status"
grep -q 'scene "Nowhere" does not exist; the scenes are: Start, Home, UserStage, 1, 2, ' "$scratch/noscene.txt" ||
  fail "an unknown scene does not list the scenes: $(cat "$scratch/noscene.txt")"

# A malformed input script is logged; the game goes on.
printf 'garbage\n{"frame": 1, "key": "Tab", "state": 5}\n{"frame": 2, "key": "Escape"}\n' >"$scratch/in.jsonl"
"$game" --headless --frames 5 --input "$scratch/in.jsonl" --data-dir "$data" \
  --log "$scratch/log.txt" 2>/dev/null || fail "a bad script stopped the game"
grep -q 'line 1 skipped: not JSON' "$scratch/log.txt" || fail "bad script line not logged"
grep -q 'line 2 skipped: .*type must be string' "$scratch/log.txt" || fail "a script line of the wrong type not logged"

# A screenshot or a dump that cannot be written fails the run, after the frames it asked for.
for flag in --screenshot --dump; do
  status=0
  rm -f "$scratch/after.png"
  "$game" --headless --frames 5 "$flag" 2:"$scratch/missing/out" --screenshot 4:"$scratch/after.png" \
    --data-dir "$data" --log "$scratch/lost.txt" 2>/dev/null || status=$?
  ((status == 1)) || fail "$flag to a folder that does not exist exited $status"
  grep -q "$scratch/missing/out could not be written" "$scratch/lost.txt" || fail "$flag loss not logged"
  is_png "$scratch/after.png" || fail "$flag loss cut the run short"
done
# Without --data-dir the game keeps its data in its own folder under the XDG data folder, or
# under ~/.local/share when XDG_DATA_HOME is unset.
XDG_DATA_HOME="$scratch/xdg" HOME="$scratch/home" "$game" --headless --frames 3 2>/dev/null ||
  fail "a run in the XDG data folder exited $?"
[[ -f "$scratch/xdg/kerfwell/prefs.json" ]] || fail "no prefs in \$XDG_DATA_HOME/kerfwell"
env -u XDG_DATA_HOME HOME="$scratch/home" "$game" --headless --frames 3 2>/dev/null ||
  fail "a run in the home data folder exited $?"
[[ -f "$scratch/home/.local/share/kerfwell/prefs.json" ]] || fail "no prefs in ~/.local/share/kerfwell"

# The console stays quiet: a run's log lines go to a file of its own in the data folder's logs/,
# and to standard error only when asked.
quiet="$scratch/quiet"
"$game" --headless --frames 3 --data-dir "$quiet" --input "$scratch/in.jsonl" >"$scratch/out.txt" \
  2>"$scratch/quiet.txt" || fail "the quiet run exited $?"
[[ ! -s "$scratch/quiet.txt" ]] || fail "a run without log flags wrote to standard error: $(head -n 3 "$scratch/quiet.txt")"
[[ ! -s "$scratch/out.txt" ]] || fail "a run wrote to standard output: $(head -n 3 "$scratch/out.txt")"
logs=("$quiet"/logs/kerfwell-*.log)
((${#logs[@]} == 1)) || fail "the quiet run left ${#logs[@]} log files"
[[ "$(basename "${logs[0]}")" =~ ^kerfwell-[0-9]{8}-[0-9]{6}(_[0-9]{2})?\.log$ ]] || fail "log file named ${logs[0]}"
grep -q 'line 1 skipped: not JSON' "${logs[0]}" || fail "the run's log file lacks its lines"
for way in --verbose "--log -"; do
  # shellcheck disable=SC2086 # "--log -" is two words
  "$game" --headless --frames 3 --data-dir "$quiet" --input "$scratch/in.jsonl" $way 2>"$scratch/loud.txt" ||
    fail "the run with $way exited $?"
  grep -q 'line 1 skipped: not JSON' "$scratch/loud.txt" || fail "$way did not put the log on standard error"
done
# --log FILE writes FILE and the data folder's file both.
"$game" --headless --frames 3 --data-dir "$quiet" --input "$scratch/in.jsonl" --log "$scratch/both.txt" 2>/dev/null ||
  fail "the run with --log FILE exited $?"
grep -q 'line 1 skipped: not JSON' "$scratch/both.txt" || fail "--log FILE lacks the lines"
newest=$(printf '%s\n' "$quiet"/logs/kerfwell-*.log | sort | tail -n 1)
grep -q 'line 1 skipped: not JSON' "$newest" || fail "with --log FILE the data folder's log lacks the lines"
# A log the run cannot write is reported on standard error all the same.
"$game" --headless --frames 1 --data-dir "$quiet" --log "$scratch/missing/log.txt" 2>"$scratch/lostlog.txt" ||
  fail "a run with an unwritable --log exited $?"
grep -q "log file $scratch/missing/log.txt cannot be written" "$scratch/lostlog.txt" || fail "an unwritable --log went unreported"
mkdir -p "$scratch/blocked" && echo "in the way" >"$scratch/blocked/logs"
"$game" --headless --frames 1 --data-dir "$scratch/blocked" --input "$scratch/in.jsonl" 2>"$scratch/nologs.txt" ||
  fail "a run without a logs folder exited $?"
grep -q "no log file can be made in $scratch/blocked/logs" "$scratch/nologs.txt" || fail "a missing run log went unreported"
grep -q 'line 1 skipped: not JSON' "$scratch/nologs.txt" || fail "without a run log the lines are lost"
# Six runs keep the last five, and leave other files alone.
rm -rf "$quiet/logs" && mkdir -p "$quiet/logs" && echo mine >"$quiet/logs/notes.txt"
for run in 1 2 3 4 5 6; do
  "$game" --headless --frames 1 --data-dir "$quiet" --log "$scratch/run$run.txt" 2>/dev/null || fail "run $run exited $?"
  echo "run $run" >>"$(printf '%s\n' "$quiet"/logs/kerfwell-*.log | sort | tail -n 1)"
done
kept=$(ls "$quiet"/logs/kerfwell-*.log | wc -l)
((kept == 5)) || fail "six runs kept $kept log files"
grep -q mine "$quiet/logs/notes.txt" || fail "another file in logs/ was touched"
cat "$quiet"/logs/kerfwell-*.log | grep -q '^run 1$' && fail "the oldest run's log was kept"
cat "$quiet"/logs/kerfwell-*.log | grep -q '^run 6$' || fail "the newest run's log was removed"
echo "headless run: ok"
