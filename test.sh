#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, then the tour of every screen.
# ZV_PRESET picks the build: release (default), asan (address and undefined behaviour) or tsan (threads).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
preset="${ZV_PRESET:-release}"
case "$preset" in release) dir="$root/build" ;; *) dir="$root/build-$preset" ;; esac
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$preset"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/sanitizers/leak_suppressions.txt}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/thread_suppressions.txt}"
# The software GL driver draws on threads of its own unless told not to. The sanitizer runs want none: the thread
# sanitizer cannot see into them, and the leak checker's stop-the-world at exit can trip over them as they end.
if [ "$preset" != "release" ]; then export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"; fi
cd "$dir"
if [ "$preset" = "release" ]; then
  ctest --output-on-failure -j "${ZV_JOBS:-$(nproc)}" --timeout 600
else
  # Every shipped chart is played through once in the release run; under a sanitizer one track's charts stand for
  # them all (they run the same code), which halves the time.
  ctest --output-on-failure -j "${ZV_JOBS:-$(nproc)}" --timeout 600 -E '^PerfectPlay\.'
  ctest --output-on-failure -j "${ZV_JOBS:-$(nproc)}" --timeout 600 -R '^PerfectPlay\.argonovice\.'
fi
if [ "$preset" = "release" ]; then
  # Every screen, in every language, and in English on a 4:3 and a tall phone-shaped screen.
  tour="$dir/tour"
  rm -rf "$tour" "$tour"-*
  "$dir/bin/zorvane-drive" tour "$tour" --size 1920x1080
  for language in zh tc jp; do "$dir/bin/zorvane-drive" tour "$tour-$language" --size 1920x1080 --language "$language"; done
  "$dir/bin/zorvane-drive" tour "$tour-4x3" --size 1440x1080
  "$dir/bin/zorvane-drive" tour "$tour-19x9" --size 2340x1080
fi
if [ "$preset" != "tsan" ]; then
  "$dir/bin/zorvane-drive" monkey --seed "${ZV_MONKEY_SEED:-$RANDOM}" --minutes "${ZV_MONKEY_MINUTES:-2}"
fi
