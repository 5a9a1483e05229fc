#!/bin/bash
# Every asset, one at a time, removed and then replaced by garbage: the headless autoplay must
# still reach the final screen without a crash, and some log line must name the file.
# Too long for the regular test run (two whole play-throughs per file); run it by hand:
#
#   tests/e2e/asset_sweep.sh [PROGRAM] [JOBS]
#
# PROGRAM defaults to build/desktop/lacebloom, JOBS to the number of CPUs. Results go to
# $SWEEP_OUT (default /tmp/lacebloom-asset-sweep): results.tsv (file, fault, verdict), a log per
# failed case, and a summary on standard output. Exit status 1 when any case failed.
#
# First an undamaged play runs under strace to list the files it opens: a file it never opens
# (a locked girl's pictures, say) cannot be named by the play, so such a case passes as
# "unused" when the play still reaches the end. SWEEP_SUMMARY_ONLY=1 only redoes the summary of
# the results already in $SWEEP_OUT. SWEEP_FILES=LIST sweeps only the files named in LIST (one path
# under Images/ a line), to check again the cases that failed.
set -u

here=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:-$here/build/desktop/lacebloom}")
jobs=${2:-$(nproc)}
out=${SWEEP_OUT:-/tmp/lacebloom-asset-sweep}
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
summary_only=${SWEEP_SUMMARY_ONLY:-0}
if [ "$summary_only" != 1 ]; then
    rm -rf "$out"
    mkdir -p "$out/logs"
fi

# One case: $1 the file under Images/, $2 "missing" or "garbage". Prints one result line.
one_case() {
    local file=$1 fault=$2
    local work
    work=$(mktemp -d /tmp/lacebloom-sweep-XXXXXX)
    # Hard links: cheap, and the damaged file is unlinked first so the original stays whole.
    cp -al "$SWEEP_ROOT/Images" "$work/Images"
    rm -f "$work/Images/$file"
    if [ "$fault" = garbage ]; then
        printf '\x89PNG not really\0\xff\xfe garbage RIFF WAVE <plist> \x00\x01' > "$work/Images/$file"
    fi
    mkdir "$work/writable"
    local log="$work/log" status
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LACEBLOOM_SERVER_URL=http://127.0.0.1:9 \
        timeout -k 10 600 "$SWEEP_PROGRAM" --headless --verbose --autoplay --autoplay-speed 4 --offline \
        --fixed-dt 0.0166667 --resources "$work" --writable-dir "$work/writable" > "$log" 2>&1
    status=$?
    local verdict=ok name
    name=$(basename "$file")
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
        verdict="hang"
    elif [ $status -gt 128 ]; then
        verdict="crash(signal $((status - 128)))"
    elif [ $status -eq 3 ]; then
        verdict="stuck"
    elif [ $status -ne 0 ]; then
        verdict="exit $status"
    elif ! grep -q 'screens: .*> final' "$log"; then
        verdict="no final screen"
    elif ! grep -qF -- "$name" "$log"; then
        verdict="file not named"
    fi
    if [ "$verdict" != ok ]; then
        cp "$log" "$SWEEP_OUT/logs/$(echo "$file" | tr '/ ' '__').$fault.log"
    fi
    printf '%s\t%s\t%s\n' "$file" "$fault" "$verdict"
    rm -rf "$work"
}
export -f one_case
export SWEEP_ROOT="$here" SWEEP_PROGRAM="$program" SWEEP_OUT="$out"

# Pictures, sounds, fonts and particle files; the build settings and the sample answer are not
# assets the game can do without.
(cd "$here/Images" && find . -type f \( -iname '*.png' -o -iname '*.wav' -o -iname '*.ogg' -o -iname '*.mp3' \
    -o -iname '*.ttf' -o -iname '*.otf' -o -iname '*.plist' \) -printf '%P\n' | sort) > "$out/all-files"
if [ -n "${SWEEP_FILES:-}" ]; then
    grep -vxF '' "$SWEEP_FILES" | sort -u | grep -xF -f "$out/all-files" > "$out/files"
else
    cp "$out/all-files" "$out/files"
fi
total=$(wc -l < "$out/files")

# The files an undamaged play opens.
: > "$out/opened"
if command -v strace > /dev/null; then
    base=$(mktemp -d /tmp/lacebloom-sweep-XXXXXX)
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LACEBLOOM_SERVER_URL=http://127.0.0.1:9 \
        strace -f -qq -e trace=openat -o "$base/trace" "$program" --headless --verbose --autoplay --autoplay-speed 4 \
        --offline --fixed-dt 0.0166667 --resources "$here" --writable-dir "$base" > "$base/log" 2>&1 ||
        { echo "the undamaged play fails:" >&2; tail -5 "$base/log" >&2; exit 1; }
    grep -o "\"$here/Images/[^\"]*\"" "$base/trace" | sed "s|^\"$here/Images/||; s|\"\$||" | sort -u > "$out/opened"
    rm -rf "$base"
else
    echo "no strace: files the play never opens count as failures" >&2
fi

if [ "$summary_only" != 1 ]; then
    echo "sweeping $total files x 2 faults with $jobs jobs ($program)"
    start=$(date +%s)
    while IFS= read -r f; do printf '%s\0missing\0%s\0garbage\0' "$f" "$f"; done < "$out/files" |
        xargs -0 -n 2 -P "$jobs" bash -c 'one_case "$1" "$2"' _ > "$out/results.tsv"
    echo "cases done in $(( $(date +%s) - start )) s"
fi

# "file not named" for a file the play never opens is no fault.
awk -F'\t' 'NR == FNR { opened[$0] = 1; next }
    { v = $3; if (v == "file not named" && !($1 in opened)) v = "unused"; print $1 "\t" $2 "\t" v }' \
    "$out/opened" "$out/results.tsv" > "$out/verdicts.tsv"
cases=$(wc -l < "$out/verdicts.tsv")
named=$(awk -F'\t' '$3 == "ok"' "$out/verdicts.tsv" | wc -l)
unused=$(awk -F'\t' '$3 == "unused"' "$out/verdicts.tsv" | wc -l)
failed=$((cases - named - unused))
echo "$cases cases ($total files, $(wc -l < "$out/opened") opened by an undamaged play): $named reached the end" \
    "and named the file, $unused reached the end with a file the play never opens, $failed failed"
awk -F'\t' '$3 != "ok" && $3 != "unused" { print "  FAIL " $2 " " $1 ": " $3 }' "$out/verdicts.tsv" | sort
[ "$cases" -eq $((total * 2)) ] && [ "$failed" -eq 0 ]
