# Sourced by the benchmark scripts, from the project folder after scripts/test.sh built it:
# the built programs and their reference data, a scratch folder removed at exit, and
# helpers to run the command line on user folders inside it, to time commands and to make
# sales lines.
bin=$PWD/build/test/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TONVALE_SHARED_DOCUMENTS=$PWD/build/test/share

# cli FOLDER ARGUMENTS...: tonvale-cli on the user folder $work/FOLDER.
cli() { TONVALE_USER_DOCUMENTS="$work/$1" "$bin/tonvale-cli" "${@:2}"; }

# seed_folder FOLDER: the first store (Florence, Alabama) and one sale of March 2016.
seed_folder() {
    cli "$1" setup --name "Hill Farm Supply" --zip 35630 --shipper 9126 >/dev/null
    cli "$1" sale --date 2016-03-10 --zip 35630 --shipper 9126 --n 10 --p 10 --k 10 --tons 1.5 >/dev/null
}

# peak_kb COMMAND...: the command's peak resident memory in KB, whether or not it succeeds;
# its output is discarded.
peak_kb() {
    /usr/bin/time -o "$work/peak" -f '%M' "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/peak" # after "Command exited with non-zero status" when it failed
}

# Seconds taken by the command, best of $runs runs; the command's output is discarded.
runs=3
seconds() {
    local best=""
    for ((r = 0; r < runs; r++)); do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        local t=$(((end - start) / 1000))
        if [ -z "$best" ] || ((t < best)); then best=$t; fi
    done
    awk -v us="$best" 'BEGIN { printf "%.3f", us / 1e6 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'; }

# N fixed-width lines of one Alabama period, varied in county, grade (one of 40), quantity and
# container.
make_lines() {
    local n=$1 template=$2
    awk -v n="$n" -v t="$template" 'BEGIN {
        srand(7)
        for (i = 0; i < n; i++) {
            county = sprintf("%03d", 1 + 2 * int(rand() * 67))
            # one of 40 grades, as a dealer sells a few dozen
            g = int(rand() * 40)
            n3 = sprintf("%03d", (g % 8) * 40); p3 = sprintf("%03d", int(g / 8) * 50)
            k3 = sprintf("%03d", ((g * 7) % 10) * 30)
            qty = sprintf("%09d", 1 + int(rand() * 40000))
            cont = 1 + int(rand() * 3)
            printf "%s%s%s%s%s%s%s%s%s%s%s\r\n", substr(t, 1, 19), n3, substr(t, 23, 1), p3, substr(t, 27, 1), k3, \
                qty, cont, substr(t, 41, 2), county, substr(t, 46, 1)
        }
    }'
}

# The floor of a report: awk summing the fixed-width lines by county, material code and grade.
cat >"$work/sum.awk" <<'AWK'
{ key = substr($0, 43, 3) " " substr($0, 15, 3) " " substr($0, 20, 11); tons[key] += substr($0, 31, 9) / 1000 }
END { for (k in tons) printf "%s %.3f\n", k, tons[k] }
AWK
