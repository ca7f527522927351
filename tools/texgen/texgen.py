#!/usr/bin/env python3
"""Writes the generated textures under content/Resources/Textures.

Standard library only (zlib + struct PNG writer), deterministic: running it
again gives the same bytes. Textures are near-white detail maps; the
materials give them their colour (_Color / _TintColor).

    python3 tools/texgen/texgen.py [CONTENT_DIR]
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, w, h, rgba):
    """rgba: bytearray of w*h*4 bytes, rows top to bottom."""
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
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def hash2(ix, iy, seed):
    n = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, y, seed, period):
    """Tileable value noise with `period` cells per unit square."""
    x *= period
    y *= period
    ix, iy = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - ix, y - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def h(a, b):
        return hash2(a % period, b % period, seed)

    top = h(ix, iy) * (1 - sx) + h(ix + 1, iy) * sx
    bot = h(ix, iy + 1) * (1 - sx) + h(ix + 1, iy + 1) * sx
    return top * (1 - sy) + bot * sy


def fbm(x, y, seed, base=4, octaves=4):
    v, amp, tot = 0.0, 1.0, 0.0
    for o in range(octaves):
        v += amp * value_noise(x, y, seed + o * 17, base << o)
        tot += amp
        amp *= 0.5
    return v / tot


def smoothstep(a, b, x):
    t = min(max((x - a) / (b - a), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def clamp8(v):
    return max(0, min(255, int(round(v * 255))))


def sheet(cell, draw):
    """4 x 4 sprite sheet, frame 0 top-left, row by row."""
    w = h = cell * 4
    px = bytearray(w * h * 4)
    for f in range(16):
        cx0, cy0 = (f % 4) * cell, (f // 4) * cell
        t = f / 15.0
        for y in range(cell):
            for x in range(cell):
                u = (x + 0.5) / cell
                v = 1.0 - (y + 0.5) / cell  # v up, as the quad's UV
                r, g, b, a = draw(u, v, t)
                i = ((cy0 + y) * w + cx0 + x) * 4
                px[i:i + 4] = bytes((clamp8(r), clamp8(g), clamp8(b), clamp8(a)))
    return w, h, px


def fog_spread(u, v, t):
    # A small print that a ring of mist swallows as it spreads and thins.
    dx, dy = u - 0.5, v - 0.5
    d = math.hypot(dx, dy)
    n = fbm(u + t * 0.15, v - t * 0.1, 11, 3, 3)
    radius = 0.10 + 0.32 * (1 - (1 - t) ** 2)
    ring = math.exp(-((d - radius) / (0.07 + 0.1 * t)) ** 2)
    core = 1 - smoothstep(0.0, radius + 0.02, d)
    mist = (0.55 * core + 0.75 * ring) * (0.6 + 0.8 * n)
    fade = (1 - t) ** 1.3
    edge = 1 - smoothstep(0.42, 0.5, d)
    a = min(1.0, mist) * fade * edge
    return 1.0, 1.0, 1.0, a


def ripple(u, v, t):
    # Two rings running out from the step, thinning as they go.
    d = math.hypot(u - 0.5, v - 0.5)
    a = 0.0
    for lag, strength in ((0.0, 1.0), (0.28, 0.6)):
        tt = t - lag
        if tt < 0:
            continue
        r = 0.05 + 0.4 * tt / (1 - lag)
        a += strength * math.exp(-((d - r) / 0.025) ** 2) * (1 - tt / (1 - lag))
    a *= 1 - smoothstep(0.44, 0.5, d)
    return 1.0, 1.0, 1.0, min(1.0, a)


def tile_map(size, draw):
    px = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            r, g, b, a = draw((x + 0.5) / size, (y + 0.5) / size)
            i = (y * size + x) * 4
            px[i:i + 4] = bytes((clamp8(r), clamp8(g), clamp8(b), clamp8(a)))
    return size, size, px


def floor_boards(u, v):
    # Paper-toned floor: 4 x 4 worn tiles with soft joints and grain.
    n = fbm(u, v, 3, 4, 4)
    gu, gv = (u * 4) % 1.0, (v * 4) % 1.0
    joint = min(gu, 1 - gu, gv, 1 - gv)
    j = 1 - 0.16 * (1 - smoothstep(0.0, 0.03, joint))
    tile = 0.96 + 0.05 * (hash2(int(u * 4), int(v * 4), 5) - 0.5)
    s = (0.9 + 0.1 * n) * j * tile
    return s, s, s * 0.98, 1.0


def wall_plaster(u, v):
    # Plaster with a faint vertical paper stripe.
    n = fbm(u, v, 7, 4, 4)
    stripe = 0.97 + 0.03 * math.cos(u * math.pi * 2 * 8)
    s = (0.88 + 0.12 * n) * stripe
    return s, s, s, 1.0


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    tex = os.path.join(content, "Resources", "Textures")
    write_png(os.path.join(tex, "Effect", "FogSpread.png"), *sheet(64, fog_spread))
    write_png(os.path.join(tex, "Effect", "WaterRipple.png"), *sheet(64, ripple))
    write_png(os.path.join(tex, "Level", "FloorTiles.png"), *tile_map(128, floor_boards))
    write_png(os.path.join(tex, "Level", "WallPlaster.png"), *tile_map(128, wall_plaster))


if __name__ == "__main__":
    main()
