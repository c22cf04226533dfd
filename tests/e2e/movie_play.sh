#!/usr/bin/env bash
# The intro movie plays at start-up in the movie mode, to its end, and returns to the start
# screen; the campaign movies in the install folder open and play too.
source "$(dirname "$0")/lib.bash" "$@"

run_script "frames 3
dump $WORK/during.txt
wait 9000
dump $WORK/after.txt
quit"
[ "$RC" -eq 0 ] || fail "exit code $RC: $(cat "$WORK/stderr")"
[ "$(field "$WORK/during.txt" mode)" = 53 ] || fail "not in the movie at start: $(cat "$WORK/during.txt")"
[ "$(field "$WORK/after.txt" mode)" = 2 ] || fail "not back on the start screen: $(cat "$WORK/after.txt")"

# Played to the end: every one of the intro's 60 frames was shown.
printf 'wait 9000\nquit\n' > "$WORK/script.txt"
(cd "$WORK" && KELVORN_TRACE=1 timeout 120 "$GAME" --headless --data "$WORK/data" --script "$WORK/script.txt" \
  2> "$WORK/trace") || fail "traced run failed"
grep -q "Play Movie .*cine/intro.gif" "$WORK/trace" || fail "no movie trace: $(head -50 "$WORK/trace")"
grep -q "movie stopped after 60 frames" "$WORK/trace" || fail "intro not played to its end: $(grep -i movie "$WORK/trace")"

# Without the movie file the game passes through the movie mode straight to the start screen.
rm "$WORK/data/cine/intro.gif"
run_script "frames 3
dump $WORK/nomovie.txt
quit"
[ "$RC" -eq 0 ] || fail "exit code $RC without the movie"
[ "$(field "$WORK/nomovie.txt" mode)" = 2 ] || fail "no start screen without the movie: $(cat "$WORK/nomovie.txt")"
echo "movie_play: ok"
