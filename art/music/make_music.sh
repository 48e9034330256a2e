#!/usr/bin/env bash
# Renders every music track of the game into assets/music/ (sox synthesis, lame encoding).
# The score and the instruments are in compose.py beside this file; pass track names to render
# only those (for example: make_music.sh a tension).
set -euo pipefail
cd "$(dirname "$0")"
command -v sox >/dev/null && command -v lame >/dev/null || { echo "needs sox and lame" >&2; exit 1; }
exec "${PYTHON:-/usr/bin/python3}" compose.py "$@"
