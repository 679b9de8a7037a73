#!/bin/bash
# The Debian package installed as a user installs it (apt-get install
# ./zentrax_*.deb), used from the installed paths only, then removed: it
# must leave nothing behind.
#   package_install.sh PACKAGE.deb BUILD-TREE-ZENTRAX-BATCH
# (ZENTRAX_PACKAGE names another package file.)
# It changes the machine it runs on (for the time of the test), so it runs
# only where ZENTRAX_INSTALL_TEST=1 (scripts/ci_checks.sh package sets it)
# and as root; elsewhere it skips (status 77) and says why.
set -u
deb="${ZENTRAX_PACKAGE:-$1}"
built_batch="$(realpath "$2")"
source_tree="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

skip() {
    echo "SKIP: $*"
    exit 77
}
[ "${ZENTRAX_INSTALL_TEST:-}" = 1 ] ||
    skip "installs the package on this machine: run by 'bash scripts/ci_checks.sh package' (ZENTRAX_INSTALL_TEST=1)"
[ "$(id -u)" -eq 0 ] || skip "apt-get install needs root"
command -v apt-get > /dev/null || skip "no apt-get on this machine"
for tool in Xvfb xdotool man; do command -v "$tool" > /dev/null || skip "$tool is not installed"; done
[ -f "$deb" ] || skip "no package $deb: build it with 'bash scripts/package.sh'"
if dpkg-query -W -f='${Status}' zentrax 2> /dev/null | grep -q "ok installed"; then
    skip "zentrax is installed on this machine already; the test would remove it"
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work="$(mktemp -d /tmp/zentrax-install-XXXXXX)"
xvfb=""
installed=0
packages_before="$work/packages-before"
dpkg-query -W -f='${Package}\n' | sort > "$packages_before"

# Removes the package and whatever its installation brought along.
remove_package() {
    [ "$installed" = 1 ] || return 0
    installed=0
    DEBIAN_FRONTEND=noninteractive apt-get purge -y zentrax > "$work/purge.log" 2>&1 || {
        fail "apt-get purge zentrax"
        cat "$work/purge.log"
    }
    local brought
    brought="$(dpkg-query -W -f='${Package}\n' | sort | comm -13 "$packages_before" -)"
    if [ -n "$brought" ]; then
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive apt-get purge -y $brought > "$work/purge-brought.log" 2>&1 ||
            fail "apt-get purge of what the install brought: $brought"
    fi
}
finish() {
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    remove_package
    rm -rf "$work"
}
trap finish EXIT

# Which of the package's paths are there before it is installed (the
# folders it shares with others, /usr/bin, /usr/share/man/man1, ...).
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$' | sort > "$work/paths"
while read -r path; do [ -e "$path" ] && echo "$path"; done < "$work/paths" > "$work/paths-before"

case "$deb" in /*) ;; *) deb="./$deb" ;; esac
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" > "$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: apt-get install $deb"
    exit 1
fi
installed=1
dpkg -L zentrax | grep -v '^/\.$' | sort > "$work/listed"

# From here on the installed paths only: no build tree on PATH, a folder of
# the user's own as the current folder (no messages.txt, no help pages).
home="$work/home"
mkdir -p "$home"
cd "$home" || exit 1
export HOME="$home" PATH=/usr/bin:/bin
unset ZENTRAX_BUILD LD_LIBRARY_PATH QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The program finds its data in the installed folder, never in this tree.
grep -qF "$source_tree/resources" /usr/bin/zentrax && fail "the installed program looks for its data in $source_tree"
[ "$(command -v zentrax-batch)" = /usr/bin/zentrax-batch ] || fail "zentrax-batch on PATH is $(command -v zentrax-batch)"
[ "$(zentrax-batch --version)" = "$("$built_batch" --version)" ] || fail "zentrax-batch --version: $(zentrax-batch --version)"
[ "$(zentrax --version)" = "$("$built_batch" --version | sed 's/^zentrax-batch/zentrax/')" ] ||
    fail "zentrax --version: $(zentrax --version 2>&1)"

# A series, a scan with its plot, and pictures: the same bytes as the build
# tree's zentrax-batch (the pictures hold the date and time: their size).
zentrax-batch 4 > series.csv 2> series.err || fail "zentrax-batch 4 exits $?"
"$built_batch" 4 | cmp -s - series.csv || fail "zentrax-batch 4 differs from the build tree's"
[ -s series.err ] && fail "zentrax-batch 4 wrote on standard error: $(cat series.err)"

scan=(scan --energy 14:26:4 --ts 0,100 --trajectories 40 --seed 3)
for plot in ef.svg ef.png; do
    zentrax-batch "${scan[@]}" --plot "$plot" > scan.csv 2> scan.err || fail "the scan with --plot $plot exits $?"
    "$built_batch" "${scan[@]}" --plot "$work/built-$plot" | cmp -s - scan.csv || fail "the scan differs from the build tree's"
    [ -s scan.err ] && fail "the scan with --plot $plot wrote on standard error: $(cat scan.err)"
    cmp -s "$plot" "$work/built-$plot" || fail "the plot $plot differs from the build tree's"
done
head -c 200 ef.svg | grep -q '<svg' || fail "ef.svg is no SVG drawing"

zentrax-batch 4 --seed 1 --images pictures > images.csv 2> images.err || fail "--images exits $?"
"$built_batch" 4 --seed 1 --images "$work/built-pictures" > /dev/null || fail "the build tree's --images exits $?"
cmp -s images.csv series.csv || fail "the CSV of --images differs from the series'"
[ -s images.err ] && fail "--images wrote on standard error: $(cat images.err)"
for n in 1 2 3 4; do
    picture="pictures/md_image$n.bmp"
    if [ "$(head -c 2 "$picture" 2> /dev/null)" != BM ] ||
        [ "$(stat -c %s "$picture")" != "$(stat -c %s "$work/built-pictures/md_image$n.bmp")" ]; then
        fail "$picture is missing or not the build tree's picture"
    fi
done

# The manual pages, as man finds them.
MANPAGER=cat MANWIDTH=80 man zentrax-batch > man.txt 2> man.err || fail "man zentrax-batch exits $?"
grep -q -- '--shard' man.txt && grep -q 'EXAMPLES' man.txt || fail "man zentrax-batch lacks its options or examples"
MANPAGER=cat man zentrax > /dev/null 2>&1 || fail "man zentrax exits $?"

# The program on a virtual display, as the desktop menu starts it: from the
# Exec line of its desktop entry, in the user's home folder, with no browser.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
n=0
while [ ! -s "$work/display" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
export DISPLAY=":$(head -n 1 "$work/display")"

windows_named() { xdotool search --onlyvisible --name "$1" 2> /dev/null || true; }
wait_for() {
    local tries=300 out
    while [ $tries -gt 0 ]; do
        out="$("$@")"
        if [ -n "$out" ]; then
            echo "$out"
            return 0
        fi
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}
frame_window() { windows_named '^Zentrax$' | sort -n | head -n 1; }
# A dialog without a caption is a window named like the frame (a search by
# name does not find it: its name comes from the application).
untitled_dialog() {
    local id
    for id in $(windows_named '.*'); do
        [ "$id" != "$frame" ] || continue
        [ "$(xdotool getwindowname "$id" 2> /dev/null)" = Zentrax ] && echo "$id"
    done | tail -n 1
}
press() {
    local window="$1"
    shift
    xdotool windowfocus --sync "$window" 2> /dev/null
    xdotool key --delay 80 "$@"
}
# Waits for the program to end (60 s), ends it when it does not; its exit
# status in `status`.
wait_for_program() {
    local n=0
    while kill -0 "$program" 2> /dev/null && [ $n -lt 600 ]; do sleep 0.1; n=$((n + 1)); done
    kill "$program" 2> /dev/null && echo "the program did not end" >> "$work/program.err"
    status=0
    wait "$program" || status=$?
}

desktop_exec="$(sed -n 's/^Exec=//p' /usr/share/applications/zentrax.desktop | head -n 1)"
[ -n "$desktop_exec" ] || fail "the desktop entry has no Exec line"

# To the splash and out with Escape.
(exec env BROWSER= sh -c "$desktop_exec") > "$work/program.out" 2> "$work/program.err" &
program=$!
frame="$(wait_for frame_window)" || frame=""
splash=""
[ -n "$frame" ] && splash="$(wait_for untitled_dialog)"
if [ -n "$splash" ]; then
    sleep 1
    import -window root "$work/splash.png" 2> /dev/null
    # A key that comes before the splash takes input is lost: press again.
    n=0
    while kill -0 "$program" 2> /dev/null && [ $n -lt 100 ]; do
        [ $((n % 20)) = 0 ] && press "$splash" Escape
        sleep 0.1
        n=$((n + 1))
    done
else
    fail "the installed program showed no splash"
fi
wait_for_program
[ "$status" = 0 ] || fail "the program ended with status $status after Escape at the splash"
[ -s "$work/program.err" ] && fail "the program wrote on standard error: $(cat "$work/program.err")"

# Once more, past the splash (the commentary file, read then, comes from the
# installed data folder: without it the program would end), into a series,
# to the help pages (the program's own help window, as no browser is
# there), then Stop and Restart and Escape in the end-of-run dialog.
(exec env BROWSER= sh -c "$desktop_exec") > "$work/program.out" 2> "$work/program.err" &
program=$!
step="splash"
frame="$(wait_for frame_window)" || frame=""
dialog=""
[ -n "$frame" ] && dialog="$(wait_for untitled_dialog)"
reaction_chooser() { windows_named '^Reaction Chooser$' | tail -n 1; }
case_chooser() { windows_named '^Case Chooser$' | tail -n 1; }
help_window() { windows_named '^Zentrax Help - ' | tail -n 1; }
end_of_run() { windows_named 'Done!!!  Continue or Exit\?' | tail -n 1; }
if [ -n "$dialog" ]; then
    step="reaction chooser (messages.txt)"
    press "$dialog" Return
    dialog="$(wait_for reaction_chooser)" || dialog=""
fi
if [ -n "$dialog" ]; then
    step="case chooser"
    press "$dialog" Return
    dialog="$(wait_for case_chooser)" || dialog=""
fi
if [ -n "$dialog" ]; then
    step="start dialog"
    press "$dialog" Return
    dialog="$(wait_for untitled_dialog)" || dialog=""
fi
if [ -n "$dialog" ]; then
    step="help window"
    press "$dialog" Return
    sleep 2
    press "$frame" alt+h z
    dialog="$(wait_for help_window)" || dialog=""
fi
if [ -n "$dialog" ]; then
    import -window root "$work/help.png" 2> /dev/null
    step="end-of-run dialog"
    press "$frame" alt+r
    dialog="$(wait_for end_of_run)" || dialog=""
fi
if [ -n "$dialog" ]; then
    press "$dialog" Escape
    step=""
fi
if [ -n "$step" ]; then
    import -window root "$work/stuck.png" 2> /dev/null
    fail "the installed program did not get to its $step"
    kill "$program" 2> /dev/null
fi
wait_for_program
[ "$status" = 0 ] || fail "the program ended with status $status after Escape in the end-of-run dialog"
[ -s "$work/program.err" ] && fail "the program wrote on standard error: $(cat "$work/program.err")"
if [ -n "${ZENTRAX_INSTALL_SHOTS:-}" ]; then
    mkdir -p "$ZENTRAX_INSTALL_SHOTS"
    cp "$work"/*.png "$ZENTRAX_INSTALL_SHOTS/" 2> /dev/null
fi
kill "$xvfb" 2> /dev/null
wait "$xvfb" 2> /dev/null
xvfb=""

# Removed, the package leaves none of its files and none of the folders it
# made behind.
cd / || exit 1
remove_package
dpkg-query -W -f='${Status}' zentrax 2> /dev/null | grep -q "ok installed" && fail "zentrax is still installed"
while read -r path; do
    if [ -e "$path" ] && ! grep -qxF "$path" "$work/paths-before"; then fail "$path is left behind"; fi
done < <(sort -u "$work/listed" "$work/paths")
dpkg-query -W -f='${Package}\n' | sort | cmp -s - "$packages_before" || fail "the installed packages are not those of before"

if [ $failures -eq 0 ]; then
    echo "installed $deb: zentrax-batch (series, scan with --plot, --images), man, the program from its desktop entry (splash, help pages, Escape); removed: nothing left"
    exit 0
fi
echo "$failures failures"
exit 1
