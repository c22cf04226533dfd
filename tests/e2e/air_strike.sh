#!/usr/bin/env bash
# An air strike flown as a player would, then the struck unit made whole again from its
# information screen: the small battle with both sides at this machine; the first side opens the
# air mission menu from the map's bar, picks the strike row, launches it and clicks an enemy
# unit; the aircraft flies in, attacks and leaves, and the points are spent. The turn passes, and
# the second side right-clicks its struck unit, orders replacements on its information screen and
# is back on the map with the unit stronger. Every step replays the clicks so far and reads the
# state from a dump.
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
show() { echo "step $STEP: $* | $(head -n 2 "$DUMP" | tr '\n' ' ')"; }

# "x y strength ammo status" of a unit.
unit_of() {
  awk -v p="$1" -v i="$2" '$1 == "unit" {
    delete f; for (k = 2; k <= NF; ++k) { split($k, kv, "="); f[kv[1]] = kv[2] }
    if (f["player"] == p && f["index"] == i) print f["x"], f["y"], f["strength"], f["ammo"], f["status"]
  }' "$DUMP"
}
air_points() { grep -o "^airmission player=$1 points=[0-9]*" "$DUMP" | cut -d= -f3; }

# The screen point of a hex's centre, or nothing when it is not clear of the bars.
screen_of() {
  local view
  view=$(grep -o '^mainscreen view=[0-9-]*,[0-9-]*' "$DUMP" | cut -d= -f2)
  local vx=${view%,*} vy=${view#*,}
  local sx=$((($1 - 1) * 45 + 30 - vx)) sy=$(($2 * 50 + ($1 & 1) * 25 - vy + 22))
  ((sx >= 10 && sx <= 745 && sy >= 35 && sy <= 560)) && echo "$sx $sy"
  return 0
}
bring_into_view() {
  local tries=0
  while [ -z "$(screen_of "$1" "$2")" ]; do
    tries=$((tries + 1))
    [ $tries -le 6 ] || fail "hex $1,$2 does not come into view"
    local view
    view=$(grep -o '^mainscreen view=[0-9-]*,[0-9-]*' "$DUMP" | cut -d= -f2)
    local sx=$((($1 - 1) * 45 + 30 - ${view%,*})) sy=$(($2 * 50 + ($1 & 1) * 25 - ${view#*,} + 22))
    if ((sx > 745)); then add "move 799 300"; elif ((sx < 10)); then add "move 0 300"; fi
    if ((sy > 560)); then add "move 400 599"; elif ((sy < 35)); then add "move 400 0"; fi
    add "frames 30"
    add "move 400 300"
    add "frames 2"
    snapshot
  done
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
[ "$(field "$DUMP" mode)" = 5 ] || fail "the battle map did not open"
[ "$(field "$DUMP" player)" = 0 ] || fail "the first side does not begin"
points0=$(air_points 0)
show "battle map, the first side has $points0 mission points"

# The air mission button of the bar opens the menu.
add "move 774 55"
add "frames 3"
add "click 774 55"
add "frames 5"
snapshot
[ "$(field "$DUMP" mode)" = 34 ] || fail "the air mission button did not open the menu"
add "capture $WORK/menu.bmp"
show "the air mission menu"

# open_menu_and_launch ROW_Y: the air mission button of the bar, the row, then Launch: target
# choice over the map.
open_menu_and_launch() {
  add "move 774 55"
  add "frames 3"
  add "click 774 55"
  add "frames 5"
  add "click 331 $1"
  add "frames 3"
  add "click 532 511"
  add "frames 5"
}
# fly_to X Y: a click on the hex once it is in view; the flight runs inside the click.
fly_to() {
  bring_into_view "$1" "$2"
  local at
  at=$(screen_of "$1" "$2")
  add "move $at"
  add "frames 3"
  add "click $at"
  add "wait 20000"
  add "frames 10"
  snapshot
}

# The enemy lies hidden beyond the ford: a recon flight over its first unit shows it.
read -r tindex tx ty < <(awk '$1 == "unit" {
    delete f; for (k = 2; k <= NF; ++k) { split($k, kv, "="); f[kv[1]] = kv[2] }
    if (f["player"] == 1 && f["status"] >= 2) { print f["index"], f["x"], f["y"]; exit }
  }' "$DUMP")
[ -n "$tindex" ] || fail "no enemy unit on the map"
# A right click anywhere closes the menu again.
add "rclick 600 200"
add "frames 3"
snapshot
[ "$(field "$DUMP" mode)" = 5 ] || fail "a right click did not close the menu"
open_menu_and_launch 323
snapshot
[ "$(field "$DUMP" mode)" = 36 ] || fail "Launch on the recon row did not start the target choice"
show "choosing the recon flight's target"
fly_to "$tx" "$ty"
[ "$(field "$DUMP" mode)" = 5 ] || fail "after the recon flight the game is in mode $(field "$DUMP" mode)"
points_recon=$(air_points 0)
show "recon over $tx,$ty: points $points0 -> $points_recon"
[ "$points_recon" -eq $((points0 - 2)) ] || fail "the recon flight did not spend its 2 points"
[ "$(field "$DUMP" mission_unit)" = none ] || fail "the recon aircraft did not leave"

# The strike on the unit the recon flight found.
read -r _ _ before _ _ <<< "$(unit_of 1 "$tindex")"
open_menu_and_launch 255
snapshot
[ "$(field "$DUMP" mode)" = 36 ] || fail "Launch on the strike row did not start the target choice"
add "capture $WORK/target.bmp"
fly_to "$tx" "$ty"
mode=$(field "$DUMP" mode)
[ "$mode" = 5 ] || fail "after the strike the game is in mode $mode"
read -r _ _ after _ status <<< "$(unit_of 1 "$tindex")"
points_after=$(air_points 0)
show "the strike on enemy $tindex at $tx,$ty: strength $before -> $after, points $points_recon -> $points_after"
[ "$points_after" -eq $((points_recon - 10)) ] || fail "the strike did not spend its 10 points"
[ "$(field "$DUMP" mission_unit)" = none ] || fail "the strike aircraft did not leave"
grep -q "^unit player=0 .*equip=34 " "$DUMP" && fail "the strike aircraft is still in the unit table"
[ -n "$after" ] && [ "$after" -lt "$before" ] || fail "the strike did no harm to enemy $tindex"

# The turn passes to the second side.
add "move 774 449"
add "frames 3"
add "click 774 449"
add "frames 10"
snapshot
for _ in 1 2 3; do
  [ "$(field "$DUMP" mode)" = 5 ] && break
  add "click 400 300"
  add "frames 10"
  snapshot
done
[ "$(field "$DUMP" mode)" = 5 ] && [ "$(field "$DUMP" player)" = 1 ] || fail "the second side's turn did not come"
show "the second side's turn"

# A right click on the struck unit opens its information screen; replacements make it stronger.
bring_into_view "$tx" "$ty"
at=$(screen_of "$tx" "$ty")
add "move $at"
add "frames 3"
add "rclick $at"
add "frames 5"
snapshot
[ "$(field "$DUMP" mode)" = 31 ] || fail "the right click did not open the unit's information screen"
add "capture $WORK/struck.bmp"
add "move 325 508"
add "frames 3"
add "click 325 508"
add "frames 5"
snapshot
[ "$(field "$DUMP" mode)" = 5 ] || fail "ordering replacements did not close the screen"
read -r _ _ mended _ _ <<< "$(unit_of 1 "$tindex")"
show "replacements for enemy $tindex: strength $after -> $mended"
[ "$mended" -gt "$after" ] || fail "the replacements did not reach the unit"
line=$(grep "^unit player=1 index=$tindex " "$DUMP")
flags=$(grep -o 'flags=0x[0-9a-f]*' <<< "$line" | cut -d= -f2)
(( flags & 0x10 )) || fail "the unit is not done for the turn after its replacements"
[ "$(head -c 2 "$WORK/menu.bmp")" = BM ] || fail "no capture of the menu"
echo "air_strike: ok"
