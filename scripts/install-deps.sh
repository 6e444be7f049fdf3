#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: packages already present are not fetched again.
set -euo pipefail

packages=(
  # Building: the compiler, CMake, and clang with its sanitizer runtime for the
  # fuzzing run of `make test`.
  build-essential cmake pkg-config clang libclang-rt-14-dev
  # The window: Qt 6 widgets (with moc and the OpenGL headers Qt's GUI module
  # asks for) and the QScintilla editor.
  qt6-base-dev qt6-base-dev-tools libgl-dev libqscintilla2-qt6-dev
  # Qt's SVG module (the SVG export of charts) and libzip (the Visio export's
  # .vsdx drawings and .vssx stencils).
  qt6-svg-dev libzip-dev
  # Tests and benchmarks; the export tests read PDFs back with pdftotext and
  # open RTF files in a word processor.
  libgtest-dev libbenchmark-dev poppler-utils libreoffice-writer-nogui
  # The Visio export's drawings are opened in LibreOffice Draw by the tests
  # (converted to PDF headless, their texts read back).
  libreoffice-draw-nogui
  # Looking at the window without a display: a virtual X server and a
  # screenshot tool (`xvfb-run -a`, `import -window root`).
  xvfb xauth imagemagick
  # The class-browser benchmark measures ctags on the same code as a reference.
  universal-ctags
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
