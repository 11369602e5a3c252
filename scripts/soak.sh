#!/usr/bin/env bash
# Soak run of Tessel on a virtual display of its own (see scripts/soak.py for the actions and
# checks). The short form (about a thousand actions) is the default; the long one:
#   scripts/soak.sh --actions 10000 [--seed N]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exec "$root/scripts/with-display.sh" /usr/bin/python3 "$root/scripts/soak.py" "$@"
