#!/usr/bin/env bash
# Runs a command as root: directly when root already, else through sudo.
# Usage: scripts/as-root.sh COMMAND [ARGUMENT...]
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
    exec "$@"
elif command -v sudo >/dev/null 2>&1; then
    exec sudo "$@"
fi
echo "error: neither root nor sudo to run: $*" >&2
exit 1
