/* For each sample index given (a key that cut the voice), the distance in
 * milliseconds from it to where the recording falls silent (no sample at or
 * above 300 for the next QUIET_MS: 150 for a cut to silence, a few for a cut
 * by the next utterance, whose own leading quiet is about 12 ms), and the
 * largest step between two samples within 20 ms either side of that point.
 * Then the largest step between FROM and TO (the stretch where only the
 * voice sounds, not the recording's calibration clicks): the voice's own.
 * Used by voice_to_sound.sh.
 * Usage: voice_cut FILE QUIET_MS FROM TO INDEX... */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  FILE* f = fopen(argv[1], "rb");
  if (!f) return 1;
  const long quiet = atol(argv[2]) * 48;
  long from = atol(argv[3]), to = atol(argv[4]);
  fseek(f, 0, SEEK_END);
  const long n = ftell(f) / 2;
  fseek(f, 0, SEEK_SET);
  short* s = malloc((size_t)n * 2 + 2);
  if (!s || fread(s, 2, (size_t)n, f) != (size_t)n) return 1;
  for (int a = 5; a < argc; ++a) {
    const long key = atol(argv[a]);
    long quiet_from = -1;
    for (long i = key - 480 < 0 ? 0 : key - 480; i < n && i < key + 48000; ++i) {
      long j = i;
      while (j < n && j < i + quiet && abs(s[j]) < 300) ++j;
      if (j >= i + quiet) {
        quiet_from = i;
        break;
      }
      i = j;
    }
    if (quiet_from < 0) {
      printf("none\n");
      continue;
    }
    int step = 0;
    for (long i = quiet_from - 960; i < quiet_from + 960 && i + 1 < n; ++i) {
      if (i < 0) continue;
      const int d = abs(s[i + 1] - s[i]);
      if (d > step) step = d;
    }
    printf("%.2f %d\n", (quiet_from - key) / 48.0, step);
  }
  if (from < 0) from = 0;
  if (to > n) to = n;
  int largest = 0;
  for (long i = from; i + 1 < to; ++i) {
    const int d = abs(s[i + 1] - s[i]);
    if (d > largest) largest = d;
  }
  printf("largest %d\n", largest);
  return 0;
}
