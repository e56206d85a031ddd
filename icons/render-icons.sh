#!/usr/bin/env bash
# Draws every icon file from tavoro-pennaro.svg; run it after changing the drawing and commit the
# results (the build uses them as they are). Needs rsvg-convert (librsvg2-bin) and python3.
set -euo pipefail
cd "$(dirname "$0")"

render() {
  rsvg-convert --width "$1" --height "$1" --keep-aspect-ratio tavoro-pennaro.svg -o "$2"
  python3 pack_icons.py strip "$2"
}

mkdir -p sizes
for size in 16 24 32 48 64 256; do render "$size" "sizes/$size.png"; done

# The icon group of the executable (also the window icon) and the packaging icons.
python3 pack_icons.py ico icon.ico sizes/{16,24,32,48,64,256}.png
render 32 32x32.png
render 128 128x128.png
render 256 128x128@2x.png
render 512 /tmp/tavoro-pennaro-512.png
python3 pack_icons.py icns icon.icns sizes/16.png sizes/32.png sizes/64.png 128x128.png \
  128x128@2x.png /tmp/tavoro-pennaro-512.png
rm /tmp/tavoro-pennaro-512.png

# The about dialog's image.
render 256 ../web/about-icon.png
