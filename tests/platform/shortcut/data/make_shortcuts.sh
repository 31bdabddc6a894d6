#!/usr/bin/env bash
# Remakes the shortcut fixtures beside this script: builds make_shortcuts.exe with mingw-w64 and
# runs it under Wine in a throw-away prefix whose drive E: is a scratch folder holding the files
# the shortcuts point to (a hidden program and a document), then cuts damaged.lnk from
# document.lnk. Needs g++-mingw-w64-x86-64 and wine64; nothing is fetched.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
scratch=$(mktemp -d)
trap 'WINEPREFIX="$scratch/prefix" wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT

x86_64-w64-mingw32-g++-posix -O2 -municode -static -o "$scratch/make_shortcuts.exe" \
  "$here/make_shortcuts.cpp" -lole32 -luuid
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
"$wine" wineboot -i >/dev/null 2>&1
mkdir -p "$scratch/e/RECYCLER" "$scratch/e/Docs" "$scratch/out"
: >"$scratch/e/RECYCLER/helper.exe"
: >"$scratch/e/Docs/report.txt"
ln -s "$scratch/e" "$WINEPREFIX/dosdevices/e:"
ln -sfn "$scratch/out" "$WINEPREFIX/dosdevices/o:"
"$wine" "$scratch/make_shortcuts.exe" 'O:'
cp "$scratch/out/"*.lnk "$here/"
# A shortcut cut off in the middle of its target's description, as a failing stick leaves one.
head -c 100 "$here/document.lnk" >"$here/damaged.lnk"
ls -l "$here/"*.lnk
