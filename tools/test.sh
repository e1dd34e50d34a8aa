#!/usr/bin/env bash
# Set up, build and run the whole test suite. NMT_PRESET=sanitize runs it under ASan + UBSan,
# NMT_PRESET=clang builds it with clang.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${NMT_PRESET:-release}"
tools/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
