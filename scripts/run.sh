#!/usr/bin/env bash
# Installs what is missing, builds Zentrax and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
build_zentrax
exec "$ZENTRAX_BUILD/app/zentrax" "$@"
