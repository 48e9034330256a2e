#!/usr/bin/env bash
# Regenerates every picture and music track of the game from the sources in art/.
# Needs Debian's python3-pil, sox and lame. The outputs are committed, so the game's build never
# runs this; run it after changing a generator and commit what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
PY=${PYTHON:-/usr/bin/python3}
"$PY" art/ui.py
"$PY" art/pictures.py
for extra in art/locations.py art/evidence.py art/demo.py; do
  [ -f "$extra" ] && "$PY" "$extra"
done
if [ -f art/music/make_music.sh ]; then bash art/music/make_music.sh; fi
