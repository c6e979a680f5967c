#!/usr/bin/env bash
# How far a change to each host header reaches: for every header of src/host (and src/host/sdl),
# the object files that a build remakes after it changes, split into the host's own objects (the
# engine and its SDL modules), the game's (the families above the host, and main), and the
# tests, benchmarks and fuzz targets.
#
#   tools/rebuild_fanout.sh [BUILD_DIR]
#
# BUILD_DIR (default build) is a Ninja build that has been built: the count comes from the
# compiler's own record of what each object includes (ninja -t deps), which is what Ninja reads
# to decide what a touched header remakes. (A dry run after `touch` cannot say: with globbed
# sources, Ninja first re-runs CMake and stops there.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  echo "no Ninja build in $build: configure one with cmake -B $build -G Ninja and build it" >&2
  exit 2
fi

printf '%-30s %5s %5s %12s\n' "header" "host" "game" "tests+bench"
ninja -C "$build" -t deps | awk -v src="$root/src/" '
  function kind(o) {
    if (o ~ /CMakeFiles\/jiedai_(host|sdl|ffmpeg|video|mixer|audio|display)\.dir\//) return "host"
    if (o ~ /^src\//) return "game"
    return "other"
  }
  /^[^ ]/ {
    object = $1; sub(/:$/, "", object)
    k = kind(object); total[k]++
    if ($0 !~ /VALID/) stale++
    next
  }
  {
    path = $1
    if (path ~ /family_views\/[^\/]+\//) sub(/.*family_views\/[^\/]+\//, "", path)
    else if (index(path, src) == 1) path = substr(path, length(src) + 1)
    else next
    if (path !~ /^host\/[^ ]*\.h$/) next
    if (seen[object, path]++) next
    count[path, k]++; headers[path] = 1
  }
  END {
    if (stale) printf "warning: %d objects have no current record; build first\n", stale > "/dev/stderr"
    printf "%-30s %5d %5d %12d\n", "(objects in all)", total["host"], total["game"], total["other"] > "/dev/stderr"
    for (h in headers)
      printf "%-30s %5d %5d %12d\n", h, count[h, "host"], count[h, "game"], count[h, "other"]
  }' 2>&1 | LC_ALL=C sort -k1,1 -s | sed '/^(objects/{h;d};${G}'
