/* Presses and lets go of one key through the X server's XTEST extension, as
 * xdotool does, and prints when the press reached the server, on the system's
 * real-time clock in microseconds. A shell's own clock read before
 * `xdotool key` is early by the time xdotool takes to start and connect
 * (tens of milliseconds on a busy machine); this is the key's own time.
 * Used by voice_to_sound.sh.
 * Usage: key_at KEYSYM [alt]   (DISPLAY from the environment) */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static int64_t realtime_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "key_at: cannot open the display\n");
    return 1;
  }
  const KeySym sym = XStringToKeysym(argv[1]);
  const KeyCode key = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
  if (key == 0) {
    fprintf(stderr, "key_at: no key %s\n", argv[1]);
    return 1;
  }
  const int alt = argc > 2 && strcmp(argv[2], "alt") == 0;
  const KeyCode alt_key = XKeysymToKeycode(d, XK_Alt_L);
  if (alt) {
    XTestFakeKeyEvent(d, alt_key, True, CurrentTime);
    XSync(d, False);
  }
  XTestFakeKeyEvent(d, key, True, CurrentTime);
  XSync(d, False); /* the server has taken the press: the event is on its way */
  const int64_t at = realtime_us();
  XTestFakeKeyEvent(d, key, False, CurrentTime);
  if (alt) XTestFakeKeyEvent(d, alt_key, False, CurrentTime);
  XSync(d, False);
  XCloseDisplay(d);
  printf("%lld\n", (long long)at);
  return 0;
}
