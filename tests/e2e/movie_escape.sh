#!/usr/bin/env bash
# Escape or the release of a mouse button ends the intro movie early; other keys do nothing.
source "$(dirname "$0")/lib.bash" "$@"

for stop in "key Escape" "click 400 300" "rclick 10 10"; do
  printf 'frames 3\nkey a\nkey Return\nframes 3\ndump %s\n%s\nframes 3\ndump %s\nquit\n' \
    "$WORK/before.txt" "$stop" "$WORK/after.txt" > "$WORK/script.txt"
  (cd "$WORK" && KELVORN_TRACE=1 timeout 120 "$GAME" --headless --data "$WORK/data" --script "$WORK/script.txt" \
    2> "$WORK/trace") || fail "$stop: exit code $?"
  [ "$(field "$WORK/before.txt" mode)" = 53 ] || fail "$stop: other keys ended the movie: $(cat "$WORK/before.txt")"
  [ "$(field "$WORK/after.txt" mode)" = 2 ] || fail "$stop: the movie did not end: $(cat "$WORK/after.txt")"
  frames=$(grep -o "movie stopped after [0-9]* frames" "$WORK/trace" | grep -o "[0-9]*")
  [ -n "$frames" ] && [ "$frames" -lt 60 ] || fail "$stop: the movie was not cut short ($frames frames)"
done
echo "movie_escape: ok"
