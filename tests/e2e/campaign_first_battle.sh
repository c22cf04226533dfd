#!/usr/bin/env bash
# A campaign from the start screen: the campaign choice lists the sample campaign, its start plays
# the opening movie and text, the first battle is played to its end by ending turns until time
# runs out (a lost battle), and the campaign's branch for a loss brings up its next battle. The
# first two clicks after the start end the opening movie and close the opening text.
source "$(dirname "$0")/lib.bash" "$@"

SCRIPT="key Escape
frames 5
click 420 555
frames 5
dump $WORK/choice.txt
capture $WORK/choice.bmp
click 100 263
frames 3
click 270 556
frames 10
click 400 300
frames 10
click 400 300
frames 10
dump $WORK/opened.txt"
# Each round ends player 0's turn, clicks the computer's briefing away and lets it play its turn
# (its moves are animated: the wait covers them), and clicks the next briefing or end screen
# away; a click at the bottom edge lands on no map hex.
for round in $(seq 1 12); do
  SCRIPT="$SCRIPT
click 774 449
frames 10
click 5 590
wait 60000
frames 10
click 5 590
frames 10
dump $WORK/round$round.txt"
done
SCRIPT="$SCRIPT
capture $WORK/next.bmp
quit"
run_script "$SCRIPT"
[ "$RC" -eq 0 ] || fail "exit code $RC: $(tail -5 "$WORK/stderr")"

[ "$(field "$WORK/choice.txt" mode)" = 23 ] || fail "no campaign choice: $(head -1 "$WORK/choice.txt")"
grep -q "campaign index=0 file=tidewater.cam nation=1" "$WORK/choice.txt" || fail "the sample campaign is not listed"
grep -q "^campaign active=1 block=0 " "$WORK/opened.txt" || fail "the campaign did not start: $(grep '^campaign ' "$WORK/opened.txt")"

# The first battle ended lost on time, and the saltmarsh battle (block 2) followed.
grep -l "^campaign active=1 block=2 " "$WORK"/round*.txt > /dev/null || fail "no next battle: $(grep -h '^campaign \|^mode' "$WORK"/round12.txt)"
last=$WORK/round12.txt
grep -q "^campaign active=1 block=2 result=3 blocks=5 file=tidewater.cam played=3,-,-,-,- .*scenario=saltmrsh.scn" "$last" ||
  fail "the campaign did not book the loss and go on: $(grep '^campaign ' "$last")"
# The next battle is loaded and started: a later battle opens with the review of the forces
# carried over (mode 25), or, where that screen is not there yet, waits on the campaign's own
# map view (mode 1).
mode=$(field "$last" mode)
case "$mode" in 1 | 5 | 14 | 25 | 26) ;; *) fail "not in the next battle: mode $mode" ;; esac
[ "$(head -c 2 "$WORK/next.bmp")" = BM ] || fail "no capture of the next battle"
