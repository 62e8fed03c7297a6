#!/bin/sh
# What a phone build of the game would carry, stripped: the program, the libraries it loads
# that are not the system's (none, now the project links as one program), the content and
# the fonts in it. Compared with the 5 MB goal. Also shows, apart, the third-party libraries
# the program takes from this machine's system (a phone build links its own copies of them).
#   tools/size.sh [PROGRAM] [CONTENT]     (make size)
set -eu
program=${1:-build/release/app/tether}
content=${2:-content}
goal=5000000

[ -x "$program" ] || { echo "size: no program at $program (make build first)" >&2; exit 1; }
[ -d "$content" ] || { echo "size: no content folder at $content" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

stripped() {  # bytes of FILE once stripped
  strip -o "$tmp/s" "$1" 2>/dev/null || cp "$1" "$tmp/s"
  wc -c < "$tmp/s" | tr -d ' '
}
mb() { awk -v b="$1" 'BEGIN { printf "%7.2f MB", b / 1000000 }'; }
line() { printf '  %-44s %s\n' "$1" "$(mb "$2")"; }
files_bytes() { find "$@" -type f -exec cat {} + 2>/dev/null | wc -c | tr -d ' '; }

total=0
echo "Carried by a phone build (stripped):"
b=$(stripped "$program"); total=$((total + b)); line "program $(basename "$program")" "$b"

# Libraries resolved outside the system's folders are the project's own.
own=0
for lib in $(ldd "$program" | awk '$3 ~ /^\// { print $3 }'); do
  case "$lib" in
    /lib/*|/lib64/*|/usr/lib/*|/usr/lib64/*|/usr/local/lib/*) ;;
    *) b=$(stripped "$lib"); own=$((own + 1)); total=$((total + b)); line "library $(basename "$lib")" "$b" ;;
  esac
done
[ "$own" -gt 0 ] || printf '  %-44s %s\n' "non-system libraries" "none"

fonts=$(files_bytes "$content/fonts")
rest=$(($(files_bytes "$content") - fonts))
total=$((total + fonts + rest))
line "content (levels, screens, sounds, ...)" "$rest"
line "fonts (content/fonts)" "$fonts"
echo "  ----------------------------------------------------------"
line "total" "$total"
printf '  %-44s %s   %s\n' "goal" "$(mb "$goal")" \
  "$(awk -v t="$total" -v g="$goal" 'BEGIN { printf "(%.0f %% of it, %s)", 100 * t / g, t <= g ? "met" : "over" }')"

echo
echo "Third-party libraries taken from this system (not in the total; a phone build links its own):"
third=0
for lib in $(ldd "$program" | awk '$3 ~ /^\// { print $3 }'); do
  case "$(basename "$lib")" in
    libBullet*|libLinearMath*|libRecast*|libDetour*|libyaml-cpp*|libSDL2*|libepoxy*)
      b=$(stripped "$(readlink -f "$lib")"); third=$((third + b)); line "$(basename "$lib")" "$b" ;;
  esac
done
# Loaded when sound output opens rather than at start, so ldd does not list it.
mixer=$(ldconfig -p 2>/dev/null | awk '$1 == "libSDL2_mixer-2.0.so.0" { print $NF; exit }')
if [ -n "$mixer" ]; then
  b=$(stripped "$(readlink -f "$mixer")"); third=$((third + b)); line "libSDL2_mixer-2.0.so.0 (loaded with sound)" "$b"
fi
line "together" "$third"
