#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. ZV_PRESET picks the build (release by default).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
preset="${ZV_PRESET:-release}"
case "$preset" in release) dir="$root/build" ;; *) dir="$root/build-$preset" ;; esac
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$preset"
cd "$dir"
ctest --output-on-failure -j "${ZV_JOBS:-$(nproc)}" --timeout 600
