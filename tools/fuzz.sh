#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/: clang's libFuzzer with ASan + UBSan) and runs each for a
# bounded time, several at once. A crash, a sanitizer report, a leak, an input that runs too
# long or a broken promise of a target fails the run; the input that did it is kept in
# build-fuzz/crashes/ and the target's output in build-fuzz/logs/<name>.log.
#
#   tools/fuzz.sh                     # every target for 20 s (what CI runs)
#   tools/fuzz.sh 3600                # every target for an hour
#   tools/fuzz.sh 600 scene_file      # the targets named, for 10 minutes
#   build-fuzz/fuzz/fuzz_scene_file build-fuzz/crashes/scene_file-crash-...   # replay one input
#
# Each target starts from its seeds in fuzz/corpus/<name>/. Runs of five minutes or more also
# start from what earlier long runs found and keep what they find (build-fuzz/corpus/<name>/,
# never written into the tree); shorter runs (CI's) start from the seeds alone, since replaying
# a grown corpus would take longer than the run itself.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
tools/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

out=build-fuzz
mapfile -t targets < <(if (($#)); then printf '%s\n' "$@"; else cat "$out/fuzzers.txt"; fi)
mkdir -p "$out/crashes" "$out/logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

run() {
  local name="$1" status=0 pid corpus="$out/corpus/$name"
  if ((seconds < 300)); then
    corpus="$out/corpus-short/$name"
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus"
  "$out/fuzz/fuzz_$name" "$corpus" "fuzz/corpus/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict=fuzz/json.dict -artifact_prefix="$out/crashes/$name-" >"$out/logs/$name.log" 2>&1 &
  pid=$!
  wait "$pid" || status=$?
  echo "$status" >"$out/logs/$name.status"
  # A target that crashed had no chance to remove its scratch folder (fuzz/support.cpp).
  rm -rf "/dev/shm/nmt-fuzz-$pid" "${TMPDIR:-/tmp}/nmt-fuzz-$pid"
}

# As many at once as there are cores (NMT_FUZZ_JOBS for fewer); each target is one process.
jobs_max="${NMT_FUZZ_JOBS:-$(nproc)}"
for name in "${targets[@]}"; do
  [ -x "$out/fuzz/fuzz_$name" ] || { echo "no fuzz target '$name'" >&2; exit 2; }
  rm -f "$out/logs/$name.status"
  while (($(jobs -rp | wc -l) >= jobs_max)); do wait -n || true; done
  run "$name" &
done
wait

failed=()
for name in "${targets[@]}"; do
  if [ "$(cat "$out/logs/$name.status" 2>/dev/null)" = 0 ]; then
    runs="$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$out/logs/$name.log" | grep -oE '[0-9]+$' || echo '?')"
    echo "fuzz $name: ok, $runs inputs in ${seconds}s"
  else
    failed+=("$name")
    echo "fuzz $name: FAILED (log: $out/logs/$name.log)"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|==== broken promise|artifact_prefix|Test unit written)' \
      "$out/logs/$name.log" | head -n 8 | sed 's/^/    /'
  fi
done
echo "fuzz: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
