#!/usr/bin/env bash
# The README's git recipe, its lines run as they stand, by a user who only ran tools/run.sh (the
# build installed into build/run) and by one who installed for one user (~/fontedit): each in a fresh
# repository, from a shell whose PATH holds the system's folders alone. git diff then shows the
# changed rows of a glyph, row 0 to 2 and 6 alike, under a header that names that glyph, in the
# .8xfont and the .8xp; git difftool prints what fontconv --diff prints; and the README's examples of
# both are what git shows.
#
#   git_recipe_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail

cmake=$1
build=$(cd "$2" && pwd)
src=$(cd "$3" && pwd)

command -v git >/dev/null || { echo "git is not installed: run tools/install-deps.sh"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/fontedit-git.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Where tools/run.sh and the install for one user put the programs.
home="$work/home"
runfolder="$work/src/build/run"
mkdir -p "$home"
for prefix in "$runfolder" "$home/fontedit"; do
    env -u DESTDIR HOME="$home" XDG_DATA_HOME="$work/data" "$cmake" --install "$build" --prefix "$prefix" \
        >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install --prefix $prefix"; }
done

# A shell of the user's: the system's folders on the PATH, nothing of this machine's git setup.
user() {
    env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 GIT_CONFIG_NOSYSTEM=1 \
        GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.org \
        GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.org "$@"
}
if found=$(user sh -c 'command -v fontconv'); then
    echo "fontconv is on the system's PATH ($found): the recipe cannot be shown to work without it"
    exit 77
fi

# --- The recipe, as the README and readme.html give it, and as fontconv --help gives it. -----------
recipe=$(awk '/^    fontconv=~\/fontedit\/fontconv$/ { on = 1 } on && /^$/ { exit } on { print substr($0, 5) }' \
    "$src/README.md")
[ "$(printf '%s\n' "$recipe" | wc -l)" -eq 5 ] || fail "the README's recipe is not 5 lines: $recipe"
html=$(sed 's/&gt;/>/g; s/&lt;/</g; s/&amp;/\&/g; s/<pre>//; s/<\/pre>//' "$src/data/readme.html")
help=$("$runfolder/fontconv" --help)
while IFS= read -r line; do
    grep -qxF -- "$line" <<<"$html" || fail "readme.html lacks the recipe's line: $line"
    grep -qxF -- "  $line" <<<"$help" || fail "fontconv --help lacks the recipe's line: $line"
done <<<"$recipe"

# --- Fonts changed as the editor would change them. ------------------------------------------------
# set_glyph FILE CHARACTER DOTS: the 35 dots of a character of a .8xfont file, '#' set and '.' clear,
# row by row. A line of the file holds one dot: " 0 " set, " 255 " clear.
set_glyph() {
    awk -v first=$(($2 * 35 + 1)) -v dots="$3" 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
        NR >= first && NR < first + 35 { $0 = substr(dots, NR - first + 1, 1) == "#" ? " 0 " : " 255 " }
        { print }' "$1" >"$work/glyph.tmp"
    mv "$work/glyph.tmp" "$1"
}
# flip FILE CHARACTER ROW COLUMN: one dot of a .8xfont file inverted.
flip() {
    awk -v at=$(($2 * 35 + $3 * 5 + $4 + 1)) 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
        NR == at { $0 = $1 == 0 ? " 255 " : " 0 " }
        { print }' "$1" >"$work/flip.tmp"
    mv "$work/flip.tmp" "$1"
}

# The README's A, in the font of both repositories.
readme_a=".###.#...##...#######...##...#....."
cp "$src/data/default.8xfont" "$work/font.8xfont"
set_glyph "$work/font.8xfont" 65 "$readme_a"

# An indented block of the README that follows the line holding MARK, without its indent.
readme_block() {
    awk -v mark="$1" 'index($0, mark) { found = 1; next }
        found && !on && /^    / { on = 1 }
        on && !/^    / { exit }
        on { print substr($0, 5) }' "$src/README.md"
}

run_recipe() { # NAME RECIPE
    local repo="$work/$1"
    mkdir -p "$repo"
    cd "$repo"
    user git init -q
    user sh -c "$2" || fail "$1: the recipe fails"
    cp "$work/font.8xfont" font.8xfont
    "$runfolder/fontconv" font.8xfont FONT.8xp
    user git add -A
    user git commit -q -m "A font"
    user git show HEAD:font.8xfont >"$work/old.8xfont"
    user git show HEAD:FONT.8xp >"$work/old.8xp"

    # Rows 0, 1, 2 and 6 of "?" (63) each, and then all four: every hunk of both files is headed
    # by the glyph, and shows the rows changed.
    for rows in 0 1 2 6 "0 1 2 6"; do
        for row in $rows; do
            flip font.8xfont 63 "$row" 2
        done
        "$runfolder/fontconv" font.8xfont FONT.8xp
        user git diff --no-color >"$work/diff.txt" || fail "$1: git diff fails"
        for file in font.8xfont FONT.8xp; do
            part=$(awk -v head="diff --git a/$file b/$file" '$0 == head { on = 1; next } /^diff --git/ { on = 0 } on' \
                "$work/diff.txt")
            headers=$(grep '^@@' <<<"$part") || fail "$1: rows $rows: no change shown in $file: $(cat "$work/diff.txt")"
            while IFS= read -r header; do
                [ "${header#@@ * @@ }" = "63 ?" ] || fail "$1: rows $rows of 63, $file headed: $header"
            done <<<"$headers"
            for row in $rows; do
                grep -q "^- $row |" <<<"$part" && grep -q "^+ $row |" <<<"$part" ||
                    fail "$1: row $row of 63 is not shown changed in $file: $part"
            done
        done
        # difftool shows each file as fontconv --diff prints it.
        for file in font.8xfont FONT.8xp; do
            user git difftool -y -t fontedit -- "$file" >"$work/tool.txt" 2>"$work/tool.err" ||
                fail "$1: git difftool fails: $(cat "$work/tool.err")"
            "$runfolder/fontconv" --diff "$work/old.${file##*.}" "$file" >"$work/expected.txt" && fail "no difference"
            cmp -s "$work/tool.txt" "$work/expected.txt" ||
                fail "$1: git difftool on $file shows: $(cat "$work/tool.txt") $(cat "$work/tool.err")"
            grep -qx "63 ?" "$work/tool.txt" || fail "$1: git difftool does not show 63"
        done
        user git checkout -q -- .
    done

    # The README's examples: row 5 of its A changed in the .8xfont.
    flip font.8xfont 65 5 3
    hunk=$(user git diff --no-color -- font.8xfont | sed -n '/^@@/,$p')
    [ "$hunk" = "$(readme_block 'the header of each change names the glyph')" ] ||
        fail "$1: git diff shows, unlike the README: $hunk"
    grep -qF -- "$(head -1 <<<"$hunk")" <<<"$html" || fail "readme.html does not give the header $(head -1 <<<"$hunk")"
    shown=$(user git difftool -y -t fontedit -- '*.8xfont' '*.8xp')
    readme=$(readme_block "glyph; \`-y\` leaves out")
    [ "$(head -1 <<<"$readme")" = "\$ git difftool -y -t fontedit -- '*.8xfont' '*.8xp'" ] ||
        fail "the README's difftool example starts: $(head -1 <<<"$readme")"
    [ "$shown" = "$(tail -n +2 <<<"$readme")" ] || fail "$1: git difftool shows, unlike the README: $shown"
    cd "$work"
}

# As it stands, for the install for one user; with the first line naming build/run/fontconv in full,
# as the README says after tools/run.sh.
run_recipe installed "$recipe"
run_recipe run "$(sed "1s|.*|fontconv=$runfolder/fontconv|" <<<"$recipe")"
echo "the git recipe works as the README gives it"
