# Shared by run.sh and test.sh: installs the Debian packages that are missing
# (and only those, so a second run spends no time on apt) and builds.
set -euo pipefail

ZENTRAX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZENTRAX_BUILD="${ZENTRAX_BUILD:-$ZENTRAX_ROOT/build}"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The packages of scripts/packages.txt, or of the lists named.
install_missing_packages() {
    local lists=("$@")
    if [ ${#lists[@]} -eq 0 ]; then lists=("$ZENTRAX_ROOT/scripts/packages.txt"); fi
    local missing=()
    local pkg
    while read -r pkg; do
        case "$pkg" in ''|'#'*) continue ;; esac
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < <(cat "${lists[@]}")
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# Configures every time (quick when nothing changed), so that the options
# asked for reach an existing build too: ZENTRAX_WERROR=ON, when set, and
# the arguments given. A new build is a RelWithDebInfo one without -Werror
# unless asked; an existing one keeps what it was not asked to change.
build_zentrax() {
    local options=("$@")
    if [ ! -f "$ZENTRAX_BUILD/CMakeCache.txt" ]; then
        options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTRAX_WERROR=OFF "${options[@]}")
    fi
    if [ -n "${ZENTRAX_WERROR:-}" ]; then options+=("-DZENTRAX_WERROR=$ZENTRAX_WERROR"); fi
    mkdir -p "$ZENTRAX_BUILD"
    local log="$ZENTRAX_BUILD/configure.log"
    cmake -S "$ZENTRAX_ROOT" -B "$ZENTRAX_BUILD" "${options[@]}" > "$log" 2>&1 || { cat "$log"; return 1; }
    cmake --build "$ZENTRAX_BUILD" -j "$(nproc)"
}
