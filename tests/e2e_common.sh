# What the shell tests of the installed game share: a scratch folder, an end
# that leaves no game, pressed key or X server behind, their ways of telling
# what happened, and the X server, the game's environment, its windows and
# the keys sent to them. Set tag (what each line is marked with) before
# sourcing this.

tmp=$(mktemp -d)
xvfb='' wm='' game=''
cleanup() {
    [[ -n $game ]] && kill -KILL "$game" 2>/dev/null
    stopx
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

# How long the game may take to end, or the X server and xdotool to answer,
# before a test calls it a hang. A quiet machine needs tens of milliseconds
# for any of them; a machine busy with other builds and tests takes many times
# longer, so the tests judge only a hang by time and print the time each end
# took beside their cases. Ten seconds still ends a hung case long before the
# suite's own time-out.
hangsecs=10

# ---------------------------------------------------------------------------
# The X server.

# startx: an Xvfb of our own on a free display (it picks the number and writes
# it to fd 3 once it takes clients), its screen readable as the file $fb;
# DISPLAY names it once xdotool gets an answer from it. The screen has room
# for a window of twice the game's size; at 96 dots per inch the game opens
# its windows at their own size.
fb=$tmp/fb/Xvfb_screen0
startx() {
    mkdir -p "$tmp/fb"
    : >"$tmp/display"
    Xvfb -displayfd 3 -screen 0 1920x1440x24 -dpi 96 -nolisten tcp -noreset -fbdir "$tmp/fb" \
        3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
    xvfb=$!
    local end=$(($(ms) + hangsecs * 1000)) n=''
    while :; do
        kill -0 "$xvfb" 2>/dev/null || die "Xvfb did not start: $(cat "$tmp/xvfb.log")"
        n=$(head -n 1 "$tmp/display")
        [[ -n $n && -f $fb ]] &&
            DISPLAY=:$n timeout "$hangsecs" xdotool getdisplaygeometry >/dev/null 2>&1 && break
        (($(ms) > end)) && die "Xvfb did not answer on display :$n within $hangsecs s"
        sleep 0.05
    done
    export DISPLAY=:$n
    say "Xvfb on $DISPLAY"
}

# stopx: lets go of every key still held and ends the window manager, if one
# runs, and the X server, and with it every window on it.
stopx() {
    [[ -n $xvfb ]] || return 0
    releasekeys
    if [[ -n $wm ]]; then
        kill "$wm" 2>/dev/null
        wait "$wm" 2>/dev/null
        wm=''
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=''
}

# startwm: openbox, a light window manager from Debian, on our X server as a
# player's desktop has one: frames with title bars round the windows, its
# placement, maximise, minimise and close (Alt+F4). It reads Debian's own
# settings (/etc/xdg/openbox) and keeps whatever it writes in the scratch
# folder. Returns once it manages the screen (it names itself on the root
# window then).
startwm() {
    mkdir -p "$tmp/wm/config" "$tmp/wm/cache" "$tmp/wm/data"
    XDG_CONFIG_HOME=$tmp/wm/config XDG_CACHE_HOME=$tmp/wm/cache XDG_DATA_HOME=$tmp/wm/data \
        openbox --sm-disable >"$tmp/wm.log" 2>&1 &
    wm=$!
    local end=$(($(ms) + hangsecs * 1000))
    # It names itself early in its start, and lays out the screen's work
    # area last: a window mapped before then may be missed.
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; do
        kill -0 "$wm" 2>/dev/null || die "openbox did not start: $(cat "$tmp/wm.log")"
        (($(ms) > end)) && die "openbox did not take the screen within $hangsecs s"
        sleep 0.05
    done
    say "openbox manages the windows"
}

# sdlenv AUDIO: into the array sdl, the command that runs a game on our
# display: SDL's X11 video whatever driver the tests were given, no desktop
# scaling, and its sound written to the file AUDIO by SDL's disk audio driver,
# or with AUDIO "none" to SDL's dummy driver. Settings after it win.
sdlenv() {
    sdl=(env -u SDL_VIDEODRIVER -u GDK_SCALE)
    if [[ $1 == none ]]; then
        sdl+=(SDL_AUDIODRIVER=dummy)
    else
        sdl+=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$1")
    fi
}

# ---------------------------------------------------------------------------
# The game's windows.

# zoffwindows: the shown windows called Zoff (SDL keeps hidden ones of its own).
zoffwindows() { xdotool search --onlyvisible --name '^Zoff$' 2>/dev/null; }

# usewindow ID: the window's place on the screen (its inside's top-left
# corner) and size into wx, wy, ww, wh; its frame's top-left corner into fx,
# fy (the inside's, without a window manager); its state as the window
# manager keeps it (_NET_WM_STATE: MAXIMIZED_VERT, HIDDEN, FULLSCREEN, ...)
# into wstate. (xdotool getwindowgeometry counts a framed window's place
# twice over its frame, so the server's own answer is asked.)
usewindow() {
    local k v l=0 t=0 extents
    while read -r k v; do
        case $k in X:) wx=$v ;; Y:) wy=$v ;; Width:) ww=$v ;; Height:) wh=$v ;; esac
    done < <(xwininfo -id "$1" 2>/dev/null |
        sed -n 's/^ *Absolute upper-left \([XY]\): */\1: /p; s/^ *\(Width\|Height\): */\1: /p')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null)
    if [[ $extents =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]]; then
        l=${BASH_REMATCH[1]} t=${BASH_REMATCH[3]}
    fi
    fx=$((wx - l)) fy=$((wy - t))
    wstate=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= //p' | sed 's/_NET_WM_STATE_//g')
}

# waitwindow SECONDS: waits that long at most, while the game ($game) runs,
# for a window called Zoff: all that are shown in $ids, the first in $win and
# its place and size in wx, wy, ww, wh. False when the game ended or no window
# came.
waitwindow() {
    local end=$(($(ms) + $1 * 1000))
    win='' ids=''
    while :; do
        kill -0 "$game" 2>/dev/null || return 1
        ids=$(zoffwindows)
        [[ -n $ids ]] && break
        (($(ms) > end)) && return 1
        sleep 0.05
    done
    win=$(head -n 1 <<<"$ids")
    usewindow "$win"
}

# ---------------------------------------------------------------------------
# Input.

# xdo ARGS...: an xdotool action, which must not hang (--sync waits); when it
# fails or hangs the test cannot go on.
xdo() { timeout "$hangsecs" xdotool "$@" || die "xdotool $* failed or hung"; }
# tryxdo ARGS...: the same where failing is part of the case (a window killed
# under it, a flood of input): quiet, and only its status tells.
tryxdo() { timeout "$hangsecs" xdotool "$@" >/dev/null 2>&1; }

# keydown KEY, keyup KEY, hold KEY SECONDS: a key pressed, released, or held
# for a time on our display. A key left down stays down for every later window
# on the server, so each press is noted until its release, and releasekeys
# lets go of whatever is still held (stopx and so the end of every test call
# it, however the test ends).
declare -A held=()
keydown() {
    held[$1]=1
    xdo keydown "$1"
}
keyup() {
    unset 'held[$1]'
    xdo keyup "$1"
}
hold() {
    keydown "$1"
    sleep "$2"
    keyup "$1"
}
releasekeys() {
    local k
    for k in "${!held[@]}"; do timeout 5 xdotool keyup "$k" >/dev/null 2>&1; done
    held=()
}
