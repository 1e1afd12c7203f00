#!/usr/bin/env python3
"""Draws the program's pictures: the four 16 x 16 button images into
icons/*.png, these also at twice the size (name@2x.png) for screens scaled
to 200 %, and the application icon in the layout of the desktop's icon
theme, icons/hicolor/, at 16 to 256 pixels and as SVG, all from the same
shapes (the program's window takes every size of it), and those sizes
together as the Windows executables' icon, windows/ostrivan.ico. Standard library
only, so anyone can redraw them: python3 res/draw_icons.py"""

import math
import os
import struct
import zlib

SUBSAMPLES = 4  # per axis, for smooth edges


# A shape is its bounds, a test of whether a point is inside, and its SVG.

def rect(x0, y0, x1, y1):
    return ((x0, y0, x1, y1), lambda x, y: x0 <= x < x1 and y0 <= y < y1,
            f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}"')


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return (x0, y0, x1, y1), inside, f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}"'


def circle(cx, cy, r):
    return ((cx - r, cy - r, cx + r, cy + r), lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
            f'<circle cx="{cx}" cy="{cy}" r="{r}"')


def polygon(*points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    path = " ".join(f"{round(x, 3)},{round(y, 3)}" for x, y in points)
    return (min(xs), min(ys), max(xs), max(ys)), inside, f'<polygon points="{path}"'


def colour(hex_rgb, alpha=255):
    return tuple(int(hex_rgb[i:i + 2], 16) for i in (1, 3, 5)) + (alpha,)


def render(size, layers, drawn_at=None):
    """Paints (colour, shape) layers in order over a transparent canvas;
    shapes drawn for a canvas of `drawn_at` pixels are scaled to `size`."""
    scale = size / (drawn_at or size)
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # premultiplied
    step = 1.0 / SUBSAMPLES
    for rgba, ((bx0, by0, bx1, by1), inside, _) in layers:
        for py in range(max(0, int(by0 * scale)), min(size, int(math.ceil(by1 * scale)) + 1)):
            for px in range(max(0, int(bx0 * scale)), min(size, int(math.ceil(bx1 * scale)) + 1)):
                hits = sum(inside((px + (i + 0.5) * step) / scale, (py + (j + 0.5) * step) / scale)
                           for i in range(SUBSAMPLES) for j in range(SUBSAMPLES))
                if not hits:
                    continue
                a = rgba[3] / 255.0 * hits / (SUBSAMPLES * SUBSAMPLES)
                p = pixels[py * size + px]
                for c in range(3):
                    p[c] = rgba[c] / 255.0 * a + p[c] * (1 - a)
                p[3] = a + p[3] * (1 - a)
    return pixels


def write_png(path, size, pixels):
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # no filter
        for r, g, b, a in pixels[y * size:(y + 1) * size]:
            if a > 0:
                rows += bytes(round(min(1.0, c / a) * 255) for c in (r, g, b))
            else:
                rows += b"\0\0\0"
            rows.append(round(a * 255))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def write_ico(path, pngs):
    """An icon file of PNG images, one per size (Windows Vista and later,
    and Wine, read PNG at every size); pngs maps a size to its PNG's bytes."""
    header = struct.pack("<HHH", 0, 1, len(pngs))  # reserved, type 1: icon, count
    offset = len(header) + 16 * len(pngs)
    entries, images = b"", b""
    for size, png in sorted(pngs.items()):
        # Width and height 0 stand for 256; no palette, 1 plane, 32 bits.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), offset)
        images += png
        offset += len(png)
    with open(path, "wb") as out:
        out.write(header + entries + images)


def write_svg(path, size, layers):
    elements = "".join(f'  {svg} fill="#{r:02x}{g:02x}{b:02x}"{"" if a == 255 else f" fill-opacity={a / 255:.3f}"}/>\n'
                       for (r, g, b, a), (_, _, svg) in layers)
    with open(path, "w") as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
                  f'viewBox="0 0 {size} {size}">\n{elements}</svg>\n')


OUTLINE = colour("#404040")


def blank_page():
    return [
        (OUTLINE, polygon((2.5, 0.5), (9.8, 0.5), (13.5, 4.2), (13.5, 15.5), (2.5, 15.5))),
        (colour("#ffffff"), polygon((3.5, 1.5), (9.2, 1.5), (12.5, 4.8), (12.5, 14.5), (3.5, 14.5))),
        (OUTLINE, polygon((9.0, 1.0), (9.0, 5.0), (13.0, 5.0))),
        (colour("#d8d8d8"), polygon((9.7, 2.2), (9.7, 4.3), (11.8, 4.3))),
    ]


def open_folder():
    dark = colour("#7a5a12")
    return [
        (dark, polygon((0.5, 2.5), (5.5, 2.5), (7.0, 4.0), (13.5, 4.0), (13.5, 14.0), (0.5, 14.0))),
        (colour("#d9a62e"), polygon((1.5, 3.5), (5.1, 3.5), (6.6, 5.0), (12.5, 5.0), (12.5, 13.0), (1.5, 13.0))),
        (dark, polygon((3.0, 6.5), (15.7, 6.5), (13.0, 14.0), (0.5, 14.0))),
        (colour("#f6d36b"), polygon((3.7, 7.5), (14.3, 7.5), (12.3, 13.0), (1.9, 13.0))),
    ]


def floppy():
    return [
        (colour("#16305e"), polygon((1.0, 1.0), (13.0, 1.0), (15.0, 3.0), (15.0, 15.0), (1.0, 15.0))),
        (colour("#3a6fc4"), polygon((2.0, 2.0), (12.6, 2.0), (14.0, 3.4), (14.0, 14.0), (2.0, 14.0))),
        (colour("#c9ced6"), rect(4.0, 2.0, 11.0, 6.5)),
        (colour("#16305e"), rect(8.5, 2.8, 10.0, 5.7)),
        (colour("#ffffff"), rect(3.5, 8.5, 12.5, 14.0)),
        (colour("#9aa4b4"), rect(4.5, 10.0, 11.5, 10.8)),
        (colour("#9aa4b4"), rect(4.5, 12.0, 11.5, 12.8)),
    ]


def pencil(tip, tail, width):
    """A pencil from tail to tip: body, wooden cone, graphite point."""
    (tx, ty), (ex, ey) = tip, tail
    length = math.hypot(ex - tx, ey - ty)
    ux, uy = (ex - tx) / length, (ey - ty) / length  # from tip towards tail
    nx, ny = -uy * width / 2, ux * width / 2

    def at(along, side):
        return (tx + ux * along + nx * side, ty + uy * along + ny * side)

    cone = 3.2
    outline = 0.6
    return [
        (OUTLINE, polygon(at(-outline, 0), at(cone, -1 - outline / width * 2),
                          at(length + outline, -1 - outline / width * 2),
                          at(length + outline, 1 + outline / width * 2), at(cone, 1 + outline / width * 2))),
        (colour("#f2b632"), polygon(at(cone, -1), at(length, -1), at(length, 1), at(cone, 1))),
        (colour("#e9c89a"), polygon(at(0.2, 0), at(cone, -1), at(cone, 1))),
        (colour("#303030"), polygon(at(0.2, 0), at(1.3, -0.35), at(1.3, 0.35))),
    ]


def floppy_with_pencil():
    return floppy() + pencil(tip=(7.0, 14.5), tail=(15.3, 6.2), width=3.4)


def application_icon():
    body = colour("#ffffff")
    glass = colour("#7fb2ee")
    return [
        (colour("#1d3f73"), rounded_rect(12, 12, 244, 244, 44)),
        (colour("#2f62b0"), rounded_rect(20, 20, 236, 236, 38)),
        (body, polygon((74, 134), (98, 84), (164, 84), (192, 134))),
        (body, rounded_rect(34, 124, 222, 184, 20)),
        (glass, polygon((88, 128), (106, 94), (126, 94), (126, 128))),
        (glass, polygon((136, 128), (136, 94), (158, 94), (178, 128))),
        (colour("#e8474c"), rounded_rect(196, 138, 216, 152, 5)),
        (colour("#ffd54a"), rounded_rect(40, 138, 58, 152, 5)),
        (colour("#1d3f73"), circle(80, 186, 26)),
        (colour("#222831"), circle(80, 186, 21)),
        (colour("#c9ced6"), circle(80, 186, 9)),
        (colour("#1d3f73"), circle(176, 186, 26)),
        (colour("#222831"), circle(176, 186, 21)),
        (colour("#c9ced6"), circle(176, 186, 9)),
    ]


PICTURES = {
    "new.png": (16, blank_page),
    "open.png": (16, open_folder),
    "save.png": (16, floppy),
    "save-as.png": (16, floppy_with_pencil),
}

# Drawn again at twice the size; Qt picks "name@2x.png" on a scaled screen.
DOUBLED = ("new.png", "open.png", "save.png", "save-as.png")

# The sizes of the application icon (the theme asks for 48 at least; the
# others keep small and large views sharp).
THEME_SIZES = (16, 32, 48, 64, 128, 256)

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
    os.makedirs(folder, exist_ok=True)
    for name, (size, draw) in PICTURES.items():
        write_png(os.path.join(folder, name), size, render(size, draw()))
    for name in DOUBLED:
        size, draw = PICTURES[name]
        write_png(os.path.join(folder, name.replace(".png", "@2x.png")), 2 * size,
                  render(2 * size, draw(), drawn_at=size))
    pngs = {}
    for size in THEME_SIZES:
        theme = os.path.join(folder, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(theme, exist_ok=True)
        write_png(os.path.join(theme, "ostrivan.png"), size, render(size, application_icon(), drawn_at=256))
        with open(os.path.join(theme, "ostrivan.png"), "rb") as png:
            pngs[size] = png.read()
    write_ico(os.path.join(os.path.dirname(folder), "windows", "ostrivan.ico"), pngs)
    scalable = os.path.join(folder, "hicolor", "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    write_svg(os.path.join(scalable, "ostrivan.svg"), 256, application_icon())
