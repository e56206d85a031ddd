/* Starts a command and prints the milliseconds until its window "Tavoro Pennaro" shows the page's
 * dark side bar, then ends the command. The side bar is the first large dark area the page draws;
 * before the page paints, the web view is blank and light.
 * Usage: first_paint <command> [arguments...]   (needs DISPLAY) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static Window find_window(Display *display, Window parent) {
  Window root, up, *children = NULL, found = 0;
  unsigned int count = 0;
  char *name = NULL;
  if (XFetchName(display, parent, &name) && name) {
    int match = strcmp(name, "Tavoro Pennaro") == 0;
    XFree(name);
    if (match) return parent;
  }
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; i++) found = find_window(display, children[i]);
  if (children) XFree(children);
  return found;
}

/* A point inside the side bar, away from its text. */
static int side_bar_painted(Display *display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return 0;
  if (attributes.width < 100 || attributes.height < 500) return 0;
  XImage *image = XGetImage(display, window, 20, attributes.height - 120, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  unsigned int brightness = ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff);
  return brightness < 3 * 80;
}

static int ignore_errors(Display *display, XErrorEvent *error) {
  (void)display;
  (void)error;
  return 0;
}

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s <command> [arguments...]\n", argv[0]);
    return 2;
  }
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "first_paint: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(ignore_errors); /* windows come and go while we look */
  double start = now_ms();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  double painted = -1;
  while (now_ms() - start < 30000) {
    Window window = find_window(display, DefaultRootWindow(display));
    if (window && side_bar_painted(display, window)) {
      painted = now_ms() - start;
      break;
    }
    usleep(2000);
  }
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  XCloseDisplay(display);
  if (painted < 0) {
    fprintf(stderr, "first_paint: no painted page within 30 s\n");
    return 1;
  }
  printf("%.0f\n", painted);
  return 0;
}
