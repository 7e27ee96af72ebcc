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
# Every preset shares one content folder, build/content: the renders are stamped by their inputs, so a sanitizer
# build after the release build finds them done. The program finds it beside itself, through a link.
content="$root/build/content"
if [ -x "$dir/bin/zorvane-packs" ] && [ -d "$root/assets" ]; then
  mkdir -p "$content"
  "$dir/bin/zorvane-packs" build --assets "$root/assets" --out "$content" --jobs "$jobs"
  if [ "$dir" != "$root/build" ]; then ln -sfn "$content" "$dir/content"; fi
fi
