# Shared by the end-to-end scripts: a private copy of the install folder and a headless run.
# Usage in a test: source "$(dirname "$0")/lib.bash" "$@"
set -euo pipefail
GAME=$1
DATA=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp -r "$DATA" "$WORK/data"
rm -f "$WORK/data/kelvorn.int"

fail() { echo "FAIL: $*" >&2; exit 1; }

# run_script SCRIPT_TEXT: runs the game headless on the private install folder; the exit code
# is in $RC, stderr in $WORK/stderr.
run_script() {
  printf '%s\n' "$1" > "$WORK/script.txt"
  set +e
  (cd "$WORK" && timeout 120 "$GAME" --headless --data "$WORK/data" --script "$WORK/script.txt" 2> "$WORK/stderr")
  RC=$?
  set -e
}

# field FILE NAME: the value of NAME= in a dump's first line holding it.
field() { grep -o "\b$2=[^ ]*" "$1" | head -n 1 | cut -d= -f2; }
