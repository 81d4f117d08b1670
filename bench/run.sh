#!/usr/bin/env bash
# Builds the benchmarks (Release, no sanitizers; clang++ unless BENCH_CXX
# names another compiler) into build/bench and runs them: the side-by-side
# program (the adaptive a^n b^n c^n at n = 10^3 .. 10^6 with peak memory and
# bytes per generated state, then each language through libtavodll.so
# beside flex -Cf and flex + bison over the same generated files, measured
# in process and as whole programs in alternating pairs), then the compiler
# over a generated module at two sizes. Arguments go to the side-by-side
# program: [MB [nMaximo [linguagem [pares]]]]. BENCH_BUILD names another
# build folder. Generated inputs are kept on disk in the build folder
# (bench/lado-a-lado) between runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BENCH_BUILD:-$root/build/bench}"
"$root/scripts/setup"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="${BENCH_CXX:-clang++}" -DCMAKE_BUILD_TYPE=Release -DTAVO_BENCH=ON -DTAVO_TESTS=OFF \
      -DTAVO_FUZZ=OFF -DTAVO_SANITIZE=OFF -DTAVO_ENVIRONMENT=OFF >/dev/null
cmake --build "$build" --target lado_a_lado compilacao_modulo
cd "$build/bench"
./lado_a_lado "$@"
./compilacao_modulo
