#!/usr/bin/env bash
# Draws the small pictures of the main window (kind pictures, arrows, bars)
# into src/assets/. Needs ImageMagick's convert. The output is committed.
set -euo pipefail
cd "$(dirname "$0")/../src/assets"
font=DejaVu-Sans-Bold
# A kind picture: a rounded badge with one letter.
badge() { # name w h fill letter
  convert -size "$2x$3" xc:none -fill "$4" -stroke '#404040' \
    -draw "roundrectangle 1,1 $(($2-2)),$(($3-2)) 4,4" \
    -fill white -stroke none -font "$font" -pointsize 13 -gravity center \
    -annotate +0+0 "$5" "PNG32:$1.png"
}
badge ImageO 20 22 '#2e7d32' O
badge ImageD 20 22 '#1565c0' D
badge ImageI 20 22 '#6a1b9a' I
badge ImageQ 20 22 '#ef6c00' Q
badge ImageZ 20 22 '#757575' Z
badge ImageG 26 25 '#00838f' G
badge ImageX 20 20 '#c62828' X
# Arrows.
convert -size 20x20 xc:none -stroke '#8b1a1a' -strokewidth 2 -fill none \
  -draw "line 3,6 15,6" -draw "polyline 12,3 16,6 12,9" \
  -draw "line 17,14 5,14" -draw "polyline 8,11 4,14 8,17" PNG32:Strelki.png
convert -size 20x20 xc:none -fill '#8b1a1a' -stroke none \
  -draw "polygon 10,2 17,10 12,10 12,18 8,18 8,10 3,10" PNG32:UpStrelka.png
convert -size 20x20 xc:none -fill '#8b1a1a' -stroke none \
  -draw "polygon 18,10 10,3 10,8 2,8 2,12 10,12 10,17" PNG32:RightStrelka.png
# Bars: a narrow grey strip with a chevron (open: pointing left, close: right).
bar() { # name h chevron-points
  convert -size "12x$2" xc:'#d4d0c8' -fill '#b0aca4' -stroke '#808080' \
    -draw "rectangle 0,0 11,$(($2-1))" -fill '#404040' -stroke none \
    -draw "polygon $3" "PNG32:$1.png"
}
bar OpenBar 72 "8,30 3,36 8,42"
bar OpenBarSmall 11 "8,2 3,5 8,8"
bar CloseBar 72 "3,30 8,36 3,42"
bar BarBtn 49 "3,20 8,24 3,28"
