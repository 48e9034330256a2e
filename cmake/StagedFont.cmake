# The font the game ships as fonts/black.ttf, taken from a Debian font package with Latin and
# Simplified Chinese glyphs in one face (Droid Sans Fallback has no Latin letters, so English text
# would not show). Shared by the desktop build and the browser build (web/).
set(DUSKFALL_FONT_FILE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
  "TTF/TTC with Latin and CJK glyphs, staged as assets/fonts/black.ttf")
