# Sourced by the benchmark scripts, from the project folder after scripts/test.sh built it:
# the built programs and their reference data, a scratch folder removed at exit, and
# helpers to run the command line on user folders inside it.
bin=$PWD/build/test/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TONVALE_SHARED_DOCUMENTS=$PWD/build/test/share

# cli FOLDER ARGUMENTS...: tonvale-cli on the user folder $work/FOLDER.
cli() { TONVALE_USER_DOCUMENTS="$work/$1" "$bin/tonvale-cli" "${@:2}"; }

# seed_folder FOLDER: the first store (Florence, Alabama) and one sale of March 2016.
seed_folder() {
    cli "$1" setup --zip 35630 --shipper 9126 >/dev/null
    cli "$1" sale --date 2016-03-10 --zip 35630 --shipper 9126 --n 10 --p 10 --k 10 --tons 1.5 >/dev/null
}

# peak_kb COMMAND...: the command's peak resident memory in KB; its output is discarded.
peak_kb() {
    /usr/bin/time -o "$work/peak" -f '%M' "$@" >/dev/null 2>&1
    cat "$work/peak"
}
