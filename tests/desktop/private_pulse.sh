# Sourced by the desktop measuring scripts: a PulseAudio server of their own
# with one null sink, on a private runtime directory and socket, so that the
# developer's own sound server is never touched.
#   start_private_pulse DIR   exports PULSE_SERVER, XDG_RUNTIME_DIR, HOME
#   stop_private_pulse
#   start_recording_session HERE   the server in a new $tmp, silence keeping
#       its sink running as a sound card would, its monitor recorded into
#       $tmp/rec.raw, click_at and onsets built in $tmp, and all of it
#       stopped on exit (add your own processes to $pids)
start_private_pulse() {
  local dir=$1
  mkdir -p "$dir/runtime" "$dir/home"
  chmod 700 "$dir/runtime"
  export XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir/home"
  export PULSE_SERVER="unix:$dir/runtime/native"
  unset PULSE_COOKIE PULSE_SINK PULSE_SOURCE
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=no --log-target=file:"$dir/pulse.log" \
    -L "module-null-sink sink_name=speaker rate=48000 channels=1" \
    -L "module-native-protocol-unix socket=$dir/runtime/native auth-anonymous=1" \
    > /dev/null 2>&1 &
  PRIVATE_PULSE_PID=$!
  for _ in $(seq 100); do
    pactl info > /dev/null 2>&1 && { pactl set-default-sink speaker > /dev/null; return 0; }
    sleep 0.05
  done
  echo "private PulseAudio server did not start; see $dir/pulse.log" >&2
  return 1
}

stop_private_pulse() {
  [ -n "${PRIVATE_PULSE_PID:-}" ] || return 0
  kill "$PRIVATE_PULSE_PID" 2> /dev/null || true
  wait "$PRIVATE_PULSE_PID" 2> /dev/null || true
  PRIVATE_PULSE_PID=
}

start_recording_session() {
  local here=$1
  tmp=$(mktemp -d)
  pids=()
  trap stop_recording_session EXIT
  cc -O2 "$here/click_at.c" -o "$tmp/click_at" -lpulse-simple -lpulse
  cc -O2 "$here/onsets.c" -o "$tmp/onsets"
  start_private_pulse "$tmp/pulse"
  pacat --raw --rate=48000 --channels=1 --format=s16le --latency-msec=20 /dev/zero & pids+=($!)
  sleep 0.2
  parec --raw --rate=48000 --channels=1 --format=s16le --latency-msec=10 "$tmp/rec.raw" & pids+=($!)
  sleep 3  # the monitor's recording catches up with the sink
}

stop_recording_session() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  stop_private_pulse
  rm -rf "$tmp"
}
