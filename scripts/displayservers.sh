# Display servers for the scripts that run Klavio on the displays people
# use, sourced by them: startX starts Xvfb on a free display with the
# openbox window manager framing the windows and sets X_DISPLAY; startWayland
# starts weston's headless compositor and sets WAYLAND_RUNTIME and
# WAYLAND_SOCKET. Both are stopped, and their folder removed, on exit.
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
