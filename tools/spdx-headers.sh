#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# spdx-headers.sh [--check] [file...]
# Puts the project's copyright and licence lines at the top of every source file,
# script and CMake file of the checkout that does not carry them yet, in the comment
# style of its type (after a first line that must stay first: a shebang, an XML
# declaration, a document type). Files that already name their licence are left as
# they are, so it may be run again after any merge. Pictures, sounds, data files and
# test corpora are not touched: .reuse/dep5 speaks for them. With --check nothing is
# written; the files lacking the lines are listed and the status is 1 when there are any.
# Without file arguments it walks the files git knows of (tracked, and new ones not
# ignored), from the top of the checkout.
set -euo pipefail

# REUSE-IgnoreStart
copyright_line="SPDX-FileCopyrightText: 2026 The Quintrel developers"
licence_tag="SPDX-License-Identifier:"
# REUSE-IgnoreEnd

# The licence a file is under: the project's own, but for the software-centre
# description, whose metadata AppStream asks to be free of conditions.
licence_of() {
    case ${1##*/} in
    *.metainfo.xml) echo CC0-1.0 ;;
    *) echo GPL-3.0-or-later ;;
    esac
}

check=0
if [[ ${1:-} == --check ]]; then
    check=1
    shift
fi

# The comment style a file takes, or nothing for a file left to .reuse/dep5.
style_of() {
    local path=$1 name=${1##*/}
    case $name in
    *.cpp | *.h | *.c | *.hpp | *.cc) echo slash ;;
    *.sh | *.cmake | CMakeLists.txt | Makefile | .gitignore | .gitattributes | .clang-format | *.desktop | *.py)
        echo hash ;;
    *.html | *.xml | *.svg) echo markup ;;
    *.[1-9]) echo roff ;;
    *)
        # A script without an extension (such as .ci/run) is known by its shebang.
        if [[ -f $path && $(head -c 2 "$path") == '#!' ]]; then
            echo hash
        fi
        ;;
    esac
}

# Writes the header lines in the given style, for the given licence.
header() {
    local licence_line="$licence_tag $2"
    case $1 in
    slash) printf '// %s\n// %s\n' "$copyright_line" "$licence_line" ;;
    hash) printf '# %s\n# %s\n' "$copyright_line" "$licence_line" ;;
    markup) printf '<!--\n%s\n%s\n-->\n' "$copyright_line" "$licence_line" ;;
    roff) printf '.\\" %s\n.\\" %s\n' "$copyright_line" "$licence_line" ;;
    esac
}

# Whether the first line has to stay where it is.
keeps_first_line() {
    local first
    IFS= read -r first < "$1" || true
    case $first in
    # A shebang, an XML declaration, a document type, or the line that names the
    # preprocessors of a manual page.
    '#!'* | '<?xml'* | '<!DOCTYPE'* | '<!doctype'* | "'\\\" "*) return 0 ;;
    esac
    return 1
}

add_header() {
    local file=$1 style=$2 tmp
    tmp=$(mktemp "$file.spdx.XXXXXX")
    {
        if keeps_first_line "$file"; then
            head -n 1 "$file"
            header "$style" "$(licence_of "$file")"
            [[ $style != hash ]] || echo
            tail -n +2 "$file"
        else
            header "$style" "$(licence_of "$file")"
            # A blank line would be printed in a manual page.
            [[ $style == roff ]] || echo
            cat "$file"
        fi
    } > "$tmp"
    # The file keeps its mode (scripts stay executable); the new text replaces it.
    chmod --reference="$file" "$tmp"
    mv -f "$tmp" "$file"
}

if (($# == 0)); then
    cd "$(git rev-parse --show-toplevel)"
    mapfile -t files < <(git ls-files --cached --others --exclude-standard)
else
    files=("$@")
fi

missing=0
for file in "${files[@]}"; do
    # Only plain files: a link is never written through, a deleted file is skipped.
    [[ -f $file && ! -L $file ]] || continue
    style=$(style_of "$file")
    [[ -n $style ]] || continue
    grep -q "$licence_tag" "$file" && continue
    missing=$((missing + 1))
    if ((check)); then
        echo "$file"
    else
        add_header "$file" "$style"
        echo "added: $file"
    fi
done
((check == 0 || missing == 0))
