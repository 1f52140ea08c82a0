/* For each sample index given, the distance in milliseconds to the first
 * loud sample at or after (index - 10 ms) in a raw 48 kHz 16-bit mono file;
 * "none" when there is none within a minute. Used by key_to_sound.sh.
 * Usage: onsets FILE INDEX... */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  FILE* f = fopen(argv[1], "rb");
  if (!f) return 1;
  fseek(f, 0, SEEK_END);
  const long n = ftell(f) / 2;
  fseek(f, 0, SEEK_SET);
  short* s = malloc((size_t)n * 2 + 2);
  if (!s || fread(s, 2, (size_t)n, f) != (size_t)n) return 1;
  for (int a = 2; a < argc; ++a) {
    const long want = atol(argv[a]);
    long i = want - 480 < 0 ? 0 : want - 480;
    while (i < n && i < want + 60L * 48000 && abs(s[i]) < 300) ++i;
    if (i >= n || i >= want + 60L * 48000) printf("none\n");
    else printf("%.2f\n", (i - want) / 48.0);
  }
  return 0;
}
