#!/usr/bin/env bash
# A battle started from the start screen is saved through the options panel under a new name and
# a description, the program quits, and a second run loads it from the start screen's load
# button with a double click: the game state after loading is the state before saving. The
# screens' own lines (the mode, the scenario list, the briefing) are left out of the comparison.
source "$(dirname "$0")/lib.bash" "$@"

# The start screen (past the intro), its battle button, the first scenario, its start button,
# and a click that closes the turn briefing (the places of start_battle.sh). Then, on the map:
# the options button 774,540; in the options panel the save item 290,250 and OK 513,304; in the
# save panel the first row 390,250 (the new saved game), whose name and description are typed.
start_battle='frames 3
key Escape
frames 5
click 382 555
frames 5
click 166 263
frames 5
click 281 556
frames 20
click 400 300
frames 10'

run_script "$start_battle
move 400 300
frames 3
dump $WORK/before.txt
click 774 540
frames 5
click 290 250
frames 2
click 513 305
frames 5
click 390 250
frames 2
text roundtrip
key Return
frames 2
text At the ford
key Return
frames 5
click 400 300
frames 5
dump $WORK/saved.txt
quit"
[ "$RC" = 0 ] || fail "the saving run ended with $RC: $(tail -n 5 "$WORK/stderr")"
[ "$(field "$WORK/before.txt" mode)" = 5 ] || fail "no battle on the map: $(head -n 1 "$WORK/before.txt")"
[ "$(field "$WORK/saved.txt" mode)" = 5 ] || fail "the save did not return to the map: $(head -n 1 "$WORK/saved.txt")"
save="$WORK/data/save/roundtrip.sav"
[ -f "$save" ] || fail "no saved game: $(ls "$WORK/data/save")"
[ "$(dd if="$save" bs=1 skip=52 count=11 2> /dev/null)" = "At the ford" ] || fail "the description is not in the file"
grep -q '^unit ' "$WORK/before.txt" || fail "the battle has no units"

run_script "frames 3
key Escape
frames 5
click 610 555
frames 5
click 390 250
click 390 250
frames 10
move 400 300
frames 3
dump $WORK/after.txt
quit"
[ "$RC" = 0 ] || fail "the loading run ended with $RC: $(tail -n 5 "$WORK/stderr")"
[ "$(field "$WORK/after.txt" mode)" = 5 ] || fail "the load did not go to the map: $(head -n 1 "$WORK/after.txt")"

game_state() { grep -v -e '^mode=' -e '^scenarios=' -e '^scenario ' -e '^briefing' "$1"; }
diff <(game_state "$WORK/before.txt") <(game_state "$WORK/after.txt") > "$WORK/diff" ||
  fail "the loaded game differs from the saved one: $(cat "$WORK/diff")"
echo "save_roundtrip: ok"
