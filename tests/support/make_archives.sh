#!/usr/bin/env bash
# Makes the archived history files that the tests read, with Debian's zip, 7z
# (p7zip-full) and gzip, from the example histories. Run by CTest on the build
# machine before the tests that read them (the fixture archives.make), so that
# tests under Wine, which cannot run these tools, read the same files.
#   make_archives.sh EXAMPLES OUT
# In OUT, each archive's name says what it holds; the tests name what they
# expect of each.
set -euo pipefail

examples=$1
out=$2
# File names are UTF-8, whatever the locale CTest runs in.
export LC_ALL=C.UTF-8
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

classic=$examples/history.dat      # gives examples/list.lcd
xml=$examples/modern/history.xml   # gives examples/modern/list.lcd
# In a folder of its own, files by these names; the archive is made from it.
stage() {
  rm -rf "$work/in"
  mkdir -p "$work/in"
  while [ $# -gt 0 ]; do
    mkdir -p "$(dirname "$work/in/$1")"
    if [ -f "$2" ]; then cp "$2" "$work/in/$1"; else printf '%s' "$2" >"$work/in/$1"; fi
    shift 2
  done
}
# zip NAME [OPTIONS...] -- MEMBERS...: a .zip of the staged files, in that order.
zip_of() {
  local name=$1
  shift
  (cd "$work/in" && zip -q -X "$@" "$out/$name" "${members[@]}")
}
seven_of() {
  local name=$1
  shift
  (cd "$work/in" && 7z a -bd -bso0 "$@" "$out/$name" "${members[@]}")
}
# Replaces one byte at offset in a file.
poke() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
# The offset of the first place text stands in a file.
offset_of() { LC_ALL=C grep -obUa -- "$2" "$1" | head -n 1 | cut -d: -f1; }

# Read as they are: deflated (zip's default), stored, with zip64 records.
stage history.xml "$xml"
members=(history.xml)
zip_of deflated.zip
zip_of zip64.zip -fz
stage history.dat "$classic"
members=(history.dat)
zip_of stored.zip -0
stage readme.txt "Read me." history.xml "$xml"
members=(readme.txt history.xml)
seven_of history.7z
gzip -c "$xml" >"$out/history.xml.gz"
gzip -c "$classic" >"$out/history.dat.gz"
# Two gzip streams one after the other, as gzip itself reads them.
{ head -c 1000 "$classic" | gzip -c; tail -c +1001 "$classic" | gzip -c; } >"$out/two-streams.dat.gz"
# Bytes after the last stream, which gzip passes over: a padding of zeros, other
# bytes, gzip's first magic byte alone at the end, and that byte before others.
{ cat "$out/history.dat.gz"; head -c 512 /dev/zero; } >"$out/zero-padded.dat.gz"
{ cat "$out/history.dat.gz"; printf 'not gzip\n'; } >"$out/trailing-bytes.dat.gz"
{ cat "$out/history.dat.gz"; printf '\037'; } >"$out/magic-byte-tail.dat.gz"
{ cat "$out/history.dat.gz"; printf '\037not gzip'; } >"$out/magic-byte-then-bytes.dat.gz"
# Both magic bytes begin another stream, which must then be whole.
{ cat "$out/history.dat.gz"; printf '\037\213not gzip'; } >"$out/bad-second-stream.gz"

# The choice of the member.
stage readme.txt "Read me." dats/HISTORY.DAT "$classic" xml/History.xml "$xml"
members=(readme.txt dats/HISTORY.DAT xml/History.xml)
zip_of both.zip
stage readme.txt "Read me." sub/History.Dat "$classic"
members=(readme.txt sub/History.Dat)
zip_of only-dat.zip
stage readme.txt "Read me." mame0261.xml "$xml"
members=(readme.txt mame0261.xml)
zip_of other-name.zip
stage a/history.xml "$xml" b/HISTORY.xml "$xml"
members=(a/history.xml b/HISTORY.xml)
zip_of two-history.zip
stage mame1.dat "$classic" mame2.xml "$xml"
members=(mame1.dat mame2.xml)
zip_of two-candidates.zip
stage readme.txt "Read me." notes.txt "Notes." docs/index.txt "Index."
members=(readme.txt notes.txt docs)
zip_of none.zip -r
members=()
stage
for i in 01 02 03 04 05 06 07 08 09 10 11 12; do
  printf 'File %s.\n' "$i" >"$work/in/file$i.txt"
  members+=("file$i.txt")
done
zip_of many.zip
printf 'PK\5\6\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$out/empty.zip"
stage history.dat ""
members=(history.dat)
zip_of empty-member.zip
stage history.xml "$(printf '<?xml version="1.0"?>\n<history>\n<entry><text>x</tex></entry>\n')"
members=(history.xml)
zip_of bad-xml.zip
# A DTD of 30,000 entities, each referring to the next, which a history.xml
# never has.
{
  printf '<?xml version="1.0"?>\n<!DOCTYPE history [\n'
  seq 0 29999 | awk '{ printf "<!ENTITY e%d \"&e%d;\">\n", $1, $1 + 1 }'
  printf '<!ENTITY e30000 "Chained (c) 1">\n]>\n<history><entry><systems><system name="a"/></systems>'
  printf '<text>&e0;</text></entry></history>\n'
} | gzip -c >"$out/entity-chain.xml.gz"
stage text.dat "just some text"
members=(text.dat)
zip_of no-biography.zip
# A name outside ASCII: 7z keeps names as Unicode, Debian's zip as the bytes
# it is given (UTF-8 here).
stage läsmig.dat "$classic"
members=(läsmig.dat)
seven_of unicode.7z
zip_of unicode.zip
# Names that would leave the folder if they were extracted; the names are
# written over names of the same length.
stage xx/history.dat "$classic"
members=(xx/history.dat)
zip_of dotdot.zip
LC_ALL=C sed -i 's|xx/history\.dat|../history.dat|g' "$out/dotdot.zip"
stage xx/history.xml "$xml"
members=(xx/history.xml)
zip_of absolute.zip
LC_ALL=C sed -i 's|xx/history\.xml|/x/history.xml|g' "$out/absolute.zip"

# Archives that cannot be read.
stage history.dat "$classic"
members=(history.dat)
zip_of encrypted.zip -P secret
seven_of encrypted.7z -psecret
seven_of encrypted-names.7z -psecret -mhe=on
seven_of deflate64.zip -tzip -mm=Deflate64
# Packed with bzip2: read where libarchive has bzip2 (Linux), refused as an
# unsupported method where it was built without (Windows).
zip_of bzip2.zip -Z bzip2
head -c 300 "$out/deflated.zip" >"$out/truncated.zip"
head -c 100 "$out/history.7z" >"$out/truncated.7z"
head -c 300 "$out/history.xml.gz" >"$out/truncated.gz"
printf 'PK\3\4 this is not a zip archive at all\n' >"$out/corrupt.zip"
# A byte of the member's data changed; its CRC stays as it was.
cp "$out/stored.zip" "$out/crc.zip"
poke "$out/crc.zip" "$(offset_of "$out/crc.zip" "Calvaro example")" 'K'
seven_of crc.7z -m0=Copy
# A deflated member whose first block has the type that deflate reserves:
# zlib's data error.
cp "$out/deflated.zip" "$out/damaged.zip"
name_size=$(od -An -tu2 -j26 -N2 "$out/damaged.zip" | tr -d ' ')
extra_size=$(od -An -tu2 -j28 -N2 "$out/damaged.zip" | tr -d ' ')
poke "$out/damaged.zip" $((30 + name_size + extra_size)) '\377'
poke "$out/crc.7z" "$(offset_of "$out/crc.7z" "Calvaro example")" 'K'
cp "$out/history.dat.gz" "$out/crc.gz"
size=$(stat -c %s "$out/crc.gz")
poke "$out/crc.gz" $((size - 8)) '\0'
poke "$out/crc.gz" $((size - 7)) '\0'
