/* Starts a program and prints the milliseconds until its first non-blank frame shows on the X
 * display ($DISPLAY), then stops it. Non-blank: rows sampled across the screen hold at least
 * four colours (a window not drawn yet, or filled with one colour, does not count).
 *
 *   firstframe TIMEOUT_MS COMMAND [ARGS...]     prints "<ms>" or "timeout"
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int Colours(Display* d, Window root, int w, int h) {
  unsigned long seen[8];
  int n = 0;
  for (int k = 1; k <= 24; ++k) {
    XImage* row = XGetImage(d, root, 0, h * k / 25, (unsigned)w, 1, AllPlanes, ZPixmap);
    if (!row) continue;
    for (int x = 0; x < w && n < 8; x += 3) {
      unsigned long p = XGetPixel(row, x, 0) & 0xFFFFFF;
      int known = 0;
      for (int i = 0; i < n; ++i) known |= seen[i] == p;
      if (!known) seen[n++] = p;
    }
    XDestroyImage(row);
    if (n >= 4) break;
  }
  return n;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: firstframe TIMEOUT_MS COMMAND [ARGS...]\n");
    return 2;
  }
  double timeout = atof(argv[1]);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "firstframe: no display\n");
    return 2;
  }
  Window root = DefaultRootWindow(d);
  int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
  double start = NowMs();
  pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    FILE* quiet = freopen("/dev/null", "w", stdout);
    (void)quiet;
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double at = -1;
  while (NowMs() - start < timeout) {
    if (Colours(d, root, w, h) >= 4) {
      at = NowMs() - start;
      break;
    }
    if (waitpid(child, NULL, WNOHANG) == child) {
      child = 0;
      break;
    }
    usleep(2000);
  }
  if (at >= 0)
    printf("%.0f\n", at);
  else
    printf("timeout\n");
  if (child > 0) {
    kill(-child, SIGTERM);
    for (int i = 0; i < 200 && waitpid(child, NULL, WNOHANG) == 0; ++i) usleep(10000);
    kill(-child, SIGKILL);
    waitpid(child, NULL, 0);
  }
  XCloseDisplay(d);
  return 0;
}
