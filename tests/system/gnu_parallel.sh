#!/bin/bash
# The README's GNU parallel block on this machine, with fewer trajectories
# (201 a grid point, so that sanitizer builds run it quickly too): its
# ~/.parallel/sshloginfile holds ':' (this machine, one job a core). The
# merged scan.csv must be the bytes of the same scan run in one process.
#   gnu_parallel.sh README.md BUILD-TREE-ZENTRAX-BATCH
# Skips (status 77) where GNU parallel is not installed.
set -u
readme="$(realpath "$1")"
batch="$(realpath "$2")"
command -v parallel > /dev/null || { echo "SKIP: GNU parallel is not installed (Debian's parallel)"; exit 77; }
parallel --version 2> /dev/null | grep -q 'GNU parallel' || { echo "SKIP: parallel is not GNU parallel"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

block="$(awk '$0 == "<!-- parallel: scan -->" { inside = 1; next }
              inside && /^    / { print substr($0, 5); started = 1; next }
              inside && started { exit }' "$readme")"
[ -n "$block" ] || { echo "FAIL: README.md has no GNU parallel block"; exit 1; }
whole=(scan --energy 10:30:0.5 --ts 0,100 --seed 7)
grep -qF -- "zentrax-batch ${whole[*]} --shard {}/32" <<< "$block" ||
    { echo "FAIL: the README's scan is not '${whole[*]}' in 32 shards any more: change it here too"; exit 1; }
block="${block//"--seed 7 --shard"/"--seed 7 --trajectories 201 --shard"}"
whole+=(--trajectories 201)

export HOME="$work/home" PATH="$(dirname "$batch"):$PATH"
mkdir -p "$HOME/.parallel" "$work/run"
echo : > "$HOME/.parallel/sshloginfile"
touch "$HOME/.parallel/will-cite"
cd "$work/run" || exit 1
(set -e; eval "$block") > "$work/block.out" 2> "$work/block.err" || fail "the block exits $?: $(cat "$work/block.err")"
[ "$(ls shard-*.txt 2> /dev/null | wc -l)" = 32 ] || fail "the block did not leave 32 shards"
"$batch" "${whole[@]}" --threads "$(nproc)" > "$work/whole.csv" || fail "the whole scan exits $?"
cmp -s scan.csv "$work/whole.csv" || fail "the merged scan.csv differs from the scan run in one process"

if [ $failures -eq 0 ]; then
    echo "GNU parallel: 32 shards of 201 trajectories a grid point on this machine, merged into the bytes of the scan run in one process"
    exit 0
fi
exit 1
