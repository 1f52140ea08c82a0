/* Times a window's start: from exec to the window being mapped, and to the
 * first picture in it (the centre pixel no longer black). Used by measure.sh.
 * Usage: first_frame PROGRAM [ARGS...]; prints seconds, then ends the program
 * with SIGINT and prints its exit status. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "first_frame: no display\n");
    return 1;
  }
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const double t0 = now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  Window w = 0;
  double mapped = 0, picture = 0;
  while (!mapped) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify) {
      w = e.xmap.window;
      mapped = now() - t0;
    }
  }
  while (now() - t0 < 10) {
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    XImage* im = XGetImage(d, w, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
    const int lit = im && (XGetPixel(im, 0, 0) & 0xFFFFFF);
    if (im) XDestroyImage(im);
    if (lit) {
      picture = now() - t0;
      break;
    }
    usleep(1000);
  }
  printf("window mapped %.3f s, first picture %.3f s\n", mapped, picture);
  kill(child, SIGINT);
  int status = 0;
  waitpid(child, &status, 0);
  printf("exit status %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}
