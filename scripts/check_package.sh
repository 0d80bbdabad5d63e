#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a finished build and checks it: lintian (no errors), the
# desktop entry and the metainfo validated, then the package unpacked into a scratch root
# from which the installed window must start and show itself (offscreen) and the installed
# command line must answer --version. A file that the install rules forget fails here.
#
#   scripts/check_package.sh [build folder, default build]
#
# With --system it also installs the package with apt on this machine, removes it again and
# compares the lists of files before and after (for a throwaway machine; needs root).
set -euo pipefail
cd "$(dirname "$0")/.."

system=no
[ "${1:-}" = "--system" ] && { system=yes; shift; }
build=${1:-build}
id=io.github.varnholt.Varnholt

fail() {
  echo "check_package: $*" >&2
  exit 1
}

# The programs the package must hold.
programs=(varnholt varnholt-calc)

echo "-- package"
rm -f "$build"/varnholt_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; fail "cpack failed"; }
deb=$(find "$build" -maxdepth 1 -name 'varnholt_*.deb' -print -quit)
[ -n "$deb" ] || fail "cpack wrote no package"
version=$(dpkg-deb -f "$deb" Version)
echo "$deb: $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
dpkg-deb -f "$deb" Depends

echo "-- lintian"
lintian --fail-on error --display-info "$deb" 2>&1 |
  { grep -v '^running with root privileges' || true; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$deb" "$stage"
share=$stage/usr/share

echo "-- desktop entry, metainfo, icons, manual pages"
desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
icon=$(sed -n 's/^Icon=//p' "$share/applications/$id.desktop")
for file in scalable/apps/$icon.svg 16x16/apps/$icon.png 48x48/apps/$icon.png \
  256x256/apps/$icon.png; do
  [ -f "$share/icons/hicolor/$file" ] || fail "icon $file is not installed"
done
# grep reads to the end (no -q): under pipefail an early exit would make strings die of
# SIGPIPE and fail the check although the name is there.
strings -e l "$stage/usr/bin/varnholt" | grep -x "$id" >/dev/null ||
  fail "the window does not name its desktop entry $id"
for program in "${programs[@]}"; do
  [ -x "$stage/usr/bin/$program" ] || fail "$program is not installed"
  [ -f "$share/man/man1/$program.1.gz" ] || fail "$program has no manual page"
  grep -q "<binary>$program</binary>" "$share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not name $program"
done
if [ -x "$stage/usr/bin/varnholt-calc" ]; then
  [ -f "$share/bash-completion/completions/varnholt-calc" ] ||
    fail "varnholt-calc has no bash completion"
  [ -f "$share/zsh/vendor-completions/_varnholt-calc" ] || fail "varnholt-calc has no zsh completion"
  # Its Chinese messages and manual page (the latter from the Chinese help).
  [ -f "$share/locale/zh_CN/LC_MESSAGES/varnholt-calc.mo" ] ||
    fail "varnholt-calc has no Chinese message catalogue"
  zcat "$share/man/zh_CN/man1/varnholt-calc.1.gz" 2>/dev/null | grep -q "显示此帮助信息并退出" ||
    fail "varnholt-calc has no Chinese manual page from its Chinese help"
fi

# Each example of the command line's --help stands on a line of its own in its manual page.
if [[ " ${programs[*]} " == *" varnholt-calc "* ]]; then
  page=$(MANWIDTH=200 man -l "$share/man/man1/varnholt-calc.1.gz" 2>/dev/null | sed 's/^ *//')
  "$stage/usr/bin/varnholt-calc" --help | sed -n '/^Examples:/,$p' | sed -n 's/^  *//p' |
    while IFS= read -r example; do
      grep -qxF "$example" <<<"$page" || fail "the manual page runs the example on: $example"
    done
  window_page=$(MANWIDTH=200 man -l "$share/man/man1/varnholt.1.gz" 2>/dev/null)
  grep -q "Menu key" <<<"$window_page" ||
    fail "the window's manual page does not describe the page menu"
fi

# shows_window PROGRAM: starts the window offscreen; the start-up hook ends it once its first
# window is on screen and painted, and reports that.
cmake --build "$build" --target startup_hook >/dev/null
hook=$(find "$build" -name libstartup_hook.so -print -quit)
shows_window() {
  local report
  report=$(QT_QPA_PLATFORM=offscreen STARTUP_T0_NS=$(date +%s%N) LD_PRELOAD=$hook \
    timeout 60 "$1" 2>&1 >/dev/null) || fail "$1 ended with status $?"
  grep '^startup_ms=' <<<"$report" || fail "$1 showed no window: $report"
}

echo "-- the installed window starts and shows itself"
shows_window "$stage/usr/bin/varnholt"

if [[ " ${programs[*]} " == *" varnholt-calc "* ]]; then
  echo "-- the installed command line answers --version"
  answer=$("$stage/usr/bin/varnholt-calc" --version)
  grep -qF "$version" <<<"$answer" || fail "varnholt-calc --version says: $answer"
  echo "$answer"
fi

if [ "$system" = yes ]; then
  echo "-- apt install and remove on this machine"
  # Where a package's files and its triggers' caches go; dpkg's and apt's own records aside.
  listing() { find /usr /etc /opt /var/lib \( -path /var/lib/dpkg -o -path /var/lib/apt \) \
    -prune -o -print | sort; }
  listing >"$stage/before.txt"
  apt-get install -y -q "$(realpath "$deb")" >/dev/null
  dpkg -L varnholt | grep -E "/usr/bin/varnholt$|\.desktop$|\.svg$"
  shows_window /usr/bin/varnholt
  apt-get remove -y -q varnholt >/dev/null
  listing >"$stage/after.txt"
  diff "$stage/before.txt" "$stage/after.txt" ||
    fail "apt remove left files behind (or took some)"
  rm -f "$stage/before.txt" "$stage/after.txt"
  echo "installed and removed cleanly"
fi
echo "check_package: all checks passed"
