#!/usr/bin/env bash
# Peak memory of importing an AgXML report of many details, beside the file's own size.
# Run after scripts/test.sh: bench/agxml-import-memory.sh [DETAILS]   (default 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh time
details=${1:-100000}
source bench/common.sh

seed_folder writer
line=$(cli writer sales | head -1 | cut -c1-46)
awk -v line="$line" -v n="$((details - 1))" 'BEGIN { for (i = 0; i < n; i++) printf "%s\r\n", line }' \
    >"$work/AL0916009126.txt"
cli writer import "$work/AL0916009126.txt" >/dev/null
xml=$(cli writer report "$(cli writer history | head -1)" --format xml)

cli reader setup --name "Hill Farm Supply" --zip 35630 --shipper 9126 >/dev/null
peak=$(TONVALE_USER_DOCUMENTS="$work/reader" peak_kb "$bin/tonvale-cli" import "$xml")
size=$(( $(stat -c %s "$xml") / 1024 ))
echo "details: $details  file: $((size / 1024)) MB  import peak: $((peak / 1024)) MB  ratio: $(awk -v p="$peak" -v s="$size" 'BEGIN { printf "%.2f", p / s }')"
