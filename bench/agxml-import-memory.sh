#!/usr/bin/env bash
# Peak memory of importing AgXML files, beside the file's own size and beside the peak of a
# stock stream reader on the same file (xmllint --stream, the floor): a report of many
# details, and the worst cases of a file the import reads to its limit: 255 MB of one
# comment, alone and inside a report, and a report holding 250 MB of elements it does not read.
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
# The lines are copies of the seed's sale, which the writer holds already: --again.
cli writer import "$work/AL0916009126.txt" --again >/dev/null
xml=$(cli writer report "$(cli writer history | head -1)" --format xml)
cli reader setup --name "Hill Farm Supply" --zip 35630 --shipper 9126 >/dev/null

# measure NAME FILE: the import's peak (into a copy of the reader's folder) and the floor's.
measure() {
    rm -rf "$work/into" && cp -r "$work/reader" "$work/into"
    local peak floor size
    peak=$(TONVALE_USER_DOCUMENTS="$work/into" peak_kb "$bin/tonvale-cli" import "$2")
    floor=$(peak_kb xmllint --stream --noout "$2")
    size=$(($(stat -c %s "$2") / 1024))
    echo "$1  file: $((size / 1024)) MB  import peak: $((peak / 1024)) MB  xmllint --stream: $((floor / 1024)) MB  peak/file: $(awk -v p="$peak" -v s="$size" 'BEGIN { printf "%.2f", p / s }')"
}
measure "details: $details" "$xml"

# The worst case of what the import reads: a file that is one comment, and a report whose body
# holds one; both of 255 MB. Each is refused as soon as the comment passes the longest piece
# a report may hold, whatever the file's size.
bytes=$((255 * 1024 * 1024))
comment() { printf '<!--'; head -c "$(($1 - 7))" /dev/zero | tr '\0' 'x'; printf -- '-->'; }
comment "$bytes" >"$work/AL0916009126.xml"
measure "one comment" "$work/AL0916009126.xml"
split=$(grep -b -o '<ns1:FertilizerTonnageReportDetails>' "$xml" | head -1 | cut -d: -f1)
{
    head -c "$split" "$xml"
    comment "$((bytes - $(stat -c %s "$xml")))"
    tail -c "+$((split + 1))" "$xml"
} >"$work/AL0916009126.xml"
measure "a report holding one comment" "$work/AL0916009126.xml"

# And a report whose body holds, before its details, 250 MB of elements the program does not
# read, each as long as a piece may be: refused once it would keep more than a report keeps.
split=$(grep -b -o '<ns1:FertilizerTonnageReportDetails>' "$xml" | head -1 | cut -d: -f1)
note="<ns1:Note>$(head -c 921600 /dev/zero | tr '\0' 'x')</ns1:Note>"
{
    head -c "$split" "$xml"
    for ((i = 0; i < 270; i++)); do printf '%s\n' "$note"; done
    tail -c "+$((split + 1))" "$xml"
} >"$work/AL0916009126.xml"
measure "a report holding elements it does not read" "$work/AL0916009126.xml"
