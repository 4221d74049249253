#!/usr/bin/env bash
# Times the import of an export of the dealer's invoicing system, as a dealer runs it:
#   tonvale-cli import-sales FILE --mapping NAME --apply   over LINES invoice lines
# beside its floor, measured in the same run: the sqlite3 shell parsing the same file and
# inserting its rows into a table in one transaction (.import). Each time, the program's and
# the floor's alike, is the best of three runs, each into a folder that holds the store alone.
# Prints both, the ratio and the import's peak memory, and exits 1 when the goal (within 3x of
# the floor, under 300 MB) is missed.
# Run after scripts/test.sh: bench/invoice-import.sh [LINES]   (default 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh time sqlite3
lines=${1:-100000}
source bench/common.sh

# The export: invoices of one to four lines over March 2016, to customers at 60 ZIP codes of
# Kentucky, Tennessee and Alabama, of ten products (two of them not fertilizer), some customer
# names quoted because they hold a comma; quantities in tons with up to three decimals.
export_file="$work/invoices.csv"
grep -E '^(40|37|35)[0-9]{3},' refdata/zipcodes.csv | awk -F, 'NR % 40 == 1 { print $1 }' |
    head -60 >"$work/zips"
awk -v n="$lines" '
    BEGIN { srand(11) }
    FNR == NR { zips[z++] = $1; next }
    END {
        split("Custom blend|Urea 46-0-0|DAP 18-46-0|Potash 0-0-60|AMS 21-0-0|Triple super 0-46-0|Blend 10-10-10|UAN 32|Seed corn|Delivery", products, "|")
        print "Invoice,Date,Customer,ZIP,Product,N,P,K,Tons,Container"
        invoice = 100000
        for (written = 0; written < n; ) {
            ++invoice
            day = sprintf("2016-03-%02d", 1 + int(rand() * 31))
            customer = rand() < 0.3 ? sprintf("\"Farm %d, LLC\"", invoice % 997) : sprintf("Farm %d", invoice % 997)
            zip = zips[int(rand() * z)]
            count = 1 + int(rand() * 4)
            for (l = 0; l < count && written < n; l++) {
                written++
                p = 1 + int(rand() * 10)
                np = p == 1 ? sprintf("%d,%d,%d", int(rand() * 30), int(rand() * 30), int(rand() * 30)) : ",,"
                tons = sprintf("%d.%03d", int(rand() * 40), 1 + int(rand() * 999))
                container = rand() < 0.5 ? "Bulk" : "Bag"
                printf "%d,%s,%s,%s,%s,%s,%s,%s\r\n", invoice, day, customer, zip, products[p], np, tons, container
            }
        }
    }' "$work/zips" "$work/zips" >"$export_file"

# A folder with the store, the mapping proposed from the header and the products mapped.
prepare() {
    rm -rf "${work:?}/$1"
    cli "$1" setup --name "Bluegrass Farm Supply" --zip 40507 --shipper 4711 >/dev/null
    cli "$1" mapping new invoices --from "$export_file" >/dev/null
    cli "$1" products set "Custom blend" --code 000 >/dev/null
    cli "$1" products set "Urea 46-0-0" --grade 46-0-0 >/dev/null
    cli "$1" products set "DAP 18-46-0" --grade 18-46-0 >/dev/null
    cli "$1" products set "Potash 0-0-60" --grade 0-0-60 >/dev/null
    cli "$1" products set "AMS 21-0-0" --grade 21-0-0 --ca 0 --s 24 >/dev/null
    cli "$1" products set "Triple super 0-46-0" --grade 0-46-0 >/dev/null
    cli "$1" products set "Blend 10-10-10" --grade 10-10-10 >/dev/null
    cli "$1" products set "UAN 32" --grade 32-0-0 --container liquid >/dev/null
    cli "$1" products skip "Seed corn" >/dev/null
    cli "$1" products skip "Delivery" >/dev/null
}

best_import=""
for ((r = 0; r < runs; r++)); do
    prepare imp
    start=$(date +%s%N)
    cli imp import-sales "$export_file" --mapping invoices --apply >"$work/out"
    t=$((($(date +%s%N) - start) / 1000))
    if [ -z "$best_import" ] || ((t < best_import)); then best_import=$t; fi
done
stored=$(tail -1 "$work/out")
counts=$(tail -2 "$work/out" | head -1)
import_s=$(awk -v us="$best_import" 'BEGIN { printf "%.3f", us / 1e6 }')
prepare imp
import_mb=$(( $(TONVALE_USER_DOCUMENTS="$work/imp" peak_kb "$bin/tonvale-cli" import-sales "$export_file" --mapping invoices --apply) / 1024 ))
floor_s=$(seconds sh -c "rm -f '$work/floor.db'; sqlite3 '$work/floor.db' 'BEGIN' '.import --csv $export_file t' 'COMMIT'")
ratio=$(ratio "$import_s" "$floor_s")

echo "export: $lines lines, $(( $(stat -c %s "$export_file") / 1024 )) KB; $counts $stored"
printf '%-32s %8ss  %4s MB peak\n' "tonvale-cli import-sales --apply" "$import_s" "$import_mb"
printf '%-32s %8ss\n' "sqlite3 .import, one transaction" "$floor_s"
if awk -v r="$ratio" -v mb="$import_mb" 'BEGIN { exit !(r <= 3 && mb < 300) }'; then
    echo "ratio ${ratio}x: within 3x of the floor and under 300 MB"
else
    echo "ratio ${ratio}x: the goal (within 3x of the floor, under 300 MB) is missed"
    exit 1
fi
