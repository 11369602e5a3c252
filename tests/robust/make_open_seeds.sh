#!/usr/bin/env bash
# Seeds of the open-path fuzzer: every format's fixtures (the image tests' fixtures and the
# readers' committed variants) and pictures just past the editor's size limit.
# Usage: make_open_seeds.sh <image fixtures folder> <readers folder> <out>
set -euo pipefail
fixtures=$1 readers=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
cp "$fixtures"/seeds/*/* "$out"/
cp "$readers"/* "$out"/
convert -size 1025x2 xc:red PNG24:"$out/wide-1025.png"
convert -size 2x1025 xc:blue BMP3:"$out/tall-1025.bmp"
convert -size 1024x1 xc:green PNG24:"$out/wide-1024.png"
touch "$out/.done"
