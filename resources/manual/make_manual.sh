#!/usr/bin/env bash
# Typesets the user manual: the window picture becomes a one-page PDF
# (netpbm, then libtiff's tiff2pdf), which groff's PDF output places in the
# text of Manual_Tandro.ms.
#   make_manual.sh OUTPUT.pdf
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
output="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

pngtopam "$here/window.png" > "$work/window.pam"
pamtotiff -truecolor -flate -output "$work/window.tif" "$work/window.pam" 2> /dev/null
tiff2pdf -z -o "$work/window.pdf" "$work/window.tif"

# groff reads the picture by a path relative to its working folder; the
# dates are pinned so that the same sources give the same bytes.
cp "$here/Manual_Tandro.ms" "$work/"
(cd "$work" && SOURCE_DATE_EPOCH=0 groff -Tpdf -ms -U -k -dpaper=a4 -P-pa4 Manual_Tandro.ms > manual.pdf)
mv "$work/manual.pdf" "$output"
