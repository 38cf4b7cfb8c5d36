# The Debian 12 packages that each job needs. Sourced by ./dev.

PACKAGES_BUILD=(
  ca-certificates ccache clang-19 cmake dpkg-dev g++ git glslc libasound2-dev libcurl4-openssl-dev
  libdbus-1-dev libgl-dev libpulse-dev libudev-dev libx11-dev libxcursor-dev libxext-dev
  libxfixes-dev libxi-dev libxrandr-dev libxss-dev mold ninja-build pkg-config python3 xz-utils
)
PACKAGES_WINDOWS=(g++-mingw-w64-x86-64-posix)
PACKAGES_RUN=(libgl1 libvulkan1 mesa-vulkan-drivers)
PACKAGES_TEST=(
  binutils-mipsel-linux-gnu exfat-fuse exfatprogs ffmpeg gcc-mipsel-linux-gnu googletest
  imagemagick libarchive-tools libbenchmark-dev libclang-rt-19-dev libgl1-mesa-dri llvm-19 openbox
  openssl pulseaudio pulseaudio-utils unzip vulkan-validationlayers wine wine64 x11-apps x11-utils
  xauth xdotool xorriso xvfb
)
PACKAGES_FORMAT=(clang-format-19 git)

# Installs those of the named packages that are missing.
require_packages() {
  command -v dpkg-query >/dev/null || return 0 # Not Debian: the tools are the user's to supply.
  local installed package missing=() as_root=()
  installed=$'\n'$(dpkg-query -W -f '${db:Status-Abbrev}${Package}\n' "$@" 2>/dev/null || true)$'\n'
  for package in "$@"; do
    [[ $installed == *$'\n'"ii $package"$'\n'* ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  say "Installing ${missing[*]}"
  ((EUID == 0)) || as_root=(sudo)
  local apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=300)
  { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; } >&2 ||
    die "could not install: ${missing[*]}"
}
