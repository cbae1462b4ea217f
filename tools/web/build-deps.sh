#!/usr/bin/env bash
# Builds the libraries the web version links (SDL2, SDL2_image, SDL2_ttf with FreeType and
# HarfBuzz, SDL2_mixer, SQLite, OpenSSL's libcrypto) for WebAssembly from Debian's own source
# packages, into one prefix.
#
#   build-deps.sh SRC_DIR PREFIX
#
# SRC_DIR holds the unpacked source packages (scripts/web fetches them with `apt-get source`);
# PREFIX receives include/ and lib/. Called by scripts/web only when the cache for the current
# Debian versions is missing; it is not incremental.
set -euo pipefail

src=$1
prefix=$2
jobs=${TENFOLD_WEB_JOBS:-4}
work="$prefix/.work"
mkdir -p "$prefix/include" "$prefix/lib" "$work"
# The game runs its background work (the remote-configuration fetch) on threads, so every
# object in the page is built for shared memory.
wasm_flags="-O2 -pthread"

# The one directory of each unpacked source package (name-version).
source_dir() {
  local d
  d=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1)
  [ -n "$d" ] || { echo "build-deps: no unpacked source for $1 in $src" >&2; exit 1; }
  echo "$d"
}

common_cmake=(
  -G "Unix Makefiles"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
  -DCMAKE_C_FLAGS="$wasm_flags"
  -DCMAKE_CXX_FLAGS="$wasm_flags"
)

cmake_package() {
  local name=$1 dir=$2
  shift 2
  echo "== $name" >&2
  emcmake cmake -S "$dir" -B "$work/$name" "${common_cmake[@]}" "$@" >"$work/$name.configure.log"
  cmake --build "$work/$name" -j "$jobs" >"$work/$name.build.log"
  cmake --install "$work/$name" >"$work/$name.install.log"
}

build_sdl2() {
cmake_package sdl2 "$(source_dir libsdl2)" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
}

build_fonts() {
# --- FreeType (no zlib, bzip2, png, brotli or HarfBuzz: the fonts shipped are plain TrueType)
cmake_package freetype "$(source_dir freetype)" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# --- HarfBuzz on FreeType
cmake_package harfbuzz "$(source_dir harfbuzz)" \
  -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF \
  -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_TESTS=OFF
}

build_sdl2_libraries() {
# --- SDL2_image: the art is SVG (nanosvg, built in); PNG through stb_image
cmake_package sdl2_image "$(source_dir libsdl2-image)" \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF

# --- SDL2_ttf with HarfBuzz shaping
cmake_package sdl2_ttf "$(source_dir libsdl2-ttf)" \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -Dharfbuzz_INCLUDE_DIR="$prefix/include/harfbuzz" -Dharfbuzz_LIBRARY="$prefix/lib/libharfbuzz.a"

# --- SDL2_mixer: every sound is WAV, decoded by SDL2_mixer itself
cmake_package sdl2_mixer "$(source_dir libsdl2-mixer)" \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVPACK=OFF
}

build_sqlite() {
# --- SQLite: the amalgamation is generated on the host (needs tclsh), then compiled for wasm
echo "== sqlite" >&2
sqlite_src=$(source_dir sqlite3)
mkdir -p "$work/sqlite-host"
( cd "$work/sqlite-host" && "$sqlite_src/configure" --disable-tcl >configure.log 2>&1 &&
  make -j "$jobs" sqlite3.c >make.log 2>&1 )
emcc $wasm_flags -c "$work/sqlite-host/sqlite3.c" -o "$work/sqlite3.o" \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -DSQLITE_DQS=0 -DSQLITE_OMIT_DEPRECATED
rm -f "$prefix/lib/libsqlite3.a"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$work/sqlite-host/sqlite3.h" "$work/sqlite-host/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$work/sqlite-host/sqlite3.h" "$prefix/include/"
}

build_crypto() {
# --- OpenSSL: libcrypto only, portable C (no assembly), no threads
echo "== openssl" >&2
ssl_src=$(source_dir openssl)
rm -rf "$work/openssl"
cp -a "$ssl_src" "$work/openssl"
(
  cd "$work/openssl"
  CC=emcc AR=emar RANLIB=emranlib CFLAGS="$wasm_flags" ./Configure linux-generic32 \
    no-asm no-threads no-shared no-dso no-engine no-async no-sock no-tests \
    no-ui-console no-afalgeng no-secure-memory no-weak-ssl-ciphers \
    --prefix="$prefix" --openssldir=/ssl >"$work/openssl.configure.log" 2>&1
  make -j "$jobs" build_generated >"$work/openssl.generated.log" 2>&1
  make -j "$jobs" libcrypto.a >"$work/openssl.build.log" 2>&1
)
cp "$work/openssl/libcrypto.a" "$prefix/lib/"
mkdir -p "$prefix/include/openssl"
cp "$work/openssl/include/openssl/"*.h "$prefix/include/openssl/"
}

# Configuring is mostly one core at a time: the independent chains run side by side, sharing
# the cores between them (SDL2 has the most to compile).
all_jobs=$jobs
half=$(( jobs / 2 > 1 ? jobs / 2 : 1 ))
quarter=$(( jobs / 4 > 1 ? jobs / 4 : 1 ))
pids=()
( jobs=$half; build_sdl2 ) & pids+=($!)
( jobs=$quarter; build_fonts ) & pids+=($!)
( jobs=$quarter; build_sqlite && build_crypto ) & pids+=($!)
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ $status -eq 0 ] || { echo "build-deps: a library failed to build (logs in $work)" >&2; exit 1; }
jobs=$all_jobs
build_sdl2_libraries

rm -rf "$work"
echo "build-deps: done in $prefix" >&2
