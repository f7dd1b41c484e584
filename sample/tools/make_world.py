#!/usr/bin/env python3
"""Writes sample/lua/game/world/WorldData.lua: the walking grid of the sample's terrain (60 x 60
cells of one unit, packed as the game packs grid masks: Base64 of a raw LZMA stream, one cell
type a byte) and the rocks that its obstacle cells stand for. Run it again after changing them."""
import base64, lzma, os, random

SIZE = 60                  # the terrain's size in units, centred on the origin
WAY, OBSTACLE, BORDER = 1, 0, 9

def pack(cells):
    alone = lzma.compress(bytes(cells), format=lzma.FORMAT_ALONE)
    return base64.b64encode(alone[:5] + alone[13:]).decode()

rng = random.Random(11)
rocks = []
while len(rocks) < 14:
    x, z = rng.randint(-24, 22), rng.randint(-24, 22)
    w, d = rng.choice([2, 3, 4]), rng.choice([2, 3])
    if abs(x) < 6 and abs(z) < 6:  # keep the spawn point clear
        continue
    if any(abs(x - r[0]) < 7 and abs(z - r[1]) < 7 for r in rocks):
        continue
    rocks.append((x, z, w, d, rng.choice([2.5, 3.5, 5.0])))

cells = [WAY] * (SIZE * SIZE)
for y in range(SIZE):
    for x in range(SIZE):
        if x in (0, SIZE - 1) or y in (0, SIZE - 1):
            cells[x + y * SIZE] = BORDER
for (rx, rz, w, d, _) in rocks:
    # A rock covers [rx, rx + w) x [rz, rz + d) in world units; its cells and a ring of one
    # around them are obstacles, so paths keep clear of its faces.
    for z in range(rz - 1, rz + d + 1):
        for x in range(rx - 1, rx + w + 1):
            cx, cy = x + SIZE // 2, z + SIZE // 2
            if 0 <= cx < SIZE and 0 <= cy < SIZE:
                cells[cx + cy * SIZE] = OBSTACLE

out = os.path.join(os.path.dirname(__file__), "..", "lua", "game", "world", "WorldData.lua")
with open(out, "w") as f:
    f.write("-- Written by sample/tools/make_world.py: the terrain's walking grid and its rocks.\n")
    f.write("return {\n")
    f.write(f"  width = {SIZE}, height = {SIZE}, originX = {-SIZE // 2}, originZ = {-SIZE // 2},\n")
    f.write(f'  mask = "{pack(cells)}",\n')
    f.write("  -- x, z of the lower corner, width, depth and height, in units\n")
    f.write("  rocks = {\n")
    for r in rocks:
        f.write("    {%d, %d, %d, %d, %.1f},\n" % r)
    f.write("  },\n}\n")
