# shellcheck shell=bash
# Sourced by the desktop measuring scripts: a PulseAudio server of their own
# with one null sink, on a private runtime directory and socket, so that the
# developer's own sound server is never touched.
#   start_private_pulse DIR   exports PULSE_SERVER, XDG_RUNTIME_DIR, HOME,
#       XDG_CONFIG_HOME (an empty folder: the user's remembered voice is not
#       the measured run's)
#   stop_private_pulse
#   start_recording_session HERE   the server in a new $tmp, silence keeping
#       its sink running as a sound card would, its monitor recorded into
#       $tmp/rec.raw, click_at and onsets built in $tmp, and all of it
#       stopped on exit (add your own processes to $pids)
#   finish_recording   after the second click of click_at (its time in
#       $click2, the first's in $click1): the recording stopped (and copied
#       to $KEEP_RECORDING when set), and index_of TIME_US, the sample index
#       of a moment, set up between the two clicks, whose samples are found,
#       so that the sink's clock running apart from the system's is taken
#       out; $c2 is how far (ms) the second click was from where the first
#       put it
#   median   the median of the numbers on standard input
start_private_pulse() {
  local dir=$1
  mkdir -p "$dir/runtime" "$dir/home" "$dir/config"
  chmod 700 "$dir/runtime"
  export XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir/home" XDG_CONFIG_HOME="$dir/config"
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

# click1 and click2 are the sourcing script's.
# shellcheck disable=SC2154
finish_recording() {
  sleep 3
  kill -INT "${pids[1]}"; wait "${pids[1]}" || true
  [ -n "${KEEP_RECORDING:-}" ] && cp "$tmp/rec.raw" "$KEEP_RECORDING"
  local c1
  c1=$("$tmp/onsets" "$tmp/rec.raw" 0)
  c1_index=$(echo "$c1 * 48" | bc | cut -d. -f1)
  rate_us=$(echo "scale=9; 48000 / 1000000" | bc)
  c2=$("$tmp/onsets" "$tmp/rec.raw" "$(index_of "$click2")")
  rate_us=$(echo "scale=9; ($(index_of "$click2") + $c2 * 48 - $c1_index) / ($click2 - $click1)" | bc)
}

index_of() { echo "$c1_index + ($1 - $click1) * $rate_us" | bc | cut -d. -f1; }

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print "none"; else if (NR%2) print a[(NR+1)/2]; else printf "%.2f\n", (a[NR/2]+a[NR/2+1])/2}'; }
