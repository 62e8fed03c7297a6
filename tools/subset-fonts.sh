#!/bin/sh
# Makes the fonts in content/fonts from the system's DejaVu Sans, cut down to the characters
# the screen layer draws (printable ASCII and Latin-1: 32-126 and 160-255) and without hinting,
# which the glyph rasteriser does not use. Run again after widening the atlas's ranges.
#   tools/subset-fonts.sh [CONTENT]     needs fonttools (apt-get install python3-fonttools)
set -eu
content=${1:-content}
src=/usr/share/fonts/truetype/dejavu
/usr/bin/python3 -c 'import fontTools.subset' 2>/dev/null ||
  { echo "subset-fonts: needs fonttools: apt-get install python3-fonttools" >&2; exit 1; }
for name in DejaVuSans DejaVuSans-Bold; do
  /usr/bin/python3 -m fontTools.subset "$src/$name.ttf" --unicodes="U+0020-007E,U+00A0-00FF" \
    --no-hinting --drop-tables+=FFTM --output-file="$content/fonts/$name.ttf"
done
cp /usr/share/doc/fonts-dejavu-core/copyright "$content/fonts/LICENSE-DejaVu.txt"
ls -l "$content/fonts"
