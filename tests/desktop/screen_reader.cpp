// Reads rectangles of the X screen for the desktop tests. Each line "x y width height" on standard
// input is answered with a line "ok width height" followed by the rectangle's pixels as red, green
// and blue bytes, row by row, or with a line "error <why>". One process serves a whole test, so a
// look at the screen costs a round trip to the X server rather than the start of an image tool,
// which took a quarter of a second of processor time each and starved the program under test.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool failed = false;

int noteError(Display *, XErrorEvent *) {
  failed = true;
  return 0;
}

/** One colour channel of an image's pixels, by its mask: where it lies and how large it grows. */
struct Channel {
  explicit Channel(unsigned long mask) : mask(mask) {
    while (!((mask >> shift) & 1)) ++shift;
    largest = mask >> shift;
  }

  /** The channel's value in `pixel`, scaled to 0..255. */
  char of(unsigned long pixel) const { return static_cast<char>(((pixel & mask) >> shift) * 255 / largest); }

  unsigned long mask;
  int shift = 0;
  unsigned long largest = 0;
};

}  // namespace

int main() {
  Display *display = XOpenDisplay(nullptr);
  if (!display) {
    std::cerr << "screen reader: cannot open the display\n";
    return 1;
  }
  // A rectangle that reaches beyond the screen is an error of that request, not of the reader.
  XSetErrorHandler(noteError);
  const Window root = DefaultRootWindow(display);

  std::string request;
  while (std::getline(std::cin, request)) {
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    if (std::sscanf(request.c_str(), "%d %d %u %u", &x, &y, &width, &height) != 4 || width == 0 || height == 0) {
      std::cout << "error expected: x y width height" << std::endl;
      continue;
    }
    failed = false;
    XImage *image = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
    if (!image || failed) {
      if (image) XDestroyImage(image);
      std::cout << "error cannot read " << width << 'x' << height << '+' << x << '+' << y << std::endl;
      continue;
    }
    const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    std::vector<char> pixels;
    pixels.reserve(std::size_t{width} * height * 3);
    for (unsigned row = 0; row < height; ++row) {
      for (unsigned column = 0; column < width; ++column) {
        const unsigned long pixel = XGetPixel(image, static_cast<int>(column), static_cast<int>(row));
        pixels.push_back(red.of(pixel));
        pixels.push_back(green.of(pixel));
        pixels.push_back(blue.of(pixel));
      }
    }
    XDestroyImage(image);
    std::cout << "ok " << width << ' ' << height << '\n';
    std::cout.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    std::cout.flush();
  }
  XCloseDisplay(display);
  return 0;
}
