#!/usr/bin/env bash
# Builds the C/C++ libraries the browser build links (SDL2, SDL2_mixer, Bullet, yaml-cpp,
# Recast/Detour) for wasm32 from Debian's own source packages, once per version.
#
#   tools/web-libs.sh CACHE_DIR
#
# CACHE_DIR/<package>-<version>/ holds each library's install prefix; CACHE_DIR/prefix is
# a merged view of them that the game's build points at. The merged view is put together
# beside it and swapped in only when a library changed, so a build already reading it (another
# checkout sharing the cache) never finds it half made. The sources come through a private
# apt setup under CACHE_DIR/apt whose deb-src entries are derived from this machine's own
# apt sources, so the machine's apt state is never touched and no mirror is named here.
set -euo pipefail
cache=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emver=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')

# --- the private apt setup: deb-src twins of the machine's deb entries ---
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/src"
sources() {
  # one-line format
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue; cat "$f"
  done | sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p'
  # deb822 format: each stanza of Types: deb becomes a deb-src line
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "" && enabled != "no") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            printf "deb-src %s%s %s %s\n", (signed != "" ? "[signed-by=" signed "] " : ""), u[i], s[j], comps
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
        if (key == "types") types = $0; else if (key == "uris") uris = $0
        else if (key == "suites") suites = $0; else if (key == "components") comps = $0
        else if (key == "signed-by") signed = $0; else if (key == "enabled") enabled = tolower($0) }
      END { flush() }' "$f"
  done
}
sources | sort -u >"$apt_dir/sources.list"
[ -s "$apt_dir/sources.list" ] || { echo "web-libs: no apt sources to derive deb-src entries from" >&2; exit 1; }
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
[ "$(id -u)" = 0 ] || apt_opts[-1]="APT::Sandbox::User=$(id -un)"

# Source lists are refreshed at most once a day.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null | head -1)" ]; then
  apt-get "${apt_opts[@]}" -qq update
fi
version_of() { apt-cache "${apt_opts[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }

# fetch SRC_PACKAGE: unpacks the newest source of the package, prints its folder
fetch() {
  local pkg=$1 ver dir
  ver=$(version_of "$pkg")
  [ -n "$ver" ] || { echo "web-libs: no source package $pkg" >&2; exit 1; }
  dir=$apt_dir/src/$pkg-${ver//[:~]/_}
  if [ ! -d "$dir" ]; then
    (cd "$apt_dir/src" && rm -rf "tmp-$pkg" && mkdir "tmp-$pkg" && cd "tmp-$pkg" &&
      apt-get "${apt_opts[@]}" -qq source --download-only "$pkg=$ver" >/dev/null &&
      dpkg-source --no-check -x ./*.dsc tree >/dev/null && mv tree "$dir" && cd .. && rm -rf "tmp-$pkg")
  fi
  echo "$dir"
}

# build NAME SRC_PACKAGE EXCEPTIONS CMAKE_ARGS...: one emcmake build into its own prefix,
# skipped when that prefix was made for the same source version, emscripten and flags.
# EXCEPTIONS is "exceptions" for a library that reports errors by throwing (yaml-cpp), else
# "no-exceptions": this emscripten's exception support slows every call that could unwind.
build() {
  local name=$1 pkg=$2 exceptions=$3; shift 3
  local src ver prefix flags="-O2 -fno-exceptions"
  [ "$exceptions" = exceptions ] && flags="-O2 -fexceptions"
  src=$(fetch "$pkg"); ver=${src##*/$pkg-}
  prefix=$cache/$name-$ver-em$emver-$exceptions
  if [ ! -f "$prefix/.done" ]; then
    echo "web-libs: building $name $ver"
    rm -rf "$prefix" "$cache/build-$name"
    emcmake cmake -S "$src" -B "$cache/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$merged" \
      -DCMAKE_FIND_ROOT_PATH="$merged" -DBUILD_SHARED_LIBS=OFF \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >"$cache/build-$name.log" 2>&1 ||
      { tail -30 "$cache/build-$name.log" >&2; exit 1; }
    cmake --build "$cache/build-$name" -j "$jobs" >>"$cache/build-$name.log" 2>&1 &&
      cmake --install "$cache/build-$name" >>"$cache/build-$name.log" 2>&1 ||
      { tail -30 "$cache/build-$name.log" >&2; exit 1; }
    rm -rf "$cache/build-$name"
    touch "$prefix/.done"
  fi
  # the merged prefix: later libraries (SDL2_mixer) find earlier ones (SDL2) there
  cp -a "$prefix/." "$merged/"
  echo "${prefix##*/}" >>"$merged/.parts"
}

merged=$cache/prefix.new.$$
rm -rf "$merged"; mkdir -p "$merged"
trap 'rm -rf "$merged"' EXIT
build sdl2 libsdl2 no-exceptions -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build sdl2-mixer libsdl2-mixer no-exceptions -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_INSTALL=ON
build bullet bullet no-exceptions -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
build yaml-cpp yaml-cpp exceptions -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF \
  -DYAML_CPP_BUILD_CONTRIB=OFF -DYAML_BUILD_SHARED_LIBS=OFF
build recast recastnavigation no-exceptions -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF
if cmp -s "$merged/.parts" "$cache/prefix/.parts"; then
  rm -rf "$merged"
else
  rm -rf "$cache/prefix.old.$$"
  [ ! -e "$cache/prefix" ] || mv "$cache/prefix" "$cache/prefix.old.$$"
  mv "$merged" "$cache/prefix"
  rm -rf "$cache/prefix.old.$$"
fi
echo "web-libs: $cache/prefix"
