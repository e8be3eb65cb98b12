#!/usr/bin/env bash
# End to end: the installed game in a real X window on its own Xvfb, driven only
# by real input events from xdotool, and judged only by what the screen shows,
# what the game sent to the sound card and how the process ends.
#
# usage: test_e2e.sh SOURCE_DIR BUILD_DIR CMAKE SCENARIO
#   one     the menu and its tune; ONE PLAYER; the game's tune, heard alone once
#           the click's effect is over; player 1 steps, drops a bomb, walks
#           away, the bomb burns and breaks a block; Esc
#   two     the same through TWO PLAYER with player 2's keys
#   scaled  the menu at twice its size, sharp; a click at the doubled place of
#           ONE PLAYER starts the game; the board at twice its size; a step; Esc
#   desktop the same game under a window manager (openbox), as a player's
#           desktop has one: the game window's frame where the menu's stood;
#           minimised, the game pauses (PAUSED, the board still) until Pause;
#           the close box (Alt+F4) ends it with status 0; a maximised menu
#           gives a maximised game window, restored where the menu stood; a
#           fullscreen menu a fullscreen game, back from fullscreen where the
#           menu stood; zoff --one in the middle of the screen
#
# The screen is read straight from Xvfb's frame buffer (-fbdir), so a flame that
# burns for a few hundredths of a second can be caught. Screenshots of every
# stage go to BUILD_DIR/e2e-shots/SCENARIO/, and FAIL-*.png with a failure.
set -uo pipefail
src=$1 build=$2 cmake=$3 scenario=$4
screenreader=$src/tests/e2e_screen.pl

for tool in Xvfb xdotool xwininfo xprop convert sox perl $([[ $scenario == desktop ]] && echo openbox); do
    command -v "$tool" >/dev/null || { echo "FAIL [$scenario]: $tool is missing (see tools/packages.txt)" >&2; exit 1; }
done

tag=$scenario
source "$src/tests/e2e_common.sh"
shots=$build/e2e-shots/$scenario
rm -rf "$shots"
mkdir -p "$shots" "$tmp/elsewhere"
# A failure the rest of the scenario cannot go on from, with the game's last
# words and where the screenshots are.
die() {
    fail "$@"
    if [[ -s $tmp/game.err ]]; then
        echo "the game's standard error ends with:" >&2
        grep -v '^zoff-trace' "$tmp/game.err" | tail -n 5 >&2
    fi
    echo "screenshots in $shots" >&2
    exit 1
}

# ---------------------------------------------------------------------------
# What the windows are drawn from: the menu's layout and level 0's map.

# zofflayout prints them from the game's own tables: the menu's title and items
# as its start-up places them ("x y w h" in pixels of the 796 x 591 picture;
# they are only looked into, so a twip lost to rounding does not matter), and
# level 0's map, 13 rows of 17 letters (g ground, r rock, b block, c coin,
# e enemy, 1 and 2 the players' starts).
layout=$("$build/zofflayout") || die "zofflayout failed"
declare -A itembox
items=(oneplayer twoplayer options highscores About quit)
titlebox=''
maprows=()
while read -r kind name a b c d; do
    case $kind in
    control) [[ $name == title ]] && titlebox="$a $b $c $d" || itembox[$name]="$a $b $c $d" ;;
    map) maprows[name]=$a ;;
    esac
done <<<"$layout"
[[ -n $titlebox && ${#itembox[@]} -eq ${#items[@]} ]] || die "zofflayout gave no title or not every item"
[[ ${#maprows[@]} -eq 13 ]] || die "zofflayout gave ${#maprows[@]} map rows, not 13"

# Squares an enemy can walk to: all but rock and block that are joined to an
# enemy's start. The rest of the ground stays bare until a player comes.
declare -A enemyroom
todo=()
for y in {0..12}; do for x in {0..16}; do
    [[ ${maprows[y]:x:1} == e ]] && enemyroom[$x,$y]=1 && todo+=("$x,$y")
done; done
while ((${#todo[@]})); do
    IFS=, read -r x y <<<"${todo[0]}"
    todo=("${todo[@]:1}")
    for d in 1,0 -1,0 0,1 0,-1; do
        IFS=, read -r dx dy <<<"$d"
        nx=$((x + dx)) ny=$((y + dy))
        ((nx >= 0 && nx <= 16 && ny >= 0 && ny <= 12)) || continue
        [[ -n ${enemyroom[$nx,$ny]:-} || ${maprows[ny]:nx:1} == [rb] ]] && continue
        enemyroom[$nx,$ny]=1
        todo+=("$nx,$ny")
    done
done

# ---------------------------------------------------------------------------
# The screen. Positions are in the window's picture (796 x 591); the window's
# origin and the scale (2 in a window of twice the size) make them positions
# on the screen.
wx=0 wy=0 scale=1

# The board lies right of the 80-pixel scoreboard column (1200 twips), at the
# window's top; its 714 x 598 pixels hold 17 x 13 squares of 42 x 46. The
# window is 591 high and shows only the top 39 rows of the bottom squares, so
# squares are looked at in that part.
# sq X Y: sets B to the picture box of square (X, Y).
sq() { B=($((80 + 42 * $1)) $((46 * $2)) 42 39); }
# at X Y W H: sets S to the screen box of a picture box.
at() { S=($((wx + scale * $1)) $((wy + scale * $2)) $((scale * $3)) $((scale * $4))); }
# area W H: the number of screen pixels of a picture box of that size.
area() { echo $((scale * scale * $1 * $2)); }

snap() { cp "$fb" "$tmp/snap.xwd"; }
# shotscreen NAME: the whole screen of the last snapshot as NAME.png.
shotscreen() {
    convert "xwd:$tmp/snap.xwd" "$shots/$1.png" 2>/dev/null || echo "(could not save $1.png)" >&2
}
# shot NAME: the window's part of the last snapshot as NAME.png.
shot() {
    convert "xwd:$tmp/snap.xwd" -crop "$((scale * 796))x$((scale * 591))+$wx+$wy" +repage \
        "$shots/$1.png" 2>/dev/null || echo "(could not save $1.png)" >&2
}

# A check is a list of questions to the screen reader about the last snapshot,
# each with what its answer must be. expect TEST WHAT QUERY... adds one: TEST
# is an arithmetic condition on the answer a. judge asks them all at once and
# leaves the answers in $seen (the unmet ones, if any).
expect() {
    tests+=("$1")
    whats+=("$2")
    shift 2
    queries+=("$@")
}
newcheck() { tests=() whats=() queries=(); }
judge() {
    local answers i a bad=() all=()
    mapfile -t answers < <(perl "$screenreader" "$tmp/snap.xwd" "${queries[@]}")
    if ((${#answers[@]} != ${#tests[@]})); then
        seen="the screen reader gave ${#answers[@]} answers to ${#tests[@]} questions"
        return 1
    fi
    lastanswers=("${answers[@]}")
    for i in "${!tests[@]}"; do
        a=${answers[i]}
        all+=("${whats[i]}: $a")
        (("${tests[i]}")) || bad+=("${whats[i]}: $a (wanted ${tests[i]})")
    done
    if ((${#bad[@]})); then
        seen=$(printf '%s; ' "${bad[@]:0:8}")
        ((${#bad[@]} > 8)) && seen+="and $((${#bad[@]} - 8)) more"
        return 1
    fi
    seen=$(printf '%s; ' "${all[@]}")
}

# waitfor SECONDS WHAT CHECK...: takes snapshots until CHECK (a function that
# ends in judge) holds; past the time the scenario fails with what the last
# snapshot showed, and that snapshot is kept.
seen=''
waitfor() {
    local secs=$1 what=$2
    shift 2
    local end=$(($(ms) + secs * 1000))
    while :; do
        snap
        "$@" && return 0
        if (($(ms) > end)); then
            shot "FAIL-${what//[^a-zA-Z0-9]/-}"
            die "$what: not within $secs s; saw $seen"
        fi
        sleep 0.05
    done
}

# ---------------------------------------------------------------------------
# Checks of the screen.

# The menu: the title's box is lit over a quarter of it at least, and every
# item's box holds white text. WHITE, when given, is the count of white pixels
# of each item at scale 1: a sharp picture at scale 2 has exactly four times as
# many.
declare -A white
menushown() {
    local sharp=${1:-} b n
    newcheck
    read -r -a b <<<"$titlebox"
    at "${b[@]}"
    n=$(area "${b[2]}" "${b[3]}")
    expect "a * 4 >= $n" "title: lit pixels of $n" count nonblack "${S[@]}"
    for item in "${items[@]}"; do
        read -r -a b <<<"${itembox[$item]}"
        at "${b[@]}"
        if [[ -n $sharp ]]; then
            expect "a == 4 * ${white[$item]}" "$item: white pixels" count white "${S[@]}"
        else
            expect "a >= 40" "$item: white pixels" count white "${S[@]}"
        fi
    done
    judge
}
# notewhite: keeps the items' white counts from the last menushown.
notewhite() {
    local i
    for i in "${!items[@]}"; do white[${items[i]}]=${lastanswers[i + 1]}; done
}

# The board as level 0 draws it: every rock square the same picture as the one
# at (1,1), every block the same as the first block, the two different and
# neither with ground in it; bare ground all ground; coins and players drawn.
# PLAYERS says whether player 2's start shows him or bare ground.
boardshown() {
    local players=$1 x y l full rock block
    full=$(area 42 39)
    newcheck
    sq 1 1 && at "${B[@]}" && rock=("${S[@]}")
    for y in {0..12}; do for x in {0..16}; do
        [[ ${maprows[y]:x:1} == b && -z ${block:-} ]] && sq "$x" "$y" && at "${B[@]}" && block=("${S[@]}")
    done; done
    expect "a == 0" "rock (1,1): ground pixels" count ground "${rock[@]}"
    expect "a == 0" "the first block: ground pixels" count ground "${block[@]}"
    expect "a * 4 >= $full" "rock (1,1) against the first block: differing pixels" \
        diff "${rock[@]:0:2}" "${block[@]}"
    for y in {0..12}; do for x in {0..16}; do
        l=${maprows[y]:x:1}
        sq "$x" "$y"
        at "${B[@]}"
        case $l in
        r) expect "a == 0" "rock ($x,$y) against (1,1): differing pixels" diff "${S[@]:0:2}" "${rock[@]}" ;;
        b) expect "a == 0" "block ($x,$y) against the first: differing pixels" diff "${S[@]:0:2}" "${block[@]}" ;;
        g | c | 1 | 2)
            [[ -n ${enemyroom[$x,$y]:-} ]] && continue
            if [[ $l == g || ($l == 2 && $players == 1) ]]; then
                expect "a == $full" "bare ground ($x,$y): ground pixels" count ground "${S[@]}"
            else
                expect "a * 10 <= $full * 8" "$l ($x,$y): ground pixels" count ground "${S[@]}"
            fi ;;
        esac
    done; done
    judge
}

# squares STATE X Y [STATE X Y]...: each square is bare ground ("ground"), or
# has something drawn over a fifth of it at least ("drawn": a sprite, a bomb).
squares() {
    newcheck
    addsquares "$@"
    judge
}
addsquares() {
    local full
    full=$(area 42 39)
    while (($#)); do
        sq "$2" "$3"
        at "${B[@]}"
        case $1 in
        ground) expect "a == $full" "($2,$3): ground pixels" count ground "${S[@]}" ;;
        drawn) expect "a * 10 <= $full * 8" "($2,$3): ground pixels" count ground "${S[@]}" ;;
        esac
        shift 3
    done
}

# resize ID W H: asks for a new size and waits until the window has it.
resize() {
    say "resizing window $1 to $2 x $3"
    xdo windowsize "$1" "$2" "$3"
    local end=$(($(ms) + hangsecs * 1000))
    while usewindow "$1" && [[ $ww != "$2" || $wh != "$3" ]]; do
        (($(ms) > end)) && die "window $1 is $ww x $wh $hangsecs s after asking for $2 x $3"
        sleep 0.05
    done
}

# ---------------------------------------------------------------------------
# The program.

say "installing into a scratch prefix"
"$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
    die "cmake --install failed: $(tail -n 5 "$tmp/install.log")"
[[ -x $tmp/prefix/games/zoff ]] || die "no command $tmp/prefix/games/zoff after the install"

startx
[[ $scenario == desktop ]] && startwm

# start [ARGS]: the game through its launcher, from a folder that holds none
# of its files, its sound going to a file; waits for its window (the menu,
# without ARGS).
start() {
    sdlenv "$tmp/audio.raw"
    (cd "$tmp/elsewhere" &&
        exec "${sdl[@]}" "$tmp/prefix/games/zoff" "$@" >"$tmp/game.out" 2>"$tmp/game.err") &
    game=$!
    if ! waitwindow 15; then
        # What the server holds, and what the game said, for the report.
        xwininfo -root -tree 2>&1 | grep -i -B1 -A1 zoff | head -n 20 >&2 || true
        cat "$tmp/game.err" >&2 || true
        snap
        shotscreen FAIL-start
        kill -0 "$game" 2>/dev/null && die "no window called Zoff within 15 s"
        die "the game ended at its start"
    fi
    [[ $(wc -l <<<"$ids") -eq 1 ]] || die "the menu opened $(wc -l <<<"$ids") windows"
    menuwindow=$ids
    menux=$wx menuy=$wy menufx=$fx menufy=$fy
    [[ $ww == 796 && $wh == 591 ]] || fail "the menu window is $ww x $wh, not 796 x 591"
}

# click ITEM: the left button in the middle of the menu item.
click() {
    local b
    read -r -a b <<<"${itembox[$1]}"
    local cx=$((wx + scale * (b[0] + b[2] / 2))) cy=$((wy + scale * (b[1] + b[3] / 2)))
    say "clicking $1 at $cx,$cy"
    xdo mousemove --sync "$cx" "$cy" click 1
}

# gamewindow: waits for the game window to take the menu's place.
gamewindow() {
    local end=$(($(ms) + 10000)) ids
    while :; do
        kill -0 "$game" 2>/dev/null || die "the game ended after the click"
        ids=$(zoffwindows)
        [[ -n $ids && $ids != *"$menuwindow"* ]] && break
        if (($(ms) > end)); then
            snap
            shot FAIL-no-game-window
            die "the menu window is still there 10 s after the click (windows: ${ids//$'\n'/ })"
        fi
        sleep 0.05
    done
    [[ $(wc -l <<<"$ids") -eq 1 ]] || fail "$(wc -l <<<"$ids") windows after the click, not one: ${ids//$'\n'/ }"
    gamewin=$(head -n 1 <<<"$ids")
    usewindow "$gamewin"
    say "the game window $gamewin: $ww x $wh at $wx,$wy, its frame at $fx,$fy [$wstate]"
    [[ $wx == "$menux" && $wy == "$menuy" && $fx == "$menufx" && $fy == "$menufy" ]] ||
        fail "the game window opened at $wx,$wy (frame $fx,$fy), not at the menu's place $menux,$menuy (frame $menufx,$menufy)"
}

# quit: Esc ends the program with status 0. It does so at once, in tens of
# milliseconds on a quiet machine; how long it took, from the key press, is
# printed, and only an end that does not come within the hang limit fails.
quit() {
    xdo windowfocus --sync "$1"
    local t0
    t0=$(ms)
    xdo key Escape
    ends Esc "$t0"
}

# The sound: what the game gave the sound card goes to a file, 16-bit stereo
# at 44100 Hz as the game opens the mixer. peak FROM: the peak amplitude (of
# full scale 1) of what was written from byte FROM on (up to byte TO when
# given), into $peak, and into $frames how many sample frames that was.
soundbytes() { stat -c %s "$tmp/audio.raw" 2>/dev/null || echo 0; }
peak() {
    local from=$(($1 / 4 * 4)) to=${2:-$(soundbytes)}
    to=$((to / 4 * 4))
    frames=$(((to - from) / 4)) peak=0
    ((to > from)) || return 0
    peak=$(tail -c +$((from + 1)) "$tmp/audio.raw" | head -c $((to - from)) |
        sox -t raw -r 44100 -e signed -b 16 -c 2 -L - -n stat 2>&1 |
        awk '/^Maximum amplitude/ {m = $3} /^Minimum amplitude/ {n = -$3}
             END {print (m > n ? m : n) + 0}')
}
# loud P: the peak P is above 1% of full scale, far above any rounding noise.
loud() { awk -v p="$1" 'BEGIN {exit !(p > 0.01)}'; }
# soundcheck WHAT FROM SECONDS: waits until the sound written from byte FROM on
# is loud.
soundcheck() {
    local what=$1 from=$2 end=$(($(ms) + $3 * 1000))
    while :; do
        peak "$from"
        loud "$peak" && break
        if (($(ms) > end)); then
            fail "$what: silence for $3 s, peak amplitude $peak over $frames sample frames"
            return
        fi
        sleep 0.1
    done
    say "$what: peak amplitude $peak over $frames sample frames"
}

# musiccheck CLICKED: the game's tune, judged alone. The click at CLICKED (ms)
# plays the one effect the game makes before the player's first key, and
# nothing else sounds then but the music; so once that effect is over, every
# quarter of a second of the next two holds sound, or the game has no music.
musiccheck() {
    local clicked=$1 from k quiet=()
    local effect=$tmp/prefix/lib/games/zoff/orchhit.wav
    [[ -f $effect ]] || { fail "no orchhit.wav installed"; return; }
    local effectms=$((($(stat -c %s "$effect") - 44) * 1000 / 88200))
    while (($(ms) < clicked + effectms + 300)); do sleep 0.02; done
    from=$(soundbytes)
    # The file grows as fast as the sound plays; a busy machine may write it
    # slower, so it is given the hang limit to grow by the 2 s.
    local end=$(($(ms) + hangsecs * 1000)) quarter=$((44100 / 4 * 4))
    while (($(soundbytes) < from + 8 * quarter)); do
        (($(ms) > end)) && { fail "the sound file grew by less than 2 s in $hangsecs s"; return; }
        sleep 0.05
    done
    for k in {0..7}; do
        peak $((from + k * quarter)) $((from + (k + 1) * quarter))
        loud "$peak" || quiet+=("$k: $peak")
    done
    if ((${#quiet[@]})); then
        fail "the game's music: silent quarters of a second (index: peak) ${quiet[*]}, from $((effectms + 300)) ms after the click, when the click's $effectms ms effect is over"
    else
        say "the game's music: sound in each quarter of a second of the 2 s from $((effectms + 300)) ms after the click (the click's effect lasts $effectms ms)"
    fi
}

# ---------------------------------------------------------------------------
# A player's walk and bomb. The player starts on column START of the top row
# and steps one square towards the middle (direction DIR) with the key TOWARD;
# a block stops him there. He drops a bomb with DROP, steps back with BACK and
# goes down three squares with DOWN, out of the fire's reach. The bomb burns
# its square and the start square, breaks the block beyond, and gives the
# player his bomb back and 10 points for the block.
walkandbomb() {
    local n=$1 start=$2 dir=$3 toward=$4 back=$5 down=$6 drop=$7
    local next=$((start + dir)) beyond=$((start + 2 * dir))
    xdo windowfocus --sync "$gamewin"

    keydown "$toward"
    waitfor 5 "player $n steps from ($start,0) to ($next,0) while $toward is held" \
        squares ground "$start" 0 drawn "$next" 0
    keyup "$toward"
    shot "player$n-stepped"

    # The player's frame of the scoreboard (player 2's starts 4885 twips
    # down): the bomb counter at 840,1440 twips in it, 255 x 375, and the
    # score at 120,480, 975 x 375.
    local frametop=$((n == 1 ? 0 : 4885))
    local counter=(56 $(((frametop + 1440) / 15)) 17 25) score=(8 $(((frametop + 480) / 15)) 65 25)
    cp "$tmp/snap.xwd" "$tmp/before.xwd"
    # changed HOW BOX WHAT: the box against the snapshot before the drop.
    changed() {
        at "${@:2:4}"
        expect "a $1 0" "$6: pixels changed since before the drop" diffile "$tmp/before.xwd" "${S[@]}"
    }
    counterdown() { newcheck && changed '>' "${counter[@]}" "the bomb counter" && judge; }
    keydown "$drop"
    waitfor 3 "player $n's bomb counter changes while $drop is held" counterdown
    keyup "$drop"

    # The fire burns for a few hundredths of a second: from now on the frame
    # buffer itself is watched, in a part of the start square's middle row
    # (where the bomb's arm burns) and the top rows of the bomb's square (where
    # its own flame stands up), both away from the bomb's flickering digit.
    # Nothing else there is drawn in the flames' colours, the sprites neither.
    local half=$((dir > 0 ? 0 : 21))
    sq "$start" 0 && at $((B[0] + half)) 23 21 1 && local arm=("${S[@]}")
    sq "$next" 0 && at "${B[0]}" 2 42 10 && local own=("${S[@]}")
    perl "$screenreader" "$fb" watch fire 10 "$tmp/fire.xwd" 2 "${arm[@]}" "${own[@]}" >"$tmp/fire" &
    local watcher=$!

    # Away from the bomb: back to the start square, then down out of reach.
    keydown "$back"
    waitfor 5 "player $n steps back onto ($start,0) while $back is held" squares drawn "$start" 0
    keyup "$back"
    keydown "$down"
    waitfor 5 "player $n walks down to ($start,3) while $down is held, the bomb shows on ($next,0)" \
        squares ground "$start" 0 ground "$start" 1 ground "$start" 2 drawn "$start" 3 drawn "$next" 0
    keyup "$down"
    shot "player$n-bomb"

    wait "$watcher"
    if [[ $(cat "$tmp/fire") == seen ]]; then
        say "fire seen"
        cp "$tmp/fire.xwd" "$tmp/snap.xwd"
        shot "player$n-fire"
    else
        # At the menu's speed a flame burns for under 20 ms, about one
        # refresh of the screen, so the pictures may go by without it (more
        # so on a busy machine). Whether the bomb burned is judged below, by
        # what it leaves: its square and the start bare, the block broken.
        snap
        shot "player$n-no-fire"
        say "no fire caught on the screen on ($start,0) or ($next,0): it burned between two pictures"
    fi

    # After the fire: the two squares are bare ground again, the block is gone
    # (ground, or a power-up it left), the counter is as before the drop and
    # the score has changed once the block's award faded.
    local blockref
    sq 1 2 && at "${B[@]}" && blockref=("${S[@]}") # a block no fire here reaches
    afterfire() {
        newcheck
        addsquares ground "$next" 0 ground "$start" 0
        sq "$beyond" 0 && at "${B[@]}"
        expect "a > 0" "($beyond,0) against a block: differing pixels" diff "${S[@]:0:2}" "${blockref[@]}"
        changed '==' "${counter[@]}" "the bomb counter"
        changed '>' "${score[@]}" "the score"
        addsquares drawn "$start" 3
        judge
    }
    waitfor 5 "after the fire: ($next,0) and ($start,0) bare, the block at ($beyond,0) broken, the bomb back, points scored" afterfire
    shot "player$n-after"
}

# ---------------------------------------------------------------------------
# Under a window manager.

# waitstate ID SECONDS WHAT PATTERN [not]: waits until the window's state
# (usewindow's wstate) matches the extended pattern, or with "not" until it
# does not; fails with the state last seen.
waitstate() {
    local id=$1 secs=$2 what=$3 pattern=$4 negate=${5:-}
    local end=$(($(ms) + secs * 1000))
    while :; do
        usewindow "$id"
        if [[ -z $negate ]]; then [[ $wstate =~ $pattern ]] && return 0; else [[ ! $wstate =~ $pattern ]] && return 0; fi
        if (($(ms) > end)); then
            snap
            shotscreen "FAIL-${what//[^a-zA-Z0-9]/-}"
            die "$what: not within $secs s; the window's state is [$wstate]"
        fi
        sleep 0.05
    done
}

# clickfit ITEM: the left button in the middle of a menu item in a window of
# any size, where the picture is scaled to fit between bars: by the largest
# whole step, or by the exact fit when the whole step loses too much room.
# The point chosen lies inside the item at either scale (the item is 41
# pixels high at scale 1, and the two scales of a screen-filling window
# differ by less than a fifth).
clickfit() {
    local b
    read -r -a b <<<"${itembox[$1]}"
    local cx=$((b[0] + b[2] / 2)) cy=$((b[1] + b[3] / 2)) x y
    read -r x y < <(awk -v w="$ww" -v h="$wh" -v cx="$cx" -v cy="$cy" -v ox="$wx" -v oy="$wy" 'BEGIN {
        fit = w / 796; if (h / 591 < fit) fit = h / 591
        whole = int(fit); if (whole < 1) whole = fit
        for (i = 0; i < 2; i++) {
            s = i ? fit : whole
            px += ox + (w - 796 * s) / 2 + cx * s; py += oy + (h - 591 * s) / 2 + cy * s
        }
        printf "%d %d\n", px / 2, py / 2 }')
    say "clicking $1 at $x,$y in a window of $ww x $wh"
    xdo mousemove --sync "$x" "$y" click 1
}

# titlebar ID: a double click on the window's title bar, which maximises a
# window under openbox, or restores a maximised one.
titlebar() {
    usewindow "$1"
    local x=$((wx + ww / 2)) y=$(((fy + wy) / 2))
    say "double click on the title bar of window $1 at $x,$y"
    xdo mousemove --sync "$x" "$y" click --repeat 2 --delay 100 1
}

# ends HOW SECONDS: waits for the game to end after HOW (a key sent, a close),
# prints how long it took and fails unless it ends with status 0.
ends() {
    local how=$1 t0=$2 took rc
    while kill -0 "$game" 2>/dev/null && (($(ms) - t0 < hangsecs * 1000)); do sleep 0.02; done
    took=$(($(ms) - t0))
    if kill -0 "$game" 2>/dev/null; then
        snap
        shotscreen "FAIL-${how//[^a-zA-Z0-9]/-}"
        die "the game still runs $hangsecs s after $how"
    fi
    wait "$game"
    rc=$?
    game=''
    say "$how: the game ended $took ms after it with status $rc"
    ((rc == 0)) || fail "$how ended the game with status $rc, not 0"
}

# The pause label: "PAUSED" in white, centred on the window (the label's box
# at 347,292, 113 x 33 pixels of the picture); the playfield right of the
# scoreboard column, whose time label counts on while paused.
pausebox=(347 292 113 33)
fieldbox=(80 0 716 591)
pausedshown() {
    newcheck
    at "${pausebox[@]}"
    expect "a >= 40" "PAUSED: white pixels" count white "${S[@]}"
    judge
}

# ---------------------------------------------------------------------------

case $scenario in
one | two)
    start
    waitfor 10 "the menu shows its title and items" menushown
    say "menu: $seen"
    shot menu
    soundcheck "the menu's tune" 0 5
    click "$([[ $scenario == one ]] && echo oneplayer || echo twoplayer)"
    clicked=$(ms)
    gamewindow
    [[ $ww == 796 && $wh == 591 ]] || fail "the game window is $ww x $wh, not 796 x 591"
    players=$([[ $scenario == one ]] && echo 1 || echo 2)
    waitfor 10 "the game window shows level 0's board" boardshown "$players"
    shot board
    musiccheck "$clicked"
    soundfrom=$(stat -c %s "$tmp/audio.raw" 2>/dev/null || echo 0)
    if [[ $scenario == one ]]; then
        walkandbomb 1 0 1 Right Left Down ctrl
    else
        walkandbomb 2 16 -1 a d s q
        waitfor 2 "player 1 still stands on (0,0)" squares drawn 0 0
    fi
    soundcheck "the game's sound since its board showed" "$soundfrom" 5
    quit "$gamewin"
    ;;
scaled)
    start
    waitfor 10 "the menu shows its title and items" menushown
    notewhite
    resize "$menuwindow" 1592 1182
    scale=2
    waitfor 10 "the menu shows its title and items at twice the size, sharp" menushown sharp
    say "menu at twice the size: $seen"
    shot menu-doubled
    click oneplayer
    gamewindow
    # The game window takes the menu's place; at twice the size, or at its
    # own size and then made twice as large.
    if [[ $ww == 796 && $wh == 591 ]]; then
        scale=1
        waitfor 10 "the game window shows level 0's board" boardshown 1
        resize "$gamewin" 1592 1182
    fi
    [[ $ww == 1592 && $wh == 1182 ]] || die "the game window is $ww x $wh"
    scale=2
    waitfor 10 "the game window shows level 0's board at twice the size" boardshown 1
    shot board-doubled
    xdo windowfocus --sync "$gamewin"
    keydown Right
    waitfor 5 "player 1 steps from (0,0) to (1,0) at twice the size" squares ground 0 0 drawn 1 0
    keyup Right
    shot player1-stepped-doubled
    quit "$gamewin"
    ;;
desktop)
    # The game as a player starts it under a window manager.
    start
    waitfor 10 "the menu shows its title and items" menushown
    say "the menu: inside at $menux,$menuy, frame at $menufx,$menufy"
    click oneplayer
    # The window manager gives the screen a pointer, which the frame buffer
    # shows: it goes to the screen's corner, away from the board.
    xdo mousemove --sync 1919 1439
    gamewindow
    waitfor 10 "the game window shows level 0's board" boardshown 1
    snap
    shotscreen desktop-game

    # Minimised, the game pauses: back on the screen it shows PAUSED (no key
    # was pressed) and the board stands still; Pause goes on.
    say "minimising the game window"
    xdo windowminimize --sync "$gamewin"
    waitstate "$gamewin" "$hangsecs" "the game window minimised" HIDDEN
    sleep 3
    xdo windowactivate --sync "$gamewin" 2>/dev/null
    waitstate "$gamewin" "$hangsecs" "the game window back from the task list" HIDDEN not
    # openbox brings it back in a short animation from below the screen.
    end=$(($(ms) + hangsecs * 1000))
    until usewindow "$gamewin" && [[ $fx == "$menufx" && $fy == "$menufy" ]]; do
        (($(ms) > end)) && die "the game window came back from the task list to $fx,$fy, not to $menufx,$menufy"
        sleep 0.05
    done
    waitfor 5 "PAUSED shows when the minimised game comes back" pausedshown
    pausedwhite=${lastanswers[0]}
    shot desktop-paused
    cp "$tmp/snap.xwd" "$tmp/paused.xwd"
    sleep 2
    snap
    newcheck
    at "${fieldbox[@]}"
    expect "a == 0" "the board 2 s later: pixels changed" diffile "$tmp/paused.xwd" "${S[@]}"
    judge || fail "the board moves while the game is paused: $seen"
    say "paused after minimising: $seen"
    xdo windowfocus --sync "$gamewin"
    xdo key Pause
    goneon() {
        newcheck
        at "${pausebox[@]}"
        expect "a * 4 < $pausedwhite" "PAUSED: white pixels" count white "${S[@]}"
        at "${fieldbox[@]}"
        expect "a > 0" "the board: pixels changed since paused" diffile "$tmp/paused.xwd" "${S[@]}"
        judge
    }
    waitfor 5 "Pause: PAUSED goes and the board moves again" goneon
    shot desktop-resumed

    # The window manager's close (Alt+F4 under openbox) ends the game.
    xdo windowactivate --sync "$gamewin"
    t0=$(ms)
    xdo key alt+F4
    ends "the close box (Alt+F4)" "$t0"

    # A maximised menu gives a maximised game window, which restored stands
    # where the menu stood before it was maximised.
    start
    waitfor 10 "the menu shows its title and items" menushown
    restoredfx=$fx restoredfy=$fy
    titlebar "$menuwindow"
    waitstate "$menuwindow" "$hangsecs" "the menu maximised" 'MAXIMIZED_VERT.*MAXIMIZED_HORZ|MAXIMIZED_HORZ.*MAXIMIZED_VERT'
    sleep 0.5
    usewindow "$menuwindow"
    menux=$wx menuy=$wy menufx=$fx menufy=$fy menuw=$ww menuh=$wh
    say "the menu maximised: inside $ww x $wh at $wx,$wy, frame at $fx,$fy"
    snap
    shotscreen desktop-menu-maximised
    clickfit oneplayer
    gamewindow
    [[ $wstate =~ MAXIMIZED_VERT && $wstate =~ MAXIMIZED_HORZ ]] ||
        fail "the game window of a maximised menu is not maximised: [$wstate]"
    [[ $ww == "$menuw" && $wh == "$menuh" ]] ||
        fail "the maximised game window is $ww x $wh, the maximised menu was $menuw x $menuh"
    read -r _ _ screenh < <(xdotool getdisplaygeometry | awk '{print 0, 0, $2}')
    ((wy + wh <= screenh)) || fail "the game window reaches to $((wy + wh)), past the screen's $screenh"
    sleep 1
    snap
    shotscreen desktop-game-maximised
    titlebar "$gamewin"
    waitstate "$gamewin" "$hangsecs" "the game window restored" MAXIMIZED not
    sleep 0.5
    usewindow "$gamewin"
    say "the game window restored: $ww x $wh, frame at $fx,$fy"
    [[ $fx == "$restoredfx" && $fy == "$restoredfy" ]] ||
        fail "the restored game window's frame is at $fx,$fy, not where the menu stood, $restoredfx,$restoredfy"
    quit "$gamewin"

    # A fullscreen menu gives a fullscreen game window, which leaves
    # fullscreen to where the menu stood.
    start
    waitfor 10 "the menu shows its title and items" menushown
    standfx=$fx standfy=$fy standw=$ww standh=$wh
    xdo windowfocus --sync "$menuwindow"
    xdo key F11
    waitstate "$menuwindow" "$hangsecs" "the menu in fullscreen" FULLSCREEN
    sleep 0.5
    usewindow "$menuwindow"
    menux=$wx menuy=$wy menufx=$fx menufy=$fy
    clickfit oneplayer
    gamewindow
    [[ $wstate =~ FULLSCREEN ]] || fail "the game window of a fullscreen menu is not in fullscreen: [$wstate]"
    xdo windowfocus --sync "$gamewin"
    xdo key F11
    waitstate "$gamewin" "$hangsecs" "the game window out of fullscreen" FULLSCREEN not
    sleep 0.5
    usewindow "$gamewin"
    say "the game window out of fullscreen: $ww x $wh, frame at $fx,$fy"
    [[ $fx == "$standfx" && $fy == "$standfy" && $ww == "$standw" && $wh == "$standh" ]] ||
        fail "out of fullscreen the game window is $ww x $wh with its frame at $fx,$fy, not where the menu stood: $standw x $standh at $standfx,$standfy"
    snap
    shotscreen desktop-game-from-fullscreen
    quit "$gamewin"

    # From the command line, with no menu, the window stands in the middle.
    start --one
    read -r screenw screenh < <(xdotool getdisplaygeometry)
    say "zoff --one: inside $ww x $wh at $wx,$wy, frame at $fx,$fy on a screen of $screenw x $screenh"
    midx=$(((fx + wx + ww) / 2 - screenw / 2)) midy=$(((fy + wy + wh) / 2 - screenh / 2))
    ((midx * midx <= 900 && midy * midy <= 900)) ||
        fail "zoff --one opened with its middle $midx,$midy pixels from the screen's"
    quit "$win"
    ;;
*)
    die "unknown scenario $scenario (one, two, scaled or desktop)"
    ;;
esac

if ((failures)); then
    echo "$failures failure(s); screenshots in $shots" >&2
    exit 1
fi
say "all checks passed"
