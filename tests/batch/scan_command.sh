#!/bin/bash
# zentrax-batch scan and merge as a user runs them: shards merged into the
# very bytes of the whole scan, and every bad command line refused with one
# line on standard error, exit status 2 and nothing on standard output.
#   scan_command.sh path/to/zentrax-batch
set -u
batch="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A small grid whose trajectories do not split evenly into three parts.
grid=(--energy 18:26:4 --impact 0,0.75 --ts 0,100 --trajectories 13)
seeded=("${grid[@]}" --seed 9)

"$batch" scan "${seeded[@]}" > "$work/whole.csv" 2> "$work/whole.err" || fail "whole scan exits $?"
# Off a terminal nothing but the warnings about the largest b (this grid
# stops at 0.75 Angstrom, where trajectories still react).
grep -v '^zentrax-batch: warning: ' "$work/whole.err" | grep -q . &&
    fail "a scan off a terminal writes more than warnings to standard error: $(cat "$work/whole.err")"
head -1 "$work/whole.csv" |
    grep -qx 'ts,energy_kcal,impact_parameter_angstrom,trajectories,reactive,probability,ci_low,ci_high' ||
    fail "header of the scan"
grep -qx 'ts,energy_kcal,cross_section_angstrom2,ci_low_angstrom2,ci_high_angstrom2' "$work/whole.csv" ||
    fail "no cross-section block"

# An opacity function that stops where the late surface still reacts says
# so, once, on standard error, and so does the merge of its shards; one run
# out to where P is 0 says nothing.
short=(--energy 25 --ts 100 --impact 0,1 --trajectories 100 --seed 3)
"$batch" scan "${short[@]}" > "$work/short.csv" 2> "$work/short.err" || fail "short opacity scan exits $?"
[ "$(wc -l < "$work/short.err")" -eq 1 ] || fail "short opacity scan: $(wc -l < "$work/short.err") lines on standard error"
grep -q '^zentrax-batch: warning: at ts 100, E = 25 kcal/mole the reaction probability at the largest b (1 Angstrom) is' \
    "$work/short.err" || fail "short opacity scan: warning '$(cat "$work/short.err")'"
for k in 1 2; do "$batch" scan "${short[@]}" --shard "$k/2" > "$work/short$k.txt" 2> "$work/short$k.err"; done
[ -s "$work/short1.err" ] && fail "a shard warns: $(cat "$work/short1.err")"
"$batch" merge "$work/short2.txt" "$work/short1.txt" 2> "$work/merge.err" | cmp -s "$work/short.csv" - ||
    fail "merge of the short opacity scan differs"
cmp -s "$work/short.err" "$work/merge.err" || fail "merge warns '$(cat "$work/merge.err")', the scan '$(cat "$work/short.err")'"
"$batch" scan --energy 25 --ts 100 --impact 0,2,5 --trajectories 100 --seed 3 > /dev/null 2> "$work/far.err" ||
    fail "far opacity scan exits $?"
[ -s "$work/far.err" ] && fail "a scan out to P = 0 warns: $(cat "$work/far.err")"

for threads in 1 3; do
    for k in 1 2 3; do
        "$batch" scan "${seeded[@]}" --threads "$threads" --shard "$k/3" > "$work/part$k.txt" || fail "shard $k/3 exits $?"
    done
    "$batch" merge "$work/part3.txt" "$work/part1.txt" "$work/part2.txt" > "$work/merged.csv" 2> /dev/null ||
        fail "merge exits $?"
    cmp -s "$work/whole.csv" "$work/merged.csv" || fail "merge of three shards on $threads threads differs from the whole scan"
done
"$batch" scan "${seeded[@]}" --threads 4 2> /dev/null | cmp -s "$work/whole.csv" - || fail "four threads differ from one"

# Each case: expected part of the message, then the arguments.
refused() {
    local part="$1"
    shift
    "$batch" "$@" > "$work/out" 2> "$work/err"
    local status=$?
    [ "$status" -eq 2 ] || fail "$* exits $status, not 2"
    [ -s "$work/out" ] && fail "$* writes to standard output"
    [ "$(wc -l < "$work/err")" -eq 1 ] || fail "$* gives $(wc -l < "$work/err") lines on standard error"
    grep -qF -- "$part" "$work/err" || fail "$*: message '$(cat "$work/err")' lacks '$part'"
}

refused "--energy: the list is empty" scan --energy ""
refused "--energy: the range '30:10:1' is reversed" scan --energy 30:10:1
refused "--impact: the step of '0:1:0' must be more than 0" scan --impact 0:1:0
refused "--energy: the step of '10:30:-2'" scan --energy 10:30:-2
refused "more than a million" scan --energy 0:30:0.00001
refused "the grid has 2003001 points" scan --energy 0:20:0.01 --impact 0:1:0.001
refused "--energy: case 7 needs 0 <= E < D/0.99" scan 7 --energy 25:31:1
refused "--energy: case 22 needs 0 <= E" scan --energy -2,5
refused "1e+300 is outside" scan --energy 1e300
refused "--shard: the part in '4/3' must be from 1 to 3" scan --seed 1 --shard 4/3
refused "--shard: the part in '0/3'" scan --seed 1 --shard 0/3
refused "--shard: the number of parts in '1/0'" scan --seed 1 --shard 1/0
refused "--shard needs --seed" scan --shard 1/3
refused "--plot: 'f.jpg' is not a file name ending in .svg or .png" scan --plot f.jpg
refused "--plot: cannot write in the folder '$work/none'" scan --trajectories 1 --plot "$work/none/p.svg"
refused "zentrax-batch scan: the case code '4'" scan 4
mkdir "$work/taken.svg"
refused "--plot: '$work/taken.svg' is taken by something that is not a file" scan --trajectories 1 --plot "$work/taken.svg"

"$batch" scan "${grid[@]}" --seed 10 --shard 2/3 > "$work/other.txt" 2>/dev/null
refused "is a shard of a different scan" merge "$work/part1.txt" "$work/other.txt" "$work/part3.txt"
refused "shard 2 of 3 is missing" merge "$work/part1.txt" "$work/part3.txt"
refused "shard 1 of 3 is given twice" merge "$work/part1.txt" "$work/part1.txt" "$work/part2.txt" "$work/part3.txt"
refused "is not a shard written by zentrax-batch scan --shard" merge "$work/whole.csv"
refused "cannot read '$work/nothing'" merge "$work/nothing"
refused "zentrax-batch merge: no shard files given" merge

# The plot from a merge, and a full standard output reported.
"$batch" merge --plot "$work/merged.svg" "$work/part1.txt" "$work/part2.txt" "$work/part3.txt" > /dev/null 2>&1 ||
    fail "merge --plot exits $?"
grep -q "Impact parameter b (Angstrom)" "$work/merged.svg" || fail "no axis label in the merged plot"
if [ -w /dev/full ]; then
    "$batch" scan "${seeded[@]}" > /dev/full 2> "$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "a full standard output exits $status, not 1"
    grep -q "cannot write to standard output" "$work/err" || fail "no message for a full standard output"
fi

[ "$failures" -eq 0 ] && echo "all scan command checks passed"
exit $((failures > 0))
