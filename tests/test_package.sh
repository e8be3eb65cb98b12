#!/usr/bin/env bash
# The Debian package as Debian's own tools judge it: builds it with cpack and
# runs lintian (no error, no warning), appstreamcli on the AppStream metadata
# and desktop-file-validate on the desktop entry. Then the facts those tools
# cannot know: the metadata names the package's own desktop entry and command,
# screenshots that exist in docs/ and the package's version, as does the
# changelog; the game's command is /usr/games/zoff.
# usage: test_package.sh SOURCE_DIR BUILD_DIR VERSION CPACK
set -uo pipefail
src=$1 build=$2 version=$3 cpack=$4

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
for tool in lintian appstreamcli desktop-file-validate dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/setup test installs it)" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! (cd "$build" && "$cpack" --config CPackConfig.cmake -G DEB -B "$tmp/pkg") >"$tmp/cpack.log" 2>&1; then
    echo "FAIL: cpack failed: $(cat "$tmp/cpack.log")" >&2
    exit 1
fi
deb=$(ls "$tmp"/pkg/*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || { echo "FAIL: cpack made no .deb: $(cat "$tmp/cpack.log")" >&2; exit 1; }

echo "== dpkg-deb --field"
dpkg-deb --field "$deb"

# Lintian: the informational tags are printed too, so that a run shows what
# remains; only errors and warnings fail.
echo "== lintian"
lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian.log" 2>&1
rc=$?
grep -v 'running with root privileges' "$tmp/lintian.log"
[[ $rc -eq 0 ]] || fail "lintian finds errors or warnings (status $rc)"

dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root

echo "== desktop-file-validate"
desktop=$root/usr/share/applications/zoff.desktop
if [[ -f $desktop ]]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects zoff.desktop"
else
    fail "no desktop entry in the package"
fi

echo "== appstreamcli validate --no-net"
# --no-net: the screenshots' addresses are not fetched (CI has no network).
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml 2>/dev/null)
if [[ $(wc -w <<<"$metainfo") -ne 1 ]]; then
    fail "the package should hold one AppStream file, not: $metainfo"
else
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $(basename "$metainfo")"
    # The file is named after the id it declares, as the software centres expect.
    id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
    [[ $(basename "$metainfo") == "$id.metainfo.xml" ]] ||
        fail "$(basename "$metainfo") does not carry its id \"$id\""
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
    [[ -n $launchable && -f $root/usr/share/applications/$launchable ]] ||
        fail "the AppStream launchable \"$launchable\" is not in the package"
    binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
    [[ -n $binary && -e $root/usr/games/$binary ]] ||
        fail "the AppStream binary \"$binary\" is not in /usr/games"
    shots=$(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$metainfo")
    [[ -n $shots ]] || fail "the AppStream file shows no screenshot"
    for url in $shots; do
        [[ -s $src/docs/$(basename "$url") ]] || fail "screenshot $url is not a picture in docs/"
    done
    newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
    [[ $newest == "$version" ]] || fail "the newest AppStream release is \"$newest\", not $version"
fi

echo "== the rest"
changelog=$root/usr/share/doc/zoff/changelog.gz
if [[ -f $changelog ]]; then
    top=$(zcat "$changelog" | head -n 1)
    [[ $top == "zoff ($version) "* ]] || fail "the changelog's newest entry is \"$top\", not $version"
else
    fail "no changelog.gz in the package"
fi
[[ -f $root/usr/share/man/man6/zoff.6.gz ]] || fail "no manual page zoff.6"
[[ -L $root/usr/games/zoff && -x $root/usr/games/zoff ]] ||
    fail "/usr/games/zoff is no link to the program in the package"

if [[ $failures -ne 0 ]]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "package: lintian, appstreamcli and desktop-file-validate pass"
