#!/usr/bin/env bash
# Fuzzes one target for a bounded time from a scratch copy of its seed corpus.
set -euo pipefail
target=$(realpath "$1") corpus=$2 seconds=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$corpus"/. "$scratch"/ 2>/dev/null || true
cd "$scratch"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$scratch" 2>&1 | tail -n 5
