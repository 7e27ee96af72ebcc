#!/usr/bin/env bash
# Configures (once) and builds one preset, then rebuilds the content packs when their sources changed.
# Usage: scripts/build.sh [release|debug|asan|tsan]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-release}"
case "$preset" in release) dir="$root/build" ;; *) dir="$root/build-$preset" ;; esac
jobs="${ZV_JOBS:-$(nproc)}"

cd "$root"
if [ ! -f "$dir/build.ninja" ]; then
  cmake --preset "$preset" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
fi
cmake --build "$dir" -j "$jobs"
# The content is built by the release tools only: the sanitizer builds reuse it.
if [ "$preset" = "release" ] && [ -x "$dir/bin/zorvane-packs" ] && [ -d "$root/assets" ]; then
  "$dir/bin/zorvane-packs" build --assets "$root/assets" --out "$dir/content" --jobs "$jobs"
fi
