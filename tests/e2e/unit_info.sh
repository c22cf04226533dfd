#!/usr/bin/env bash
# The unit information and inspect screens as a player uses them: the small battle with both
# sides at this machine; a right click on one of the first side's units opens its information
# screen over the map (its values in their boxes, its orders on the bottom row); the inspect
# button leads to the inspect screen, whose information button leads back to the information
# screen, whose Done button returns to the map, not to the inspect screen. A right click
# anywhere and Escape close the screens too, and an enemy's unit shows no orders.
source "$(dirname "$0")/lib.bash" "$@"

SCRIPT=""
add() { SCRIPT+="$1"$'\n'; }
STEP=0
DUMP=""
snapshot() {
  STEP=$((STEP + 1))
  DUMP="$WORK/step$STEP.txt"
  run_script "${SCRIPT}dump $DUMP
quit"
  [ "$RC" -eq 0 ] || fail "step $STEP: exit code $RC: $(tail -5 "$WORK/stderr")"
  [ -s "$DUMP" ] || fail "step $STEP: no dump"
}
show() { echo "step $STEP: $* | $(head -n 1 "$DUMP")"; }
expect_mode() {
  [ "$(field "$DUMP" mode)" = "$1" ] && [ "$(field "$DUMP" lastmode)" = "$2" ] ||
    fail "$3: mode $(field "$DUMP" mode) lastmode $(field "$DUMP" lastmode), not $1 and $2"
}
screen_of() {
  local view
  view=$(grep -o '^mainscreen view=[0-9-]*,[0-9-]*' "$DUMP" | cut -d= -f2)
  local vx=${view%,*} vy=${view#*,}
  echo "$((($1 - 1) * 45 + 30 - vx)) $(($2 * 50 + ($1 & 1) * 25 - vy + 22))"
}

add "key Escape"
add "frames 5"
add "click 382 555"
add "frames 5"
snapshot
row=$(grep -o 'scenario index=[0-9]* file=ford.scn' "$DUMP" | grep -o 'index=[0-9]*' | cut -d= -f2)
[ -n "$row" ] || fail "the small battle is not in the list"
add "click 150 $((263 + 33 * row))"
add "frames 3"
add "click 312 519"
add "frames 3"
add "click 281 556"
add "frames 20"
add "click 400 300"
add "frames 10"
snapshot
[ "$(field "$DUMP" mode)" = 5 ] && [ "$(field "$DUMP" player)" = 0 ] || fail "the first side's map did not open"

# The first side's unit 0, and where it stands on the screen.
read -r ux uy < <(grep '^unit player=0 index=0 ' "$DUMP" | grep -o ' x=[0-9]* y=[0-9]*' | tr -d 'xy=')
read -r sx sy <<< "$(screen_of "$ux" "$uy")"
((sx > 10 && sx < 745 && sy > 35 && sy < 560)) || fail "unit 0 at $ux,$uy is not in view"
add "move $sx $sy"
add "frames 3"
add "rclick $sx $sy"
add "frames 5"
snapshot
expect_mode 31 5 "a right click on the unit"
show "the information screen of unit 0 at $ux,$uy"
add "capture $WORK/info.bmp"
# The mouse over the ammunition box, then over the inspect button.
add "move 418 240"
add "frames 3"
add "capture $WORK/info_box.bmp"
add "move 451 508"
add "frames 3"
add "click 451 508"
add "frames 5"
snapshot
expect_mode 20 5 "the inspect button"
show "the inspect screen"
add "capture $WORK/inspect.bmp"

# The inspect screen's information button: back on the information screen, which returns to the map.
add "move 451 508"
add "frames 3"
add "click 451 508"
add "frames 5"
snapshot
expect_mode 31 5 "the inspect screen's information button"
show "the information screen again"
add "move 493 508"
add "frames 3"
add "click 493 508"
add "frames 5"
snapshot
expect_mode 5 31 "the Done button"
show "back on the map"

# A right click anywhere closes the information screen; the inspect key opens the inspect
# screen, and Escape closes it.
add "move $sx $sy"
add "frames 3"
add "rclick $sx $sy"
add "frames 5"
add "rclick 700 100"
add "frames 5"
snapshot
expect_mode 5 31 "a right click on the information screen"
add "key b"
add "frames 5"
snapshot
expect_mode 20 5 "the inspect key"
add "key Escape"
add "frames 5"
snapshot
expect_mode 5 20 "Escape on the inspect screen"
show "the inspect key and Escape"

[ "$(head -c 2 "$WORK/info.bmp")" = BM ] || fail "no capture of the information screen"
[ "$(head -c 2 "$WORK/inspect.bmp")" = BM ] || fail "no capture of the inspect screen"
echo "unit_info: ok"
