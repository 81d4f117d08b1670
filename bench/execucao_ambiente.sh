#!/usr/bin/env bash
# Builds (clang++, Release, no sanitizers, with the environment) into
# build/bench-ambiente and runs the plain-run benchmark: the environment's
# run controller beside the library operations alone over the same input.
# Arguments: [MB [repetitions]] (100 MB, 5 runs each by default). The input
# is kept in $TMPDIR/tavo-execucao-ambiente between runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench-ambiente"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DTAVO_BENCH=ON \
      -DTAVO_TESTS=OFF -DTAVO_FUZZ=OFF -DTAVO_SANITIZE=OFF -DTAVO_ENVIRONMENT=ON >/dev/null
cmake --build "$build" --target execucao_ambiente
"$build/bench/execucao_ambiente" "$@"
