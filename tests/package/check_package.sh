#!/usr/bin/env bash
# The game as a user gets it: installed into a fresh prefix and started from elsewhere, and as a Debian
# package, checked, installed into a throw-away root and started from there.
#   check_package.sh SOURCE_DIR BUILD_DIR
# Needs xvfb-run for the window's screenshot, and dpkg-deb, lintian, appstreamcli, desktop-file-validate.
set -euo pipefail
source_dir="$(cd "$1" && pwd)"
build_dir="$(cd "$2" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/wordhold-package-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy LANG=C.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

# A headless game of the real scenes that must reach the game screen, and a window's first frames.
play_from_elsewhere() {
    local binary="$1" name="$2"
    mkdir -p "$work/elsewhere-$name"
    cd "$work/elsewhere-$name"
    printf 'load Game\nframes 30\nexpect @UserInterface UserInterface.gamePaused false\n' > script.txt
    "$binary" --headless --script script.txt > headless.log 2>&1 || { cat headless.log; fail "$name: headless script"; }
    xvfb-run -a -s "-screen 0 1024x768x24" "$binary" --window 640x360 --screenshot shot.png --frames 30 \
        > window.log 2>&1 || { cat window.log; fail "$name: window screenshot"; }
    png_size shot.png | grep -qx "640 360" || fail "$name: the screenshot is not a 640x360 PNG"
    # The menu's sky and ground: far more than one colour, so something was drawn.
    [ "$(stat -c %s shot.png)" -gt 20000 ] || fail "$name: the screenshot looks empty"
    cd "$work"
}

png_size() {
    /usr/bin/python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(24)
if data[:8] != b"\x89PNG\r\n\x1a\n": sys.exit("not a PNG")
print(*struct.unpack(">II", data[16:24]))' "$1"
}

step "install into a temporary prefix"
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" --strip > /dev/null
[ -x "$prefix/bin/wordhold" ] || fail "no bin/wordhold"
for f in share/wordhold/scenes/build.json share/wordhold/resources/ENG/ENG.xml \
         share/applications/com.wordhold.game.desktop share/metainfo/com.wordhold.game.metainfo.xml \
         share/icons/hicolor/scalable/apps/com.wordhold.game.svg share/man/man6/wordhold.6.gz \
         share/doc/wordhold/copyright share/doc/wordhold/changelog.gz; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/com.wordhold.game.png"
    [ "$(png_size "$icon")" = "$size $size" ] || fail "icon $icon is not $size x $size"
done
# Nothing of this machine's trees in the program: it must find its data from where it is installed.
if grep -q -F -e "$source_dir" -e "$build_dir" "$prefix/bin/wordhold"; then fail "the binary names the build tree"; fi
appstreamcli validate --no-net "$prefix/share/metainfo/com.wordhold.game.metainfo.xml" > /dev/null \
    || fail "metainfo does not validate"
desktop-file-validate "$prefix/share/applications/com.wordhold.game.desktop" || fail "desktop entry"
"$prefix/bin/wordhold" --version | grep -qx "Wordhold [0-9.]*" || fail "--version"
play_from_elsewhere "$prefix/bin/wordhold" prefix

step "Debian package"
cpack --config "$build_dir/CPackConfig.cmake" -B "$work/deb" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/deb/wordhold_*.deb)"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = wordhold ] || fail "package name"
[ "$(field Section)" = games ] || fail "section"
depends="$(field Depends)"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 libpugixml1v5 \
           libutf8proc2 libstdc++6 fonts-dejavu-core; do
    grep -q "\b$lib\b" <<< "$depends" || fail "Depends lacks $lib: $depends"
done
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/games/wordhold ./usr/share/wordhold/scenes/build.json ./usr/share/applications/com.wordhold.game.desktop \
         ./usr/share/metainfo/com.wordhold.game.metainfo.xml ./usr/share/icons/hicolor/512x512/apps/com.wordhold.game.png \
         ./usr/share/doc/wordhold/copyright; do
    grep -qx -F "$f" <<< "$contents" || fail "the package lacks $f"
done
# Everything under /usr, owned by root, and nothing world-writable.
dpkg-deb -c "$deb" | awk '$2 != "root/root" || $1 ~ /w.$/ || $6 !~ /^\.\/usr\// {print; bad=1} END {exit bad}' \
    || fail "files outside /usr, not owned by root, or world-writable"
lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || true
if grep -q "^E:" "$work/lintian.log"; then cat "$work/lintian.log"; fail "lintian reports errors"; fi
# The dependencies resolve from Debian's archive on a system that has nothing installed yet.
if [ -n "$(ls /var/lib/apt/lists/*_Packages* 2>/dev/null)" ]; then
    : > "$work/empty-status"
    apt-get -s -o Debug::NoLocking=1 -o Dir::State::status="$work/empty-status" install "$deb" \
        > "$work/apt.log" 2>&1 || { tail -20 "$work/apt.log"; fail "the dependencies do not resolve"; }
else
    echo "no apt lists here: dependency resolution not checked"
fi

step "install the package into a throw-away root"
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: > "$root/var/lib/dpkg/status"
# The root has no libraries of its own: the binary runs with this system's, which the check above shows
# a fresh Debian would install.
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" > "$work/dpkg.log" 2>&1 \
    || { cat "$work/dpkg.log"; fail "dpkg -i"; }
dpkg --root="$root" -s wordhold | grep -q "^Status: install ok installed" || fail "not installed in the root"
play_from_elsewhere "$root/usr/games/wordhold" root
dpkg --root="$root" --force-script-chrootless -r wordhold > /dev/null 2>&1 || fail "dpkg -r"
[ ! -e "$root/usr/games/wordhold" ] && [ ! -e "$root/usr/share/wordhold" ] || fail "files left after removal"

echo "package checks passed"
