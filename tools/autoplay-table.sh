#!/bin/bash
# Plays the built-in player headless and prints the Markdown tables of docs/autoplay-table.md.
#   tools/autoplay-table.sh levels [FIRST LAST]   every level started on its own, on seeds
#                                                 FIRST-LAST (1-32), and the summary rows (the
#                                                 last: how often the player was struck down)
#   tools/autoplay-table.sh game [FIRST LAST]     the whole game from fresh preferences, the
#                                                 first 26 levels, on seeds FIRST-LAST (1-8)
#   tools/autoplay-table.sh long [FIRST LAST]     60,000 frames from fresh preferences on seeds
#                                                 FIRST-LAST (1-30): the levels started, won and
#                                                 the slowest, and flights against releases
# GAME (default build/release/app/tether), CONTENT (content/) and JOBS (4 runs at once) may
# be set in the environment. Needs a built game (make build) and jq (in tools/deps.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
game=${GAME:-$root/build/release/app/tether}
content=${CONTENT:-$root/content}
jobs=${JOBS:-4}
mode=${1:-levels}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The levels in play order (the tutorials, then the main levels) and their par times.
levels=(tutorial_1 tutorial_2 tutorial_3 main_1 main_2 main_3 main_4 main_5 main_6 main_7 main_8
        main_9 main_10)
par() { sed -n 's/^ *_parTime: *\([0-9.]*\).*/\1/p' "$content/levels/$1.yaml" | head -n 1; }

# run NAME LEVEL SEED FRAMES: one headless run from preferences stored at LEVEL (- for fresh
# preferences); the report lands in $work/NAME.json.
run() {
    local prefs="$work/$1.prefs"
    mkdir -p "$prefs"
    [ "$2" = - ] || printf 'tether-prefs 1\nLevel=%s\nend 1\n' "$2" > "$prefs/prefs.txt"
    "$game" --content "$content" --headless --autoplay --scene game --seed "$3" \
        --frames "$4" --prefs "$prefs" --report "$work/$1.json" > "$prefs/log" 2>&1 ||
        { echo "seed $3, level $2: the game failed" >&2; cat "$prefs/log" >&2; exit 1; }
}
export -f run
export game content work
# The par times by level file, as JSON.
pars=$(for name in "${levels[@]}"; do echo "levels/$name.yaml $(par "$name")"; done |
    jq -Rn '[inputs | split(" ") | {(.[0]): (.[1] | tonumber)}] | add')

if [ "$mode" = levels ]; then
    first=${2:-1} last=${3:-32}
    for n in "${!levels[@]}"; do
        p=$(par "${levels[$n]}")
        # The test's limit: twice the par and two seconds from the first frame, the end screens
        # of a lost try included.
        frames=$(awk -v p="$p" 'BEGIN { printf "%d", (2 * p + 2) * 60 + 1 }')
        for s in $(seq "$first" "$last"); do echo "L${n}_S$s $n $s $frames"; done
    done | xargs -P "$jobs" -n 4 bash -c 'run "$@"' _

    header="| seed |" rule="|---|"
    for name in "${levels[@]}"; do
        header+=" ${name/_/ } |"
        rule+="---|"
    done
    echo "$header"
    echo "$rule"
    declare -a inPar inTwice lost
    for s in $(seq "$first" "$last"); do
        row="| $s |"
        for n in "${!levels[@]}"; do
            p=$(par "${levels[$n]}")
            cell=$(jq -r --argjson par "$p" '.autoplay[0] |
                ((.seconds | round | tostring) + " s, " + (.launches | tostring)) as $c |
                (.tries - 1) as $lost |
                if (.won and .seconds <= $par) then "\($c)|1|1|\($lost)"
                elif (.won and .seconds <= 2 * $par) then "*\($c)*|0|1|\($lost)"
                else "**not won** (\($c))|0|0|\($lost)" end' "$work/L${n}_S$s.json")
            IFS='|' read -r text p1 p2 p3 <<< "$cell"
            inPar[n]=$(( ${inPar[n]:-0} + p1 ))
            inTwice[n]=$(( ${inTwice[n]:-0} + p2 ))
            lost[n]=$(( ${lost[n]:-0} + p3 ))
            row+=" $text |"
        done
        echo "$row"
    done
    count=$(( last - first + 1 ))
    parRow="| par (s) |" parWon="| won within par |" twiceWon="| won within 2× par |"
    lostRow="| player lost (retries) |"
    for n in "${!levels[@]}"; do
        parRow+=" $(par "${levels[$n]}") |"
        parWon+=" ${inPar[n]}/$count |"
        twiceWon+=" ${inTwice[n]}/$count |"
        lostRow+=" ${lost[n]} |"
    done
    printf '%s\n%s\n%s\n%s\n' "$parRow" "$parWon" "$twiceWon" "$lostRow"
elif [ "$mode" = game ]; then
    first=${2:-1} last=${3:-8}
    for s in $(seq "$first" "$last"); do echo "G_S$s - $s 80000"; done |
        xargs -P "$jobs" -n 4 bash -c 'run "$@"' _
    echo "| seed | levels won | game seconds | launches | slowest level |"
    echo "|---|---|---|---|---|"
    for s in $(seq "$first" "$last"); do
        jq -r --argjson s "$s" '.autoplay[:26] as $l |
            ($l | max_by(.seconds)) as $slow |
            "| \($s) | \([$l[] | select(.won)] | length) of 26 | " +
            "\([$l[].seconds] | add * 10 | round / 10) | \([$l[].launches] | add) | " +
            "\($slow.level | ltrimstr("levels/") | rtrimstr(".yaml")), " +
            "\($slow.seconds | round) s |"' "$work/G_S$s.json"
    done
    # The slowest level of all these runs against its par.
    jq -rs --argjson par "$pars" '[.[].autoplay[:26][] | {level, r: (.seconds / $par[.level])}] |
        max_by(.r) | "\nNo level of these runs takes more than \(.r * 100 | round / 100) " +
        "times its par (\(.level | ltrimstr("levels/") | rtrimstr(".yaml")))."' "$work"/G_S*.json
elif [ "$mode" = long ]; then
    first=${2:-1} last=${3:-30}
    for s in $(seq "$first" "$last"); do echo "R_S$s - $s 60000"; done |
        xargs -P "$jobs" -n 4 bash -c 'run "$@"' _
    jq -rs --argjson par "$pars" '[.[].autoplay[]] as $l |
        ([$l[] | select(.won)] | max_by(.seconds)) as $slow |
        "\($l | length) levels started, \([$l[] | select(.won)] | length) won, " +
        "\([$l[] | select(.won | not)] | length) not won when the run stopped; the slowest " +
        "win \($slow.seconds | round) s (\($slow.level | ltrimstr("levels/") | rtrimstr(".yaml")), " +
        "par \($par[$slow.level])); runs with more flights than releases: " +
        "\([.[] | select(.launches > .releases)] | length)"' "$work"/R_S*.json
else
    sed -n '2,11p' "$0" >&2
    exit 2
fi
