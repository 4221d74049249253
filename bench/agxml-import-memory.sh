#!/usr/bin/env bash
# Peak memory of importing an AgXML report of many details, beside the file's own size.
# Run after scripts/test.sh: bench/agxml-import-memory.sh [DETAILS]   (default 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh time
details=${1:-100000}
bin=build/test/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TONVALE_SHARED_DOCUMENTS=$PWD/build/test/share

cli() { TONVALE_USER_DOCUMENTS="$work/$1" "$bin/tonvale-cli" "${@:2}"; }

cli writer setup --zip 35630 --shipper 9126 >/dev/null
cli writer sale --date 2016-03-10 --zip 35630 --shipper 9126 --n 10 --p 10 --k 10 --tons 1.5 >/dev/null
line=$(cli writer sales | head -1 | cut -c1-46)
awk -v line="$line" -v n="$((details - 1))" 'BEGIN { for (i = 0; i < n; i++) printf "%s\r\n", line }' \
    >"$work/AL0916009126.txt"
cli writer import "$work/AL0916009126.txt" >/dev/null
xml=$(cli writer report "$(cli writer history | head -1)" --format xml)

cli reader setup --zip 35630 --shipper 9126 >/dev/null
peak=$( { TONVALE_USER_DOCUMENTS="$work/reader" /usr/bin/time -f '%M' "$bin/tonvale-cli" import "$xml" >/dev/null; } 2>&1 | tail -1)
size=$(( $(stat -c %s "$xml") / 1024 ))
echo "details: $details  file: $((size / 1024)) MB  import peak: $((peak / 1024)) MB  ratio: $(awk -v p="$peak" -v s="$size" 'BEGIN { printf "%.2f", p / s }')"
