/* Plays one click through the sound server and prints when it is heard, on
 * the system's real-time clock in microseconds: the write's time plus the
 * stream's own latency at that moment. A recording of the sink then shows
 * how far its samples lag what is heard. Used by key_to_sound.sh.
 * Usage: click_at (PULSE_SERVER etc. from the environment) */
#include <pulse/error.h>
#include <pulse/simple.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static int64_t realtime_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

int main(void) {
  const pa_sample_spec spec = {PA_SAMPLE_S16LE, 48000, 1};
  pa_buffer_attr attr;
  memset(&attr, 0xff, sizeof attr);
  attr.tlength = pa_usec_to_bytes(5000, &spec);
  int error = 0;
  pa_simple* s = pa_simple_new(NULL, "click_at", PA_STREAM_PLAYBACK, NULL, "click", &spec, NULL,
                               &attr, &error);
  if (!s) {
    fprintf(stderr, "click_at: %s\n", pa_strerror(error));
    return 1;
  }
  static int16_t block[240];                                                     /* 5 ms */
  for (int i = 0; i < 100; ++i) pa_simple_write(s, block, sizeof block, &error); /* settle */
  const pa_usec_t latency = pa_simple_get_latency(s, &error);
  const int64_t at = realtime_us();
  for (int i = 0; i < 240; ++i) block[i] = 16000;
  pa_simple_write(s, block, sizeof block, &error);
  memset(block, 0, sizeof block);
  for (int i = 0; i < 40; ++i) pa_simple_write(s, block, sizeof block, &error);
  pa_simple_drain(s, &error);
  pa_simple_free(s);
  printf("%lld\n", (long long)(at + (int64_t)latency));
  return 0;
}
