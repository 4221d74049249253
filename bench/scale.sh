#!/usr/bin/env bash
# Times whole processes as a dealer meets them, at 10,000, 100,000 and 1,000,000 sales, each
# beside a floor measured in the same run:
#   report   tonvale-cli report --format std   vs awk summing the same lines by county, code, grade
#                                               (and, for reference, sqlite3 reading the columns
#                                               the report reads: the part of it SQLite takes)
#   sale     tonvale-cli sale (one more sale)   vs a sqlite3 process committing one row
#   stores   tonvale-cli stores                 vs tonvale-cli --help
#   window   start to first paint (offscreen)   vs an empty Qt window
#   import   tonvale-cli import of the lines    vs awk + sqlite3 loading them in one transaction
#   size     UFTRS.CDS                          vs the fixed-width file of the same sales
# Each time, the program's and its floor's alike, is the best of three runs: a single run can
# land on a moment when the machine is slow (right after the imports, say).
# Run after scripts/test.sh: bench/scale.sh [SIZES...]   (default 10000 100000 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh time sqlite3 gawk
sizes=("$@")
((${#sizes[@]})) || sizes=(10000 100000 1000000)
source bench/common.sh
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$work/runtime"

peak_mb() { awk -v kb="$(peak_kb "$@")" 'BEGIN { printf "%d", kb / 1024 }'; }

seed_folder seed
template=$(cli seed sales | head -1 | cut -c1-46)

sqlite3 "$work/floor.db" "CREATE TABLE t(id INTEGER PRIMARY KEY, line TEXT)"
# The sales columns a fixed-width report reads: its line's, its sums' and the sales index's.
report_columns_read="SELECT count(*), sum(length(StoreID) + length(GRADE) + length(SHIPPERID) +
    length(STATE) + length(FERTYEAR) + length(PERIOD) + length(FERTCODE) + length(UNITS) +
    length(N) + length(P) + length(K) + length(QUANTITY) + length(CONTAINER) + length(USE) +
    length(PESTICIDE) + length(COUNTY) + length(TAXCODE)) FROM records"
cat >"$work/load.awk" <<'AWK'
{ printf "%s,%s,%s,%s,%s,%s,%s,%s\n", substr($0, 1, 6), substr($0, 7, 2), substr($0, 15, 3), substr($0, 20, 11), substr($0, 31, 9), substr($0, 40, 1), substr($0, 43, 3), substr($0, 46, 1) }
AWK

printf '%-9s %-8s %9s %9s %7s\n' sales what tonvale floor ratio
declare -A previous
row() { # sales what tonvale floor unit
    local r
    r=$(ratio "$3" "$4")
    local growth=""
    if [ -n "${previous[$2]:-}" ]; then growth="  (x$(ratio "$3" "${previous[$2]}") from the size before)"; fi
    previous[$2]=$3
    printf '%-9s %-8s %9s %9s %6sx%s\n' "$1" "$2" "$3$5" "$4$5" "$r" "$growth"
}

for n in "${sizes[@]}"; do
    folder=s$n
    file="$work/AL0916009126.txt"
    make_lines "$n" "$template" >"$file"
    cli "$folder" setup --name "Hill Farm Supply" --zip 35630 --shipper 9126 >/dev/null

    # import into a folder that has only its store
    best_import=""
    for ((r = 0; r < runs; r++)); do
        rm -rf "$work/imp"
        cli imp setup --name "Hill Farm Supply" --zip 35630 --shipper 9126 >/dev/null
        start=$(date +%s%N)
        cli imp import "$file" >/dev/null
        t=$((($(date +%s%N) - start) / 1000))
        if [ -z "$best_import" ] || ((t < best_import)); then best_import=$t; fi
    done
    import_s=$(awk -v us="$best_import" 'BEGIN { printf "%.3f", us / 1e6 }')
    rm -rf "$work/imp"
    cli imp setup --name "Hill Farm Supply" --zip 35630 --shipper 9126 >/dev/null
    import_mb=$(TONVALE_USER_DOCUMENTS="$work/imp" peak_mb "$bin/tonvale-cli" import "$file")
    rm -rf "$work/imp" "$work/load.db"
    load_floor=$(seconds sh -c "rm -f '$work/load.db'; awk -f '$work/load.awk' '$file' | sqlite3 '$work/load.db' 'CREATE TABLE t(a,b,c,d,e,f,g,h)' '.mode csv' '.import /dev/stdin t'")

    cli "$folder" import "$file" >/dev/null
    period=$(cli "$folder" history | head -1)
    report_s=$(seconds cli "$folder" report "$period" --format std)
    report_floor=$(seconds awk -f "$work/sum.awk" "$file")
    sqlite_read=$(seconds sqlite3 "$work/$folder/Marrowby/TonvaleMobile/UFTRS.CDS" "$report_columns_read")

    sale_s=$(seconds cli "$folder" sale --date 2016-03-11 --zip 35630 --shipper 9126 --n 10 --p 10 --k 10 --tons 2)
    sale_floor=$(seconds sqlite3 "$work/floor.db" "INSERT INTO t(line) VALUES('$template')")
    stores_s=$(seconds cli "$folder" stores)
    help_s=$(seconds "$bin/tonvale-cli" --help)
    window_s=$(seconds env TONVALE_USER_DOCUMENTS="$work/$folder" "$bin/tonvale_first_paint")
    empty_s=$(seconds "$bin/tonvale_first_paint" --empty)
    cds_mb=$(awk -v b="$(stat -c %s "$work/$folder/Marrowby/TonvaleMobile/UFTRS.CDS")" 'BEGIN { printf "%.1f", b / 1048576 }')
    txt_mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.1f", b / 1048576 }')

    row "$n" report "$report_s" "$report_floor" s
    printf '%-9s %-8s %9s\n' "$n" "sqlread" "${sqlite_read}s"
    row "$n" sale "$sale_s" "$sale_floor" s
    row "$n" stores "$stores_s" "$help_s" s
    row "$n" window "$window_s" "$empty_s" s
    row "$n" import "$import_s" "$load_floor" s
    printf '%-9s %-8s %9s %9s\n' "$n" "peak" "${import_mb}MB" ""
    row "$n" size "$cds_mb" "$txt_mb" MB
    rm -rf "${work:?}/$folder" "$file"
done
