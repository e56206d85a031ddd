#!/usr/bin/env python3
"""pack_icons.py ico OUTPUT.ico IMAGE.png...   |   pack_icons.py icns OUTPUT.icns IMAGE.png...
pack_icons.py strip IMAGE.png...

Packs square PNG images into a Windows icon file (every image stored as PNG, 32 bits per pixel)
or a macOS icon file (PNG entries of the types that hold PNG data); "strip" keeps only the
image's own chunks (IHDR, IDAT, IEND) in each file, so the renderer's extras do not ship.
"""
import struct
import sys
from pathlib import Path

# icns entry types by pixel size; each takes PNG data as it is.
ICNS_TYPES = {16: b"icp4", 32: b"icp5", 64: b"icp6", 128: b"ic07", 256: b"ic08", 512: b"ic09"}


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("pack_icons.py: not a PNG image")
    width, height = struct.unpack(">II", data[16:24])
    if width != height:
        sys.exit("pack_icons.py: image is not square")
    return width


def ico(images):
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    directory, blobs = b"", b""
    for size, data in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset + len(blobs))
        blobs += data
    return header + directory + blobs


def icns(images):
    body = b""
    for size, data in images:
        if size not in ICNS_TYPES:
            sys.exit(f"pack_icons.py: no icns entry for {size} pixels")
        body += ICNS_TYPES[size] + struct.pack(">I", 8 + len(data)) + data
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def strip(path):
    data = Path(path).read_bytes()
    png_size(data)
    kept, at = data[:8], 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        chunk = data[at:at + 12 + length]
        if chunk[4:8] in (b"IHDR", b"IDAT", b"IEND"):
            kept += chunk
        at += 12 + length
    Path(path).write_bytes(kept)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "strip":
        for path in sys.argv[2:]:
            strip(path)
        return
    if len(sys.argv) < 4 or sys.argv[1] not in ("ico", "icns"):
        sys.exit(__doc__)
    images = sorted((png_size(data), data) for data in (Path(p).read_bytes() for p in sys.argv[3:]))
    packed = ico(images) if sys.argv[1] == "ico" else icns(images)
    Path(sys.argv[2]).write_bytes(packed)


if __name__ == "__main__":
    main()
