#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the web page build-web/sigilero.html with Debian's emscripten: the
# core and its binding as one module, put with the page's script and style
# into one file that needs nothing else. Prints the page's size and SHA-256.
#
# usage: scripts/web.sh [CMAKE_OPTION...]
#        (installs emscripten with apt-get when missing; the options go to
#        the configure, as scripts/test.sh gives -DSIGILERO_WERROR=ON;
#        CMAKE_BUILD_PARALLEL_LEVEL=N builds with N jobs, else one a core)
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v emcmake >/dev/null; then
  scripts/packages.sh web
fi
# emscripten's JavaScript optimiser loads acorn, which Debian keeps here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S . -B build-web/module -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSIGILERO_BUILD_GUI=OFF -DSIGILERO_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build build-web/module -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target sigilero_web
node src/web/make_page.mjs src/web/page.html build-web/module/src/web/sigilero_module.js \
  build-web/sigilero.html
echo "build-web/sigilero.html: $(stat -c %s build-web/sigilero.html) bytes"
sha256sum build-web/sigilero.html
