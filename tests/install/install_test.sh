#!/bin/sh
# Installs the build tree into temporary folders and checks the result as a user's desktop sees it.
#
#   install_test.sh CMAKE BUILD_DIR SOURCE_DIR "PROGRAMS..." REGISTER(0|1)
#
# PROGRAMS are the executables this build defines (fontedit, fontconv); REGISTER says whether the
# install registers the editor with the desktop.
set -eu

cmake=$1
build=$2
src=$3
programs=$4
register=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/fontedit-install.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# do_install PREFIX DATA_HOME [DESTDIR]: one `cmake --install` with its own HOME and XDG_DATA_HOME.
do_install() {
    mkdir -p "$work/home"
    if ! env -u DESTDIR HOME="$work/home" XDG_DATA_HOME="$2" ${3:+DESTDIR="$3"} \
        "$cmake" --install "$build" --prefix "$1" >"$work/install.log" 2>&1; then
        cat "$work/install.log" >&2
        fail "cmake --install --prefix $1"
    fi
}

# png_width FILE: the width stored in a PNG's header.
png_width() {
    od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}

# --- A plain install. The blank in the prefix makes the desktop entry quote its command. ---------
prefix="$work/my fonts/fontedit"
data="$work/data"
do_install "$prefix" "$data"

for f in readme.html default.8xfont fontedit.svg fontedit.png; do
    [ -f "$prefix/$f" ] || fail "$f is not in the installed folder"
done
cmp -s "$prefix/default.8xfont" "$src/data/default.8xfont" || fail "installed default.8xfont differs"
cmp -s "$prefix/readme.html" "$src/data/readme.html" || fail "installed readme.html differs"
for p in $programs; do
    case $p in
    # A module is loaded by the programs, not run: the system's rule for shared libraries decides its mode.
    *.so | *.dll) [ -f "$prefix/$p" ] || fail "$p is not in the installed folder" ;;
    *) [ -f "$prefix/$p" ] && [ -x "$prefix/$p" ] || fail "$p is not an executable in the installed folder" ;;
    esac
done
# fontconv's picture module beside it.
modules=""
if echo " $programs " | grep -q ' fontconv '; then
    modules="fontedit-pictures.so"
    [ -f "$prefix/fontedit-pictures.so" ] || fail "fontedit-pictures.so is not beside fontconv in the installed folder"
fi
[ -z "$(find "$prefix" -mindepth 1 -type d)" ] || fail "the installed folder is not flat: $(find "$prefix" -mindepth 1 -type d)"

if [ "$register" = 1 ]; then
    entry="$data/applications/fontedit.desktop"
    [ -f "$entry" ] || fail "no desktop entry at $entry"
    grep -q '@FONTEDIT_DIR@' "$entry" && fail "desktop entry still holds @FONTEDIT_DIR@"
    grep -qxF "Path=$prefix" "$entry" || fail "desktop entry: Path is not $prefix: $(grep '^Path=' "$entry")"
    grep -qxF "Exec=\"$prefix/fontedit\" %f" "$entry" || fail "desktop entry: Exec: $(grep '^Exec=' "$entry")"
    if command -v desktop-file-validate >/dev/null 2>&1; then
        # Hints (such as two main categories) are no errors; desktop-file-validate fails on errors.
        desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    else
        echo "desktop-file-validate not found: entry not validated"
    fi

    for s in 16 32 256; do
        icon="$data/icons/hicolor/${s}x${s}/apps/fontedit.png"
        [ -f "$icon" ] || fail "no icon $icon"
        [ "$(png_width "$icon")" = "$s" ] || fail "$icon is $(png_width "$icon") pixels wide, not $s"
    done
    [ -f "$data/icons/hicolor/scalable/apps/fontedit.svg" ] || fail "no scalable icon"

    [ -f "$data/mime/packages/fontedit-8xfont.xml" ] || fail "no MIME package"
    if command -v update-mime-database >/dev/null 2>&1; then
        grep -q '^[0-9]*:application/x-fontedit-8xfont:\*\.8xfont$' "$data/mime/globs2" ||
            fail "the MIME database does not map *.8xfont to application/x-fontedit-8xfont"
    fi
    if command -v update-desktop-database >/dev/null 2>&1; then
        grep -q '^application/x-fontedit-8xfont=.*fontedit\.desktop;' "$data/applications/mimeinfo.cache" ||
            fail "the desktop database does not offer fontedit for *.8xfont files"
    fi
fi

# --- fontconv on the PATH: a link in ~/.local/bin. ---------------------------------------------
link="$work/home/.local/bin/fontconv"
if [ "$register" = 1 ] && echo " $programs " | grep -q ' fontconv '; then
    [ -L "$link" ] || fail "no fontconv link in ~/.local/bin"
    [ "$(readlink "$link")" = "$prefix/fontconv" ] || fail "the fontconv link points to $(readlink "$link")"
    "$link" --help >/dev/null 2>&1 || fail "fontconv does not run through its link"
    # Started through the link, it finds its picture module beside the program itself.
    "$link" "$prefix/default.8xfont" "$work/sheet.png" >/dev/null 2>"$work/png.err" ||
        fail "fontconv through its link does not write a picture: $(cat "$work/png.err")"
fi

# --- Installing again keeps a default.8xfont the user changed; an unchanged one is refreshed. ------
printf ' 0 \r\n' >"$prefix/default.8xfont"
cp "$prefix/default.8xfont" "$work/mine.8xfont"
do_install "$prefix" "$data"
cmp -s "$prefix/default.8xfont" "$work/mine.8xfont" || fail "installing again replaced the changed default.8xfont"
grep -q "Keeping: .*default.8xfont" "$work/install.log" || fail "installing again did not say it keeps default.8xfont"

# --- The installed fontconv finds the calculator link module beside it: a send fails on the cable
# (there is none here), not on loading the link. --------------------------------------------------
if echo " $programs " | grep -q ' fontconv '; then
    said=$(cd "$work" && "$prefix/fontconv" --send "$prefix/default.8xfont" 2>&1 || true)
    case $said in
    *"could not be loaded"* | "") fail "the installed fontconv does not load its calculator link: $said" ;;
    esac
fi

# --- Uninstalling takes away what the install put there and keeps the user's files. ---------------
touch "$prefix/MINE.8xp"
"$cmake" -DMANIFEST="$build/install_manifest.txt" -DSHIPPED_FONT="$src/data/default.8xfont" \
    -P "$src/packaging/uninstall.cmake" >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log" >&2; fail "uninstall"; }
for f in readme.html fontedit.svg fontedit.png $programs $modules; do
    [ ! -e "$prefix/$f" ] || fail "uninstall left $f"
done
[ -f "$prefix/default.8xfont" ] && [ -f "$prefix/MINE.8xp" ] || fail "uninstall removed the user's own files"
if [ "$register" = 1 ]; then
    [ ! -e "$data/applications/fontedit.desktop" ] || fail "uninstall left the desktop entry"
    [ ! -e "$data/icons/hicolor/32x32/apps/fontedit.png" ] || fail "uninstall left an icon"
    [ ! -e "$link" ] && [ ! -L "$link" ] || fail "uninstall left the fontconv link"
fi
# With nothing of the user's left, the folder goes too.
rm "$prefix/default.8xfont" "$prefix/MINE.8xp"
do_install "$prefix" "$data"
"$cmake" -DMANIFEST="$build/install_manifest.txt" -DSHIPPED_FONT="$src/data/default.8xfont" \
    -P "$src/packaging/uninstall.cmake" >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log" >&2; fail "uninstall"; }
[ ! -e "$prefix" ] || fail "uninstall left the folder: $(ls -A "$prefix")"

# --- A staged install: DESTDIR prefixes every file, the entry names the final folder. -----------
stage="$work/stage"
data2="$work/data2"
do_install /opt/fontedit "$data2" "$stage"
[ -f "$stage/opt/fontedit/default.8xfont" ] || fail "DESTDIR: default.8xfont not staged"
if [ "$register" = 1 ] && echo " $programs " | grep -q ' fontconv '; then
    [ "$(readlink "$stage$work/home/.local/bin/fontconv")" = /opt/fontedit/fontconv ] ||
        fail "DESTDIR: the fontconv link is not staged or points elsewhere"
fi
[ ! -e "$data2" ] || fail "DESTDIR: files written outside the staging folder, into $data2"
if [ "$register" = 1 ]; then
    entry="$stage$data2/applications/fontedit.desktop"
    grep -qxF "Path=/opt/fontedit" "$entry" || fail "DESTDIR: Path in $entry"
    grep -qxF "Exec=/opt/fontedit/fontedit %f" "$entry" || fail "DESTDIR: Exec in $entry"
    [ -f "$stage$data2/icons/hicolor/32x32/apps/fontedit.png" ] || fail "DESTDIR: icon not staged"
fi

# Starting the installed editor from its folder is installed_editor_test.sh.

echo "install layout OK"
