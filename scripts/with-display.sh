#!/usr/bin/env bash
# Runs a command on a virtual X display of its own.
export GSETTINGS_BACKEND=memory
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
