# SPDX-License-Identifier: MIT
# Shared by scripts/run and scripts/test: installs the missing Debian packages and builds.

# Building and running: compiler, CMake, Qt 6, the command line's header libraries and Qt's
# own Chinese texts (loaded at run time), Boost's headers (the tests' second references). The
# window and its PDF sheet carry their own font; the window's start reads the font
# configuration ahead through fontconfig's own interface.
run_packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev
  libcli11-dev nlohmann-json3-dev libcsv-dev libboost-dev libxlsxwriter-dev gettext
  qt6-translations-l10n
)

# Testing adds: Google Benchmark, the fuzzing and format toolchain, a display for the window
# tests, the styles and the platform theme that the theme test runs under, the PDF tools, and
# the Debian package tools (building it, its shared-library dependencies, checking the desktop
# entry, the metainfo and the package, the manual page from --help, the icons from their
# drawing), the X damage headers of the start-up measurement's first-drawing probe and the
# session bus it measures under, and the command line's workbooks and CSV read back
# (openpyxl, LibreOffice).
test_packages=(
  libbenchmark-dev libmpfr-dev libxdamage-dev dbus
  clang clang-format libclang-rt-14-dev llvm-14
  xvfb xauth
  adwaita-qt6 qt6ct
  poppler-utils
  dpkg-dev file lintian desktop-file-utils appstream help2man man-db librsvg2-bin
  python3-openpyxl libreoffice-calc-nogui
  libxml2-utils
)

# Listening to the window with a screen reader (scripts/orca_check.sh): the X server, the
# accessibility bus and its Python bindings, Orca, speech-dispatcher with espeak-ng, and xdotool
# to type.
orca_packages=(
  xvfb at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng
  espeak-ng xdotool dbus dbus-bin
)

# The cross-checks of the command line (scripts/cross-check.sh): Debian's cross compilers, the
# user-mode emulators, Emscripten with node, MinGW-w64 with wine.
cross_packages=(
  g++-aarch64-linux-gnu g++-s390x-linux-gnu g++-powerpc64le-linux-gnu g++-i686-linux-gnu
  qemu-user emscripten nodejs g++-mingw-w64-x86-64 wine64
)

# The browser page (scripts/web): the WebAssembly compiler, Node for its build and tests (npm comes with Node from some sources, else as
# a package of its own), the font tools that write WOFF2, and the browser that the tests drive.
web_packages=(
  emscripten nodejs
  python3-fonttools python3-brotli
  chromium
)

# install_missing_packages PACKAGE...: installs those not yet installed (as root), or prints
# the apt-get line to run and stops.
install_missing_packages() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root, then run this command again:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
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
