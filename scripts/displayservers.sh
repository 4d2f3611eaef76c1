# Display servers for the scripts that run Klavio on the displays people
# use, sourced by them: startX starts Xvfb on a free display with the
# openbox window manager framing the windows and sets X_DISPLAY; startWayland
# starts weston's headless compositor and sets WAYLAND_RUNTIME and
# WAYLAND_SOCKET; startSway starts sway's headless compositor, which draws
# its windows' frames itself, and sets SWAY_SOCKET (a path, for
# WAYLAND_DISPLAY). All are stopped, and their folder removed, on exit.
servers_work=$(mktemp -d)
chmod 700 "$servers_work"
mkdir -m 700 "$servers_work/runtime"
servers_started=""
stopServers() {
  for pid in $servers_started; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$servers_work"
}
trap stopServers EXIT INT TERM

startX() {
  exec 3>"$servers_work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$servers_work/xvfb.log" 2>&1 &
  servers_started="$servers_started $!"
  exec 3>&-
  for _ in $(seq 50); do [ -s "$servers_work/display" ] && break; sleep 0.1; done
  X_DISPLAY=":$(cat "$servers_work/display")"
  DISPLAY=$X_DISPLAY openbox >"$servers_work/openbox.log" 2>&1 &
  servers_started="$servers_started $!"
  for _ in $(seq 50); do
    DISPLAY=$X_DISPLAY xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1
  done
}

# Without input devices, and never going idle: an idle output sends no
# frame callbacks, and Qt then counts its windows as hidden.
startWayland() {
  WAYLAND_RUNTIME=$servers_work/runtime
  WAYLAND_SOCKET=klavio-displays
  XDG_RUNTIME_DIR=$WAYLAND_RUNTIME weston --backend=headless-backend.so --socket=$WAYLAND_SOCKET --idle-time=0 \
    --width=1280 --height=1024 >"$servers_work/weston.log" 2>&1 &
  servers_started="$servers_started $!"
  for _ in $(seq 50); do [ -S "$WAYLAND_RUNTIME/$WAYLAND_SOCKET" ] && break; sleep 0.1; done
}

# Every window floats, at the size it asks for, in a title bar of sway's
# (tiled, the main window would fill the output). sway focuses no window of
# its own accord: its focus changes, arriving when they will, would race the
# tests, which give the top window the keyboard as on weston (with no
# keyboard in the seat, sway's focus is all Qt activates by). sway refuses to run as
# root, so there it runs as nobody, in a runtime folder of nobody's; its
# clients find it by the socket's path.
startSway() {
  runtime=$servers_work/sway
  mkdir -m 700 "$runtime"
  cat >"$runtime/config" <<'CONFIG'
output HEADLESS-1 resolution 1280x1024
xwayland disable
for_window [app_id=".*"] floating enable
for_window [title=".*"] floating enable
no_focus [app_id=".*"]
no_focus [title=".*"]
CONFIG
  as=""
  if [ "$(id -u)" = 0 ]; then
    chown -R nobody "$runtime"
    chmod 711 "$servers_work"  # for nobody to reach its folder, and no more
    as="setpriv --reuid=nobody --regid=nogroup --clear-groups"
  fi
  $as env HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 sway -c "$runtime/config" >"$servers_work/sway.log" 2>&1 &
  servers_started="$servers_started $!"
  SWAY_SOCKET=""
  for _ in $(seq 50); do
    for socket in "$runtime"/wayland-*; do [ -S "$socket" ] && SWAY_SOCKET=$socket; done
    [ -n "$SWAY_SOCKET" ] && break
    sleep 0.1
  done
  [ -n "$SWAY_SOCKET" ] || { cat "$servers_work/sway.log"; echo "sway did not start" >&2; exit 1; }
}
