#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, then prints the executions per
# target. Fails when a target finds a fault; the input that shows it is kept in
# build-fuzz/artifacts/. What a target learns is kept in build-fuzz/corpus/<target>/ (seeded
# from fuzz/corpus/<target>/) for the next run.
#
#   bash scripts/fuzz.sh [seconds-per-target] [target...]    (default: 60 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(split_delimited cp1251 profile_file category_list gif_loading gif_layout phpbb_pak
    pidgin_theme emoticons_xml icondef_xml adium_plist zip_listing)
fi

bash scripts/setup.sh run cross
bash scripts/build.sh fuzz zelvor_fuzzers

# Files the targets write, and whatever Qt looks for in a home folder, stay in a scratch folder
# (in memory where possible: the profile and list targets go through files on every input).
scratch_base=/tmp
[[ -d /dev/shm && -w /dev/shm ]] && scratch_base=/dev/shm
scratch=$(mktemp -d "$scratch_base/zelvor-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p -m 700 "$scratch/home" "$scratch/runtime"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
summary=()
for target in "${targets[@]}"; do
  binary="$root/build-fuzz/fuzz/fuzz_$target"
  corpus="$root/build-fuzz/corpus/$target"
  artifacts="$root/build-fuzz/artifacts"
  log="$root/build-fuzz/fuzz_$target.log"
  mkdir -p "$corpus" "$artifacts"
  echo "-- fuzz_$target: ${seconds} s"
  status=0
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch" \
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "$corpus" "$root/fuzz/corpus/$target" \
    >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if ((status != 0)); then
    failed+=("$target")
    summary+=("fuzz_$target: FAULT FOUND (log: $log)")
    grep -E -m 5 'check failed|ERROR: |runtime error|SUMMARY' "$log" || true
    grep -E 'Test unit written to|artifact' "$log" | tail -2 || true
  else
    summary+=("fuzz_$target: ${runs:-?} executions (${rate:-?}/s), no fault")
  fi
done

echo "== Fuzzing, ${seconds} s per target"
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "Faults found by: ${failed[*]}" >&2
  exit 1
fi
