#!/usr/bin/env bash
# F12 during a movie ends the program through the game's own shut-down.
source "$(dirname "$0")/lib.bash" "$@"

printf 'frames 3\nkey F12\nframes 5\ndump %s\n' "$WORK/late.txt" > "$WORK/script.txt"
set +e
(cd "$WORK" && KELVORN_TRACE=1 timeout 120 "$GAME" --headless --data "$WORK/data" --script "$WORK/script.txt" \
  2> "$WORK/trace")
RC=$?
set -e
[ "$RC" -eq 0 ] || fail "exit code $RC: $(tail -20 "$WORK/trace")"
grep -q "endgame called for Movie" "$WORK/trace" || fail "F12 did not end the game: $(tail -20 "$WORK/trace")"
[ ! -e "$WORK/late.txt" ] || fail "the script ran on after F12"
[ "$(stat -c %s "$WORK/data/kelvorn.int")" = 40 ] || fail "the settings were not saved on the way out"
echo "movie_quit: ok"
