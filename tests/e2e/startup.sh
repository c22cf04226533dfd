#!/usr/bin/env bash
# Start-up plays the intro (Escape ends it) and reaches the start screen; quit shuts down through the game's own path once; a
# missing archive ends the start with an error.
source "$(dirname "$0")/lib.bash" "$@"

run_script "key Escape
frames 5
dump $WORK/dump.txt
wait 60000
dump $WORK/dump2.txt
capture $WORK/shot.bmp
quit"
[ "$RC" -eq 0 ] || fail "exit code $RC: $(cat "$WORK/stderr")"
[ "$(field "$WORK/dump.txt" mode)" = 2 ] || fail "not on the start screen: $(cat "$WORK/dump.txt")"
[ "$(field "$WORK/dump2.txt" mode)" = 2 ] || fail "left the start screen: $(cat "$WORK/dump2.txt")"
[ "$(stat -c %s "$WORK/data/kelvorn.int")" = 40 ] || fail "kelvorn.int is not 40 bytes"
[ "$(head -c 2 "$WORK/shot.bmp")" = BM ] || fail "capture is not a bitmap"
[ "$(stat -c %s "$WORK/shot.bmp")" = 1440054 ] || fail "capture has the wrong size"

# The shut-down runs once, although the window's destruction asks for it a second time.
printf 'quit\n' > "$WORK/script.txt"
(cd "$WORK" && KELVORN_TRACE=1 "$GAME" --headless --data "$WORK/data" --script "$WORK/script.txt" 2> "$WORK/trace") \
  || fail "quit did not exit 0"
[ "$(grep -c 'endgame called' "$WORK/trace")" = 1 ] || fail "shut-down did not run exactly once"

# The script running out ends the game the same way.
run_script "frames 2"
[ "$RC" -eq 0 ] || fail "end of script: exit code $RC"

# Without the archive the start fails loudly.
rm "$WORK/data/vantor.dat"
run_script "quit"
[ "$RC" -ne 0 ] || fail "missing archive gave exit code 0"
grep -q "DoInit : unable to init fast file" "$WORK/stderr" || fail "no trace line on stderr: $(cat "$WORK/stderr")"
echo "startup: ok"
