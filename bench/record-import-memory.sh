#!/usr/bin/env bash
# Peak memory of importing a fixed-width and a comma-separated report file of many lines,
# beside the files' own sizes.
# Run after scripts/test.sh: bench/record-import-memory.sh [LINES]   (default 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh time
lines=${1:-1000000}
source bench/common.sh

seed_folder writer
std=$(cli writer sales | head -1)
csv=$(cli writer report "$(cli writer history | head -1)" --format csv | tail -1)
header=$(head -1 "$csv" | tr -d '\r')
record=$(sed -n 2p "$csv" | tr -d '\r')
awk -v line="$std" -v n="$lines" 'BEGIN { for (i = 0; i < n; i++) printf "%s\r\n", line }' \
    >"$work/AL0916009126.txt"
awk -v header="$header" -v line="$record" -v n="$lines" \
    'BEGIN { printf "%s\r\n", header; for (i = 0; i < n; i++) printf "%s\r\n", line }' \
    >"$work/AL0916009126.csv"

for file in "$work/AL0916009126.txt" "$work/AL0916009126.csv"; do
    reader="reader-${file##*.}"
    cli "$reader" setup --name "Hill Farm Supply" --zip 35630 --shipper 9126 >/dev/null
    peak=$(TONVALE_USER_DOCUMENTS="$work/$reader" peak_kb "$bin/tonvale-cli" import "$file")
    size=$(( $(stat -c %s "$file") / 1024 ))
    echo "${file##*.}: lines: $lines  file: $((size / 1024)) MB  import peak: $((peak / 1024)) MB"
done
