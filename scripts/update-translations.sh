#!/usr/bin/env bash
# Brings the window's .ts files up to date with the texts in ui/ (Qt
# Linguist's lupdate, Debian qt6-l10n-tools): new texts come in unfinished,
# texts gone from the sources go. Without source lines, so that moving a
# text does not change the files.
# Usage: scripts/update-translations.sh [FOLDER]  (default res/translations)
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-res/translations}"
lupdate="$(qtpaths6 --query QT_HOST_BINS)/lupdate"
"$lupdate" -silent -locations none -no-obsolete -extensions cpp,h -I . ui -ts "$folder"/ostrivan_de.ts "$folder"/ostrivan_uk.ts
