#!/bin/sh
# Remakes the pictures of the game in play under docs/ from scripted input, in a real window
# on a virtual display (xvfb-run), at a fixed frame time so every run draws the same frames.
#   tools/screenshots.sh [OUT_DIR] [GAME_BINARY] [CONTENT_DIR]
# Needs a built game (make build) and the packages xvfb and xauth (in tools/deps.txt).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$root/docs}
game=${2:-$root/build/release/app/tether}
content=${3:-$root/content}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shoot NAME FRAMES SCRIPT [LEVEL [FLAG]]: one picture after FRAMES frames, starting at the
# stored level LEVEL (0 = the first tutorial, 3 = the first main level); FLAG is one more
# option for the game (--debug for the end screens reached through the debug corner).
shoot() {
    prefs="$work/$(echo "$1" | tr / _)"
    mkdir -p "$prefs"
    printf 'tether-prefs 1\nHapticEnabled=1\nLevel=%s\nend 2\n' "${4:-0}" > "$prefs/prefs.txt"
    xvfb-run -a -s "-screen 0 720x1280x24" \
        "$game" --content "$content" --prefs "$prefs" --dt 0.0166667 --seed 7 ${5:-} \
        --input "$here/shots/$3" --frames "$2" --screenshot "$out/$1.png" > "$prefs.log" 2>&1 ||
        { cat "$prefs.log"; exit 1; }
    echo "$out/$1.png"
}

# The picture in the README: the first launch, the ball on its way with the player after it.
shoot screenshot 212 launch.yaml
# The moments of game feel, under docs/feel/: a launch, a strike, the two end screens.
mkdir -p "$out/feel"
shoot feel/launch ${LAUNCH_FRAME:-206} launch.yaml
shoot feel/strike ${STRIKE_FRAME:-222} strike.yaml 2
shoot feel/win 190 win.yaml 3 --debug
shoot feel/lose 190 lose.yaml 3 --debug

# The fights read on a portrait phone, under docs/feel/ (set FEEL_DIR to shoot them elsewhere,
# say docs/feel/before from an older build to compare).
feel=${FEEL_DIR:-feel}
mkdir -p "$out/$feel"
shoot "$feel/start_hint" 120 start.yaml 3
shoot "$feel/skins" 140 skins.yaml 3
shoot "$feel/tip_panel" 200 launch.yaml
shoot "$feel/dimmed_arrow" 250 relaunch.yaml
shoot "$feel/main1_play" 230 play_start.yaml 3
shoot "$feel/main1_crowded" 400 play_start.yaml 3
shoot "$feel/main1_lost" 900 play_start.yaml 3
shoot "$feel/main5_start" 200 play_start.yaml 7
shoot "$feel/main10_start" 200 play_start.yaml 12
shoot "$feel/main10_shots" 420 play_start.yaml 12
shoot "$feel/edge_marker" 200 edge_marker.yaml 3
shoot "$feel/tutorial1_pad" 160 play_start.yaml 0
