#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine and a built tree alike:
#   scripts/lumera.sh run    install what is missing, build, start the program
#   scripts/lumera.sh test   install what is missing, build, run the whole test suite
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LUMERA_BUILD_DIR:-$here/build}"
mode="${1:-run}"

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-svg-dev qt6-l10n-tools
  libssl-dev libsqlite3-dev sqlite3 fonts-liberation2 fonts-dejavu-core poppler-utils
  xvfb xauth
  clang libclang-rt-14-dev clang-format
)
# The suite runs the database tests a second time on a throw-away PostgreSQL server of its own; the
# program itself only needs the driver, since a shop's server lives on another machine. The test build
# also builds the engines' bench with its libpq anchor (without libpq-dev it measures the file alone).
if [ "$mode" = test ]; then
  packages+=(postgresql-15 libpq-dev)
fi

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Memasang paket: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_tree() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  fi
  cmake --build "$build" -j2
}

install_missing
build_tree

case "$mode" in
  run)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
      echo "Tidak ada layar: menjalankan di bawah xvfb-run."
      exec xvfb-run -a "$build/src/lumera"
    fi
    exec "$build/src/lumera"
    ;;
  test)
    cd "$build"
    exec ctest --output-on-failure -j2 --timeout 300
    ;;
  *)
    echo "Pemakaian: $0 run|test" >&2
    exit 2
    ;;
esac
