#!/bin/bash
# The README's Slurm job array on a one-node Slurm cluster of the test's own
# on this machine (Debian's munge, slurmctld, slurmd): the configuration,
# the munge key, the state and the logs in a folder of the test's own, the
# daemons started here and stopped at the end, whatever happens. The
# README's three blocks run as written, with 4 shards, one CPU a task and
# fewer trajectories: the array, whose task 2 is killed part way; the merge
# must refuse, naming shard 2, and the merge job must never start; then the
# README's resubmission of the failed shard and its merge, which must give
# the bytes of the same scan run in one process.
#   slurm_cluster.sh README.md BUILD-TREE-ZENTRAX-BATCH
# The daemons run as root, so the test runs only where ZENTRAX_SLURM_TEST=1
# (scripts/ci_checks.sh slurm sets it) and as root; elsewhere it skips
# (status 77) and says why. Only loopback addresses are used.
set -u
readme="$(realpath "$1")"
batch="$(realpath "$2")"

skip() {
    echo "SKIP: $*"
    exit 77
}
[ "${ZENTRAX_SLURM_TEST:-}" = 1 ] ||
    skip "starts Slurm's daemons as root: run by 'bash scripts/ci_checks.sh slurm' (ZENTRAX_SLURM_TEST=1)"
[ "$(id -u)" -eq 0 ] || skip "slurmd must run as root to start tasks"
for tool in munged slurmctld slurmd sbatch squeue scontrol scancel; do
    command -v "$tool" > /dev/null || PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" > /dev/null ||
        skip "$tool is not installed (Debian's munge, slurmctld, slurmd, slurm-client)"
done
export PATH="$(dirname "$batch"):$PATH:/usr/sbin:/sbin"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work="$(mktemp -d /tmp/zentrax-slurm-XXXXXX)"
chmod 755 "$work"
munged_pid="" slurmctld_pid="" slurmd_pid=""
stop_cluster() {
    local pid n
    if [ -n "$slurmctld_pid" ]; then scontrol shutdown > /dev/null 2>&1; fi
    for pid in $slurmd_pid $slurmctld_pid $munged_pid; do
        n=0
        while kill -0 "$pid" 2> /dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
        kill "$pid" 2> /dev/null && sleep 0.5 && kill -KILL "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
    done
    munged_pid="" slurmctld_pid="" slurmd_pid=""
}
finish() {
    stop_cluster
    if [ "$failures" -ne 0 ]; then
        echo "---- slurmctld.log"
        tail -n 30 "$work/slurmctld.log" 2> /dev/null
        echo "---- slurmd.log"
        tail -n 30 "$work/slurmd.log" 2> /dev/null
    fi
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM

# A TCP port of the loopback that nothing listens on.
free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 20000))
        grep -qi ":$(printf '%04X' "$port") " /proc/net/tcp /proc/net/tcp6 2> /dev/null || break
    done
    echo "$port"
}

# ---- the cluster --------------------------------------------------------------

mkdir -m 700 "$work/munge-key"
mkdir -m 755 "$work/munge" "$work/state" "$work/spool"
dd if=/dev/urandom of="$work/munge-key/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge-key/munge.key"
socket="$work/munge/munge.socket"
munged --foreground --force --socket="$socket" --key-file="$work/munge-key/munge.key" \
    --log-file="$work/munged.log" --pid-file="$work/munge/munged.pid" --seed-file="$work/munge/munged.seed" \
    > "$work/munged.out" 2>&1 &
munged_pid=$!
n=0
while [ ! -S "$socket" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
[ -S "$socket" ] || { fail "munged did not start: $(cat "$work/munged.out")"; exit 1; }

export SLURM_CONF="$work/slurm.conf"
cat > "$SLURM_CONF" << EOF
ClusterName=zentrax
SlurmctldHost=localhost
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
KillWait=5
MinJobAge=600
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=zentrax Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -D -i -f "$SLURM_CONF" > "$work/slurmctld.out" 2>&1 &
slurmctld_pid=$!
slurmd -D -N localhost -f "$SLURM_CONF" > "$work/slurmd.out" 2>&1 &
slurmd_pid=$!
n=0
until sinfo -h -N -o '%T' 2> /dev/null | grep -qx idle; do
    n=$((n + 1))
    if [ $n -gt 600 ] || ! kill -0 "$slurmctld_pid" 2> /dev/null || ! kill -0 "$slurmd_pid" 2> /dev/null; then
        fail "the node did not come up: $(sinfo -N 2>&1 | tail -n 1)"
        cat "$work/slurmctld.out" "$work/slurmd.out"
        exit 1
    fi
    sleep 0.1
done

# ---- the README's blocks --------------------------------------------------------

# The block of README.md after the line <!-- slurm: NAME -->: its indented
# lines, without the indent.
readme_block() {
    awk -v mark="<!-- slurm: $1 -->" '
        $0 == mark { inside = 1; next }
        inside && /^    / { print substr($0, 5); started = 1; next }
        inside && started { exit }' "$readme"
}
# The test's sizes: each change must find its text, else the README changed.
resized() {
    local text="$1" from to
    shift
    while [ $# -gt 0 ]; do
        from="$1" to="$2"
        shift 2
        case "$text" in *"$from"*) text="${text//"$from"/"$to"}" ;; *) fail "the README's block lacks '$from'" ;; esac
    done
    printf '%s\n' "$text"
}
trajectories=1001
jobs="$work/jobs"
mkdir "$jobs"
resized "$(readme_block scan.sbatch)" --array=1-16 --array=1-4 /16\" /4\" --cpus-per-task=8 --cpus-per-task=1 \
    "--trajectories 2001" "--trajectories $trajectories" > "$jobs/scan.sbatch"
submit="$(readme_block submit)"
resubmit="$(resized "$(readme_block resubmit)" "seq 16" "seq 4")"
[ -n "$submit" ] && [ -n "$resubmit" ] || fail "README.md lacks the submit or the resubmit block"
# The same scan in one process; the README's scan must still be this one.
whole=(scan --energy 10:30:0.5 --ts 0,50,100 --seed 7 --trajectories "$trajectories")
grep -qF -- "--energy 10:30:0.5 --ts 0,50,100 --seed 7" "$jobs/scan.sbatch" ||
    fail "the README's scan is not '${whole[*]}' any more: change it here too"
[ $failures -eq 0 ] || exit 1
cd "$jobs" || exit 1

# Runs a README block here; the ids of the jobs it submitted in `job_ids`.
run_block() {
    local out
    out="$(set -e; eval "$1"; echo "array $jobid")" || { fail "the block failed: $1"; return 1; }
    job_ids=($(sed -n -e 's/^Submitted batch job \([0-9]*\)$/\1/p' -e 's/^array \([0-9]*\)$/\1/p' <<< "$out"))
}
# Waits until the job `$1` (all of an array's tasks) has left the queue.
wait_for_job() {
    local n=0
    while [ -n "$(squeue -h -j "$1" -o %i 2> /dev/null)" ]; do
        n=$((n + 1))
        if [ $n -gt 3000 ]; then
            fail "job $1 still queued after 5 minutes: $(squeue -j "$1" 2>&1 | tail -n +2)"
            return 1
        fi
        sleep 0.1
    done
}
job_state() { scontrol -o show job "$1" 2> /dev/null | grep -o 'JobState=[A-Z_]*' | sort -u | paste -sd' '; }

# The array, with the merge job that waits for it.
run_block "$submit" || exit 1
array="${job_ids[1]:-}" merge_job="${job_ids[0]:-}"
[ -n "$array" ] && [ -n "$merge_job" ] || { fail "the submit block did not submit two jobs"; exit 1; }

# The zentrax-batch of task 2: in this test's folder.
task_two() {
    local pid
    for pid in $(pgrep -x zentrax-batch); do
        [ "$(readlink "/proc/$pid/cwd" 2> /dev/null)" = "$jobs" ] || continue
        tr '\0' ' ' < "/proc/$pid/cmdline" 2> /dev/null | grep -q -- '--shard 2/4 ' && echo "$pid"
    done | head -n 1
}
# Task 2 is held the moment its zentrax-batch runs, then cancelled: killed
# part way, before it could write its shard.
n=0 task=""
while [ -z "$task" ] && [ $n -lt 6000 ]; do
    task="$(task_two)"
    [ -n "$task" ] || sleep 0.02
    n=$((n + 1))
done
if [ -n "$task" ]; then
    kill -STOP "$task"
    scancel "${array}_2"
else
    fail "task 2 of the array never ran"
fi
wait_for_job "$array"
[ -e shard-2.txt ] && tail -n 1 shard-2.txt | grep -q '^end of shard' && fail "task 2 ended before it was killed"
for k in 1 3 4; do
    tail -n 1 "shard-$k.txt" 2> /dev/null | grep -q '^end of shard' || fail "task $k did not write its shard: $(cat "shard-$k.log" 2>&1)"
done

# The merge job never starts; the merge by hand names the failed shard.
sleep 2
reason="$(squeue -h -j "$merge_job" -o %r 2> /dev/null)"
[ "$reason" = DependencyNeverSatisfied ] || fail "the merge job waits with the reason '$reason' ($(job_state "$merge_job"))"
[ -e scan.csv ] && fail "the merge job ran although task 2 failed"
scancel "$merge_job"
status=0
zentrax-batch merge shard-*.txt > refused.csv 2> refused.err || status=$?
[ "$status" = 2 ] || fail "the merge of a failed array ends with status $status, not 2"
grep -q 'shard-2\.txt\|shard 2 of 4' refused.err || fail "the merge does not name shard 2: $(cat refused.err)"
[ -s refused.csv ] && fail "the refused merge wrote on standard output"
echo "the merge of the failed array: $(cat refused.err)"

# The README's resubmission: shard 2 alone, then the merge job.
run_block "$resubmit" || exit 1
again="${job_ids[1]:-}" merge_job="${job_ids[0]:-}"
[ -n "$again" ] && [ -n "$merge_job" ] || { fail "the resubmit block did not submit two jobs"; exit 1; }
[ "$(squeue -h -j "$again" -o %K 2> /dev/null | sort -u | paste -sd,)" = 2 ] || [ -z "$(squeue -h -j "$again" 2> /dev/null)" ] ||
    fail "the resubmission runs tasks $(squeue -h -j "$again" -o %K | paste -sd,), not 2"
wait_for_job "$again"
wait_for_job "$merge_job"
[ "$(job_state "$merge_job")" = JobState=COMPLETED ] || fail "the merge job ended $(job_state "$merge_job"): $(cat slurm-"$merge_job".out 2>&1)"

zentrax-batch "${whole[@]}" --threads "$(nproc)" --plot "$work/whole.svg" > "$work/whole.csv" || fail "the whole scan exits $?"
cmp -s scan.csv "$work/whole.csv" || fail "the merged scan.csv differs from the scan run in one process"
cmp -s ef.svg "$work/whole.svg" || fail "the merged ef.svg differs from the scan's plot"

stop_cluster
if [ $failures -eq 0 ]; then
    echo "Slurm on $(nproc) CPUs: 4 shards, task 2 killed and named by the merge, resubmitted; the merge is the scan run in one process, byte for byte"
    exit 0
fi
echo "$failures failures"
exit 1
