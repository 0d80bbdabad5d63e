# SPDX-License-Identifier: MIT
# Shared by scripts/run and scripts/test: installs the missing Debian packages and builds.

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcsv-dev libcli11-dev nlohmann-json3-dev
  fonts-noto-cjk
  libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  xvfb xauth
)

install_missing_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root, then run this command again:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds one preset of CMakePresets.json (dev builds into build/, asan into
# build-asan/, release into build-release/); warnings are errors under CI.
configure_and_build() {
  local preset=$1
  shift
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake --preset "$preset" -DVARNHOLT_WERROR=$werror "$@"
  cmake --build --preset "$preset" -j "$(nproc)"
}
