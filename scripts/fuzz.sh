#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ and runs each on a copy of its seeds: fuzz.sh [SECONDS]
set -euo pipefail

seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]   (seconds each target runs, 30 unless given)" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
runs="$build/runs"

if ! command -v clang++-14 >/dev/null 2>&1 ||
  ! compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  echo "fuzz.sh needs clang 14 with its libFuzzer runtime:" >&2
  echo "  sudo apt-get install clang-14 libclang-rt-14-dev llvm-14" >&2
  exit 1
fi

# Each target with the longest input worth trying: a code text is a few rows, a script line
# may be up to 4096 bytes (a little more finds the limit), an event record is a script line.
targets=(code_text:1024 script_line:4500 command_line:512 settings:1024 ads_event:4096)

mkdir -p "$build"
cmake -S "$root/fuzz" -B "$build" >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log" >&2
  exit 1
}
cmake --build "$build" -j "$(nproc)"

# Stack traces name functions and lines when a symbolizer is at hand.
if ! command -v llvm-symbolizer >/dev/null 2>&1 &&
  command -v llvm-symbolizer-14 >/dev/null 2>&1; then
  ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-14)"
  export ASAN_SYMBOLIZER_PATH
fi
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One run: the committed seeds are copied, so the corpus the fuzzer grows stays in build-fuzz/.
run_target() {
  local name="$1" max_len="$2" dir="$runs/$1"
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/tmp"
  cp -R "$root/fuzz/corpus/$name/." "$dir/corpus/"
  local rc=0
  (cd "$dir" && TMPDIR="$dir/tmp" "$build/fuzz_$name" -max_total_time="$seconds" \
    -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/" corpus >"$dir/log" 2>&1) || rc=$?
  echo "$rc" >"$dir/rc"
}

# As many at once as there are cores, each for the whole time.
rm -rf "$runs"
mkdir -p "$runs"
jobs_at_once="$(nproc)"
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs_at_once" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "${t%%:*}" "${t##*:}" &
  running=$((running + 1))
done
wait

failed=0
for t in "${targets[@]}"; do
  name="${t%%:*}"
  dir="$runs/$name"
  log="$dir/log"
  rc="$(cat "$dir/rc")"
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  last="$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)"
  cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
  ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
  findings="$(find "$dir" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) -printf '%f\n' | sort | paste -sd ' ')"
  if [ "$rc" = 0 ] && [ -z "$findings" ]; then
    verdict="ok"
  else
    verdict="FAILED (exit $rc) ${findings:-see the log}: $log"
    failed=1
  fi
  printf 'fuzz %-13s %10s executions  cov %5s  ft %6s  %s\n' \
    "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$verdict"
done

if [ "$failed" -ne 0 ]; then
  echo "A target found a fault. Rerun one input with: build-fuzz/fuzz_NAME FILE" >&2
  exit 1
fi
