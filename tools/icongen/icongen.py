#!/usr/bin/env python3
"""Draws the application icon: one SVG and PNGs of 48, 128 and 256 pixels.

The icon is a dusk-blue room seen from the front: a lit doorway in warm
paper tones, the girl in her red dress and a translucent green colour box
on the lighter floor. The SVG and the PNGs are drawn from the same shape
list, so they match. Standard library only; the output is deterministic.

    python3 tools/icongen/icongen.py [OUT_DIR]     (default packaging/linux/icons)
"""
import os
import struct
import sys
import zlib

APP_ID = "org.quietrooms.QuietRooms"
SIZE = 256  # design units

# (kind, params, colour "#rrggbb", alpha); drawn in order, all inside the
# rounded background square.
BACKGROUND = ("rrect", (0, 0, 256, 256, 52), "#2b3447", 1.0)
SHAPES = [
    ("rect", (0, 0, 256, 150), "#35415a", 1.0),                           # back wall
    ("poly", ((0, 150), (256, 150), (256, 256), (0, 256)), "#8d8a86", 1.0),  # floor
    ("poly", ((0, 150), (256, 150), (256, 166), (0, 166)), "#a39e97", 1.0),  # floor edge, lit
    ("rect", (150, 58, 52, 92), "#e9dcc0", 1.0),                          # lit doorway
    ("poly", ((150, 150), (202, 150), (226, 200), (138, 200)), "#e9dcc0", 0.45),  # light on the floor
    ("rect", (156, 168, 58, 58), "#3fcf6f", 0.78),                        # colour box
    ("rect", (156, 168, 58, 7), "#b8f5c9", 0.9),                          # its lit top edge
    ("poly", ((86, 202), (92, 202), (92, 226), (86, 226)), "#2a2224", 1.0),      # legs
    ("poly", ((100, 202), (106, 202), (106, 226), (100, 226)), "#2a2224", 1.0),
    ("poly", ((96, 128), (70, 206), (122, 206)), "#e2574c", 1.0),         # dress
    ("circle", (96, 112, 22), "#2a2224", 1.0),                            # head (dark hair)
    ("circle", (90, 116, 9), "#f0d8c4", 1.0),                             # face, turned to the light
]


def hex_rgb(c):
    return tuple(int(c[i:i + 2], 16) for i in (1, 3, 5))


def inside(kind, p, x, y):
    if kind == "rect":
        x0, y0, w, h = p
        return x0 <= x < x0 + w and y0 <= y < y0 + h
    if kind == "circle":
        cx, cy, r = p
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "rrect":
        x0, y0, w, h, r = p
        if not (x0 <= x < x0 + w and y0 <= y < y0 + h):
            return False
        cx = min(max(x, x0 + r), x0 + w - r)
        cy = min(max(y, y0 + r), y0 + h - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "poly":
        n, hit = len(p), False
        for i in range(n):
            (x1, y1), (x2, y2) = p[i], p[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    raise ValueError(kind)


def render(px):
    ss = 4
    scale = SIZE / px
    out = bytearray(px * px * 4)
    shapes = [(k, p, hex_rgb(c), a) for k, p, c, a in SHAPES]
    bg = BACKGROUND
    for j in range(px):
        for i in range(px):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(ss):
                for si in range(ss):
                    x = (i + (si + 0.5) / ss) * scale
                    y = (j + (sj + 0.5) / ss) * scale
                    if not inside(bg[0], bg[1], x, y):
                        continue
                    r, g, b = hex_rgb(bg[2])
                    for k, p, (cr, cg, cb), a in shapes:
                        if inside(k, p, x, y):
                            r, g, b = r + (cr - r) * a, g + (cg - g) * a, b + (cb - b) * a
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += 255
            n = ss * ss
            cov = acc[3] / 255
            o = (j * px + i) * 4
            if cov:
                out[o:o + 4] = bytes((round(acc[0] / cov), round(acc[1] / cov), round(acc[2] / cov), round(acc[3] / n)))
    return out


def write_png(path, w, h, rgba):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw += rgba[y * w * 4:(y + 1) * w * 4]

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def svg():
    def el(kind, p, c, a):
        op = "" if a >= 1 else f' fill-opacity="{a}"'
        if kind == "rect":
            return f'<rect x="{p[0]}" y="{p[1]}" width="{p[2]}" height="{p[3]}" fill="{c}"{op}/>'
        if kind == "circle":
            return f'<circle cx="{p[0]}" cy="{p[1]}" r="{p[2]}" fill="{c}"{op}/>'
        if kind == "rrect":
            return f'<rect x="{p[0]}" y="{p[1]}" width="{p[2]}" height="{p[3]}" rx="{p[4]}" fill="{c}"{op}/>'
        pts = " ".join(f"{x},{y}" for x, y in p)
        return f'<polygon points="{pts}" fill="{c}"{op}/>'

    k, p, c, a = BACKGROUND
    lines = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">',
        "<title>Quiet Rooms</title>",
        f'<defs><clipPath id="room"><rect x="{p[0]}" y="{p[1]}" width="{p[2]}" height="{p[3]}" rx="{p[4]}"/></clipPath></defs>',
        el(k, p, c, a),
        '<g clip-path="url(#room)">',
    ]
    lines += ["  " + el(*s) for s in SHAPES]
    lines += ["</g>", "</svg>", ""]
    return "\n".join(lines)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "linux", "icons")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, APP_ID + ".svg"), "w") as f:
        f.write(svg())
    for px in (48, 128, 256):
        write_png(os.path.join(out, f"{APP_ID}-{px}.png"), px, px, render(px))


if __name__ == "__main__":
    main()
