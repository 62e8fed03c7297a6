#!/usr/bin/env bash
# Seeds small faults into a copy of the game, one at a time, and runs the test suite against
# each: a fault the suite does not notice marks a behaviour no test holds. A developer's tool,
# not part of CI (every fault costs a rebuild).
#   tools/faults.sh [NAME...]          (make faults; NAME runs only the faults of that name)
#   tools/faults.sh --check [NAME...]  only checks that every fault's text is still in place
# Environment: JOBS (build and test jobs, default 4), FAULTS_DIR (the scratch folder, default
# build/faults), FAULTS_TABLE (default tools/faults.table).
#
# The working tree (tracked and untracked files, not ignored ones) is copied to
# FAULTS_DIR/tree and built there once; then for each fault of the table: apply it, rebuild
# incrementally, run ctest, put the file back. Nothing in the working tree is touched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
jobs=${JOBS:-4}
dir=${FAULTS_DIR:-$root/build/faults}
table=${FAULTS_TABLE:-$here/faults.table}
tree=$dir/tree
logs=$dir/logs
report=$dir/report.txt
check_only=0
if [ "${1:-}" = --check ]; then check_only=1; shift; fi
wanted=("$@")

[ -f "$table" ] || { echo "faults: no table at $table" >&2; exit 1; }

# --- The table: records of "key: text" lines, separated by blank lines. ---------------------
# fault: NAME      file: PATH      find: LINE (one or more)      into: LINE (none or more)
# breaks: WHAT     same: WHY (optional: judged to change nothing a player or caller sees)
# One space follows the colon; the rest of a find/into line is the source text verbatim.
names=() files=() finds=() intos=() breaks=() sames=()
add_record() {
    [ -n "$r_name$r_file$r_find" ] || return 0
    if [ -z "$r_name" ] || [ -z "$r_file" ] || [ "$r_has_find" = 0 ] || [ -z "$r_breaks" ]; then
        echo "faults: $table:$r_line: a fault needs fault:, file:, find: and breaks:" >&2
        exit 1
    fi
    names+=("$r_name") files+=("$r_file") finds+=("$r_find") intos+=("$r_into")
    breaks+=("$r_breaks") sames+=("$r_same")
}
reset_record() {
    r_name='' r_file='' r_find='' r_into='' r_breaks='' r_same='' r_has_find=0 r_has_into=0
    r_line=$lineno
}
lineno=0
reset_record
while IFS= read -r line || [ -n "$line" ]; do
    lineno=$((lineno + 1))
    case $line in
        '#'*) continue ;;
        '') add_record; reset_record; continue ;;
    esac
    key=${line%%:*} text=${line#*:} text=${text# }
    case $key in
        fault) r_name=$text r_line=$lineno ;;
        file) r_file=$text ;;
        find) if [ $r_has_find = 1 ]; then r_find+=$'\n'$text; else r_find=$text; fi; r_has_find=1 ;;
        into) if [ $r_has_into = 1 ]; then r_into+=$'\n'$text; else r_into=$text; fi; r_has_into=1 ;;
        breaks) r_breaks=$text ;;
        same) r_same=$text ;;
        *) echo "faults: $table:$lineno: unknown key '$key'" >&2; exit 1 ;;
    esac
done < "$table"
add_record

# Names are the logs' file names: each one once; and every name asked for must exist.
dupes=$(printf '%s\n' "${names[@]}" | sort | uniq -d)
[ -z "$dupes" ] || { echo "faults: names used twice in $table: $dupes" >&2; exit 1; }
for w in "${wanted[@]}"; do
    printf '%s\n' "${names[@]}" | grep -qxF -- "$w" || { echo "faults: no fault named $w" >&2; exit 1; }
done

selected() {
    [ ${#wanted[@]} = 0 ] && return 0
    local w
    for w in "${wanted[@]}"; do [ "$w" = "$1" ] && return 0; done
    return 1
}
occurrences() {  # how many times $2 occurs in $1
    local hay=$1 n=0
    while [[ $hay == *"$2"* ]]; do hay=${hay#*"$2"}; n=$((n + 1)); done
    echo $n
}
read_file() { content=$(cat "$1"; printf x); content=${content%x}; }

# Every fault's text must still be in place before anything runs: a stale row says so at once.
cd "$root"
stale=0
for i in "${!names[@]}"; do
    selected "${names[$i]}" || continue
    if [ ! -f "${files[$i]}" ]; then
        echo "faults: ${names[$i]}: no file ${files[$i]}" >&2; stale=1; continue
    fi
    read_file "${files[$i]}"
    n=$(occurrences "$content" "${finds[$i]}")
    if [ "$n" != 1 ]; then
        echo "faults: ${names[$i]}: its text occurs $n times in ${files[$i]} (needs exactly 1)" >&2
        stale=1
    fi
done
[ $stale = 0 ] || exit 1
[ $check_only = 1 ] && { echo "faults: the text of every fault asked for is in place"; exit 0; }

# --- The scratch copy, built once. --------------------------------------------------------
mkdir -p "$tree" "$logs"
echo "faults: copying the working tree to $tree"
# Through a staging folder, and only the files whose content differs get copied (with a new
# time stamp): the build then redoes exactly what changed, including a file left with a fault
# by a run cut short, whose objects are newer than the working tree's copy of it.
stage=$dir/incoming
rm -rf "$stage"
mkdir -p "$stage"
(cd "$root" && git ls-files -z -co --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -C "$stage" -xf -
(cd "$stage" && find . -type f -print0) | while IFS= read -r -d '' f; do
    if ! cmp -s "$stage/$f" "$tree/$f"; then
        mkdir -p "$(dirname "$tree/$f")"
        cp "$stage/$f" "$tree/$f"
    fi
done
rm -rf "$stage"
cd "$tree"
cmake --preset release > "$logs/configure.log" 2>&1 ||
    { cat "$logs/configure.log"; exit 1; }
bin=$tree/build/release
# What ctest runs: the test programs and the game; the benchmarks are left out.
mapfile -t targets < <(ninja -C "$bin" -t targets all | sed -n 's/^\(test_[a-z_]*\|tether\): phony$/\1/p')

build() { cmake --build "$bin" -j "$jobs" --target "${targets[@]}" > "$1" 2>&1; }
suite() { ctest --test-dir "$bin" -j "$jobs" --timeout 120 > "$1" 2>&1; }

echo "faults: building the unchanged copy"
build "$logs/baseline-build.log" || { tail -30 "$logs/baseline-build.log"; exit 1; }
echo "faults: running the suite on the unchanged copy"
suite "$logs/baseline-test.log" ||
    { tail -30 "$logs/baseline-test.log"; echo "faults: the suite fails without a fault" >&2; exit 1; }

failures() {  # "N: first, second" for the failed tests of a ctest log (parameters cut off)
    local names
    names=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Failed\|Timeout\|SEGFAULT\|Subprocess aborted\|Exception\|Not Run\).*/\1/p' "$1" |
        sed 's/  # GetParam().*//')
    printf '%s: %s' "$(printf '%s\n' "$names" | grep -c .)" "$(printf '%s\n' "$names" | head -2 | paste -sd, - | sed 's/,/, /')"
}

caught=0 missed=0 same_missed=0 same_caught=0 broken=0 total=0
rows=()
for i in "${!names[@]}"; do
    selected "${names[$i]}" || continue
    name=${names[$i]} file=${files[$i]}
    total=$((total + 1))
    start=$(date +%s)
    read_file "$file"
    original=$content
    printf '%s' "${original/"${finds[$i]}"/"${intos[$i]}"}" > "$file"
    if ! build "$logs/$name.build.log"; then
        verdict="does not build" by=""
        broken=$((broken + 1))
    elif suite "$logs/$name.test.log"; then
        verdict=missed by=""
    else
        verdict=caught by=$(failures "$logs/$name.test.log")
    fi
    printf '%s' "$original" > "$file"
    case $verdict in
        caught) if [ -n "${sames[$i]}" ]; then same_caught=$((same_caught + 1)); else caught=$((caught + 1)); fi ;;
        missed) if [ -n "${sames[$i]}" ]; then same_missed=$((same_missed + 1)); else missed=$((missed + 1)); fi ;;
    esac
    note=${by:-${sames[$i]:+same: ${sames[$i]}}}
    row=$(printf '%-8s %-40s %4ss  %s' "$verdict" "$name" "$(($(date +%s) - start))" "$note")
    echo "$row"
    rows+=("$row|${breaks[$i]}")
done
# The last fault's file is back; leave the copy built as it was.
build "$logs/restore-build.log" || true

{
    echo "Seeded faults: $total (table $table)"
    echo "  caught: $caught    missed: $missed    judged equivalent: $((same_missed + same_caught))" \
         "(of them caught anyway: $same_caught)    do not build: $broken"
    echo
    for r in "${rows[@]}"; do
        echo "${r%%|*}"
        echo "         breaks: ${r#*|}"
    done
} > "$report"
echo
head -2 "$report"
if [ $missed -gt 0 ]; then
    echo "Missed (a behaviour no test holds):"
    for r in "${rows[@]}"; do case $r in missed*) echo "  ${r%%|*}" | sed 's/  */ /g' ;; esac; done
fi
echo "faults: the full report is in $report"
