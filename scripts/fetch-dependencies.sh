#!/usr/bin/env bash
# Fills the per-user cache with what Debian 12 does not package. THIRD_PARTY.md says what each is.
#
#   fetch-dependencies.sh [linux] [windows] [test-tools]
#
# The sources and fonts are always fetched; the arguments add SDL3 built for a target, and the
# programs that only tests run.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$ROOT/scripts/packages.sh"

# Upstream tarballs of the next Debian release's source packages, which apt fetches by name.
SOURCES='
dede2b1f08d2a7c6c5ec558258de75c846c5e3ea5e5687f8b2f9d896c8467335 libsdl3_3.2.10+ds.orig.tar.xz
1624a065159acab258641de08209c4940b9b60049508b9eea35da94c8272c971 libchdr_0.0~git20240929.aaca599+dfsg.orig.tar.xz
0c092ef267edce57ba7f3f2645c861f72eaf5e76273c6c3632869423464b90a5 libzstd_1.5.7+dfsg.orig.tar.xz
60dd315c07f616887caa029408308a018ace66e3d142726a97db164b3b8f69fb zlib_1.3.dfsg+really1.3.1.orig.tar.gz
2a563c9dd926c804d91d7b84c59516678ccb32d039038049fc20eb22547c88fb vulkan-volk_1.4.304.0.orig.tar.gz
6e37284e5c8ef5f06cef273cc207f0b31cb3b63c1ea2875639e843b01da4e6d7 vulkan-loader_1.4.309.0.orig.tar.xz
a3a5820445a7dd063516bb542a5cd54ced8efc9c5a30bfbaae1bab6dec2c1a74 libstb_0.0~git20241109.5c20573+ds.orig.tar.xz
aae608dfe8213dfd05d909a57718ef82f30722c392344583d3f39050c7f29a80 xxhash_0.8.3.orig.tar.gz
291e4629d0bcb18dfdf5ba5abf9240afdb31c15496d5078e2c7f540311855b68 libsfml_2.6.2+dfsg.orig.tar.xz
22f0d44518361b12cf51f30fc9931423977af32a396e746ebf6d726c05788de6 vkbasalt_0.3.2.10.orig.tar.gz'

# npm packages.
FONTS='
d90c299060f8d6affd7ebeba37acdb5f0fd93ac596d7d781cabd70e5623f6bdb orbitron 0.4.2
3f897de6f4bb58e88f6036c8b1340cabf8a49a0de713e5005298e40ef9d1269f rajdhani 0.4.1'

SDL_OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release -DSDL_STATIC=ON
  -DSDL_{SHARED,TEST_LIBRARY,GPU,RENDER_GPU,RENDER_D3D,RENDER_D3D11,RENDER_D3D12,CAMERA}=OFF
)

mkdir -p "$GV2_CACHE/.locks" "$GV2_CACHE/logs"

# fresh DIRECTORY PIN: whether the cache's DIRECTORY was completed with this PIN.
fresh() { [[ -f $GV2_CACHE/$1/.pin && $(<"$GV2_CACHE/$1/.pin") == "$2" ]]; }

# provide DIRECTORY PIN FUNCTION [ARGUMENTS]: unless the cache's DIRECTORY is fresh, has FUNCTION
# fill it. FUNCTION runs in a scratch directory and gets the destination first; its tools write to
# the directory's own log, LOG. Each directory has a lock of its own, so that other processes may
# fill other directories meanwhile, and one waiting for this one finds it complete. Older checkouts
# take the cache's one lock to fill any directory, so a fill holds that one shared.
provide() {
  local name=$1 destination=$GV2_CACHE/$1 pin=$2 fill=$3
  fresh "$name" "$pin" && return
  LOG=$GV2_CACHE/logs/${name//\//-}.log
  (
    flock -s 8
    flock 9
    fresh "$name" "$pin" && exit
    say "Preparing $name in $GV2_CACHE"
    : >"$LOG"
    scratch=$(mktemp -d "$GV2_CACHE/scratch.XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    rm -rf "$destination"
    mkdir -p "$destination"
    cd "$scratch"
    "$fill" "$destination" "${@:4}"
    echo "$pin" >"$destination/.pin"
  ) 8>"$GV2_CACHE/.lock" 9>"$GV2_CACHE/.locks/${name//\//-}"
}

verify() {
  local expected=$1 file=$2 actual
  [[ -f $file ]] || die "the download did not bring $file; the pinned version may have been replaced"
  actual=$(sha256sum <"$file")
  [[ ${actual%% *} == "$expected" ]] || die "$file has SHA-256 ${actual%% *}, not the pinned $expected"
}

# apt-get on Debian 13's signed archive, with a private state that leaves the system's own alone.
next_release_apt() {
  local state=$GV2_CACHE/apt
  local options=(
    -o Dir::Etc::SourceList="$state/sources.list" -o Dir::Etc::SourceParts="$state/empty"
    -o Dir::State::Lists="$state/lists" -o Dir::State::status="$state/status"
    -o Dir::Cache="$PWD/apt-cache" -o APT::Sandbox::User="$(id -un)" -o Debug::NoLocking=1
  )
  mkdir -p apt-cache/archives/partial
  # The package lists are shared: one process brings them up to date while no other reads them.
  (
    flock 7
    [[ -z $(find "$state/updated" -mmin -60 2>/dev/null) ]] || exit 0
    local mirror kind keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    mirror=$(apt-get indextargets --no-release-info --format '$(REPO_URI)' \
      'Release: bookworm' 'Created-By: Packages' | sed -n 1p)
    [[ -n $mirror ]] || die "apt has no Debian 12 mirror to fetch the dependencies from"
    mkdir -p "$state"/{lists/partial,empty}
    touch "$state/status"
    for kind in deb deb-src; do
      echo "$kind [signed-by=$keyring] $mirror trixie main"
    done >"$state/sources.list"
    logged "$LOG" apt-get "${options[@]}" --error-on=any update || die "could not read the package lists"
    touch "$state/updated"
  ) 7>"$GV2_CACHE/.locks/apt" || exit
  (
    flock -s 7
    logged "$LOG" apt-get "${options[@]}" "$@" || die "download failed: apt-get $*"
  ) 7>"$GV2_CACHE/.locks/apt" || exit
}

fetch_source() {
  local destination=$1 hash=$2 file=$3
  next_release_apt source --download-only --tar-only "${file%%_*}"
  verify "$hash" "$file"
  tar xf "$file" -C "$destination" --strip-components=1
}

fetch_font() {
  local destination=$1 hash=$2 family=$3 version=$4
  logged "$LOG" npm pack "@expo-google-fonts/$family@$version" || die "download failed: font $family"
  verify "$hash" "expo-google-fonts-$family-$version.tgz"
  tar xf ./*.tgz
  cp package/*/*.ttf package/LICENSE* "$destination"
}

# SDL takes a minute to configure and defeats ccache, so it is built once for each target. Its
# configuring runs on one processor, beside anything else; its builds take all the jobs, one at a
# time.
build_sdl() {
  local prefix=$1 target=$2
  { logged "$LOG" cmake -S "$GV2_CACHE/src/libsdl3" -B build -G Ninja "${SDL_OPTIONS[@]}" \
    --toolchain "$ROOT/cmake/toolchains/$target.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" &&
    (
      flock 6
      logged "$LOG" ninja -C build -j "${JOBS:-$(nproc)}" install
    ) 6>"$GV2_CACHE/.locks/sdl-build"; } || die "could not build SDL3 for $target"
}

# Debian 12's chdman writes neither DVD images nor zstd. The newer one runs on its own C library.
fetch_chdman() {
  local destination=$1 package
  next_release_apt install -y --download-only --no-install-recommends mame-tools
  for package in apt-cache/archives/*.deb; do dpkg-deb -x "$package" "$destination"; done
  cat >"$destination/chdman" <<'SCRIPT'
#!/bin/sh
root=$(dirname "$0")
libs=$root/usr/lib/x86_64-linux-gnu
exec "$libs/ld-linux-x86-64.so.2" --library-path "$libs:$libs/pulseaudio" "$root/usr/bin/chdman" "$@"
SCRIPT
  chmod +x "$destination/chdman"
}

# Wine 8 compiles too little HLSL, so the Direct3D tests borrow Wine 10's compiler. Its wined3d is
# renamed to keep clear of Wine 8's, and both files lose the mark that makes them "builtin".
fetch_hlsl_compiler() {
  local destination=$1 library
  next_release_apt download libwine
  dpkg-deb --fsys-tarfile libwine_*.deb | tar x --wildcards --transform 's#.*/##' \
    '*x86_64-windows/d3dcompiler_47.dll' '*x86_64-windows/wined3d.dll'
  mv wined3d.dll wined3x.dll
  LC_ALL=C sed -i 's/wined3d\.dll/wined3x.dll/g' d3dcompiler_47.dll
  for library in *.dll; do printf X | dd of="$library" bs=1 seek=64 conv=notrunc status=none; done
  mv ./*.dll "$destination"
}

targets=() tools=false
for wanted in "$@"; do
  case $wanted in
    linux | windows) [[ " ${targets[*]} " == *" $wanted "* ]] || targets+=("$wanted") ;;
    test-tools) tools=true ;;
    *) die "usage: fetch-dependencies.sh [linux] [windows] [test-tools]" ;;
  esac
done

# What does not depend on each other is fetched and built side by side, each in a job of its own
# that this script waits for. With job control on, each job has a process group of its own, so a
# run that is interrupted or stopped ends the jobs' whole trees.
set -m
tasks=()
trap 'for task in "${tasks[@]}"; do kill -- "-$task" 2>/dev/null; done' EXIT

# SDL3 for each target is built from its source as soon as that is unpacked.
sdl_hash='' sdl_file='' sdl_builds=()
while read -r hash file; do
  if [[ $file == libsdl3_* ]]; then sdl_hash=$hash sdl_file=$file; fi
done <<<"$SOURCES"
for target in "${targets[@]}"; do
  fresh "sdl-$target" "$sdl_hash ${SDL_OPTIONS[*]}" || sdl_builds+=("$target")
done
provide_sdl() {
  local target builds=() failed=0 build
  provide src/libsdl3 "$sdl_hash" fetch_source "$sdl_hash" "$sdl_file"
  for target in "${sdl_builds[@]}"; do
    provide "sdl-$target" "$sdl_hash ${SDL_OPTIONS[*]}" build_sdl "$target" &
    builds+=($!)
  done
  for build in "${builds[@]}"; do wait "$build" || failed=1; done
  return "$failed"
}
if ((${#sdl_builds[@]})) || ! fresh src/libsdl3 "$sdl_hash"; then
  provide_sdl &
  tasks+=($!)
fi

while read -r hash file; do
  if [[ -n $hash && $file != libsdl3_* ]] && ! fresh "src/${file%%_*}" "$hash"; then
    provide "src/${file%%_*}" "$hash" fetch_source "$hash" "$file" &
    tasks+=($!)
  fi
done <<<"$SOURCES"
while read -r hash family version; do
  if [[ -n $hash ]] && ! fresh "fonts/$family" "$hash"; then
    command -v npm >/dev/null || require_packages npm
    provide "fonts/$family" "$hash" fetch_font "$hash" "$family" "$version" &
    tasks+=($!)
  fi
done <<<"$FONTS"
if $tools; then
  if ! fresh tools/chdman trixie; then
    provide tools/chdman trixie fetch_chdman &
    tasks+=($!)
  fi
  if ! fresh tools/hlsl trixie; then
    provide tools/hlsl trixie fetch_hlsl_compiler &
    tasks+=($!)
  fi
fi

failed=()
for task in "${tasks[@]}"; do wait "$task" || failed+=("$task"); done
tasks=()
((${#failed[@]} == 0))
