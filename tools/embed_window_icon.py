#!/usr/bin/env python3
"""embed_window_icon.py OUTPUT.cpp IMAGE.png...

Compiles the window icon images into window_icon_data.cpp, smallest first. Each image must be a
square PNG; its size is read from the PNG header.
"""
import struct
import sys
from pathlib import Path

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, path):
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        sys.exit(f"embed_window_icon.py: {path} is not a PNG image")
    width, height = struct.unpack(">II", data[16:24])
    if width != height:
        sys.exit(f"embed_window_icon.py: {path} is {width}x{height}, not square")
    return width


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: embed_window_icon.py OUTPUT.cpp IMAGE.png...")
    images = []
    for name in sys.argv[2:]:
        data = Path(name).read_bytes()
        images.append((png_size(data, name), data))
    images.sort()
    arrays = []
    for index, (size, data) in enumerate(images):
        lines = ",\n    ".join(",".join(str(b) for b in data[i:i + 24]) for i in range(0, len(data), 24))
        arrays.append(f"constexpr std::array<std::uint8_t, {len(data)}> kImage{index}{{\n    {lines}\n}};\n")
    entries = "".join(f"    {{{size}, kImage{index}}},\n" for index, (size, _) in enumerate(images))
    Path(sys.argv[1]).write_text(f"""// Written by embed_window_icon.py from icons/sizes/; do not edit.
#include <array>

#include "window_icon.h"

namespace tavoro {{
namespace {{

{chr(10).join(arrays)}
constexpr std::array<IconImage, {len(images)}> kImages{{{{
{entries}}}}};

}}  // namespace

std::span<const IconImage> window_icon_images() {{ return kImages; }}

}}  // namespace tavoro
""", encoding="utf-8")


if __name__ == "__main__":
    main()
