#!/usr/bin/env bash
# Times the filing commands as a dealer meets them, at 10,000, 100,000 and 1,000,000 sales of
# one period (the folders of bench/scale.sh), each beside a floor measured in the same run:
#   xml    tonvale-cli report --format xml   vs xmllint --stream --noout of the file it wrote
#                                             (and, for reference, the fixed-width report of the
#                                             same period and xmllint --stream checking the file
#                                             against the program's schema, as the export does)
#   check  tonvale-cli check PERIOD          vs awk summing the same lines (the floor of a report)
#   due    tonvale-cli due                   vs the same awk sum
# The period's fixed-width report is written first, so that check and due compare it with the
# sales, as they do once a dealer has written it; the AgXML file comes last. Each time is the
# best of three runs, the program's and its floor's alike, and beside it the command's peak
# memory. Exits 1 when the AgXML export's peak reaches 300 MB.
# Run after scripts/test.sh: bench/filing-scale.sh [SIZES...]   (default 10000 100000 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh time
sizes=("$@")
((${#sizes[@]})) || sizes=(10000 100000 1000000)
source bench/common.sh

peak_mb() { awk -v kb="$(peak_kb "$@")" 'BEGIN { printf "%d", kb / 1024 }'; }

seed_folder seed
template=$(cli seed sales | head -1 | cut -c1-46)
schema=$PWD/agxml/FertilizerTonnageReport.xsd

printf '%-9s %-7s %9s %7s %9s %7s\n' sales what tonvale peak floor ratio
declare -A previous
row() { # sales what tonvale peak floor
    local r growth=""
    r=$(ratio "$3" "$5")
    if [ -n "${previous[$2]:-}" ]; then growth="  (x$(ratio "$3" "${previous[$2]}") from the size before)"; fi
    previous[$2]=$3
    printf '%-9s %-7s %9s %7s %9s %6sx%s\n' "$1" "$2" "$3s" "$4MB" "$5s" "$r" "$growth"
}

over_goal=0
for n in "${sizes[@]}"; do
    folder=s$n
    file="$work/AL0916009126.txt"
    make_lines "$n" "$template" >"$file"
    cli "$folder" setup --name "Hill Farm Supply" --zip 35630 --shipper 9126 >/dev/null
    cli "$folder" import "$file" >/dev/null
    period=$(cli "$folder" history | head -1)
    in_folder=(env TONVALE_USER_DOCUMENTS="$work/$folder" "$bin/tonvale-cli")

    std_s=$(seconds cli "$folder" report "$period" --format std)
    sum_floor=$(seconds awk -f "$work/sum.awk" "$file")

    check_s=$(seconds cli "$folder" check "$period")
    check_mb=$(peak_mb "${in_folder[@]}" check "$period")
    due_s=$(seconds cli "$folder" due)
    due_mb=$(peak_mb "${in_folder[@]}" due)

    xml_s=$(seconds cli "$folder" report "$period" --format xml)
    xml_mb=$(peak_mb "${in_folder[@]}" report "$period" --format xml)
    xml=$(ls "$work/$folder"/Marrowby/TonvaleMobile/*.xml)
    xml_floor=$(seconds xmllint --stream --noout "$xml")
    schema_floor=$(seconds xmllint --stream --noout --schema "$schema" "$xml")
    xml_size=$(awk -v b="$(stat -c %s "$xml")" 'BEGIN { printf "%d", b / 1048576 }')

    row "$n" xml "$xml_s" "$xml_mb" "$xml_floor"
    printf '%-9s %-7s %9s  (the file: %d MB; xmllint --stream --schema: %ss; the fixed-width report: %ss)\n' \
        "$n" "" "" "$xml_size" "$schema_floor" "$std_s"
    row "$n" check "$check_s" "$check_mb" "$sum_floor"
    row "$n" due "$due_s" "$due_mb" "$sum_floor"
    ((xml_mb < 300)) || over_goal=1
    rm -rf "${work:?}/$folder" "$file"
done
if ((over_goal)); then
    echo "the AgXML export's peak reached 300 MB, the goal it must stay under"
    exit 1
fi
