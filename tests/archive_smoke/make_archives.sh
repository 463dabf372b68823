#!/bin/sh
# Makes the archives that archive_smoke_tests opens under Wine, with Debian's
# own zip, 7z and gzip at their default settings, which a Windows program
# cannot run: CTest runs this on the build machine before those tests.
#   files/              the originals: history.dat, docs/readme.txt and
#                       docs/läsmig.txt
#   history.zip         history.dat and docs/readme.txt, deflated
#   history.7z          history.dat and docs/läsmig.txt, LZMA2
#   history.dat.gz      history.dat alone
#   history-bzip2.zip   history.dat, packed with bzip2
# Debian's zip stores a name as its bytes, with no mark that they are UTF-8,
# so a name outside ASCII goes only into the 7z, whose names are Unicode.
# Usage: make_archives.sh FOLDER
set -eu

fail() {
  echo "make_archives.sh: $*" >&2
  exit 1
}

[ $# -eq 1 ] || fail "usage: make_archives.sh FOLDER"
for tool in zip 7z gzip; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps --windows installs it)"
done
# Member names are UTF-8, whatever the locale CTest was started in.
export LC_ALL=C.UTF-8

out=$1
rm -rf "$out"
mkdir -p "$out/files/docs"
cd "$out/files"

# About 300 KB of records, so that each method works over many blocks and a
# member is read in many pieces; a few bytes outside ASCII, and line ends of
# both kinds, which must come out as they went in.
awk 'BEGIN {
  for (i = 1; i <= 4000; i++) {
    printf "$info=game%d,\n$bio\n\nGame %d (c) %d Maker %d, Ltd.\r\n\n", i, i, 1975 + i % 30, i % 97
    printf "- TECHNICAL -\n\nCPU: %d MHz; caf\303\251 \351 %d\n\n$end\n", i % 50, i * 7919 % 10007
  }
}' >history.dat
printf 'Read me.\n' >docs/readme.txt
printf 'L\303\244s mig.\n' >"docs/läsmig.txt"

zip -q -X ../history.zip history.dat docs/readme.txt
7z a -bd -bso0 ../history.7z history.dat "docs/läsmig.txt"
7z l -slt ../history.7z | grep -q '^Method = LZMA2' || fail "7z did not pack history.7z with LZMA2"
gzip -c history.dat >../history.dat.gz
zip -q -X -Z bzip2 ../history-bzip2.zip history.dat
