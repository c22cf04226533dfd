#!/usr/bin/env bash
# The computer plays a side: the small battle started with its second side left to the computer,
# the human's first turn ended with the end-turn button, the computer's turn played by the main
# loop as soon as its briefing is closed, and the game back to the human at the next turn. The
# dumps before and after show the computer's units moved toward the human's and fired on them.
source "$(dirname "$0")/lib.bash" "$@"

run_script "key Escape
frames 5
click 382 555
frames 5
dump $WORK/list.txt
quit"
[ "$RC" -eq 0 ] || fail "exit code $RC: $(tail -5 "$WORK/stderr")"
row=$(grep -o 'scenario index=[0-9]* file=ford.scn' "$WORK/list.txt" | grep -o 'index=[0-9]*' | cut -d= -f2)
[ -n "$row" ] && [ "$row" -lt 7 ] || fail "the small battle is not on the first page of the list"

run_script "key Escape
frames 5
click 382 555
frames 5
click 150 $((263 + 33 * row))
frames 3
dump $WORK/chosen.txt
click 281 556
frames 20
click 400 300
frames 10
dump $WORK/before.txt
move 774 449
frames 3
click 774 449
frames 10
dump $WORK/briefing.txt
click 400 300
frames 10
wait 30000
frames 20
dump $WORK/after.txt
quit"
[ "$RC" -eq 0 ] || fail "exit code $RC: $(tail -5 "$WORK/stderr")"
[ "$(field "$WORK/chosen.txt" scenario_file)" = ford.scn ] || fail "the row did not choose the small battle"
[ "$(field "$WORK/chosen.txt" computer)" = 0,1 ] || fail "the second side is not the computer's: $(field "$WORK/chosen.txt" computer)"
[ "$(field "$WORK/before.txt" mode)" = 5 ] || fail "the battle map is not open: $(head -2 "$WORK/before.txt")"
[ "$(field "$WORK/before.txt" player)" = 0 ] || fail "the human does not play first"
[ "$(field "$WORK/briefing.txt" player)" = 1 ] || fail "the end-turn button did not hand over to the computer"
[ "$(field "$WORK/after.txt" turn)" = 2 ] || fail "the game did not go on to the next turn: $(head -3 "$WORK/after.txt")"
[ "$(field "$WORK/after.txt" player)" = 0 ] || fail "the next turn is not the human's"
[ "$(field "$WORK/after.txt" battle_result)" = -1 ] || fail "the battle ended in the computer's turn"

# Unit lines of a player: "index x y strength ammo flags".
units_of() {
  awk -v p="$2" '$1 == "unit" {
    delete f; for (i = 2; i <= NF; ++i) { split($i, kv, "="); f[kv[1]] = kv[2] }
    if (f["player"] == p && f["status"] >= 2) print f["index"], f["x"], f["y"], f["strength"], f["ammo"], f["flags"]
  }' "$1"
}
# The mean column of a player's units, times ten.
mean_x() { units_of "$1" "$2" | awk '{ s += $2; n++ } END { if (n) printf "%d", 10 * s / n; else print 0 }'; }

moved=$(join <(units_of "$WORK/before.txt" 1 | sort) <(units_of "$WORK/after.txt" 1 | sort) |
  awk '$2 != $7 || $3 != $8' | wc -l)
echo "computer units moved: $moved of $(units_of "$WORK/before.txt" 1 | wc -l)"
[ "$moved" -ge 3 ] || fail "the computer moved $moved units"

# The human's units stand west of the computer's: the computer's force came closer.
human=$(mean_x "$WORK/before.txt" 0)
before=$(mean_x "$WORK/before.txt" 1)
after=$(mean_x "$WORK/after.txt" 1)
echo "mean column x10: human $human, computer $before -> $after"
((human < before)) || fail "the battle does not set the human west of the computer"
((after < before)) || fail "the computer's units did not advance toward the human's"

# Every attack goes through the combat rules: the computer's units that fired spent ammunition,
# or a human unit lost strength.
fired=$(join <(units_of "$WORK/before.txt" 1 | sort) <(units_of "$WORK/after.txt" 1 | sort) | awk '$10 < $5' | wc -l)
hurt=$(join <(units_of "$WORK/before.txt" 0 | sort) <(units_of "$WORK/after.txt" 0 | sort) | awk '$9 < $4' | wc -l)
lost=$(($(units_of "$WORK/before.txt" 0 | wc -l) - $(units_of "$WORK/after.txt" 0 | wc -l)))
echo "computer units that fired: $fired; human units hurt: $hurt, lost: $lost"
((fired + hurt + lost > 0)) || fail "the computer attacked nothing"
echo "computer_turn: ok"
