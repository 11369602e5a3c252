#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor from build/bin/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh
scripts/build.sh build
cd build/bin
exec ./tessel "$@"
