#!/usr/bin/env bash
# Installs what is missing, builds Zentrax and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
build_zentrax
if [ -x "$ZENTRAX_BUILD/app/zentrax" ]; then
    exec "$ZENTRAX_BUILD/app/zentrax" "$@"
fi
echo "The windowed program is not built yet; running the batch runner on the timing case (code 4)."
exec "$ZENTRAX_BUILD/app/zentrax-batch" 4 "$@"
