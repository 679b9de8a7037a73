#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
build_zentrax
cd "$ZENTRAX_BUILD"
ctest --output-on-failure -j "$(nproc)"
