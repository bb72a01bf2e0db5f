#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tablora needs.
# Quick when all is there; refreshes the package lists only when something is missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  libgl1-mesa-dev libsqlite3-dev
  unixodbc-dev tdsodbc
  libzint-dev libxlsxwriter-dev libxss-dev libcups2-dev
  # The names of the characters a typed text may not hold.
  libicu-dev
  xvfb xauth
  poppler-utils unzip
  # The export tests read the Excel files back with a reader of their own.
  python3-openpyxl
  # The tests read the printed labels back with a real barcode decoder.
  libzbar-dev
  # The print tests start a print server of their own (cupsd) with queues that keep what they receive.
  cups
  # scripts/format-check.sh expects Debian's version 14 of clang-format, scripts/tidy.sh version 22 of clang-tidy.
  clang-format clang-tidy-22
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js runs the tests' T-SQL check; a machine with its own Node.js (and
# npm) keeps it: Debian's npm would conflict with it.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The T-SQL parser, at the version package-lock.json pins.
(cd "$(dirname "$0")/../tests/sqlcheck" && npm ci --no-audit --no-fund --loglevel=error)
