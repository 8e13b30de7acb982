#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the program and starts it from a prepared folder beside the build:
# run/Sigilero holds the program's folder (with INFO_S-R.txt) and run/Sigilo_R
# is the working folder the program finds next to it. Installs and builds only
# what the program needs: no tests, no benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSIGILERO_BUILD_TESTS=OFF -DSIGILERO_BUILD_BENCH=OFF -DSIGILERO_BUILD_FUZZ=OFF
cmake --build build -j "$(nproc)" --target sigilero sigilero-cli
mkdir -p run/Sigilero run/Sigilo_R
cp -f resources/INFO_S-R.txt run/Sigilero/
cd run/Sigilero
if [ -x ../../build/src/gui/sigilero ]; then
  exec ../../build/src/gui/sigilero "$@"
fi
exec ../../build/src/cli/sigilero-cli --help
