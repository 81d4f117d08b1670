#!/usr/bin/env bash
# Builds the benchmarks (clang++ as the tests do, Release, no sanitizers) into
# build/bench and runs the engine's recognisers side by side with their flex
# and bison peers over the same generated 100 MB inputs. Prints MB/s for each
# side and, last, the ratio engine/peer of each language.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench"
"$root/scripts/setup"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DTAVO_BENCH=ON -DTAVO_TESTS=OFF \
      -DTAVO_FUZZ=OFF -DTAVO_SANITIZE=OFF -DTAVO_ENVIRONMENT=OFF >/dev/null
cmake --build "$build" --target tavo_bench
cd "$build/bench"
# The adaptive a^n b^n c^n recogniser beside flex + bison: bytes per second,
# states generated, transitions inserted and deleted by one run.
cmake --build "$build" --target anbncn_bench >/dev/null
./anbncn_bench --benchmark_counters_tabular=true 2>/dev/null
# The specification language compiler over a generated module at two sizes.
cmake --build "$build" --target compilacao_modulo >/dev/null
./compilacao_modulo
csv="$(./tavo_bench --benchmark_format=csv 2>/dev/null)"
awk -F, '
  /^"Medir\// {
    split($1, nome, "/"); lado = nome[2]; gsub(/"/, "", lado)
    mbs[lado] = $6 / 1048576; rotulo[lado] = $8; gsub(/"/, "", rotulo[lado])
    printf "%-16s %9.1f MB/s  %s\n", lado, mbs[lado], rotulo[lado]
  }
  END {
    falha = 0
    if (rotulo["LexicoMotor"] != rotulo["LexicoFlex"]) { print "lexico: motor e flex discordam"; falha = 1 }
    if (rotulo["ParentesesMotor"] != rotulo["ParentesesBison"]) { print "parenteses: motor e bison discordam"; falha = 1 }
    printf "razao lexico motor/flex:           %.2f\n", mbs["LexicoMotor"] / mbs["LexicoFlex"]
    printf "razao parenteses motor/flex+bison: %.2f\n", mbs["ParentesesMotor"] / mbs["ParentesesBison"]
    exit falha
  }' <<<"$csv"
