#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, with a home and XDG folders of its own, so
# that nothing it does (GTK's recent files, custom colours, caches) touches the user's files.
set -u
export GSETTINGS_BACKEND=memory
export NO_AT_BRIDGE=1
home=$(mktemp -d "${TMPDIR:-/tmp}/orb-display-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/runtime"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
