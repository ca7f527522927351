#!/usr/bin/env bash
# Renders the start-up logo clip content/Package/Startup.mp4 (2.5 s,
# 640x360, H.264, no sound): a warm doorway of light in a dusk-blue room
# and the title, fading in and out. Needs ffmpeg (scripts/setup). Run once;
# the clip is committed as content.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/content/Package/Startup.mp4}"
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
mkdir -p "$(dirname "$out")"
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "color=c=0x283044:s=640x360:d=2.5:r=30" \
  -vf "drawbox=x=290:y=90:w=60:h=110:color=0xf2dfb8@0.25:t=fill,\
drawbox=x=298:y=98:w=44:h=102:color=0xf6e7c8@0.9:t=fill,\
drawbox=x=200:y=200:w=240:h=2:color=0xf2dfb8@0.5:t=fill,\
drawtext=fontfile=$font:text='Quiet Rooms':fontcolor=0xf2e8d8:fontsize=34:x=(w-text_w)/2:y=228,\
fade=t=in:st=0:d=0.6,fade=t=out:st=1.9:d=0.6,format=yuv420p" \
  -c:v libx264 -preset veryslow -crf 30 -tune stillimage -movflags +faststart -an "$out"
ls -l "$out"
