#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, with a home and XDG folders of its own, so
# that nothing it does (GTK's recent files, custom colours, caches) touches the user's files.
# The X server picks a free display number itself (-displayfd), so that runs started side by
# side never race for the same number.
set -u
export GSETTINGS_BACKEND=memory
export NO_AT_BRIDGE=1
home=$(mktemp -d "${TMPDIR:-/tmp}/orb-display-home.XXXXXX")
server=
cleanup() {
    if [[ -n "$server" ]]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/runtime"
unset WAYLAND_DISPLAY

mkfifo "$home/displayfd"
# Local connections only (no TCP); the display lives only as long as this script.
# The screen is 1280 × 1024 unless ORB_DISPLAY_SIZE asks for another (a compositor drawing at
# twice the density needs room).
# -noreset: by default the server starts over whenever its last client leaves, and a program
# that connects again at that moment (a test that quits and restarts its video) is refused.
Xvfb -displayfd 3 -screen 0 "${ORB_DISPLAY_SIZE:-1280x1024}x24" -nolisten tcp -ac -noreset 3>"$home/displayfd" 2>"$home/xvfb.log" &
server=$!
read -r -t 60 number <"$home/displayfd" || { echo "the virtual display did not start" >&2; cat "$home/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"
unset XAUTHORITY
"$@"
