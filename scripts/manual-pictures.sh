#!/usr/bin/env bash
# Makes the manual's pictures anew from the program's own screenshots
# (scripts/screenshots.sh on a 1366 × 768 screen) and copies the ones the
# chapters show into docs/manual/pictures/. Commit the result.
#   scripts/manual-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
AW_SCREENS="1366x768" scripts/screenshots.sh "$shots" >/dev/null
from="$shots/1366x768"
to=docs/manual/pictures
mkdir -p "$to"
# picture name in the manual = screenshot of a case's page
pictures=(
  "selection=brisa-01-Tab_Selection"
  "psychrometrics=brisa-02-Tab_Psychrometrics"
  "results=brisa-03-Tab_Results"
)
for entry in "${pictures[@]}"; do
  name="${entry%%=*}"
  shot="$(find "$from" -name "${entry#*=}.png" | head -n1)"
  [ -n "$shot" ] || { echo "manual-pictures: no screenshot ${entry#*=}" >&2; exit 1; }
  cp "$shot" "$to/$name.png"
done
ls -l "$to"
