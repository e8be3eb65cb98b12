#!/usr/bin/env bash
# Records and replays with the installed game.
#
# usage: test_replay.sh SOURCE_DIR BUILD_DIR CMAKE GROUP
#   files   broken files: zoff --replay and zoffrun --replay each say what is
#           wrong in one line and end with status 2, with no display needed
#   crafted records made by hand from a good one, all with valid checksums
#           (tests/e2e/craft.cpp), streams and devices, a file over the size
#           limit, records to places nobody reads: each refused in one line
#           with status 2, or played to its line (parted 3, cut short 4,
#           matched 0), in bounded time and memory; the table of cases (what
#           was printed, the status, the time, the peak memory) goes to
#           BUILD_DIR/replay-report/crafted.txt
#   window  a game recorded in a real window on an Xvfb of its own, played
#           by xdotool (walking, Pause, a click, bombs, a death, the bomb
#           grid, Esc); replayed headless by zoffrun ("state matches", and its
#           last dump shows the death), then in a real window: it ends with
#           status 0, paced (never quicker than the recorded play), sounding,
#           with the viewer's keys doing nothing; Esc ends a replay early; a
#           record of a game ended by SIGTERM, SIGSEGV or its window destroyed
#           replays whole (SIGTERM's with its end; SIGSEGV's and the
#           destroyed window's cut short, and said so); a game recorded across
#           the tick count's wrap replays in a window at its pace and Esc ends
#           it at once; records that cannot be written (/dev/full, a file size
#           limit, a reader that quits) are said once, the game playing on
#
# Screenshots go to BUILD_DIR/e2e-shots/replay/.
set -uo pipefail
src=$1 build=$2 cmake=$3 group=$4

tag=$group
source "$src/tests/e2e_common.sh"
shots=$build/e2e-shots/replay

say "installing into a scratch prefix"
"$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
    die "cmake --install failed: $(tail -n 5 "$tmp/install.log")"
zoff=$tmp/prefix/games/zoff
zoffrun=$build/zoffrun
[[ -x $zoff ]] || die "no command $zoff after the install"

# refused PROGRAM FILE WANT: the program, asked to replay FILE, says in one
# line on standard error what is wrong (the line holds WANT), prints nothing
# else and ends with status 2.
refused() {
    local prog=$1 file=$2 want=$3 rc lines
    (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= SDL_AUDIODRIVER=dummy \
        "$prog" --replay "$file" >"$tmp/out" 2>"$tmp/err")
    rc=$?
    lines=$(wc -l <"$tmp/err")
    say "$(basename "$prog") --replay $(basename "$file"): status $rc: $(cat "$tmp/err")"
    ((rc == 2)) || fail "$(basename "$prog") --replay $(basename "$file"): status $rc, not 2"
    ((lines == 1)) || fail "$(basename "$prog") --replay $(basename "$file"): $lines lines on standard error, not 1"
    [[ -s $tmp/out ]] && fail "$(basename "$prog") --replay $(basename "$file"): printed $(head -c 200 "$tmp/out")"
    grep -qF -- "$want" "$tmp/err" || fail "$(basename "$prog") --replay $(basename "$file"): no \"$want\" in: $(cat "$tmp/err")"
}

if [[ $group == files ]]; then
    good=$src/tests/fuzz/walk.zrp
    size=$(stat -c %s "$good")
    cp "$good" "$tmp/good.zrp"
    printf 'hello\n' >"$tmp/text.zrp"
    : >"$tmp/empty.zrp"
    head -c $((size / 2)) "$good" >"$tmp/half.zrp"
    head -c 200 "$good" >"$tmp/header.zrp"
    sed '2s/version 2/version 9/' "$good" >"$tmp/future.zrp"
    # One byte of the body changed, far from the header.
    cp "$good" "$tmp/flipped.zrp"
    printf '\xff' | dd of="$tmp/flipped.zrp" bs=1 seek=$((size - 100)) conv=notrunc status=none
    mkdir "$tmp/folder.zrp"
    while IFS='|' read -r file want; do
        for prog in "$zoff" "$zoffrun"; do refused "$prog" "$tmp/$file" "$want"; done
    done <<'EOF'
missing.zrp|missing.zrp: cannot read it: No such file or directory
folder.zrp|folder.zrp: cannot read it
text.zrp|text.zrp: not a Zoff replay
empty.zrp|empty.zrp: not a Zoff replay
half.zrp|half.zrp: truncated: it ends inside the block at byte
header.zrp|header.zrp: truncated: it ends inside the block at byte
future.zrp|future.zrp: a replay of format version 9, and this program reads only version 2
flipped.zrp|flipped.zrp: corrupt: the block at byte
EOF
    # The good file's header is read (the game then needs a display).
    (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$zoff" --replay good.zrp \
        >/dev/null 2>"$tmp/err")
    rc=$?
    ((rc == 1)) && grep -q "found no display" "$tmp/err" ||
        fail "zoff --replay of a good file without a display: status $rc: $(cat "$tmp/err")"
    ((failures == 0)) && say "all passed"
    exit $((failures > 0))
fi


# ---------------------------------------------------------------------------
# The crafted records.

# case_ NAME STATUS WANT [INPUT] -- PROGRAM ARGS...: runs the program in the
# scratch folder (standard input from INPUT, /dev/null without), times it and
# takes its peak memory; it must end with STATUS and its last line (standard
# output, or standard error for a refusal) hold WANT, a refusal in one line.
# The row goes to the report.
report=$build/replay-report/crafted.txt
row() { printf '| %s | %s | %s | %s ms | %s MB |\n' "$@" >>"$report"; }
case_() {
    local name=$1 want_rc=$2 want=$3 input=/dev/null rc t0 took peak last
    shift 3
    [[ $1 != -- ]] && input=$1 && shift
    shift
    t0=$(ms)
    (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= SDL_AUDIODRIVER=dummy \
        /usr/bin/time -f %M -o "$tmp/peak" "$@" <"$input" >"$tmp/out" 2>"$tmp/err")
    rc=$?
    took=$(($(ms) - t0))
    peak=$(awk '/^[0-9]+$/ {printf "%.1f", $1 / 1024}' "$tmp/peak")
    if ((want_rc == 2)); then
        last=$(cat "$tmp/err")
        (($(wc -l <"$tmp/err") == 1)) || fail "$name: not one line: $last"
    else
        last=$(tail -n 1 "$tmp/out")
    fi
    row "$name" "${last:-(nothing)}" "$rc" "$took" "$peak"
    say "$name: status $rc, $took ms, $peak MB: $last"
    ((rc == want_rc)) || fail "$name: status $rc, not $want_rc"
    [[ $last == *"$want"* ]] || fail "$name: no \"$want\" in: $last"
}

if [[ $group == crafted ]]; then
    [[ -x /usr/bin/time ]] || die "/usr/bin/time is missing (see tools/packages.txt)"
    mkdir -p "$build/replay-report"
    echo "| case | printed | status | time | peak memory |" >"$report"
    echo "|---|---|---|---|---|" >>"$report"
    # A good record of a scripted game (a walk, a bomb, the bomb grid, a
    # click), and the records made from it.
    printf '%s\n' '0 hold Right' '100 release Right' '110 hold Ctrl' '112 release Ctrl' \
        '120 hold Down' '400 release Down' '2000 key H' '2600 click 3.5 4.5' '6000 end' >"$tmp/walk"
    "$zoffrun" --seed 7 --record "$tmp/base.zrp" "$tmp/walk" >/dev/null ||
        die "zoffrun --record failed"
    mkdir "$tmp/c"
    "$build/e2e_craft" "$tmp/base.zrp" "$tmp/c" || die "e2e_craft failed"
    while IFS='|' read -r name rc want; do
        case_ "zoffrun $name" "$rc" "$want" -- "$zoffrun" --replay "c/$name.zrp"
        # The game refuses the same files before it opens a window.
        if ((rc == 2)); then case_ "zoff $name" "$rc" "$want" -- "$zoff" --replay "c/$name.zrp"; fi
    done <<'EOF'
players9|2|corrupt: no valid players
gamespeed0|2|corrupt: no valid gamespeed
level-huge|2|corrupt: no valid level
seed-text|2|corrupt: no seed
steps-2e60|2|holds no valid entries
key-out-of-range|2|holds no valid entries
event-kind-9|2|holds no valid entries
event-code-huge|2|holds no valid entries
entries-after-end|2|corrupt: entries follow its end
no-frame|2|holds no recorded frame
huge-block|2|more than a record may hold
ticks-backwards|3|replay: state differs from frame
ticks-2e40-ahead|3|replay: state differs from frame
key-not-read|3|replay: state differs from frame
answer-no-question|3|replay: state differs from frame
hash-first|3|replay: state differs from frame 0
no-ticks|3|replay: state differs from frame 0
end-only|3|replay: state differs from frame 0
esc-in-the-middle|3|: the game ended there, and the record goes on
clicks-off-the-board|0|replay: 6000 frames, state matches
tiny-blocks|0|replay: 6000 frames, state matches
cut|4|replay: the record was cut short at frame 6000, the state matches up to it
one-byte-entries-16mb|3|replay: state differs from frame 0
EOF
    # Memory: a constant and the file's bytes, whatever they hold (the 16 MB
    # record's peak against that of a record of a few hundred bytes).
    small=$(grep '^| zoffrun tiny-blocks ' "$report" | awk -F'|' '{print $6 + 0}')
    big=$(grep '^| zoffrun one-byte-entries-16mb ' "$report" | awk -F'|' '{print $6 + 0}')
    awk -v s="$small" -v b="$big" 'BEGIN {exit !(b <= s + 2 * 16)}' ||
        fail "the 16 MB record took $big MB, more than twice its size over the $small MB of a small one"

    # Streams and devices: the verdict comes from the first bytes, never
    # waiting for the writer to close; a stream that never ends stops at the
    # size limit; a file over it is refused before it is read.
    mkfifo "$tmp/fifo" "$tmp/silent"
    for prog in "$zoffrun" "$zoff"; do
        p=$(basename "$prog")
        case_ "$p /dev/zero" 2 "not a Zoff replay" -- "$prog" --replay /dev/zero
        case_ "$p /dev/urandom" 2 "not a Zoff replay" -- "$prog" --replay /dev/urandom
        (exec 3>"$tmp/fifo" && printf 'not a replay\n' >&3 && sleep 30) &
        writer=$!
        case_ "$p a FIFO saying \"not a replay\", its writer kept open" 2 "not a Zoff replay" -- \
            "$prog" --replay fifo
        kill "$writer" 2>/dev/null
        wait "$writer" 2>/dev/null
        case_ "$p a FIFO with no writer" 2 "not a Zoff replay" -- "$prog" --replay silent
        "$build/e2e_craft" --endless >"$tmp/fifo" &
        writer=$!
        case_ "$p a record that never ends, through a FIFO" 2 "larger than 64 MB" -- \
            "$prog" --replay fifo
        kill "$writer" 2>/dev/null
        wait "$writer" 2>/dev/null
    done
    head -c 300 "$tmp/base.zrp" >"$tmp/large.zrp"
    truncate -s 100M "$tmp/large.zrp"
    case_ "zoffrun a 100 MB file" 2 "larger than 64 MB, more than a record may be (104857600 bytes)" -- \
        "$zoffrun" --replay large.zrp
    case_ "zoff a 100 MB file" 2 "larger than 64 MB" -- "$zoff" --replay large.zrp
    # Recording where nobody reads: refused at once, before any window.
    case_ "zoffrun --record to a FIFO with no reader" 2 "nothing reads it" -- \
        "$zoffrun" --record silent
    case_ "zoff --record to a FIFO with no reader" 2 "nothing reads it" -- \
        "$zoff" --one --record silent
    case_ "zoff --record into a missing folder" 2 "No such file or directory" -- \
        "$zoff" --one --record nofolder/game.zrp
    case_ "zoff --record to a folder" 2 "Is a directory" -- "$zoff" --one --record c
    say "the table: $report"
    ((failures == 0)) && say "all passed"
    exit $((failures > 0))
fi

[[ $group == window ]] || die "unknown group $group"
for tool in Xvfb xdotool import sox; do
    command -v "$tool" >/dev/null || die "$tool is missing (see tools/packages.txt)"
done
rm -rf "$shots"
mkdir -p "$shots"

startx

# startgame AUDIO ARGS...: the installed game with its sound going to the file
# AUDIO; waits for its window into $win (its place and size in wx, wy, ww, wh)
# and gives it the focus.
startgame() {
    local audio=$1
    shift
    sdlenv "$audio"
    (cd "$tmp" && exec "${sdl[@]}" "$zoff" "$@" >"$tmp/game.out" 2>"$tmp/game.err") &
    game=$!
    if ! waitwindow 15; then
        kill -0 "$game" 2>/dev/null && die "zoff $*: no window within 15 s"
        die "zoff $* ended at its start: $(cat "$tmp/game.err")"
    fi
    xdo windowfocus --sync "$win"
}
# waitend SECONDS: waits for the game to end by itself; its status into $rc.
waitend() {
    local end=$(($(ms) + $1 * 1000))
    while kill -0 "$game" 2>/dev/null; do
        (($(ms) > end)) && die "the game still runs after $1 s"
        sleep 0.02
    done
    wait "$game"
    rc=$?
    game=''
}
shot() { import -window root "$shots/$1.png" 2>/dev/null || echo "(could not save $1.png)" >&2; }
# The peak amplitude (of full scale 1) of a sound file the disk driver wrote.
peak() {
    sox -t raw -r 44100 -e signed -b 16 -c 2 -L "$1" -n stat 2>&1 |
        awk '/^Maximum amplitude/ {m = $3} /^Minimum amplitude/ {n = -$3}
             END {print (m > n ? m : n) + 0}'
}

# ---------------------------------------------------------------------------
say "recording a one-player game"
t0=$(ms)
startgame "$tmp/record.raw" --one --record "$tmp/game.zrp"
# From here to Esc the game runs frames that read the clock: the replay, which
# waits for every tick count the record holds, cannot play them quicker.
shown=$(ms)
sleep 0.5
# Player 1 starts in the top-left corner with a block two squares right of him.
hold Right 0.3
hold Left 0.3
xdo key p
sleep 0.5
shot record-paused
xdo key p
# A click on the playfield prints its square's bomb mark there.
xdo mousemove --sync $((wx + 80 + 42 * 8 + 20)) $((wy + 46 * 8 + 20)) click 1
# A bomb under him: its fire costs him 9.5 hearts; a second one, once he is
# no longer protected, his life.
hold ctrl 0.05
sleep 3.5
shot record-hurt
hold ctrl 0.05
sleep 3.5
shot record-died
xdo key h
sleep 1
played=$(($(ms) - shown))
xdo key Escape
waitend "$hangsecs"
t1=$(ms)
recorded=$((t1 - t0))
say "recorded: status $rc, $(stat -c %s "$tmp/game.zrp") bytes, $recorded ms from start to end ($played ms from its window to Esc)"
((rc == 0)) || die "the recorded game ended with status $rc: $(cat "$tmp/game.err")"

say "replaying it headless"
"$zoffrun" --replay "$tmp/game.zrp" >"$tmp/run.out" 2>"$tmp/run.err"
rc=$?
last=$(tail -n 1 "$tmp/run.out")
say "zoffrun: status $rc: $last"
[[ $rc == 0 && $last =~ ^replay:\ ([0-9]+)\ frames,\ state\ matches$ ]] ||
    die "zoffrun --replay: status $rc, last line \"$last\": $(cat "$tmp/run.err")"
frames=${BASH_REMATCH[1]}
# Its last frame, dumped: the death is in it (3 lives at the start), as are
# the bomb-grid bombs (the first of them gone off) and the picture of the end.
printf '%s dump\n%s picture %s\n' "$frames" "$frames" "$shots/replay-end.png" >"$tmp/script"
"$zoffrun" --replay "$tmp/game.zrp" "$tmp/script" >"$tmp/dump.out" 2>"$tmp/run.err"
rc=$?
lives=$(grep -o '"lives":[0-9-]*' "$tmp/dump.out" | head -n 1 | cut -d: -f2)
bombs=$(grep -o '"bombcount":[0-9]*' "$tmp/dump.out" | cut -d: -f2)
say "its last frame: lives $lives, bombs on the board $bombs"
((rc == 0)) || fail "zoffrun --replay with a dump: status $rc"
[[ -n $lives ]] && ((lives < 3)) || fail "the replayed game shows no death: lives $lives"
[[ -n $bombs ]] && ((bombs >= 40)) || fail "the replayed game shows no bomb grid: $bombs bombs"

say "replaying it in a window, pressing keys that must do nothing"
t0=$(ms)
startgame "$tmp/replay.raw" --replay "$tmp/game.zrp"
sleep 1
for k in Right Down ctrl p h; do xdo key "$k"; done
xdo mousemove --sync $((wx + 400)) $((wy + 300)) click 1
sleep 2
shot replay-playing
waitend 60
took=$(($(ms) - t0))
say "the window replay ended with status $rc after $took ms, $((took * 100 / recorded)) % of the recording's $recorded ms from start to end"
((rc == 0)) || fail "the window replay ended with status $rc: $(cat "$tmp/game.err")"
grep -q "^replay: $frames frames, state matches$" "$tmp/game.out" ||
    fail "the window replay printed: $(cat "$tmp/game.out")"
# Both times include the game's start-up and end, about the same on a quiet
# machine: the replay takes about 100 % of the recording's time there. It is
# paced: it takes at least the time the recorded game was seen to play (80 %
# of it leaves room for the clock's coarseness), which a busy machine makes
# only longer. Far longer than the recording means it waits for something it
# should not; 400 % leaves a busy machine's slow start-up room.
((took * 10 >= played * 8)) ||
    fail "the window replay took $took ms, not paced: the recorded game played for $played ms"
((took <= recorded * 4)) ||
    fail "the window replay took $took ms, more than 4 times the $recorded ms of the recording"
p=$(peak "$tmp/replay.raw")
say "the replay's sound peaks at $p"
awk -v p="$p" 'BEGIN {exit !(p > 0.01)}' || fail "the replay was silent (peak $p)"

say "Esc ends a replay early"
startgame "$tmp/early.raw" --replay "$tmp/game.zrp"
sleep 1
t0=$(ms)
xdo key Escape
# At once on a quiet machine; only a hang fails it.
waitend "$hangsecs"
took=$(($(ms) - t0))
say "Esc: status $rc after $took ms"
((rc == 0)) || fail "Esc ended the replay with status $rc"

# However the game ends, the record keeps every frame that ran: a quit
# request, a crash, the window destroyed under it.
for how in TERM SEGV windowkill; do
    say "recording a game ended by $how"
    startgame "$tmp/ends.raw" --one --record "$tmp/$how.zrp"
    sleep 0.5
    hold Right 0.3
    hold ctrl 0.05
    sleep 1
    case $how in
    windowkill) xdo windowkill "$win" ;;
    *) kill -"$how" "$game" ;;
    esac
    waitend "$hangsecs"
    "$zoffrun" --replay "$tmp/$how.zrp" >"$tmp/run.out" 2>"$tmp/run.err"
    replayrc=$?
    last=$(tail -n 1 "$tmp/run.out")
    say "ended by $how with status $rc; zoffrun: status $replayrc: $last"
    # A quit request ends the record in good order; a crash or a lost
    # window leaves it cut short after its last whole frame, and says so.
    if [[ $how == TERM ]]; then
        [[ $replayrc == 0 && $last =~ ^replay:\ [0-9]+\ frames,\ state\ matches$ ]] ||
            fail "the record of a game ended by $how: zoffrun status $replayrc, \"$last\" $(cat "$tmp/run.err")"
    else
        [[ $replayrc == 4 && $last =~ ^replay:\ the\ record\ was\ cut\ short\ at\ frame\ [0-9]+,\ the\ state\ matches\ up\ to\ it$ ]] ||
            fail "the record of a game ended by $how: zoffrun status $replayrc, \"$last\" $(cat "$tmp/run.err")"
    fi
done

# ---------------------------------------------------------------------------
say "a game recorded across the tick count's wrap, replayed in a window"
# Six seconds of a scripted game on a clock starting 3 s below 2^31 ms.
printf '%s\n' '0 hold Right' '300 release Right' '310 hold Down' '3000 release Down' \
    '7500 end' >"$tmp/wrapscript"
"$zoffrun" --players 1 --gamespeed 10 --clock $((2147483648 - 3000)) --record "$tmp/wrap.zrp" \
    "$tmp/wrapscript" >/dev/null || fail "zoffrun --record across the wrap failed"
"$zoffrun" --replay "$tmp/wrap.zrp" >"$tmp/run.out" 2>&1
rc=$?
say "zoffrun: status $rc: $(tail -n 1 "$tmp/run.out")"
((rc == 0)) || fail "the record across the wrap, headless: status $rc: $(cat "$tmp/run.out")"
t0=$(ms)
startgame "$tmp/wrap.raw" --replay "$tmp/wrap.zrp"
waitend 60
took=$(($(ms) - t0))
say "the window replay across the wrap: status $rc after $took ms: $(tail -n 1 "$tmp/game.out")"
((rc == 0)) || fail "the window replay across the wrap ended with status $rc: $(cat "$tmp/game.err")"
grep -q "^replay: 7500 frames, state matches$" "$tmp/game.out" ||
    fail "the window replay across the wrap printed: $(cat "$tmp/game.out")"
# 7500 frames at gamespeed 10 take 6 s of recorded time: paced, never
# quicker, and far from the 49.7 days a wrong wait would take.
((took >= 5000)) || fail "the window replay across the wrap took $took ms, quicker than its 6 s"
startgame "$tmp/wrap.raw" --replay "$tmp/wrap.zrp"
sleep 4.5 # past the wrap, 3 s in
t0=$(ms)
xdo key Escape
waitend "$hangsecs"
took=$(($(ms) - t0))
say "Esc after the wrap: status $rc after $took ms: $(tail -n 1 "$tmp/game.out")"
((rc == 0)) || fail "Esc after the wrap ended the replay with status $rc"
grep -q "^replay: stopped at frame [0-9]*, before the record's end$" "$tmp/game.out" ||
    fail "Esc after the wrap: the replay printed $(cat "$tmp/game.out")"

# ---------------------------------------------------------------------------
# Records that cannot be written: said once on standard error with the
# reason, the game playing on to its Esc and status 0; a file cut by its
# size limit stays a record cut short, whose replay says so.
for where in full limit pipe; do
    say "recording where it cannot be written: $where"
    args=(--one --record "$tmp/limited.zrp")
    case $where in
    full) args=(--one --record /dev/full) ;;
    pipe) args=(--one --record /dev/fd/5) ;;
    esac
    (
        [[ $where == limit ]] && ulimit -f 1 # 1 KB: a few seconds of play
        # A reader that quits after the header and a little more.
        exec 5> >(head -c 300 >/dev/null)
        startgame "$tmp/ends.raw" "${args[@]}"
        hold Right 0.5
        hold ctrl 0.05
        sleep 4
        kill -0 "$game" 2>/dev/null || die "the game recording to $where ended by itself"
        xdo key Escape
        waitend "$hangsecs"
        exit "$rc"
    )
    rc=$?
    said=$(cat "$tmp/game.err")
    say "to $where: status $rc: $said"
    ((rc == 0)) || fail "recording to $where: status $rc"
    [[ $(grep -c "cannot write the record" "$tmp/game.err") == 1 ]] ||
        fail "recording to $where: not said once: $said"
    case $where in
    full) [[ $said == *"No space left on device; nothing is recorded"* ]] || fail "to /dev/full: $said" ;;
    pipe) [[ $said == *"Broken pipe; it keeps the game's first "* ]] || fail "to a pipe: $said" ;;
    limit)
        [[ $said =~ File\ too\ large\;\ it\ keeps\ the\ game\'s\ first\ ([0-9]+)\ frames ]] ||
            fail "to a file past its limit: $said"
        kept=${BASH_REMATCH[1]}
        "$zoffrun" --replay "$tmp/limited.zrp" >"$tmp/run.out" 2>&1
        replayrc=$?
        say "its replay: status $replayrc: $(tail -n 1 "$tmp/run.out")"
        ((replayrc == 4)) && grep -q "cut short at frame $kept," "$tmp/run.out" ||
            fail "the record cut by its size limit: status $replayrc: $(cat "$tmp/run.out")"
        ;;
    esac
done

((failures == 0)) && say "all passed"
exit $((failures > 0))
