#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds varnholt-calc and the number check for another CPU or system, runs the number
# check and the command-line corpus (tests/corpus) there under emulation, and compares the
# corpus's output byte for byte with the committed x86-64 output.
#
#   scripts/cross-check.sh ARCH [--every N] [--timeout S]
#
# ARCH: aarch64, s390x, ppc64el (IBM double-double long double), ppc64el-ieee (binary128),
# i686 (x87), i686-sse2, x86_64-ld64 (64-bit long double, as with MSVC), wasm (Emscripten,
# run by node), mingw (MinGW-w64, run by wine). --every N runs every N-th command line only;
# --timeout bounds each (default 120 s). Work folder: build-cross/ARCH (git-ignored).
#
# The Debian CPUs link the architecture's own libcsv (libcsv-dev, a static library), downloaded
# and unpacked into the work folder; wasm and mingw compile libcsv from Debian's source
# package. Both downloads use a temporary apt state (lists, cache and the foreign
# architecture named on the command line only), so the machine's apt configuration is left
# as it is. Needs the cross compilers, qemu-user, emscripten, node, mingw-w64 and wine64
# (scripts/common.sh: cross_packages).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
arch=${1:?"usage: $0 ARCH [--every N] [--timeout S]"}
shift
every=1
limit=120
while [[ $# -gt 0 ]]; do
  case "$1" in
    --every) every=$2; shift 2 ;;
    --timeout) limit=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

work="$root/build-cross/$arch"
mkdir -p "$work"
flags=""
linker=""
system=Linux
runner=()
case "$arch" in
  aarch64) triplet=aarch64-linux-gnu; debarch=arm64; qemu=qemu-aarch64 ;;
  s390x) triplet=s390x-linux-gnu; debarch=s390x; qemu=qemu-s390x ;;
  ppc64el) triplet=powerpc64le-linux-gnu; debarch=ppc64el; qemu=qemu-ppc64le ;;
  ppc64el-ieee)
    triplet=powerpc64le-linux-gnu; debarch=ppc64el; qemu=qemu-ppc64le
    flags="-mabi=ieeelongdouble -Wno-psabi" ;;
  i686) triplet=i686-linux-gnu; debarch=i386; qemu=qemu-i386 ;;
  i686-sse2) triplet=i686-linux-gnu; debarch=i386; qemu=qemu-i386; flags="-msse2 -mfpmath=sse" ;;
  x86_64-ld64) triplet=""; flags="-mlong-double-64" ;;
  wasm) triplet="" ;;
  mingw) triplet=x86_64-w64-mingw32; system=Windows ;;
  *) echo "unknown ARCH $arch" >&2; exit 2 ;;
esac

# apt with a state of its own in $work/apt: the sources of this machine, the lists and the
# cache in the work folder, the architectures named here only.
apt_private() {
  local state="$work/apt"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/sources"
  apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$state/sources" \
    -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache" \
    -o APT::Sandbox::User=root "$@"
}

# Debian's sources of this machine, as binary and as source entries.
write_sources() {
  local state="$work/apt/sources"
  mkdir -p "$state"
  rm -f "$state"/*
  local files=(/etc/apt/sources.list.d/*.sources)
  for f in "${files[@]}"; do
    [[ -e $f ]] || continue
    if grep -q '^URIs:.*debian' "$f"; then
      cp "$f" "$state/binary.sources"
      sed 's/^Types: deb$/Types: deb-src/' "$f" >"$state/source.sources"
      return
    fi
  done
  # A one-line sources.list instead.
  grep -h '^deb ' /etc/apt/sources.list 2>/dev/null >"$state/binary.list" || true
  sed 's/^deb /deb-src /' "$state/binary.list" >"$state/source.list"
}

sysroot="$work/sysroot"
headers="$work/headers" # the build machine's header-only libraries, nothing else
mkdir -p "$headers"
for h in CLI nlohmann csv.h; do
  ln -sfn "/usr/include/$h" "$headers/$h"
done

libcsv=""
if [[ -n ${debarch:-} ]]; then
  libcsv=$(find "$sysroot" -name libcsv.a 2>/dev/null | head -1 || true) # no sysroot yet: empty
  if [[ -z $libcsv ]]; then
    write_sources
    apt_private -o APT::Architectures::="$debarch" update >/dev/null
    (cd "$work" && apt_private -o APT::Architectures::="$debarch" download "libcsv-dev:$debarch" >/dev/null)
    mkdir -p "$sysroot"
    dpkg-deb -x "$work"/libcsv-dev_*_"$debarch".deb "$sysroot"
    libcsv=$(find "$sysroot" -name libcsv.a | head -1) # in the multiarch folder (i386-linux-gnu)
  fi
elif [[ $arch == wasm || $arch == mingw ]]; then
  libcsv="$work/libcsv/libcsv.a"
  if [[ ! -f $libcsv ]]; then
    write_sources
    apt_private update >/dev/null
    mkdir -p "$work/libcsv"
    (cd "$work/libcsv" && apt_private source --download-only libcsv >/dev/null)
    tar -xzf "$work"/libcsv/libcsv_*.orig.tar.gz -C "$work/libcsv"
    src=$(dirname "$(find "$work/libcsv" -name libcsv.c | head -1)")
    if [[ $arch == wasm ]]; then
      emcc -O2 -c "$src/libcsv.c" -I"$src" -o "$work/libcsv/libcsv.o"
      emar rcs "$libcsv" "$work/libcsv/libcsv.o"
    else
      "$triplet-gcc" -O2 -c "$src/libcsv.c" -I"$src" -o "$work/libcsv/libcsv.o"
      "$triplet-ar" rcs "$libcsv" "$work/libcsv/libcsv.o"
    fi
  fi
else
  libcsv=$(find /usr/lib -name libcsv.a | head -1)
fi

# The toolchain.
toolchain="$work/toolchain.cmake"
{
  if [[ -n $triplet ]]; then
    echo "set(CMAKE_SYSTEM_NAME $system)"
    echo "set(CMAKE_SYSTEM_PROCESSOR ${arch%%-*})"
    echo "set(CMAKE_C_COMPILER $triplet-gcc)"
    echo "set(CMAKE_CXX_COMPILER $triplet-g++)"
    echo "set(CMAKE_FIND_ROOT_PATH $headers /usr/$triplet $sysroot)"
    echo "set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)"
    echo "set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)"
    echo "set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)"
    echo "set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)"
  elif [[ $arch == wasm ]]; then
    echo "include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)"
    echo "list(APPEND CMAKE_FIND_ROOT_PATH $headers)"
  fi
} >"$toolchain"
case "$arch" in
  wasm)
    # Emscripten's JavaScript optimizer needs Debian's node modules (acorn), which a node from
    # elsewhere does not look for.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    flags="-fexceptions"
    linker="-fexceptions -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1" ;;
  mingw) linker="-static" ;;
  x86_64-ld64) ;;
  *) linker="-static" ;;
esac

build="$work/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DVARNHOLT_WINDOW=OFF -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCHMARKS=OFF -DVARNHOLT_TOOLS=OFF \
  -DVARNHOLT_WERROR=ON -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$linker" \
  -DLIBCSV_INCLUDE_DIR="$headers" -DLIBCSV_LIBRARY="$libcsv" \
  -DCLI11_HEADERS="$headers" -DNLOHMANN_JSON_HEADERS="$headers" >"$work/configure.log"
cmake --build "$build" -j "${CROSS_JOBS:-4}" --target varnholt-calc varnholt-numbercheck \
  >"$work/build.log"

case "$arch" in
  wasm)
    # This Emscripten's loader would fetch() the .wasm file by its path where node has fetch.
    runner=(node --no-experimental-fetch)
    calc="$build/varnholt-calc.js"
    check="$build/varnholt-numbercheck.js" ;;
  mingw)
    export WINEDEBUG=-all WINEPREFIX="$work/wine"
    mkdir -p "$WINEPREFIX"
    runner=("$(command -v wine64 || echo /usr/lib/wine/wine64)")
    # One wine server for the whole run: one per command line may go away under the next.
    wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
    "$wineserver" -p
    trap '"$wineserver" -k || true' EXIT
    calc="$build/varnholt-calc.exe"
    check="$build/varnholt-numbercheck.exe" ;;
  x86_64-ld64)
    calc="$build/varnholt-calc"
    check="$build/varnholt-numbercheck" ;;
  *)
    runner=("$qemu")
    calc="$build/varnholt-calc"
    check="$build/varnholt-numbercheck" ;;
esac

echo "== $arch: number check"
"${runner[@]}" "$check"

if [[ $arch == mingw ]]; then
  # A batch file named by an absolute path, as a Unix shell writes it under wine and as
  # Windows writes it (Z:\...): the same rows as by its relative name, never an option.
  echo "== $arch: batch files named by absolute paths"
  corpus="$root/tests/corpus"
  batch_output() {
    local status=0
    (cd "$corpus" && "${runner[@]}" "$calc" batch "$1" --pattern 0.0000000000 2>/dev/null) ||
      status=$?
    echo "exit $status"
  }
  relative=$(batch_output batch-03.csv)
  windows="Z:${corpus//\//\\}\\batch-03.csv" # wine's drive Z: is the root
  for name in "$corpus/batch-03.csv" "$windows"; do
    if [[ $(batch_output "$name") != "$relative" ]]; then
      echo "mingw: batch $name differs from batch batch-03.csv"
      batch_output "$name" | head -5
      exit 1
    fi
  done
  echo "absolute names: 2 passed, 0 failed"
fi

echo "== $arch: command-line corpus (every ${every}. line)"
start=$(date +%s)
"$root/scripts/run_corpus.sh" "$work/output.txt" --timeout "$limit" --every "$every" \
  "${runner[@]}" "$calc"
expected="$work/expected.txt"
if [[ $every == 1 ]]; then
  gzip -dc "$root/tests/corpus/expected.txt.gz" >"$expected"
else
  # The same lines of the expected output.
  gzip -dc "$root/tests/corpus/expected.txt.gz" | awk -v every="$every" '
    /^### / { n++ } (n - 1) % every == 0' >"$expected"
fi
lines=$(grep -c '^### ' "$work/output.txt")
if cmp -s "$expected" "$work/output.txt"; then
  echo "$arch: $lines command lines, output identical to x86-64 ($(($(date +%s) - start)) s)"
  echo "$lines passed, 0 failed"
else
  diff "$expected" "$work/output.txt" | head -40 || true
  differing=$(diff <(awk '/^### /{n++} {print n": "$0}' "$expected") \
    <(awk '/^### /{n++} {print n": "$0}' "$work/output.txt") | grep -E '^[<>] ' |
    sed -E 's/^[<>] ([0-9]+):.*/\1/' | sort -u | wc -l)
  echo "$arch: $differing of $lines command lines differ from x86-64"
  echo "$((lines - differing)) passed, $differing failed"
  exit 1
fi
