#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (under ASan and UBSan) and runs each for a while, starting from
# its kept inputs. A failing input lands in build-fuzz/findings/<name>/: mend the fault, then copy the input into
# tests/data/fuzz/<name>/, where every ordinary build replays it as a test.
# Usage: scripts/fuzz.sh [SECONDS per target, default 120] [NAME ...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-120}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(chart story rich_text mail_markup catalog csv replies battle_frames battle_messages packs requests)
fi
dir="$root/build-fuzz"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-16 \
    -DCMAKE_CXX_COMPILER=clang++-16 -DZV_FUZZ=ON -DZV_BUILD_BENCH=OFF > "$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
fi
cmake --build "$dir" -j "${ZV_JOBS:-$(nproc)}" --target "${targets[@]/#/zv_fuzz_}"
# Undefined behaviour stops the run like a crash, so that it lands in the findings with its input.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
status=0
for name in "${targets[@]}"; do
  corpus="$dir/corpus/$name"
  findings="$dir/findings/$name"
  mkdir -p "$corpus" "$findings"
  echo "fuzzing $name for ${seconds}s"
  if ! "$dir/fuzz/zv_fuzz_$name" "$corpus" "$root/tests/data/fuzz/$name" -max_total_time="$seconds" \
      -max_len=65536 -timeout=30 -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1 > "$dir/fuzz-$name.log" 2>&1; then
    echo "  $name found a fault: see $dir/fuzz-$name.log and $findings"
    status=1
  fi
done
exit $status
