#!/usr/bin/env bash
# Sharing from a stage: a clear on stage 3 and the clear panel's share leave a picture and its words
# in the shares folder; the bar's share greets in the system's language; the clear's replay code
# plays back to the very same world; a stage code opens in the editor and a damaged one is refused.
source "$(dirname "$0")/lib.sh"
game=$1
stage3="$(dirname "$0")/../content/stages/3.json"
links=" [Android] https://store.quillmoss.example/store/apps/details?id=com.quillmoss.kerfwell&hl=ja "

run() {
  local data=$1 input=$2 frames=$3
  shift 3
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" "$game" --headless --ads test --scene 3 \
    --data-dir "$data" --input "$input" --frames "$frames" --log "$data.log" 2>/dev/null ||
    fail "stage 3 exited $?"
}

# The stored solution clears stage 3 by frame 405; the panel's share and "copy replay" below it.
{
  solution_input "$stage3"
  click 640 195 740
  click 700 345 740
} >"$scratch/clear.jsonl"
run "$scratch/clear" "$scratch/clear.jsonl" 760 LANG=en_US.UTF-8
shares=("$scratch/clear/shares"/kerfwell-*.png)
[[ ${#shares[@]} == 1 ]] || fail "the clear's share left ${#shares[@]} pictures"
is_png "${shares[0]}" || fail "the shared picture is no PNG"
[[ "$(png_size "${shares[0]}")" == "540x960" ]] || fail "the shared picture is $(png_size "${shares[0]}")"
[[ "$(basename "${shares[0]}")" =~ ^kerfwell-[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\.png$ ]] ||
  fail "the picture is named $(basename "${shares[0]}")"
words="${shares[0]%.png}.txt"
expected=$(printf 'Stage3 #Kerfwell \n  [iOS] https://apps.quillmoss.example/app/kerfwell \n%s\nhttps://store.quillmoss.example/store/apps/details?id=com.quillmoss.kerfwell&hl=ja' "$links")
[[ "$(cat "$words")" == "$expected" ]] || fail "the cleared stage's words are: $(cat "$words")"
ls "$scratch/clear/shares" | grep -qv '^kerfwell-' && fail "the shares folder holds other files: $(ls "$scratch/clear/shares")"
grep -q "^share: .*written; the text is on the clipboard" "$scratch/clear.log" || fail "the share was not logged"
code=$(sed -n 's/^replay code: //p' "$scratch/clear.log")
[[ $code == KWR1.* ]] || fail "no replay code was copied"
hash=$(sed -n 's/^clear recorded for a replay: 1 cuts, world hash //p' "$scratch/clear.log")
[[ -n $hash ]] || fail "the clear was not recorded"

# The bar's share sends the screen with a greeting in the system's language.
click 100 380 890 >"$scratch/bar.jsonl"
for case in "ja_JP.UTF-8|Kerfwell！をプレイしてるよ " "en_US.UTF-8|I love Kerfwell!" "fr_FR.UTF-8|"; do
  lang=${case%%|*}
  greeting=${case#*|}
  run "$scratch/bar-$lang" "$scratch/bar.jsonl" 200 "LANG=$lang"
  text=$(cat "$scratch/bar-$lang/shares"/kerfwell-*.txt)
  want=$(printf '%s\n #Kerfwell\n [Android] https://store.quillmoss.example/store/apps/details?id=com.quillmoss.kerfwell&hl=ja \n [iOS] https://apps.quillmoss.example/app/kerfwell \nhttps://store.quillmoss.example/store/apps/details?id=com.quillmoss.kerfwell&hl=ja' "$greeting")
  [[ "$text" == "$want" ]] || fail "the $lang share says: $text"
done

# The replay code plays stage 3 to the world the clear reached.
"$game" --headless --ads test --data-dir "$scratch/replay" --replay "$code" --frames 450 \
  --screenshot 450:"$scratch/replay.png" --log "$scratch/replay.log" 2>/dev/null || fail "the replay exited $?"
grep -q "^replay cleared at frame 405 in the same world, hash $hash" "$scratch/replay.log" ||
  fail "the replay did not reach the same world: $(grep '^replay' "$scratch/replay.log")"

# A stage code opens in the editor; one changed character and it is refused.
stage_code=$("$game" --stage-code "$stage3")
[[ $stage_code == KWS1.* ]] || fail "no stage code for stage 3"
"$game" --headless --data-dir "$scratch/open" --open "$stage_code" --frames 30 --log "$scratch/open.log" \
  2>/dev/null || fail "opening a stage code exited $?"
grep -q "^opened a shared stage code" "$scratch/open.log" || fail "the editor did not open the code"
damaged="${stage_code:0:20}$([[ ${stage_code:20:1} == A ]] && echo B || echo A)${stage_code:21}"
status=0
"$game" --headless --data-dir "$scratch/open" --open "$damaged" --frames 5 2>"$scratch/damaged.txt" || status=$?
((status == 2)) || fail "a damaged code exited $status"
grep -q "the stage code is damaged" "$scratch/damaged.txt" || fail "a damaged code says: $(cat "$scratch/damaged.txt")"
echo "share: ok"
