#!/usr/bin/env bash
# From the start screen to a battle, as a player does it: the battle button, the scenario list,
# a row chosen, the start button, the turn briefing, a click into the battle map. Then the back
# button of the list, and the e-mail panel's way back.
#
# Where the buttons are (screen pixels, the middle of each):
#   start screen (mode 2), one row at y 555: battle 382, campaign 420, network 458, e-mail 496,
#     high scores 534, editor 572, load 610, intro 648, credits 686, quit 724
#   scenario choice (mode 22): list rows x 166, y 263 + 33 k (k 0-6); page up 316,255; page down
#     316,467; description up 316,41, down 316,185; player 0: raise 50,497, lower 50,542,
#     computer 99,519, human 131,519; player 1: raise 231,497, lower 231,542, computer 280,519,
#     human 312,519; start 281,556; back 312,556
#   turn briefing (mode 14) and end of scenario (mode 15): a click anywhere closes them; the end
#     screen's reveal button is at 626,331
#   e-mail choice (mode 4): new game 290,251, load game 290,216, OK 513,304, back 552,304
source "$(dirname "$0")/lib.bash" "$@"

run_script "key Escape
frames 5
dump $WORK/start.txt
click 382 555
frames 5
dump $WORK/list.txt
click 166 395
frames 3
dump $WORK/empty_row.txt
click 166 263
frames 3
dump $WORK/chosen.txt
click 99 519
click 312 519
click 50 497
frames 3
dump $WORK/players.txt
capture $WORK/list.bmp
click 281 556
frames 5
dump $WORK/briefing.txt
capture $WORK/briefing.bmp
click 400 300
frames 5
dump $WORK/battle.txt
quit"
[ "$RC" -eq 0 ] || fail "exit code $RC: $(cat "$WORK/stderr")"
[ "$(field "$WORK/start.txt" mode)" = 2 ] || fail "not on the start screen: $(cat "$WORK/start.txt")"
[ "$(field "$WORK/list.txt" mode)" = 22 ] || fail "the battle button did not open the list"
count=$(field "$WORK/list.txt" scenarios)
[ "$count" -ge 2 ] || fail "the list holds $count scenarios"
# Only battles for two players are listed, from both scenario folders.
grep -q 'scenario index=.* folder=3' "$WORK/list.txt" || fail "nothing from the scenario folder"
grep -q 'scenario index=.* folder=5' "$WORK/list.txt" || fail "nothing from the user-scenario folder"
! grep -q 'file=threeflags.scn\|file=fourcorners.scn' "$WORK/list.txt" || fail "a battle for more players is listed"
[ "$(field "$WORK/empty_row.txt" scenario_selected)" = -1 ] || fail "a row without a scenario chose one"
[ "$(field "$WORK/chosen.txt" scenario_selected)" = 0 ] || fail "the first row was not chosen"
first=$(field "$WORK/chosen.txt" scenario_file)
[ "$(field "$WORK/players.txt" computer)" = 1,0 ] || fail "the toggles: $(field "$WORK/players.txt" computer)"
[ "$(field "$WORK/players.txt" modifiers)" = 125,100 ] || fail "the modifier: $(field "$WORK/players.txt" modifiers)"
[ "$(field "$WORK/briefing.txt" mode)" = 14 ] || fail "the start did not reach the briefing: $(head -3 "$WORK/briefing.txt")"
[ "$(field "$WORK/briefing.txt" turn)" = 1 ] || fail "the battle did not start on turn 1"
# Player 1 plays at this machine, player 0 is the computer.
[ "$(field "$WORK/briefing.txt" local)" = 1 ] || fail "the local player: $(field "$WORK/briefing.txt" local)"
grep -q '^briefing box=173 text=.* - turn 1 of ' "$WORK/briefing.txt" || fail "no turn line in the briefing"
mode=$(field "$WORK/battle.txt" mode)
[ "$mode" = 5 ] || [ "$mode" = 26 ] || [ "$mode" = 14 ] || fail "the briefing led to mode $mode"
[ "$(head -c 2 "$WORK/briefing.bmp")" = BM ] || fail "no capture of the briefing"
echo "chose $first, reached mode $mode"

# Back from the list, and the e-mail panel: a new game asks the first name and lists the battles
# with both players at this machine; back returns to the start screen.
run_script "key Escape
frames 3
click 382 555
frames 3
click 312 556
frames 3
dump $WORK/back.txt
click 496 555
frames 3
dump $WORK/email.txt
click 290 251
click 513 304
text Able
key Return
frames 3
dump $WORK/email_list.txt
click 312 556
frames 3
click 496 555
frames 3
click 552 304
frames 3
dump $WORK/email_back.txt
quit"
[ "$RC" -eq 0 ] || fail "exit code $RC: $(cat "$WORK/stderr")"
[ "$(field "$WORK/back.txt" mode)" = 2 ] || fail "back did not return to the start screen"
[ "$(field "$WORK/email.txt" mode)" = 4 ] || fail "the e-mail button did not open its panel"
[ "$(field "$WORK/email_list.txt" mode)" = 22 ] || fail "the new e-mail game did not open the list"
[ "$(field "$WORK/email_list.txt" email)" = 1 ] || fail "the e-mail game was forgotten"
[ "$(field "$WORK/email_list.txt" computer)" = 0,0 ] || fail "an e-mail game has a computer player"
[ "$(field "$WORK/email_back.txt" mode)" = 2 ] || fail "the panel's back did not return to the start screen"
echo "start_battle: ok"
