#!/usr/bin/env bash
# Runs every fuzz target of tests/fuzz from its corpus for SECONDS each (default 60), in the clang
# sanitizer build (ASan + UBSan; `WAYFARER_SANITIZE=1 scripts/test.sh build-asan` makes it).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]; FUZZ_BUILD=DIR picks another build folder.
#
# New inputs the fuzzer finds are kept in BUILD/fuzz/TARGET/corpus for the next run (the seeds in
# the source tree are never written). A crash, a sanitizer report, a broken invariant or an input
# that runs longer than the target's bound fails the run; its input is left in BUILD/fuzz/TARGET/
# and goes into tests/fuzz/corpus/TARGET/ with the fix, where the corpus test replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${FUZZ_BUILD:-$root/build-asan}" && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(save_fuzz save_play_fuzz content_fuzz script_fuzz localization_fuzz backend_fuzz)

# Per target: seconds one input may take, and the largest input.
declare -A timeout=([save_fuzz]=10 [save_play_fuzz]=30 [content_fuzz]=30 [script_fuzz]=30
                    [localization_fuzz]=10 [backend_fuzz]=10)
declare -A max_len=([save_fuzz]=65536 [save_play_fuzz]=65536 [content_fuzz]=65536 [script_fuzz]=4096
                    [localization_fuzz]=16384 [backend_fuzz]=8192)

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
summary=()
for target in "${targets[@]}"; do
    bin=$build/tests/fuzz/$target
    if [ ! -x "$bin" ]; then
        echo "fuzz: $bin is missing (build with WAYFARER_SANITIZE=1 scripts/build.sh build-asan)" >&2
        failed+=("$target")
        continue
    fi
    work=$build/fuzz/$target
    mkdir -p "$work/corpus"
    rm -f "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*
    dict=()
    [ -f "$root/tests/fuzz/$target.dict" ] && dict=(-dict="$root/tests/fuzz/$target.dict")
    echo "fuzz: $target for $seconds s"
    status=0
    "$bin" -max_total_time="$seconds" -timeout="${timeout[$target]:-10}" -max_len="${max_len[$target]:-4096}" \
        -rss_limit_mb=2560 -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$work/" \
        "${dict[@]}" "$work/corpus" "$root/tests/fuzz/corpus/$target" >"$work/log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -1)
    units=$(find "$work/corpus" -type f | wc -l)
    if [ "$status" -ne 0 ]; then
        failed+=("$target")
        summary+=("$(printf '%-18s FAILED (exit %d) after %s inputs' "$target" "$status" "${runs:-?}")")
        echo "fuzz: $target FAILED; the end of $work/log:" >&2
        tail -n 60 "$work/log" >&2
        for artifact in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
            [ -e "$artifact" ] && echo "fuzz: input kept as $artifact; add it to tests/fuzz/corpus/$target/ with the fix" >&2
        done
    else
        summary+=("$(printf '%-18s %10s inputs  %6s/s  %5d in the corpus' "$target" "${runs:-?}" "${speed:-?}" "$units")")
    fi
done

echo "fuzz: $seconds s per target"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]}" >&2
    exit 1
fi
