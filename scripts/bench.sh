#!/usr/bin/env bash
# Times core operations on a large generated picture (a 6000 x 4000 24-bit BMP) and, in
# the same run, the same work done by installed peers (ImageMagick, netpbm, vips) and a
# plain copy of the file, printing median wall seconds and ratios. Nothing is asserted:
# the figures are for reading.
#
#   scripts/bench.sh [RUNS]      RUNS timed runs of each command after one warm-up (5)
#   BENCH_SIZE=3000x2000 scripts/bench.sh    another picture size
#   BENCH_SLOW=1 scripts/bench.sh            also netpbm's median cut and ImageMagick's
#                                            enlargement (minutes)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
size=${BENCH_SIZE:-6000x4000}
width=${size%x*}
height=${size#*x}
build=${QUILLORA_BUILD:-$root/build}/bench
data=$build/data

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLORA_TESTS=OFF >/dev/null
ninja -C "$build" quillora-bench quillora-convert >/dev/null
bench=$build/bench/quillora-bench
conv=$build/tools/convert/quillora-convert

mkdir -p "$data"
photo=$data/photo.bmp
"$bench" make "$photo" "$width" "$height"
out=$data/out.bmp

have() { command -v "$1" >/dev/null 2>&1; }

# Median wall seconds of $runs runs of a shell command, after one untimed warm-up run;
# "failed" when the command does not succeed.
median() {
  local cmd=$1 times=() start end i
  if ! sh -c "$cmd" >/dev/null 2>&1; then
    echo failed
    return
  fi
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    sh -c "$cmd" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p" |
    awk '{ printf "%.3f\n", $1 / 1000000 }'
}

# row LABEL SECONDS BASE: the seconds and the ratio to BASE.
row() {
  local ratio="-"
  if [ "$2" != failed ] && [ "$3" != failed ] && [ "$3" != "" ]; then
    ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
  fi
  printf '  %-48s %9s %9s\n' "$1" "$2" "$ratio"
}

echo "bench: ${width}x${height} 24-bit BMP ($(($(stat -c %s "$photo") / 1000000)) MB), median of $runs runs"
echo
echo "in-process (quillora-bench), seconds: median, fastest"
"$bench" time "$photo" "$runs" | awk '{ printf "  %-48s %9s %9s\n", $1, $2, $3 }'
echo
printf '  %-48s %9s %9s\n' "whole process" "seconds" "x ours"

echo "read and write BMP"
ours=$(median "'$conv' convert '$photo' '$out'")
row "quillora-convert convert" "$ours" "$ours"
row "plain copy (cp)" "$(median "cp '$photo' '$out'")" "$ours"
have convert && row "ImageMagick convert (BMP3)" "$(median "convert '$photo' BMP3:'$out'")" "$ours"
have bmptopnm && have ppmtobmp &&
  row "netpbm bmptopnm | ppmtobmp" "$(median "bmptopnm '$photo' | ppmtobmp > '$out'")" "$ours"
have vips && row "vips copy" "$(median "vips copy '$photo' '$out'")" "$ours"

echo "read BMP"
ours=$(median "'$conv' info '$photo'")
row "quillora-convert info" "$ours" "$ours"
row "plain read (cat > /dev/null)" "$(median "cat '$photo' > /dev/null")" "$ours"
have convert && row "ImageMagick convert to null:" "$(median "convert '$photo' null:")" "$ours"
have bmptopnm && row "netpbm bmptopnm > /dev/null" "$(median "bmptopnm '$photo' > /dev/null")" "$ours"
have vips && row "vips avg" "$(median "vips avg '$photo'")" "$ours"

echo "median cut to 256 colours, no dithering (read, reduce, write)"
ours=$(median "'$conv' convert '$photo' '$out' --kind 256 --dither none")
row "quillora-convert --kind 256 --dither none" "$ours" "$ours"
have convert &&
  row "ImageMagick -dither None -colors 256" "$(median "convert '$photo' -dither None -colors 256 BMP3:'$out'")" "$ours"
if [ "${BENCH_SLOW:-0}" = 1 ] && have pnmcolormap && have pnmremap; then
  ppm=$data/photo.ppm map=$data/map.ppm
  row "netpbm pnmcolormap 256 | pnmremap -nofloyd" \
    "$(median "bmptopnm '$photo' > '$ppm' && pnmcolormap 256 '$ppm' > '$map' && pnmremap -nofloyd -map='$map' '$ppm' | ppmtobmp > '$out'")" "$ours"
fi

echo "median cut to 256 colours, error diffusion"
ours=$(median "'$conv' convert '$photo' '$out' --kind 256 --dither diffusion")
row "quillora-convert --kind 256 --dither diffusion" "$ours" "$ours"
have convert &&
  row "ImageMagick -dither FloydSteinberg -colors 256" \
    "$(median "convert '$photo' -dither FloydSteinberg -colors 256 BMP3:'$out'")" "$ours"

rm -f "$out"

# The geometry operations: the peers' figures include reading and writing the file (see
# "read and write BMP" above for that share); ours are the in-process figures above
# (resample_half, resample_150pct, rotate_30, rotate_90). Bilinear filters where the
# peers offer a choice, as ours is bilinear.
vout=$data/out.v
echo "resample to half size (read, resample, write)"
have convert && row "ImageMagick -filter Triangle -resize 50%" \
  "$(median "convert '$photo' -filter Triangle -resize 50% BMP3:'$out'")" ""
have vips && row "vips resize 0.5 --kernel linear" "$(median "vips resize '$photo' '$vout' 0.5 --kernel linear")" ""
echo "resample to 150 % (read, resample, write)"
# ImageMagick's enlargement of a picture this size takes minutes here.
[ "${BENCH_SLOW:-0}" = 1 ] && have convert && row "ImageMagick -filter Triangle -resize 150%" \
  "$(median "convert '$photo' -filter Triangle -resize 150% BMP3:'$out'")" ""
have vips && row "vips resize 1.5 --kernel linear" "$(median "vips resize '$photo' '$vout' 1.5 --kernel linear")" ""
echo "rotate by 30 degrees (read, rotate, write)"
have convert && row "ImageMagick -background white -rotate 30" \
  "$(median "convert '$photo' -background white -rotate 30 BMP3:'$out'")" ""
# vips turns anticlockwise: 330 is our clockwise 30.
have vips && row "vips rotate 330 (bilinear)" \
  "$(median "vips rotate '$photo' '$vout' 330 --interpolate bilinear --background '255 255 255'")" ""
echo "rotate by 90 degrees (read, rotate, write)"
have convert && row "ImageMagick -rotate 90" "$(median "convert '$photo' -rotate 90 BMP3:'$out'")" ""
have vips && row "vips rot d90" "$(median "vips rot '$photo' '$vout' d90")" ""
rm -f "$out" "$vout"

# GIF, TIFF, PCX and TGA: the same picture through our writers and readers beside giflib,
# libtiff and ImageMagick. Each row is a whole process; the in-process figures above
# (write_gif_lzw ... read_tga) leave out the reading and writing of the other file.
gif=$data/photo.gif lzw=$data/photo-lzw.tif plain=$data/photo.tif pcx=$data/photo.pcx tga=$data/photo.tga
ind=$data/photo-256.bmp
"$conv" convert "$photo" "$ind" --kind 256 --dither diffusion >/dev/null 2>&1
"$conv" convert "$ind" "$gif" >/dev/null 2>&1
"$conv" convert "$photo" "$lzw" --compress >/dev/null 2>&1
"$conv" convert "$photo" "$plain" >/dev/null 2>&1
"$conv" convert "$photo" "$pcx" >/dev/null 2>&1
"$conv" convert "$photo" "$tga" --compress >/dev/null 2>&1
gout=$data/out.gif tout=$data/out.tif pout=$data/out.pcx aout=$data/out.tga
echo "GIF LZW decode, 256 colours"
ours=$(median "'$conv' info '$gif'")
row "quillora-convert info" "$ours" "$ours"
have gif2rgb && row "giflib gif2rgb -1 > /dev/null" "$(median "gif2rgb -1 -o /dev/null '$gif'")" "$ours"
have convert && row "ImageMagick convert to null:" "$(median "convert '$gif' null:")" "$ours"
echo "GIF LZW decode and encode, 256 colours"
ours=$(median "'$conv' convert '$gif' '$gout'")
row "quillora-convert convert GIF to GIF" "$ours" "$ours"
have giftool && row "giflib giftool (decode, encode)" "$(median "giftool < '$gif' > '$gout'")" "$ours"
have convert && row "ImageMagick convert GIF to GIF" "$(median "convert '$gif' '$gout'")" "$ours"
echo "TIFF LZW encode, 24 bits"
ours=$(median "'$conv' convert '$plain' '$tout' --compress")
row "quillora-convert convert TIFF --compress" "$ours" "$ours"
have tiffcp && row "libtiff tiffcp -c lzw" "$(median "tiffcp -c lzw '$plain' '$tout'")" "$ours"
have convert && row "ImageMagick -compress LZW" "$(median "convert '$plain' -compress LZW '$tout'")" "$ours"
echo "TIFF LZW decode, 24 bits"
ours=$(median "'$conv' convert '$lzw' '$tout'")
row "quillora-convert convert TIFF (LZW to none)" "$ours" "$ours"
have tiffcp && row "libtiff tiffcp -c none" "$(median "tiffcp -c none '$lzw' '$tout'")" "$ours"
have convert && row "ImageMagick -compress None" "$(median "convert '$lzw' -compress None '$tout'")" "$ours"
echo "PCX write and read, 24 bits"
ours=$(median "'$conv' convert '$photo' '$pout'")
row "quillora-convert BMP to PCX" "$ours" "$ours"
have convert && row "ImageMagick BMP to PCX" "$(median "convert '$photo' '$pout'")" "$ours"
ours=$(median "'$conv' info '$pcx'")
row "quillora-convert info PCX" "$ours" "$ours"
have convert && row "ImageMagick PCX to null:" "$(median "convert '$pcx' null:")" "$ours"
echo "TGA run-length write and read, 24 bits"
ours=$(median "'$conv' convert '$photo' '$aout' --compress")
row "quillora-convert BMP to TGA --compress" "$ours" "$ours"
have convert && row "ImageMagick BMP to TGA -compress RLE" "$(median "convert '$photo' -compress RLE '$aout'")" "$ours"
ours=$(median "'$conv' info '$tga'")
row "quillora-convert info TGA" "$ours" "$ours"
have convert && row "ImageMagick TGA to null:" "$(median "convert '$tga' null:")" "$ours"
rm -f "$gout" "$tout" "$pout" "$aout"

# JPEG through libjpeg: our reader and writer (the error manager, rows into the Image,
# progress and Esc polling around the library) beside the library's own djpeg and cjpeg
# on the same picture at the same quality; and the peak memory of opening it, beside the
# Image's own size.
jpg=$data/photo.jpg jout=$data/out.jpg
"$conv" convert "$photo" "$jpg" --quality 90 >/dev/null 2>&1
echo "JPEG decode, ${width}x${height}"
ours=$(median "'$conv' info '$jpg'")
row "quillora-convert info" "$ours" "$ours"
have djpeg && row "djpeg -outfile /dev/null" "$(median "djpeg -outfile /dev/null '$jpg'")" "$ours"
echo "JPEG encode at quality 90, ${width}x${height} (reading the BMP included)"
ours=$(median "'$conv' convert '$photo' '$jout' --quality 90")
row "quillora-convert BMP to JPEG --quality 90" "$ours" "$ours"
have cjpeg && row "cjpeg -baseline -quality 90" "$(median "cjpeg -baseline -quality 90 -outfile '$jout' '$photo'")" "$ours"
peak=$(/usr/bin/python3 - "$conv" "$jpg" <<'PY'
import resource, subprocess, sys
subprocess.run([sys.argv[1], "info", sys.argv[2]], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)
PY
)
echo "  peak memory opening the JPEG: ${peak} MiB; the Image itself: $((width * height * 3 / 1048576)) MiB"
rm -f "$jout"
