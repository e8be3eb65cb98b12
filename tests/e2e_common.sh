# What the shell tests of the installed game share: a scratch folder, an end
# that leaves no game or X server behind, and their ways of telling what
# happened. Set tag (what each line is marked with) before sourcing this.

tmp=$(mktemp -d)
xvfb='' game=''
cleanup() {
    [[ -n $game ]] && kill -KILL "$game" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

failures=0
fail() {
    echo "FAIL [$tag]: $*" >&2
    failures=$((failures + 1))
}
# A failure the rest of the test cannot go on from.
die() {
    fail "$@"
    exit 1
}
say() { echo "[$tag ${SECONDS}s] $*"; }

# Milliseconds, from the shell's own clock.
ms() {
    local t=${EPOCHREALTIME/./}
    echo $((10#$t / 1000))
}
