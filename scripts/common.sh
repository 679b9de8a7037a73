# Shared by run.sh and test.sh: installs the Debian packages that are missing
# (and only those, so a second run spends no time on apt) and builds.
set -euo pipefail

ZENTRAX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZENTRAX_BUILD="${ZENTRAX_BUILD:-$ZENTRAX_ROOT/build}"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
    local missing=()
    local pkg
    while read -r pkg; do
        case "$pkg" in ''|'#'*) continue ;; esac
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < "$ZENTRAX_ROOT/scripts/packages.txt"
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

build_zentrax() {
    if [ ! -f "$ZENTRAX_BUILD/CMakeCache.txt" ]; then
        cmake -S "$ZENTRAX_ROOT" -B "$ZENTRAX_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DZENTRAX_WERROR="${ZENTRAX_WERROR:-OFF}" "$@"
    fi
    cmake --build "$ZENTRAX_BUILD" -j "$(nproc)"
}
