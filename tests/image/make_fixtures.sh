#!/usr/bin/env bash
# Makes the image test fixtures with ImageMagick into the given folder, with a raw RGBA
# reference (ImageMagick's own decoding) beside each one, and sorts them into seed folders
# for the reader fuzzers (<folder>/seeds/<format>/).
set -euo pipefail
out=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$out"
# Test programs run in parallel: the first one makes the fixtures, the others wait for it.
exec 9>"$out/.lock"
flock 9
cd "$out"
if [[ -f .done ]]; then exit 0; fi

noanc=(-define png:exclude-chunk=gAMA,cHRM,sRGB,bKGD,tIME,zTXt,tEXt,iTXt,pHYs,vpAg)

# Two source pictures of odd size: opaque, and with varying alpha.
convert -size 13x7 xc: -channel R -fx 'i/w' -channel G -fx 'j/h' -channel B -fx '((i*7+j*3)%11)/10' +channel \
    -depth 8 "${noanc[@]}" PNG24:src.png
convert src.png -alpha set -channel A -fx '((i+j)%5)/4' +channel "${noanc[@]}" PNG32:srca.png

convert src.png -colors 40 -type Palette -compress none BMP3:bmp8.bmp
convert src.png -alpha off -type TrueColor BMP3:bmp24.bmp
convert srca.png -type TrueColorAlpha BMP3:bmp32.bmp

convert src.png -alpha off -type TrueColor tga24.tga
convert srca.png -type TrueColorAlpha tga32.tga
convert srca.png -type TrueColorAlpha -compress RLE tga32rle.tga
convert src.png -alpha off -type TrueColor -compress RLE tga24rle.tga

convert src.png -compress none ppm255.ppm
# The same picture with comment lines before the size and maximum-value lines.
awk 'NR==1{print; print "# a comment"; next} NR==2{print; print "#another"; next} {print}' ppm255.ppm > ppmcomment.ppm

convert srca.png -define dds:compression=none -define dds:mipmaps=0 ddsraw.dds
convert src.png -define dds:compression=dxt1 -define dds:mipmaps=0 dxt1.dds
convert srca.png -define dds:compression=dxt5 -define dds:mipmaps=0 dxt5.dds

convert srca.png -colors 8 "${noanc[@]}" PNG8:pngpal.png
convert src.png -colorspace Gray -threshold 50% -type Bilevel -depth 1 "${noanc[@]}" pnggray1.png
convert srca.png -depth 16 "${noanc[@]}" PNG64:png16.png
convert srca.png -interlace PNG "${noanc[@]}" PNG32:pnginterlaced.png
cp srca.png png32.png

convert src.png -quality 92 jpeg.jpg
convert src.png -quality 100 jp2.jp2
convert src.png -quality 80 webplossy.webp
convert srca.png -define webp:lossless=true webplossless.webp
convert srca.png -channel A -threshold 50% +channel gif.gif
convert -delay 10 src.png -negate src.png anim.gif
convert srca.png -compress lzw tiff.tif
convert src.png -alpha off -compress none tiffrgb.tif

for f in *.bmp *.tga *.ppm *.dds *.png *.jpg *.jp2 *.webp *.gif *.tif; do
    convert "${f}[0]" -depth 8 "rgba:${f}.rgba"
done

for kind in bmp tga ppm dds png jpg jp2 webp gif tif; do
    mkdir -p "seeds/$kind"
    cp ./*."$kind" "seeds/$kind/"
done
# The committed reader variants (see make_reader_fixtures.py) seed the BMP and TGA fuzzers too.
cp "$here"/readers/*.bmp seeds/bmp/
cp "$here"/readers/*.tga seeds/tga/
touch .done
