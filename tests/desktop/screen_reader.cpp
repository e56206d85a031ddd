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

/** One colour channel of a pixel, scaled to 0..255, from the channel's mask in the image. */
unsigned char channel(unsigned long pixel, unsigned long mask) {
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const unsigned long largest = mask >> shift;
  return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / largest);
}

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
    std::vector<char> pixels;
    pixels.reserve(std::size_t{width} * height * 3);
    for (unsigned row = 0; row < height; ++row) {
      for (unsigned column = 0; column < width; ++column) {
        const unsigned long pixel = XGetPixel(image, static_cast<int>(column), static_cast<int>(row));
        pixels.push_back(static_cast<char>(channel(pixel, image->red_mask)));
        pixels.push_back(static_cast<char>(channel(pixel, image->green_mask)));
        pixels.push_back(static_cast<char>(channel(pixel, image->blue_mask)));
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
