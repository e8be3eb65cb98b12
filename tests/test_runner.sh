#!/usr/bin/env bash
# The headless runner's "set": values set before a frame show in the dump
# (both players' records even in a one-player game, a map row with its
# blanks), and a wrong name ends the run with status 2, naming its line.
# Usage: test_runner.sh ZOFFRUN SCRATCHDIR
set -u
zoffrun=$1
out=$2/runner_set
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '%s\n' '0 set guy(1).range 3' '0 set square(4,2).kind 3' '0 set enemy(1).x 4.8' \
    '0 set levelrow(3)  g b g ' '1 dump' '2 end' | "$zoffrun" >"$out.json" 2>"$out.err" ||
    fail "the runner ended with status $?: $(cat "$out.err")"
expect() { grep -q -- "$1" "$out.json" || fail "$2 is not in the dump: $(head -c 600 "$out.json")"; }
expect '"guy":\[{"x":0,"y":0,"life":10,"score":0,"fuse":3000,"range":3,[^]]*},{"x":16,' \
    "player 1's range 3, and player 2's record"
expect '"square":\[\[[0-9,]*\],\[[0-9,]*\],\[[0-9]*,[0-9]*,[0-9]*,[0-9]*,3,' "a block at square(4,2)"
expect '"enemy":\[{"x":4.8,' "enemy 1 at x 4.8"
expect '"levelrow":\["[a-z0-9]*","[a-z0-9]*","g b g",' "map row 3 \"g b g\""

printf '%s\n' '0 dump' '5 set guy(11).range 3' | "$zoffrun" >"$out.json" 2>"$out.err"
rc=$?
[[ $rc == 2 ]] || fail "a wrong slot: status $rc, not 2"
grep -qx 'zoffrun: line 2: guy has slots 0 to 10, not 11' "$out.err" ||
    fail "a wrong slot: the runner said \"$(cat "$out.err")\""
echo "runner_set: passed"
