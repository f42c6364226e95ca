# Sourced by the end-to-end tests: starts a private Xvfb and stops it on exit,
# and the steps they share to drive a program on it as a person would.
# Sets DISPLAY, and settings of the program's own for this run, which no
# person's or other test's choices reach; the caller's EXIT trap should call stop_xvfb.
start_xvfb() {
    E2E_SETTINGS=$(mktemp -d)
    export XDG_CONFIG_HOME=$E2E_SETTINGS
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        sleep 0.1
    done
    DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
    [ "$DISPLAY" != ":" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

stop_xvfb() {
    [ -n "${E2E_SETTINGS:-}" ] && rm -rf "$E2E_SETTINGS"
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    return 0
}

# Waits for a window with exactly this caption; prints its id.
wait_window() {
    local caption=$1 id=""
    local pattern
    pattern="^$(printf '%s' "$caption" | sed 's/[][\.*^$()+?{}|/]/\\&/g')\$"
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Starts the program ($@) and waits for its window captioned $CAPTION; sets pid
# and win. Qt's first connection to a fresh Xvfb is refused now and then on
# these machines ("could not connect to display", seen with or without this
# program); a launch that dies of that alone is tried again, anything else fails.
launch() {
    local caption=$1; shift
    local errors
    errors=$(mktemp)
    for _ in 1 2 3; do
        "$@" 2>"$errors" &
        pid=$!
        local pattern
        pattern="^$(printf '%s' "$caption" | sed 's/[][\.*^$()+?{}|/]/\\&/g')\$"
        for _ in $(seq 100); do
            win=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1)
            [ -n "$win" ] && { rm -f "$errors"; return 0; }
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null || ! grep -q "could not connect to display" "$errors"; then
            cat "$errors"; rm -f "$errors"; return 1
        fi
        wait "$pid" 2>/dev/null
    done
    cat "$errors"; rm -f "$errors"
    return 1
}

# Chinese goes in as a person pastes it. xdotool types a character that is not on
# the keyboard by remapping a key for it, and now and then the program reads the
# key before the new map and the character is lost (seen: 礼 missing from a title).
paste_text() {
    # xclip stays behind to serve the clipboard: it must not hold the test's output open.
    printf '%s' "$1" | xclip -selection clipboard -i >/dev/null 2>&1
    xdotool key ctrl+v
}

# Presses Return in the dialog that has the focus until it goes. The name field's
# completer lists a folder's entries when the listing arrives, which can be after
# the path is typed, so its list may still be up, matching a part of the path:
# then Return only closes the list and leaves the text as typed, and a person
# presses Return again. On a loaded machine the dialog can take seconds to go.
accept_dialog() {
    local dialog
    dialog=$(xdotool getwindowfocus)
    for _ in 1 2 3; do
        xdotool key Return
        for _ in $(seq 100); do
            [ "$(xdotool getwindowfocus)" = "$dialog" ] || return 0
            sleep 0.05
        done
    done
    return 1
}

# Clicks at x,y of a window's client area of size w x h: window id, w, h, x, y.
# Where the client area starts follows from its size (left and right borders
# alike, the caption above), whatever frame the system draws, if any.
click_in_client() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    local border=$(((WIDTH - $2) / 2))
    local top=$((HEIGHT - $3 - border))
    xdotool mousemove --sync $((X + border + $4)) $((Y + top + $5)) click 1
    sleep 0.3
}

# Waits until the keyboard focus leaves window $1: a dialog has come up.
focus_leaves() { for _ in $(seq 100); do [ "$(xdotool getwindowfocus)" != "$1" ] && return 0; sleep 0.05; done; return 1; }
# Gives window $1 the focus back once a dialog has gone. Without a window manager
# nothing hands it back; a user would click the window.
focus_on() {
    for _ in $(seq 10); do [ "$(xdotool getwindowfocus)" = "$1" ] && return 0; sleep 0.05; done
    xdotool windowfocus --sync "$1"
    sleep 0.1
}
wait_file() { for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done; return 1; }
# Waits until the window with the keyboard focus is mapped and shown, as a
# person waits to see a window before typing into it or clicking on it.
focus_shown() {
    for _ in $(seq 100); do
        xwininfo -id "$(xdotool getwindowfocus)" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
        sleep 0.05
    done
    return 1
}

# Clicks at x,y of a window's client area.
click_in() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}
