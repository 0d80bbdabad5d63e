#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the pictures of the window: seven 120 x 90 colour photographs of pipe work (some saved
# as baseline JPEG, some as progressive JPEG), the program icon at 32 and 16 pixels and the
# glyphs of the OK and Close buttons. The results are committed under src/app/resources; the
# build does not run this script. Needs ImageMagick 6 (convert).
#
#   scripts/make_pictures.sh
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/src/app/resources"
mkdir -p "$out/pictures" "$out/icons"

# Deterministic output: fixed noise seeds and no metadata in the files.
jpeg_base=(-strip -sampling-factor 2x2 -quality 88)
png_opts=(-strip -define png:exclude-chunks=date,time)

# A photograph: grain over the drawing, then saved as baseline or progressive JPEG.
save_photo() { # name interlace (None | Plane), then the drawing arguments
  local name=$1 interlace=$2
  shift 2
  convert -size 120x90 "$@" \
    -seed 7 -attenuate 0.35 +noise Gaussian -blur 0x0.4 \
    "${jpeg_base[@]}" -interlace "$interlace" "$out/pictures/$name"
}

# Steel pipes stacked end-on in a yard.
steel_ends=()
for centre in "22,66" "50,66" "78,66" "106,66" "36,42" "64,42" "92,42" "50,18" "78,18"; do
  x=${centre%,*}
  y=${centre#*,}
  steel_ends+=(-fill '#8c9399' -stroke '#4a4f55' -strokewidth 1.5
    -draw "circle $x,$y $((x + 13)),$y"
    -fill '#2b2e33' -stroke '#5d646b' -strokewidth 1 -draw "circle $x,$y $((x + 10)),$y"
    -fill '#c8d0d6' -stroke none -draw "arc $((x - 12)),$((y - 12)) $((x + 12)),$((y + 12)) 200,260")
done
save_photo steel.jpg None \
  gradient:'#9fc3e6'-'#d9e4ea' \
  -fill '#6b6256' -draw 'rectangle 0,78 120,90' \
  "${steel_ends[@]}"

# A flanged cast-iron main lying on the ground.
save_photo castiron.jpg Plane \
  gradient:'#b7cbe0'-'#e6e2d6' \
  -fill '#7a6a50' -draw 'rectangle 0,58 120,90' \
  -fill '#3b4048' -draw 'rectangle 4,34 116,60' \
  -fill '#59606b' -draw 'rectangle 4,38 116,44' \
  -fill '#2a2e34' -draw 'rectangle 36,28 44,66' -draw 'rectangle 80,28 88,66' \
  -fill '#6e7682' -draw 'rectangle 37,29 39,65' -draw 'rectangle 81,29 83,65' \
  -fill '#1d2025' -draw 'ellipse 4,47 5,13 0,360'

# Asbestos-cement pipes side by side on timber bearers.
save_photo cement.jpg None \
  gradient:'#c9d9e8'-'#eeeeea' \
  -fill '#8b8f7a' -draw 'rectangle 0,70 120,90' \
  -fill '#6d4c2e' -draw 'rectangle 14,72 22,86' -draw 'rectangle 96,72 104,86' \
  -fill '#bfc2bf' -stroke '#8e928f' -draw 'rectangle 0,58 120,72' \
  -draw 'rectangle 0,44 120,58' -draw 'rectangle 0,30 120,44' \
  -stroke none -fill '#e2e4e1' -draw 'rectangle 0,60 120,62' -draw 'rectangle 0,46 120,48' \
  -draw 'rectangle 0,32 120,34' \
  -fill '#a7aaa6' -draw 'rectangle 58,30 62,72'

# A large concrete culvert end-on, water running out over the apron.
save_photo culvert.jpg Plane \
  gradient:'#8fb8de'-'#dfe9ef' \
  -fill '#5f8a3a' -draw 'rectangle 0,40 120,90' \
  -fill '#a9a79f' -draw 'circle 60,50 60,14' \
  -fill '#3a3936' -draw 'circle 60,50 60,22' \
  -fill '#4f86b8' -draw 'polygon 36,64 84,64 110,90 10,90' \
  -fill '#9cc4e4' -draw 'polygon 44,68 76,68 92,84 28,84' \
  -fill '#c7c4ba' -draw 'rectangle 20,72 30,90' -draw 'rectangle 90,72 100,90'

# A trench with a pipe being laid, seen in section.
save_photo trench.jpg Plane \
  gradient:'#a4c6e6'-'#e9eef0' \
  -fill '#8a6238' -draw 'rectangle 0,30 120,90' \
  -fill '#6a4826' -draw 'polygon 30,30 90,30 80,86 40,86' \
  -fill '#c2a36e' -draw 'rectangle 40,74 80,86' \
  -fill '#5b6f84' -stroke '#2f3a46' -draw 'circle 60,66 60,52' \
  -stroke none -fill '#1e252d' -draw 'circle 60,66 60,56' \
  -fill '#4a7a2c' -draw 'rectangle 0,28 30,32' -draw 'rectangle 90,28 120,32'

# Coils of blue plastic water pipe.
coils=()
for centre in "32,50" "88,50" "60,62"; do
  x=${centre%,*}
  y=${centre#*,}
  for r in 24 19 14; do
    coils+=(-fill none -stroke '#1f5fb4' -strokewidth 4 -draw "circle $x,$y $((x + r)),$y")
  done
  coils+=(-stroke '#8fc0f0' -strokewidth 1 -draw "arc $((x - 24)),$((y - 24)) $((x + 24)),$((y + 24)) 200,250")
done
save_photo plastic.jpg None \
  gradient:'#d8dde2'-'#f2efe8' \
  -fill '#b9ad96' -draw 'rectangle 0,76 120,90' \
  "${coils[@]}"

# A pump station beside its reservoir.
save_photo pumpstation.jpg Plane \
  gradient:'#7fb0de'-'#e3ecf1' \
  -fill '#5d8d3c' -draw 'rectangle 0,52 120,90' \
  -fill '#d7cdb8' -draw 'rectangle 58,24 110,58' \
  -fill '#9b3b2c' -draw 'polygon 54,26 84,10 114,26' \
  -fill '#394e66' -draw 'rectangle 64,34 74,44' -draw 'rectangle 92,34 102,44' \
  -fill '#5a4632' -draw 'rectangle 78,42 88,58' \
  -fill '#2f6fa8' -draw 'ellipse 28,70 26,10 0,360' \
  -fill '#8fc3ea' -draw 'ellipse 24,67 14,4 0,360' \
  -fill '#6e7378' -draw 'rectangle 50,62 80,65'

# The program icon: a drop of water over a pipe.
for size in 32 16; do
  convert -size 32x32 xc:none \
    -fill '#6f7a86' -stroke '#3e454d' -draw 'rectangle 1,20 30,28' \
    -stroke none -fill '#a9b3bc' -draw 'rectangle 2,21 29,22' \
    -fill '#1f78d1' -stroke '#0d4c8c' -draw 'path "M 16,2 C 9,12 7,15 7,18 A 9,9 0 0 0 25,18 C 25,15 23,12 16,2 Z"' \
    -stroke none -fill '#bfe0ff' -draw 'ellipse 12,17 2,4 0,360' \
    -resize "${size}x${size}" "${png_opts[@]}" "$out/icons/varnholt$size.png"
done

# For screens scaled by 1.5 or 2: the same drawing on a doubled grid, 64 pixels.
convert -size 64x64 xc:none -affine 2,0,0,2,0,0 \
  -fill '#6f7a86' -stroke '#3e454d' -draw 'rectangle 1,20 30,28' \
  -stroke none -fill '#a9b3bc' -draw 'rectangle 2,21 29,22' \
  -fill '#1f78d1' -stroke '#0d4c8c' -draw 'path "M 16,2 C 9,12 7,15 7,18 A 9,9 0 0 0 25,18 C 25,15 23,12 16,2 Z"' \
  -stroke none -fill '#bfe0ff' -draw 'ellipse 12,17 2,4 0,360' \
  "${png_opts[@]}" "$out/icons/varnholt64.png"

# The OK glyph: a green check mark; the Close glyph: an open door.
convert -size 16x16 xc:none -fill none -stroke '#1d8a2a' -strokewidth 2.5 \
  -draw 'polyline 3,8 7,12 13,3' "${png_opts[@]}" "$out/icons/ok.png"
convert -size 16x16 xc:none \
  -fill '#7d5a34' -stroke '#4a3219' -draw 'rectangle 3,1 12,14' \
  -fill '#202020' -stroke none -draw 'rectangle 5,3 11,14' \
  -fill '#c8924e' -stroke '#6b4a22' -draw 'polygon 5,3 9,5 9,15 5,14' \
  -fill '#f0d060' -stroke none -draw 'point 8,9' \
  "${png_opts[@]}" "$out/icons/close.png"

# The glyphs on a doubled grid, 32 pixels: Qt takes name@2x.png beside name.png by itself on
# a screen scaled by more than 1.
# The check mark as an open path with round ends (a polyline's ends show notches when doubled).
convert -size 32x32 xc:none -affine 2,0,0,2,0,0 -fill none -stroke '#1d8a2a' -strokewidth 2.5 \
  -draw "stroke-linecap round stroke-linejoin round path 'M 3,8 L 7,12 L 13,3'" \
  "${png_opts[@]}" "$out/icons/ok@2x.png"
convert -size 32x32 xc:none -affine 2,0,0,2,0,0 \
  -fill '#7d5a34' -stroke '#4a3219' -draw 'rectangle 3,1 12,14' \
  -fill '#202020' -stroke none -draw 'rectangle 5,3 11,14' \
  -fill '#c8924e' -stroke '#6b4a22' -draw 'polygon 5,3 9,5 9,15 5,14' \
  -fill '#f0d060' -stroke none -draw 'rectangle 8,9 8.5,9.5' \
  "${png_opts[@]}" "$out/icons/close@2x.png"
