#!/usr/bin/env bash
# A whole battle played with the mouse, as two people at one machine would: the start screen, the
# scenario list, the smallest battle with both sides human, the briefing, then turn after turn a
# unit chosen by a click, moved by a click on a hex it can reach and, once it stands next to an
# enemy, an attack by a click on the enemy; every turn ended with the end-turn button, until the
# turn limit decides the battle and the end-of-scenario screen opens. The game plays the same
# way each time, so every step replays the clicks so far and reads the state from a dump.
source "$(dirname "$0")/lib.bash" "$@"

SCRIPT=""
add() { SCRIPT+="$1"$'\n'; }
STEP=0
DUMP=""
# snapshot: replays the clicks so far and dumps the state into $DUMP.
snapshot() {
  STEP=$((STEP + 1))
  DUMP="$WORK/step$STEP.txt"
  run_script "${SCRIPT}dump $DUMP
quit"
  [ "$RC" -eq 0 ] || fail "step $STEP: exit code $RC: $(tail -5 "$WORK/stderr")"
  [ -s "$DUMP" ] || fail "step $STEP: no dump"
}
show() { echo "step $STEP: $* | $(head -n 2 "$DUMP" | tr '\n' ' ')"; }

# The units of a player on the map: "index x y flags mp ammo strength" per line.
units_of() {
  awk -v p="$1" '$1 == "unit" {
    delete f; for (i = 2; i <= NF; ++i) { split($i, kv, "="); f[kv[1]] = kv[2] }
    if (f["player"] == p && f["status"] >= 2) print f["index"], f["x"], f["y"], f["flags"], f["mp"], f["ammo"], f["strength"]
  }' "$DUMP"
}
unit_line() { units_of "$1" | awk -v i="$2" '$1 == i'; }

# Hex distance: columns stand side by side, odd ones half a hex lower.
hexdist() {
  local z1=$(($2 - ($1 - ($1 & 1)) / 2)) z2=$(($4 - ($3 - ($3 & 1)) / 2))
  local dx=$(($1 - $3)) dz=$((z1 - z2))
  local dy=$((-dx - dz))
  dx=${dx#-}
  dy=${dy#-}
  dz=${dz#-}
  local m=$dx
  ((dy > m)) && m=$dy
  ((dz > m)) && m=$dz
  echo $m
}

# The screen point of a hex's centre under the dump's scroll origin, or nothing when the hex is
# outside the part of the map window that no button covers.
screen_of() {
  local view
  view=$(grep -o '^mainscreen view=[0-9-]*,[0-9-]*' "$DUMP" | cut -d= -f2)
  local vx=${view%,*} vy=${view#*,}
  local sx=$((($1 - 1) * 45 + 30 - vx)) sy=$(($2 * 50 + ($1 & 1) * 25 - vy + 22))
  ((sx >= 10 && sx <= 745 && sy >= 35 && sy <= 560)) && echo "$sx $sy"
  return 0
}

# bring_into_view X Y: scrolls with the mouse on the screen's edge until the hex can be clicked.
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

click_hex() {
  bring_into_view "$1" "$2"
  local at
  at=$(screen_of "$1" "$2")
  add "move $at"
  add "frames 3"
  add "click $at"
  # A move or an attack animates inside the click: the clock runs on until it is over.
  add "wait 3000"
  add "frames 5"
  snapshot
}

# The enemy nearest to a hex: "distance index x y".
nearest_enemy() {
  local best=""
  while read -r index x y _; do
    local d
    d=$(hexdist "$1" "$2" "$x" "$y")
    if [ -z "$best" ] || ((d < ${best%% *})); then best="$d $index $x $y"; fi
  done < <(units_of "$3")
  echo "$best"
}

# One player's go: a unit that may still move and fire is chosen by a click, sent by a click to
# the hex of its reach nearest the enemy, and when it then stands next to an enemy it attacks.
ATTACKED=0
play_unit() {
  local player=$1 enemy=$((1 - $1))
  local pick="" pickd=""
  while read -r index x y flags mp ammo _; do
    ((flags & 0x4000)) || continue
    ((flags & 0x2000)) || continue
    ((mp > 0 && ammo > 0)) || continue
    local near
    near=$(nearest_enemy "$x" "$y" "$enemy")
    [ -n "$near" ] || continue
    if [ -z "$pick" ] || ((${near%% *} < pickd)); then
      pick="$index $x $y"
      pickd=${near%% *}
    fi
  done < <(units_of "$player")
  [ -n "$pick" ] || return 0
  read -r index x y <<< "$pick"

  # Select it; a click on the unit already selected would put it down, so that one is clicked twice.
  [ "$(field "$DUMP" unit)" = "$index" ] && click_hex "$x" "$y"
  click_hex "$x" "$y"
  show "player $player selects unit $index at $x,$y"
  [ "$(field "$DUMP" unit)" = "$index" ] || fail "the click on $x,$y did not select unit $index"

  local reach best="" bestd=""
  reach=$(grep -o 'reach=[0-9,;]*' "$DUMP" | cut -d= -f2 | tr ';' ' ')
  for hex in $reach; do
    local hx=${hex%,*} hy=${hex#*,}
    [ "$hx,$hy" = "$x,$y" ] && continue
    local near
    near=$(nearest_enemy "$hx" "$hy" "$enemy")
    if [ -z "$best" ] || ((${near%% *} < bestd)); then
      best="$hx $hy"
      bestd=${near%% *}
    fi
  done
  if [ -n "$best" ]; then
    read -r tx ty <<< "$best"
    click_hex "$tx" "$ty"
    local now
    now=$(unit_line "$player" "$index")
    show "moves unit $index to $tx,$ty: $now"
    read -r _ nx ny _ <<< "$now"
    [ "$nx,$ny" = "$tx,$ty" ] || fail "unit $index did not move to $tx,$ty (stands at $nx,$ny)"
    x=$nx
    y=$ny
  fi

  local near
  near=$(nearest_enemy "$x" "$y" "$enemy")
  [ -n "$near" ] || return 0
  read -r d eindex ex ey <<< "$near"
  ((d <= 1)) || return 0
  local before after
  before="$(unit_line "$player" "$index") / $(unit_line "$enemy" "$eindex")"
  click_hex "$ex" "$ey"
  after="$(unit_line "$player" "$index") / $(unit_line "$enemy" "$eindex")"
  show "unit $index attacks enemy $eindex at $ex,$ey: $before -> $after"
  local flags
  read -r _ _ _ flags _ <<< "$(unit_line "$player" "$index")"
  if [ -z "$flags" ] || ((flags & 0x40)) || [ "$before" != "$after" ]; then ATTACKED=1; fi
}

add "key Escape"
add "frames 5"
snapshot
[ "$(field "$DUMP" mode)" = 2 ] || fail "no start screen"
show "start screen"

add "click 382 555"
add "frames 5"
snapshot
[ "$(field "$DUMP" mode)" = 22 ] || fail "the battle button did not open the scenario list"
row=$(grep -o 'scenario index=[0-9]* file=ford.scn' "$DUMP" | grep -o 'index=[0-9]*' | cut -d= -f2)
[ -n "$row" ] && [ "$row" -lt 7 ] || fail "the small battle is not on the first page of the list"
show "scenario list, the small battle on row $row"

add "click 150 $((263 + 33 * row))"
add "frames 3"
add "click 312 519"  # the second side is played at this machine too
add "frames 3"
snapshot
[ "$(field "$DUMP" scenario_file)" = ford.scn ] || fail "the row did not choose the small battle"
grep -q 'computer=0,0' "$DUMP" || fail "the second side is still the computer's"
add "click 281 556"
add "frames 20"
snapshot
[ "$(field "$DUMP" mode)" = 14 ] || fail "no briefing after the start"
[ "$(field "$DUMP" turn)" = 1 ] || fail "the battle does not begin on turn 1"
show "briefing"

SAW_SECOND=0
for _ in $(seq 1 60); do
  mode=$(field "$DUMP" mode)
  case "$mode" in
    15) break ;;
    14)
      add "click 400 300"
      add "frames 10"
      ;;
    28)
      # The notice of reinforcements that have arrived: a click anywhere closes it.
      show "notice over the map"
      add "click 400 300"
      add "frames 10"
      ;;
    5)
      player=$(field "$DUMP" player)
      [ "$player" = 1 ] && SAW_SECOND=1
      show "player $player on the map, turn $(field "$DUMP" turn)"
      [ "$ATTACKED" = 1 ] || play_unit "$player"
      add "move 774 449"
      add "frames 3"
      add "click 774 449"
      add "frames 10"
      ;;
    *) fail "step $STEP: the battle went to mode $mode" ;;
  esac
  snapshot
done
[ "$(field "$DUMP" mode)" = 15 ] || fail "the battle did not end: $(head -n 3 "$DUMP")"
[ "$SAW_SECOND" = 1 ] || fail "the second player never had a turn"
[ "$ATTACKED" = 1 ] || fail "no unit came to attack"
result=$(field "$DUMP" battle_result)
winner=$(field "$DUMP" winner_side)
show "end of the battle: result $result, winning side $winner"
[ "$result" != -1 ] || fail "the battle ended undecided"
[ "$winner" -lt 2 ] || fail "the battle has no winner"
add "capture $WORK/end.bmp"

# Reveal all, look at the map once more, and leave through its end button.
add "click 626 331"
add "frames 10"
snapshot
[ "$(field "$DUMP" mode)" = 16 ] || fail "reveal did not open the map after the battle"
[ "$(field "$DUMP" buttons)" = 0x88c0 ] || fail "the map after the battle offers $(field "$DUMP" buttons)"
show "the map after the battle"
add "move 774 449"
add "frames 3"
add "click 774 449"
add "frames 10"
snapshot
[ "$(field "$DUMP" mode)" = 2 ] || fail "the end button did not lead back to the start screen"
show "back on the start screen"
[ "$(head -c 2 "$WORK/end.bmp")" = BM ] || fail "no capture of the end screen"
echo "battle_play: ok"
