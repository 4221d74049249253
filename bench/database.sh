#!/usr/bin/env bash
# The dealer's tables in a PostgreSQL database (a throwaway server on a local socket, see
# scripts/with-postgres.sh), each time beside a floor measured in the same run:
#   sale    tonvale-cli sale (one more sale) at SALE_SIZE sales   vs psql committing a one-row INSERT
#   report  tonvale-cli report --format std at REPORT_SIZE sales  vs awk summing the same lines
# The sales are imported into a user folder and moved into the database with migrate; the
# commands then run on a second, empty user folder, as another workstation.
# Run after scripts/test.sh: bench/database.sh [SALE_SIZE [REPORT_SIZE]]   (100000 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${TONVALE_TEST_DATABASE:-}" ]; then
    scripts/install-deps.sh gawk
    exec scripts/with-postgres.sh "$0" "$@"
fi
sale_size=${1:-100000}
report_size=${2:-1000000}
source bench/common.sh

seed_folder seed
template=$(cli seed sales | head -1 | cut -c1-46)

# database N: a database of its own, holding N sales of one period.
database() {
    local n=$1 uri
    uri=${TONVALE_TEST_DATABASE/\/tonvale_test\?//bench_$n?}
    psql -q "$TONVALE_TEST_DATABASE" -c "CREATE DATABASE bench_$n" >/dev/null
    make_lines "$n" "$template" >"$work/lines$n.txt"
    cli "files$n" setup --name "Hill Farm Supply" --zip 35630 --shipper 9126 >/dev/null
    cli "files$n" import "$work/lines$n.txt" >/dev/null
    cli "files$n" migrate --to "$uri" >/dev/null
    rm -rf "${work:?}/files$n"
    echo "$uri"
}

printf '%-9s %-8s %9s %9s %7s\n' sales what tonvale floor ratio
row() { printf '%-9s %-8s %9ss %9ss %6sx\n' "$1" "$2" "$3" "$4" "$(ratio "$3" "$4")"; }

uri=$(database "$sale_size")
psql -q "$uri" -c "CREATE TABLE floor(id bigserial PRIMARY KEY, line text)"
sale_s=$(seconds env TONVALE_DATABASE="$uri" TONVALE_USER_DOCUMENTS="$work/desk" "$bin/tonvale-cli" \
    sale --date 2016-03-11 --zip 35630 --shipper 9126 --n 10 --p 10 --k 10 --tons 2)
sale_floor=$(seconds psql -q "$uri" -c "INSERT INTO floor(line) VALUES('$template')")
row "$sale_size" sale "$sale_s" "$sale_floor"

uri=$(database "$report_size")
period=$(TONVALE_DATABASE="$uri" cli desk history | head -1)
runs=1
report_s=$(seconds env TONVALE_DATABASE="$uri" TONVALE_USER_DOCUMENTS="$work/desk" "$bin/tonvale-cli" \
    report "$period" --format std)
report_floor=$(seconds awk -f "$work/sum.awk" "$work/lines$report_size.txt")
row "$report_size" report "$report_s" "$report_floor"
