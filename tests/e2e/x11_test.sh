#!/usr/bin/env bash
# Runs a test program on an Xvfb display of its own, on Qt's X platform.
set -euo pipefail
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb
"$@"
