#!/usr/bin/env bash
# The high-score screen from the start screen opens an entry's dossier and comes back; a broken
# saved game on the load screen is refused with a notice, and the screen stays for another choice.
source "$(dirname "$0")/lib.bash" "$@"

# One used entry of five: "Harlan Voss", score 233, nation 8, then four empty ones.
entry=$(mktemp)
{ printf '\x01Harlan Voss'; head -c $((50 - 11 + 2)) /dev/zero; printf '\x08'; head -c $((1184 - 53)) /dev/zero
  printf '\xe9\x00'; } > "$entry"
{ cat "$entry"; head -c $((4 * 1187)) /dev/zero; } > "$WORK/data/high.scr"
rm -f "$entry"
[ "$(stat -c %s "$WORK/data/high.scr")" = 5935 ] || fail "the test's table is not 5,935 bytes"

run_script "frames 3
key Escape
frames 5
click 534 555
frames 5
dump $WORK/scores.txt
click 165 142
frames 5
dump $WORK/dossier.txt
click 749 550
frames 5
dump $WORK/back.txt
click 739 557
frames 5
dump $WORK/start.txt
quit"
[ "$RC" = 0 ] || fail "the run ended with $RC: $(tail -n 5 "$WORK/stderr")"
[ "$(field "$WORK/scores.txt" mode)" = 18 ] || fail "no high-score screen: $(head -n 1 "$WORK/scores.txt")"
[ "$(field "$WORK/dossier.txt" mode)" = 17 ] || fail "the entry's dossier did not open: $(head -n 1 "$WORK/dossier.txt")"
[ "$(field "$WORK/back.txt" mode)" = 18 ] || fail "the dossier did not close: $(head -n 1 "$WORK/back.txt")"
[ "$(field "$WORK/start.txt" mode)" = 2 ] || fail "back did not reach the start screen: $(head -n 1 "$WORK/start.txt")"

mkdir -p "$WORK/data/save"
printf 'not a saved game' > "$WORK/data/save/broken.sav"
run_script "frames 3
key Escape
frames 5
click 610 555
frames 5
click 390 250
click 390 250
frames 5
dump $WORK/notice.txt
click 400 300
frames 5
dump $WORK/refused.txt
quit"
[ "$RC" = 0 ] || fail "the run ended with $RC: $(tail -n 5 "$WORK/stderr")"
[ "$(field "$WORK/notice.txt" mode)" = 28 ] || fail "no notice of the refusal: $(head -n 1 "$WORK/notice.txt")"
[ "$(field "$WORK/refused.txt" mode)" = 10 ] || fail "the load screen did not stay: $(head -n 1 "$WORK/refused.txt")"
echo "save_screens: ok"
