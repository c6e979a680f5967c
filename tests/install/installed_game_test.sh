#!/usr/bin/env bash
# The game as `cmake --install` puts it runs from its prefix alone: it reads the resources in
# PREFIX/share/jiedai (a scene broken there fails `check`), and opens the offscreen screen
# through the display module in PREFIX/lib/jiedai.
#   installed_game_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/data"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
game=$prefix/bin/jiedai
fail() { echo "FAILED: $*" >&2; exit 1; }

"$game" check >"$work/check.txt" 2>&1 || { cat "$work/check.txt"; fail "check of the installed resources"; }
"$game" --headless --frames 60 --data-dir "$work/data" || fail "a headless run"
for f in share/applications/jiedai.desktop share/icons/hicolor/256x256/apps/jiedai.png lib/jiedai/jiedai_display.so lib/jiedai/jiedai_audio.so; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done

reply=$(printf 'load S2_Stage1_1\nframe 2\nscreenshot %s\nquit\n' "$work/shot.png" |
  "$game" --control --headless --seed 1 --data-dir "$work/data")
[ "$(echo "$reply" | sed -n 3p)" = '{"ok":true}' ] || fail "screenshot through the installed display module: $reply"
[ -s "$work/shot.png" ] || fail "no screenshot written"

echo '{' >"$prefix/share/jiedai/scenes/S3_GameOver.json"
if "$game" check >"$work/check.txt" 2>&1; then fail "check passed a broken S3_GameOver: it did not read the installed resources"; fi
grep -q S3_GameOver "$work/check.txt" || { cat "$work/check.txt"; fail "check does not name the broken scene"; }
rm -rf "$work"
echo "installed game runs"
