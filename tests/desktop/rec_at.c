/* Records the sound server's default source (a null sink's monitor) as raw
 * 48 kHz mono s16le into FILE until SIGINT or SIGTERM, and writes into
 * TIMES, for each block read, the index of the next sample to be read and
 * when it was taken from the sink, on the system's real-time clock in
 * microseconds: the read's time less the stream's latency then. That is the
 * recording's own clock, against which a key's time can be placed without
 * the calibration clicks key_to_sound.sh and voice_to_sound.sh use: a second
 * measurement of the same keys. Used by voice_to_sound.sh.
 * Usage: rec_at FILE TIMES   (PULSE_SERVER etc. from the environment) */
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static volatile sig_atomic_t stop;
static void on_signal(int sig) {
  (void)sig;
  stop = 1;
}

static int64_t realtime_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  FILE* out = fopen(argv[1], "wb");
  FILE* times = fopen(argv[2], "w");
  if (!out || !times) return 1;
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_signal;
  sigaction(SIGINT, &sa, NULL);
  sigaction(SIGTERM, &sa, NULL);
  const pa_sample_spec spec = {PA_SAMPLE_S16LE, 48000, 1};
  pa_buffer_attr attr;
  memset(&attr, 0xff, sizeof attr);
  attr.fragsize = pa_usec_to_bytes(10000, &spec);
  int error = 0;
  pa_simple* s =
      pa_simple_new(NULL, "rec_at", PA_STREAM_RECORD, NULL, "monitor", &spec, NULL, &attr, &error);
  if (!s) {
    fprintf(stderr, "rec_at: %s\n", pa_strerror(error));
    return 1;
  }
  static int16_t block[480]; /* 10 ms */
  long long next = 0;
  while (!stop) {
    if (pa_simple_read(s, block, sizeof block, &error) < 0) break;
    const int64_t now = realtime_us();
    const pa_usec_t latency = pa_simple_get_latency(s, &error);
    fwrite(block, sizeof block, 1, out);
    next += 480;
    fprintf(times, "%lld %lld\n", next, (long long)(now - (int64_t)latency));
  }
  pa_simple_free(s);
  fclose(times);
  return fclose(out) == 0 ? 0 : 1;
}
