#!/usr/bin/env bash
# Installs a build into a staging folder as the package does (prefix /usr) and
# checks what the desktop needs of it: the programs, the man pages, a valid
# desktop entry, valid AppStream metadata and the icon at every size.
# With --deb it also makes the .deb and checks its contents and dependencies.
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

for file in bin/calvaro bin/calvaro-cli share/man/man1/calvaro.1 share/man/man1/calvaro-cli.1 \
    share/applications/calvaro.desktop "share/metainfo/$app_id.metainfo.xml" \
    share/icons/hicolor/scalable/apps/calvaro.svg share/doc/calvaro/copyright; do
  [ -s "$usr/$file" ] || fail "/usr/$file is not installed"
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
  for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps --tests installs it)"
  done
  (cd "$stage" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$stage/deb" >/dev/null) || fail "cpack -G DEB"
  package=$(ls "$stage"/deb/calvaro_*.deb)
  contents=$(dpkg-deb -c "$package")
  for file in ./usr/bin/calvaro ./usr/bin/calvaro-cli "./usr/share/metainfo/$app_id.metainfo.xml" \
      ./usr/share/applications/calvaro.desktop ./usr/share/icons/hicolor/256x256/apps/calvaro.png; do
    grep -q " $file\$" <<<"$contents" || fail "$file is not in $(basename "$package")"
  done
  depends=$(dpkg-deb -f "$package" Depends)
  for library in libqt6widgets6 libc6; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
  done
  echo "Package $(basename "$package"): contents and dependencies as expected."
fi
