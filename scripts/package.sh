#!/usr/bin/env bash
# Builds the Debian package build-package/zentrax_VERSION_amd64.deb (CPack,
# with the dependencies that dpkg-shlibdeps computes) and checks it with
# lintian, which must report no error. Install it with
#   sudo apt-get install ./build-package/zentrax_*.deb
# ZENTRAX_PACKAGE_BUILD puts the build elsewhere; ZENTRAX_JOBS sets the
# build's parallel jobs (all cores by default).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages "$ZENTRAX_ROOT/scripts/packages.txt" "$ZENTRAX_ROOT/scripts/packages-package.txt"

PACKAGE_BUILD="${ZENTRAX_PACKAGE_BUILD:-$ZENTRAX_ROOT/build-package}"
JOBS="${ZENTRAX_JOBS:-$(nproc)}"

# Debian's hardening flags, all of them (stack protector, fortified
# functions, relro, bind now): none of them changes a floating-point result.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxx_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
link_flags="$(dpkg-buildflags --get LDFLAGS)"

# The program, zentrax-batch, its drawing library, the manual pages: no
# tests, no benchmarks, and no look into the source tree for data.
cmake -S "$ZENTRAX_ROOT" -B "$PACKAGE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DZENTRAX_BUILD_TESTS=OFF -DZENTRAX_BUILD_BENCH=OFF -DZENTRAX_SOURCE_DATA_FALLBACK=OFF \
    -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$link_flags" -DCMAKE_MODULE_LINKER_FLAGS="$link_flags" \
    -DZENTRAX_WERROR="${ZENTRAX_WERROR:-OFF}" > "$PACKAGE_BUILD.configure.log" 2>&1 ||
    { cat "$PACKAGE_BUILD.configure.log"; exit 1; }
cmake --build "$PACKAGE_BUILD" -j "$JOBS"

rm -f "$PACKAGE_BUILD"/zentrax_*.deb
(cd "$PACKAGE_BUILD" && cpack -G DEB > cpack.log 2>&1) || { cat "$PACKAGE_BUILD/cpack.log"; exit 1; }
deb="$(ls "$PACKAGE_BUILD"/zentrax_*_amd64.deb)"

echo "lintian $deb:"
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "$deb"
dpkg-deb --field "$deb" Version Depends
