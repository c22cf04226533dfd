#!/usr/bin/env bash
# The force overview from the battle map: the forces button opens it with the unit selected on
# the map chosen, a row click chooses another unit, the unit is renamed, then disbanded after the
# question (outside the pre-battle review this brings no prestige back), and Back returns to the
# map. Buttons (screen pixels, the middle of each): rows x 378 and 521, y 92 + 88 k; disband
# 319,521; rename 519,521; back 566,521; the requester's Yes 513,304.
source "$(dirname "$0")/lib.bash" "$@"

run_script "key Escape
frames 5
click 382 555
frames 5
click 166 263
frames 3
click 281 556
frames 5
click 400 300
frames 5
dump $WORK/battle.txt
click 774 233
frames 5
dump $WORK/forces.txt
capture $WORK/forces.bmp
click 378 180
frames 3
dump $WORK/chosen.txt
click 519 521
frames 3
key End
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
text Iron Guard
key Return
frames 3
dump $WORK/renamed.txt
move 159 121
wait 200
move 130 72
wait 200
move 399 521
wait 200
capture $WORK/hover.bmp
click 319 521
frames 3
capture $WORK/question.bmp
click 513 304
frames 5
dump $WORK/disbanded.txt
click 566 521
frames 5
dump $WORK/back.txt
quit"
[ "$RC" -eq 0 ] || fail "exit code $RC: $(tail -5 "$WORK/stderr")"
[ "$(field "$WORK/battle.txt" mode)" = 5 ] || fail "not on the battle map: $(head -1 "$WORK/battle.txt")"
forces=$WORK/forces.txt
[ "$(field "$forces" mode)" = 25 ] || fail "the forces button did not open the overview: $(head -1 "$forces")"
grep -q "^forces review=0 " "$forces" || fail "the overview thinks it is the review: $(grep '^forces ' "$forces")"
count=$(grep -o "^forces review=0 count=[0-9]*" "$forces" | grep -o "[0-9]*$")
[ "$count" -ge 2 ] || fail "the overview lists $count units"
selected=$(field "$WORK/battle.txt" unit)
grep -q "^forces .* chosen=$selected " "$forces" || fail "unit $selected of the map is not chosen: $(grep '^forces ' "$forces")"

chosen=$WORK/chosen.txt
# The page starts at the map's unit; the second row shows the entry after the scroll.
scroll=$(grep -o "^forces .* scroll=[0-9]*" "$forces" | grep -o "[0-9]*$")
second=$(grep -o "^forces .* units=[0-9,]*" "$forces" | sed 's/.*units=//' | cut -d, -f$((scroll + 2)))
grep -q "^forces .* chosen=$second panel=1 " "$chosen" || fail "the second row did not choose unit $second: $(grep '^forces ' "$chosen")"
grep -q "^forces .* chosen=$second .* name=\"Iron Guard\"" "$WORK/renamed.txt" ||
  fail "the rename did not take: $(grep '^forces ' "$WORK/renamed.txt")"

gone=$WORK/disbanded.txt
[ "$(field "$gone" mode)" = 25 ] || fail "the question did not return to the overview: $(head -1 "$gone")"
grep -q "^unit player=0 index=$second " "$gone" && fail "unit $second is still in the table"
left=$(grep -o "^forces review=0 count=[0-9]*" "$gone" | grep -o "[0-9]*$")
[ "$left" -eq $((count - 1)) ] || fail "the list holds $left units after the disband, not $((count - 1))"
[ "$(field "$gone" prestige)" = "$(field "$forces" prestige)" ] || fail "disbanding outside the review paid prestige"
[ "$(field "$WORK/back.txt" mode)" = 5 ] || fail "Back did not return to the map: $(head -1 "$WORK/back.txt")"
[ "$(head -c 2 "$WORK/forces.bmp")" = BM ] || fail "no capture"
[ -n "${KEEP_CAPTURES:-}" ] && cp "$WORK"/*.bmp "$KEEP_CAPTURES"/ 2>/dev/null || true
echo "forces_overview: ok"
