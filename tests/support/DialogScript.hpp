#pragma once

// Shell functions for scripts that drive the GTK dialogs with xdotool (POSIX sh).
//   find_window TITLE   prints the id of the visible window with that exact title (xdotool's
//                       own name search does not match Japanese titles); waits up to 60 s
//   focus_window ID     gives the window the focus and checks that it took it (ids in
//                       decimal or 0x hexadecimal)
//   sync_window ID      returns once the dialog has handled every key and click sent before
//                       (the program runs with ORB_TEST_SYNC=1: it copies _ORB_SYNC_MARK to
//                       _ORB_SYNC_ACK in the order of its input); waits up to 60 s
//   typed_path ID [TEXT] after typing a path into a file chooser. With TEXT (a location entry
//                       of an open or folder dialog): returns once the dialog has handled the
//                       keys (sync_window) and its focused entry holds TEXT as typed (the
//                       dialog publishes it with each acknowledgement, in _ORB_SYNC_ENTRY);
//                       fails when it does not, within 60 s. Without TEXT (the name field of a
//                       save dialog, where a Return that comes before the name completion has
//                       read the folder can be lost, and nothing shows when it has): sync_window,
//                       then half a second for the completion
//   entry_text ID       the text of the dialog's focused entry as of its last acknowledgement
//                       (empty, and false, when the focus was not in an entry)
//   show_location ID    gives a file chooser's location entry the keyboard: Ctrl+L, which hides
//                       the entry again when it has the focus already, is pressed until the
//                       focus is in an entry
//   wait_gone TITLE     returns once no visible window has that title; waits up to 60 s
//   accept_dialog ID    presses Return in a file chooser until it has gone, has given the
//                       keyboard away or has opened a window of its own (a box): a Return that comes
//                       while the chooser fills in its name completion from the folder it has
//                       just read can be taken by the completion and do nothing else
inline constexpr const char* kDialogScriptFunctions = R"SH(find_window() {
  for i in $(seq 1 600); do
    for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
      if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then echo "$w"; return 0; fi
    done
    sleep 0.1
  done
  echo "no window named $1" >&2
  return 1
}
focus_window() {
  for i in $(seq 1 100); do
    xdotool windowfocus "$1" 2>/dev/null || true
    focused=$(xdotool getwindowfocus -f 2>/dev/null || echo 0)
    if [ $((focused)) -eq $(($1)) ]; then return 0; fi
    sleep 0.1
  done
  echo "window $1 did not take the focus" >&2
  return 1
}
read_ack() {
  xprop -id "$1" _ORB_SYNC_ACK 2>/dev/null | sed -n 's/.* = //p'
}
sync_window() {
  ack=$(read_ack "$1")
  mark=$(( ${ack:-0} + 1 ))
  for i in $(seq 1 600); do
    # Set again now and then: a window handles the mark only once it has asked for property
    # changes, which it does at its first event.
    if [ $((i % 5)) -eq 1 ]; then
      xprop -id "$1" -f _ORB_SYNC_MARK 32c -set _ORB_SYNC_MARK "$mark" 2>/dev/null ||
        { echo "window $1 is gone" >&2; return 1; }
    fi
    ack=$(read_ack "$1")
    if [ -n "$ack" ] && [ "$ack" -ge "$mark" ]; then return 0; fi
    sleep 0.1
  done
  echo "window $1 did not acknowledge its input" >&2
  return 1
}
entry_text() {
  # xprop shows an empty text without quotes.
  xprop -id "$1" -notype _ORB_SYNC_ENTRY 2>/dev/null | sed -n 's/^_ORB_SYNC_ENTRY = //p' | sed 's/^"\(.*\)"$/\1/' | grep ''
}
typed_path() {
  if [ $# -lt 2 ]; then
    sync_window "$1"
    sleep 0.5
    return 0
  fi
  for i in $(seq 1 600); do
    sync_window "$1" || return 1
    if [ "$(entry_text "$1")" = "$2" ]; then return 0; fi
    sleep 0.1
  done
  echo "the focused entry of window $1 holds '$(entry_text "$1")', not '$2'" >&2
  return 1
}
show_location() {
  for attempt in 1 2 3; do
    xdotool key ctrl+l
    sync_window "$1" || return 1
    if entry_text "$1" > /dev/null; then return 0; fi
  done
  echo "window $1 shows no location entry" >&2
  return 1
}
# True while a visible window has the name $1.
window_named() {
  for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then return 0; fi
  done
  return 1
}
# Answers the box $1 (window id) named $2 with the key $3: focuses it, waits until it has taken
# every event before the key, and presses the key; a key the box never got (it came before the
# box listened for keys) is pressed again, until the box is gone.
answer_box() {
  for attempt in $(seq 1 20); do
    window_named "$2" || return 0
    focus_window "$1" || true
    sync_window "$1" 2>/dev/null || true
    window_named "$2" || return 0
    xdotool key "$3"
    # The box has handled the key once the handshake after it comes back (or the box is gone).
    sync_window "$1" 2>/dev/null || true
    for i in $(seq 1 20); do
      window_named "$2" || return 0
      sleep 0.1
    done
  done
  echo "the window named $2 is still there" >&2
  return 1
}
# True when a window is visible now that was not in the list $1.
window_added() {
  for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
    case " $1 " in *" $w "*) ;; *) return 0 ;; esac
  done
  return 1
}
accept_dialog() {
  shown=$(echo $(xdotool search --onlyvisible --name '.*' 2>/dev/null))
  for attempt in $(seq 1 10); do
    xdotool key Return
    sync_window "$1" 2>/dev/null || return 0
    # Answering may take a moment of its own (an open dialog asks whether the file exists).
    for i in $(seq 1 30); do
      xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
      focused=$(xdotool getwindowfocus -f 2>/dev/null || echo 0)
      if [ $((focused)) -ne $(($1)) ]; then return 0; fi
      if window_added "$shown"; then return 0; fi
      sleep 0.1
    done
  done
  echo "window $1 is still open after Return" >&2
  return 1
}
wait_gone() {
  for i in $(seq 1 600); do
    window_named "$1" || return 0
    sleep 0.1
  done
  echo "the window named $1 is still there" >&2
  return 1
}
)SH";
