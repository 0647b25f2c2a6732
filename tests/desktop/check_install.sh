#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a Linux desktop reads from it:
# every file in its XDG place, the .desktop entry and the AppStream metainfo valid, and the
# MIME type and link scheme routed to the program.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_DIR}
id=org.vantora.Vantora
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"${CMAKE_COMMAND:-cmake}" --install "$build" --prefix "$prefix" >/dev/null

share=$prefix/share
for f in bin/vantora \
         share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml \
         share/mime/packages/$id.xml \
         share/icons/hicolor/scalable/apps/$id.svg; do
    [ -s "$prefix/$f" ] || fail "missing $f"
done
for size in 16 24 32 48 64 128 256 512; do
    png=$share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -s "$png" ] || fail "missing ${size}x${size} icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "${size}x${size} icon is $dims"
done
[ -x "$prefix/bin/vantora" ] || fail "bin/vantora is not executable"
# The installed program finds the installed library, not the one in the build tree.
# (grep reads all of ldd's output: with -q it may stop early, and under pipefail ldd's broken
# pipe would fail the check.)
ldd "$prefix/bin/vantora" | grep "libApp.so => $prefix/" >/dev/null ||
    fail "bin/vantora does not load lib/libApp.so"

desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# The MIME package compiles, and data-source files match it by name.
update-mime-database "$share/mime" || fail "update-mime-database"
grep -qx '60:application/x-vantora-database:vantora_\*.db' "$share/mime/globs2" ||
    fail "vantora_*.db is not in the compiled globs"
# The desktop database routes both the data files and vantora:// links to the program.
update-desktop-database "$share/applications" || fail "update-desktop-database"
for type in application/x-vantora-database x-scheme-handler/vantora; do
    grep -q "^$type=.*$id.desktop" "$share/applications/mimeinfo.cache" ||
        fail "$type is not handled by $id.desktop"
done
# The icon the entry names is the installed one.
grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "Icon= does not name $id"
echo "installed layout OK"
