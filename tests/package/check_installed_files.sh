#!/usr/bin/env bash
# Installs a build into a staging folder as the package does (prefix /usr) and
# checks what the desktop needs of it: the programs, the man pages and the
# changelog compressed, a valid desktop entry, valid AppStream metadata and the
# icon at every size.
# With --deb it also makes the .deb and checks its contents and dependencies,
# that calvaro-cli in it is linked dynamically, and that lintian finds no error
# and no warning in it.
# Usage: check_installed_files.sh BUILD_FOLDER APP_ID "ICON SIZES" [--deb]
set -euo pipefail

build=$1
app_id=$2
sizes=$3
deb=${4:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps --tests installs it)"
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
usr=$stage/root/usr

for file in bin/calvaro bin/calvaro-cli share/man/man1/calvaro.1.gz share/man/man1/calvaro-cli.1.gz \
    share/applications/calvaro.desktop "share/metainfo/$app_id.metainfo.xml" \
    share/icons/hicolor/scalable/apps/calvaro.svg share/doc/calvaro/copyright share/doc/calvaro/changelog.gz; do
  [ -s "$usr/$file" ] || fail "/usr/$file is not installed"
done
# Compressed in place: the uncompressed file is gone, and the compressed one
# holds no name or time stamp (gzip -n), so that it is the same at every build.
for file in share/man/man1/calvaro.1 share/man/man1/calvaro-cli.1 share/doc/calvaro/changelog; do
  [ ! -e "$usr/$file" ] || fail "/usr/$file is installed uncompressed as well"
  gzip -t "$usr/$file.gz" || fail "/usr/$file.gz is not a valid gzip file"
  # Byte 3 holds the flags (8: a file name follows), bytes 4 to 7 the time.
  read -r -a header < <(od -An -tu1 -j3 -N5 "$usr/$file.gz")
  [ $((header[0] & 8)) -eq 0 ] && [ "${header[*]:1}" = "0 0 0 0" ] ||
    fail "/usr/$file.gz holds a file name or a time stamp (gzip -n leaves them out)"
done
for program in calvaro calvaro-cli; do
  [ -x "$usr/bin/$program" ] || fail "/usr/bin/$program cannot be run"
done

# A PNG's width and height stand in bytes 16 to 23, most significant first.
for size in $sizes; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/calvaro.png
  [ -s "$png" ] || fail "no ${size}x${size} icon"
  read -r -a b < <(od -An -tu1 -j16 -N8 "$png")
  width=$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))
  height=$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "the ${size}x${size} icon is ${width}x${height}"
done

desktop-file-validate "$usr/share/applications/calvaro.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
echo "Installed files: all present, desktop entry and AppStream metadata valid."

if [ "$deb" = "--deb" ]; then
  for tool in cpack dpkg-deb dpkg-shlibdeps lintian file; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps --tests installs it)"
  done
  (cd "$stage" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$stage/deb" >/dev/null) || fail "cpack -G DEB"
  package=$(ls "$stage"/deb/calvaro_*.deb)
  contents=$(dpkg-deb -c "$package")
  for file in ./usr/bin/calvaro ./usr/bin/calvaro-cli "./usr/share/metainfo/$app_id.metainfo.xml" \
      ./usr/share/applications/calvaro.desktop ./usr/share/icons/hicolor/256x256/apps/calvaro.png \
      ./usr/share/man/man1/calvaro.1.gz ./usr/share/man/man1/calvaro-cli.1.gz ./usr/share/doc/calvaro/changelog.gz; do
    grep -q " $file\$" <<<"$contents" || fail "$file is not in $(basename "$package")"
  done
  depends=$(dpkg-deb -f "$package" Depends)
  for library in libqt6widgets6 libc6 libexpat1 libarchive13 zlib1g; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
  done
  # Debian wants every program to use the system's libraries (lintian reports a
  # static one, and the copy of expat inside it, as errors).
  dpkg-deb -x "$package" "$stage/unpacked"
  linking=$(file -b "$stage/unpacked/usr/bin/calvaro-cli")
  grep -q "dynamically linked" <<<"$linking" ||
    fail "calvaro-cli in the package is not linked dynamically ($linking): a build for the package is configured" \
      "with -DCALVARO_STATIC_CLI=OFF, as scripts/package does"
  echo "Package $(basename "$package"): contents and dependencies as expected."

  # Lintian checks the package as Debian would; its notes (I:) and pedantic
  # remarks do not fail the test.
  lintian --fail-on error,warning "$package" || fail "lintian reports errors or warnings in $(basename "$package")"
  echo "Package $(basename "$package"): lintian reports no error and no warning."
fi
