#!/usr/bin/env bash
# Makes every package: the Debian package (scripts/package-debian.sh) in
# DEBIAN_FOLDER (build/package unless told), and the Windows portable zip
# and installer (scripts/package-windows.sh) in WINDOWS_FOLDER
# (build/package-windows unless told).
# Usage: scripts/package.sh [DEBIAN_FOLDER [WINDOWS_FOLDER]]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/package-debian.sh "${1:-build/package}"
scripts/package-windows.sh "${2:-build/package-windows}"
