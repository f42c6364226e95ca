#!/usr/bin/env bash
# Runs a command (Windows programs under Wine) on a private Xvfb display.
set -u
here=$(dirname "$0")
. "$here/../e2e/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb
"$@"
