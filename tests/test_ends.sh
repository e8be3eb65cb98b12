#!/usr/bin/env bash
# How the game ends, whatever happens: the installed program (or, for the
# continue question, a game started with its player already out) run as an
# unlucky or hostile user would run it, on an Xvfb of its own, driven by
# xdotool, and judged by what it prints, its exit status and how long it took.
#
# usage: test_ends.sh SOURCE_DIR BUILD_DIR CMAKE GROUP [TRIES]
#   start   no display; the command line; missing and broken title frames;
#           a headless tool without a display
#   quit    SIGTERM, SIGINT, SIGHUP and the close box in the menu, in the game
#           and while the continue question waits
#   window  the window destroyed (xdotool windowclose) or its connection
#           killed (xdotool windowkill) under the menu and the game, TRIES
#           times each (default 6; 25 each makes the 50 tries of the goal),
#           and the X server ending under a game: never a death by a signal
#   abuse   floods of keys and clicks, windows made 1 x 1 and 3840 x 2160,
#           a start through a symbolic link in a folder named with blanks and
#           non-ASCII letters, and broken sound: the game runs on and ends well
#
# Every run goes into a table (case, what the program printed, status, time)
# in BUILD_DIR/ends-report/GROUP.txt. Each group also checks that the game
# wrote nothing in HOME, its working folder, TMPDIR or the XDG folders.
set -uo pipefail
src=$(cd "$1" && pwd) build=$(cd "$2" && pwd) cmake=$3 group=$4 tries=${5:-6}
screenreader=$src/tests/e2e_screen.pl

for tool in Xvfb xdotool perl; do
    command -v "$tool" >/dev/null || { echo "FAIL [$group]: $tool is missing (see tools/packages.txt)" >&2; exit 1; }
done

tag=$group
source "$src/tests/e2e_common.sh"
report=$build/ends-report/$group.txt
mkdir -p "$build/ends-report"

# The game's surroundings: its own home, temporary and XDG folders and a
# working folder that holds none of its files, all empty; at the end nothing
# may have been written in any of them.
scratch=(home tmp config cache data state runtime work)
for d in "${scratch[@]}"; do mkdir -p "$tmp/$d"; done
chmod 700 "$tmp/runtime"
# One thing lies there already: a font of the player's own that no cache
# knows yet, which fontconfig's own set-up would cache into the cache folder.
mkdir -p "$tmp/data/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$tmp/data/fonts/uncached.ttf" ||
    { echo "FAIL [$group]: no DejaVuSans.ttf (fonts-dejavu-core)" >&2; exit 1; }
gameenv=(HOME="$tmp/home" TMPDIR="$tmp/tmp" XDG_CONFIG_HOME="$tmp/config"
    XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data" XDG_STATE_HOME="$tmp/state"
    XDG_RUNTIME_DIR="$tmp/runtime")

# The install: a prefix whose path has blanks and non-ASCII letters.
prefix="$tmp/prëfix mit Lücken"
say "installing into a scratch prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    die "cmake --install failed: $(tail -n 5 "$tmp/install.log")"
zoff=$prefix/games/zoff
[[ -x $zoff ]] || die "no launcher $zoff after the install"

# ---------------------------------------------------------------------------
# Running the program.

# launch [-u VAR | VAR=VALUE]... -- PROGRAM ARGS...: starts it in the
# background from the working folder, with SDL set up for our display (its
# sound to SDL's dummy driver), the game's surroundings and those variables
# unset or set; its pid in $game.
launch() {
    local unset=() set=()
    while [[ $1 != -- ]]; do
        if [[ $1 == -u ]]; then unset+=(-u "$2") && shift; else set+=("$1"); fi
        shift
    done
    shift
    sdlenv none
    (cd "$tmp/work" && exec "${sdl[@]}" env "${unset[@]}" "${gameenv[@]}" "${set[@]}" "$@" \
        >"$tmp/out" 2>"$tmp/err") &
    game=$!
    started=$(ms)
}

# finish SECONDS: waits that long at most for the program to end, from the
# moment in $t0; sets $rc (the status, or "running" for one that had to be
# killed) and $took (ms since $t0).
finish() {
    local end=$(($(ms) + $1 * 1000))
    while kill -0 "$game" 2>/dev/null && (($(ms) < end)); do sleep 0.01; done
    took=$(($(ms) - t0))
    if kill -0 "$game" 2>/dev/null; then
        rc=running
        kill -KILL "$game" 2>/dev/null
        wait "$game" 2>/dev/null
    else
        wait "$game"
        rc=$?
    fi
    game=''
}

# printed: what the program wrote, on one line (standard output, then error).
printed() {
    local all
    all=$(cat "$tmp/out" "$tmp/err" | sed 's/[[:space:]]*$//' | grep -v '^$' | head -n 4)
    [[ -z $all ]] && all='(nothing)'
    echo "${all//$'\n'/ ⏎ }"
}

# row CASE: one line of the report for the run just finished.
row() {
    local text
    text=$(printed)
    ((${#text} > 200)) && text="${text:0:200}…"
    printf '| %s | %s | %s | %s ms |\n' "$1" "$text" "$rc" "$took" >>"$report"
    say "$1: status $rc after $took ms: $text"
}

# bysignal: whether the status says the program died by a signal.
bysignal() { [[ $rc =~ ^[0-9]+$ ]] && ((rc > 128)); }

# expectrun CASE STATUS: the run ended with STATUS. Its time goes into the
# table beside it and is judged only by the limit finish was given: a program
# still running then hangs.
expectrun() {
    row "$1"
    if [[ $rc == running ]]; then
        fail "$1: still running after $took ms, not ended with status $2"
    else
        [[ $rc == "$2" ]] || fail "$1: status $rc, not $2$(bysignal && echo " (killed by signal $((rc - 128)))")"
    fi
}

# startgame CASE [VAR=VALUE...] -- PROGRAM ARGS...: launches and waits for the
# window; false (with a failure) when none came.
startgame() {
    local what=$1
    shift
    launch "$@"
    if ! waitwindow 15; then
        t0=$started
        finish 0
        row "$what (start)"
        fail "$what: no window within 15 s (status $rc)"
        return 1
    fi
}

# count KIND X Y W H: pixels of KIND in a box of the screen now.
count() { perl "$screenreader" "$fb" count "$@"; }

# The question box's title bar: at least a few hundred of its dark blue
# pixels in the middle of the window.
questionshown() {
    local n
    n=$(count question "$wx" "$wy" "$ww" "$wh")
    ((n > 300))
}
waitquestion() {
    local end=$(($(ms) + 15000))
    until questionshown; do
        kill -0 "$game" 2>/dev/null || return 1
        (($(ms) > end)) && return 1
        sleep 0.05
    done
}

# nothingwritten: every scratch folder is still empty.
nothingwritten() {
    local d found written=none
    for d in "${scratch[@]}"; do
        found=$(cd "$tmp/$d" && find . -mindepth 1 ! -path ./fonts ! -path ./fonts/uncached.ttf | head -n 5)
        [[ -z $found ]] && continue
        fail "the game wrote into its $d folder: ${found//$'\n'/ }"
        written="into $d"
    done
    echo "| written in HOME, TMPDIR, the XDG folders and the working folder | $written | | |" >>"$report"
}

# ---------------------------------------------------------------------------
# The groups.

group_start() {
    # No display: one line, status 1, at once. A display number nobody
    # serves: the first free one from 90 on.
    local n=90
    while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
    local how args env flags
    for how in unset ":$n"; do
        for args in menu --one; do
            if [[ $how == unset ]]; then env=(-u DISPLAY -u WAYLAND_DISPLAY); else env=(DISPLAY="$how" -u WAYLAND_DISPLAY); fi
            flags=()
            [[ $args == --one ]] && flags=(--one)
            launch -u SDL_VIDEODRIVER "${env[@]}" -- "$zoff" "${flags[@]}"
            t0=$started
            finish "$hangsecs"
            expectrun "no display (DISPLAY $how), $args" 1
            [[ $(wc -l <"$tmp/err") -eq 1 && ! -s $tmp/out ]] ||
                fail "no display (DISPLAY $how): not one line on standard error: $(printed)"
            grep -q "found no display" "$tmp/err" || fail "no display (DISPLAY $how): the line does not say it found no display"
            [[ $how == unset ]] || grep -qF "\"$how\"" "$tmp/err" || fail "no display: the line does not name $how"
        done
    done

    # A headless tool asks for SDL's dummy driver itself and needs no display.
    launch -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -- sh -c 'printf "50 dump\n60 end\n" | "$1"' sh "$build/zoffrun"
    t0=$started
    finish 20
    expectrun "zoffrun (headless tool) without a display" 0
    grep -q '^{' "$tmp/out" || fail "zoffrun without a display printed no state"

    # The command line, with no display needed: case, status, the stream and
    # what its first line starts with.
    local cases=(
        "--help|0|out|usage: zoff"
        "-h|0|out|usage: zoff"
        "--version|0|out|zoff "
        "--bogus|2|err|zoff: unknown argument \"--bogus\""
        "-x|2|err|zoff: unknown argument \"-x\""
        "--one --two --bogus|2|err|zoff: unknown argument \"--bogus\""
    )
    local c line stream start
    for c in "${cases[@]}"; do
        IFS='|' read -r args want stream start <<<"$c"
        # shellcheck disable=SC2086
        launch -u DISPLAY -- "$zoff" $args
        t0=$started
        finish "$hangsecs"
        expectrun "command line: $args" "$want"
        line=$(head -n 1 "$tmp/$stream")
        [[ $line == "$start"* ]] || fail "command line $args: the first line on $stream is \"$line\""
    done
    grep -q "^usage: zoff" "$tmp/err" || fail "an unknown argument does not print the usage"

    # Title frames: a copy of the install with one frame missing or broken.
    # The program ends at once with status 1, naming the file and its fault,
    # and never opens its window.
    startx
    local frames=(
        "17|missing|removed"
        "33|not a loadable picture|garbage"
        "49|not a loadable picture|empty"
        "2|not a loadable picture|truncated"
    )
    local frame fault how file copy
    for c in "${frames[@]}"; do
        IFS='|' read -r frame fault how <<<"$c"
        copy="$tmp/broken $frame"
        rm -rf "$copy"
        cp -a "$prefix" "$copy"
        file="$copy/lib/games/zoff/small title/zofftitle $frame.bmp"
        case $how in
        removed) rm -f "$file" ;;
        garbage) head -c 5000 /dev/urandom >"$file" ;;
        empty) : >"$file" ;;
        truncated) head -c 60 "$prefix/lib/games/zoff/small title/zofftitle $frame.bmp" >"$file" ;;
        esac
        launch -- "$copy/games/zoff"
        t0=$started
        finish "$hangsecs"
        expectrun "title frame $frame $how" 1
        grep -qF "zofftitle $frame.bmp" "$tmp/err" || fail "title frame $frame: the message does not name the file"
        grep -qF ": $fault" "$tmp/err" || fail "title frame $frame: the message does not say \"$fault\""
        [[ $(wc -l <"$tmp/err") -eq 1 ]] || fail "title frame $frame: not one line: $(printed)"
        [[ -z $(zoffwindows) ]] || fail "title frame $frame: a window is still shown"
        rm -rf "$copy"
    done
}

# endin CASE: the game, asked to end now, ends with status 0 (timed from
# $t0: tens of milliseconds on a quiet machine, no more than the hang limit).
endin() {
    finish "$hangsecs"
    expectrun "$1" 0
}

group_quit() {
    startx
    local place args sig
    # Each quit request, in the menu and in the game: status 0.
    for place in menu game; do
        args=()
        [[ $place == game ]] && args=(--one)
        for sig in TERM INT HUP close; do
            startgame "$place: $sig" -- "$zoff" "${args[@]}" || continue
            sleep 0.5
            t0=$(ms)
            if [[ $sig == close ]]; then
                "$build/e2e_wmclose" "$win" || fail "e2e_wmclose failed"
            else
                kill -"$sig" "$game"
            fi
            endin "$place: $([[ $sig == close ]] && echo "the close box" || echo "SIG$sig")"
        done
    done

    # The continue question: a game whose player is out on its first frame.
    # While the question waits, each quit request ends the program at once.
    for sig in TERM INT HUP close Esc; do
        startgame "question: $sig" -- "$build/e2e_outofplay" || continue
        if ! waitquestion; then
            fail "question: the continue question did not show within 15 s"
            t0=$(ms) && finish 0 && row "question: $sig (no question)"
            continue
        fi
        [[ $sig == Esc ]] && tryxdo windowfocus --sync "$win"
        t0=$(ms)
        case $sig in
        close) "$build/e2e_wmclose" "$win" || fail "e2e_wmclose failed" ;;
        Esc) tryxdo key Escape ;;
        *) kill -"$sig" "$game" ;;
        esac
        endin "continue question up: $(case $sig in close) echo "the close box" ;; Esc) echo Esc ;; *) echo "SIG$sig" ;; esac)"
    done

    # No keeps the game going (the player stays out, so the question comes
    # back on the next frame); a signal then still ends it.
    if startgame "question: No, then TERM" -- "$build/e2e_outofplay" && waitquestion; then
        tryxdo windowfocus --sync "$win"
        tryxdo key n
        sleep 0.5
        kill -0 "$game" 2>/dev/null || fail "question: No ended the program"
        waitquestion || fail "question: not shown again after No"
        t0=$(ms)
        kill -TERM "$game"
        endin "continue question, No, up again: SIGTERM"
    fi
}

group_window() {
    startx
    local action i place args crashes=0 fine=0 slowest=0
    for action in windowkill windowclose; do
        for ((i = 1; i <= tries; i++)); do
            place=$([[ $((i % 2)) == 1 ]] && echo game || echo menu)
            args=()
            [[ $place == game ]] && args=(--one)
            startgame "$action $place #$i" -- "$zoff" "${args[@]}" || continue
            # A moment into the run, different each time.
            sleep "0.$((RANDOM % 8))"
            t0=$(ms)
            tryxdo "$action" "$win"
            finish "$hangsecs"
            if bysignal; then
                crashes=$((crashes + 1))
                row "$action $place #$i"
                fail "$action $place #$i: killed by signal $((rc - 128)): $(printed)"
            elif [[ $rc != 1 ]]; then
                row "$action $place #$i"
                fail "$action $place #$i: status $rc, not 1"
            elif ! grep -q '^zoff: .*display' "$tmp/err"; then
                row "$action $place #$i"
                fail "$action $place #$i: no message about the display: $(printed)"
            else
                fine=$((fine + 1))
                # The first of each kind goes into the table in full.
                ((i <= 2)) && row "$action $place #$i"
                ((took > slowest)) && slowest=$took
            fi
        done
    done
    echo "| windowkill and windowclose, $tries tries each | $fine ended with status 1 and a message, $crashes died by a signal | | the slowest clean end $slowest ms |" >>"$report"
    say "$fine clean ends (the slowest $slowest ms), $crashes deaths by a signal in $((2 * tries)) tries"

    # Last, the X server itself goes away under a game.
    if startgame "the X server ends" -- "$zoff" --one; then
        sleep 0.5
        t0=$(ms)
        stopx
        finish "$hangsecs"
        expectrun "the X server ends under the game" 1
        grep -q '^zoff: lost the connection to the display' "$tmp/err" ||
            fail "the X server ends: no message about the lost connection: $(printed)"
    fi
}

# flood KIND: random keys or clicks over the window, Esc and F11 left out
# (Esc ends the game, as it should; F11 would move the window from under the
# clicks). A click may start a game or answer the quit box: the game then
# goes on or ends with status 0.
flood() {
    local i keys=(a b c d e h n p q s w x y z 1 2 3 space Return Tab BackSpace Left Right Up
        Down Control_L Control_R Shift_L Alt_L F1 F2 F5 F10 Pause Home End Delete)
    local script=()
    if [[ $1 == keys ]]; then
        for ((i = 0; i < 300; i++)); do script+=("${keys[RANDOM % ${#keys[@]}]}"); done
        tryxdo windowfocus --sync "$win"
        timeout 30 xdotool key --delay 4 "${script[@]}" >/dev/null 2>&1
        # A flood cut short may leave its last key down.
        tryxdo keyup "${keys[@]}"
    else
        for ((i = 0; i < 60; i++)); do
            script+=(mousemove $((wx + RANDOM % ww)) $((wy + RANDOM % wh)) click $((RANDOM % 3 + 1)))
        done
        timeout 30 xdotool "${script[@]}" >/dev/null 2>&1
    fi
}

# stillruns CASE: after the abuse the game either runs (and Esc ends it with
# status 0, timed from the key press) or has ended by itself with status 0.
stillruns() {
    if kill -0 "$game" 2>/dev/null; then
        local ids
        ids=$(zoffwindows)
        [[ -n $ids ]] || fail "$1: the game runs without a window"
        tryxdo windowfocus --sync "$(head -n 1 <<<"$ids")"
        t0=$(ms)
        tryxdo key Escape
        endin "$1, then Esc"
    else
        # It ended before we looked: only its status tells anything; the
        # time is just how long collecting it took.
        t0=$(ms)
        finish 0
        expectrun "$1 (ended by itself: a click on QUIT and YES)" 0
    fi
}

group_abuse() {
    startx
    local place args kind
    for place in menu game; do
        args=()
        [[ $place == game ]] && args=(--one)
        for kind in keys clicks; do
            startgame "$place: $kind" -- "$zoff" "${args[@]}" || continue
            flood "$kind"
            stillruns "$place: a flood of $kind"
        done
    done

    # Sizes from nothing to a large screen's and back: the picture is drawn
    # in the window at its own size again, about as much of it lit as before
    # (the title moves on meanwhile).
    local size before after
    for place in menu game; do
        args=()
        [[ $place == game ]] && args=(--one)
        startgame "$place: resized" -- "$zoff" "${args[@]}" || continue
        sleep 1
        before=$(count nonblack "$wx" "$wy" "$ww" "$wh")
        for size in "1 1" "3840 2160" "1 1" "796 591"; do
            tryxdo windowsize "$win" $size
            sleep 0.4
            kill -0 "$game" 2>/dev/null || break
        done
        if kill -0 "$game" 2>/dev/null; then
            sleep 0.5
            usewindow "$win"
            after=$(count nonblack "$wx" "$wy" "$ww" "$wh")
            ((ww == 796 && wh == 591 && after * 10 >= before * 7 && before > 10000)) ||
                fail "$place after resizing: $ww x $wh, $after pixels lit, $before before"
        fi
        stillruns "$place: resized to 1 x 1, 3840 x 2160 and back"
    done

    # Started through a symbolic link from another folder, both named with
    # blanks and non-ASCII letters: the title frames and sounds are found.
    local links="$tmp/work/Spiele für Ünïcode-Fans/noch ein Ordner"
    mkdir -p "$links"
    ln -s "$zoff" "$links/zoff → link"
    if startgame "symbolic link" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/sound.raw" -- "$links/zoff → link"; then
        sleep 2
        kill -0 "$game" 2>/dev/null || fail "symbolic link: the game ended"
        local bytes
        bytes=$(stat -c %s "$tmp/sound.raw" 2>/dev/null || echo 0)
        ((bytes > 0)) || fail "symbolic link: no sound written"
        stillruns "started through a symbolic link in \"${links#"$tmp/work/"}\""
    fi
    rm -rf "$tmp/work/Spiele für Ünïcode-Fans" "$tmp/sound.raw"

    # Broken sound: the game runs and ends well, in a game (its tune, a
    # bomb's sounds) and, where the menu's tune is concerned, in the menu.
    local cases=(
        "wave files missing|rm|*.wav|game"
        "wave files corrupt|garbage|*.wav|game"
        "tunes missing|rm|*.mid|menu game"
        "no soundfont|env|SDL_SOUNDFONTS=$tmp/none/none.sf2|menu game"
        "a broken audio driver|env|SDL_AUDIODRIVER=zoff_no_such_driver|game"
    )
    local c what how arg places copy program env f
    for c in "${cases[@]}"; do
        IFS='|' read -r what how arg places <<<"$c"
        program=$zoff env=()
        if [[ $how == env ]]; then
            env=("$arg")
        else
            copy="$tmp/sound copy"
            rm -rf "$copy"
            cp -a "$prefix" "$copy"
            program=$copy/games/zoff
            for f in "$copy/lib/games/zoff/"$arg; do
                if [[ $how == rm ]]; then rm -f "$f"; else head -c 3000 /dev/urandom >"$f"; fi
            done
        fi
        for place in $places; do
            args=()
            [[ $place == game ]] && args=(--one)
            startgame "$what, $place" "${env[@]}" -- "$program" "${args[@]}" || continue
            if [[ $place == game ]]; then
                # A bomb and its fire: the drop and the explosion sounds.
                tryxdo windowfocus --sync "$win"
                hold Control_L 0.3
                sleep 3
            else
                sleep 1.5
            fi
            kill -0 "$game" 2>/dev/null || fail "$what, $place: the game ended by itself"
            stillruns "$what, $place"
        done
        rm -rf "$tmp/sound copy"
    done
}

echo "| case | printed | status | time |" >"$report"
echo "|---|---|---|---|" >>"$report"
case $group in
start | quit | window | abuse) "group_$group" ;;
*) die "unknown group $group (start, quit, window or abuse)" ;;
esac
nothingwritten

if ((failures)); then
    echo "$failures failure(s); the table is in $report" >&2
    exit 1
fi
say "all checks passed; the table is in $report"
