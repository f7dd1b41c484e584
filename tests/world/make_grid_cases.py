#!/usr/bin/env python3
"""Writes tests/script/lua/lib/grid_cases.lua: grid masks packed with Python's lzma, and the
waypoints that a separate, plain implementation of the game's search and path reduction finds on
them. Run it again after changing the maps below."""
import base64, lzma, math, random, sys

def pack(cells):
    alone = lzma.compress(bytes(cells), format=lzma.FORMAT_ALONE)
    # 5 property bytes, then the data: the 8-byte size field is not part of a grid mask.
    return base64.b64encode(alone[:5] + alone[13:]).decode()

BLOCKED = {0, 3, 7, 9}
DIRS = [(1, 0), (0, 1), (-1, 0), (0, -1), (-1, 1), (1, 1), (1, -1), (-1, -1)]

class Grid:
    def __init__(self, w, h, cells):
        self.w, self.h, self.c = w, h, cells
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h
    def blocked(self, x, y):
        if not self.inside(x, y): return True
        t = self.c[x + y * self.w]
        return t in BLOCKED or t == 10
    def find(self, sx, sy, ex, ey):
        if not self.inside(sx, sy) or not self.inside(ex, ey) or (sx, sy) == (ex, ey): return None
        if self.blocked(sx, sy) or self.blocked(ex, ey): return None
        g, parent, done, dirs = {}, {}, set(), {}
        start, queue, cur = (sx, sy), [], (sx, sy)
        while True:
            done.add(cur)
            for d, (dx, dy) in enumerate(DIRS):
                n = (cur[0] + dx, cur[1] + dy)
                if not self.inside(*n) or n == start: continue
                t = self.c[n[0] + n[1] * self.w]
                if t in (0, 7, 10) or n in done: continue
                if n == (ex, ey):
                    parent[n], dirs[n] = cur, d
                    return parent, dirs
                cost = g.get(cur, 0) + (10 if t == 5 else 15)
                if n in g and cost >= g[n]: continue
                g[n], parent[n], dirs[n] = cost, cur, d
                queue.append(n)
            while True:
                if not queue: return None
                nxt = queue.pop(0)
                if nxt in done: continue
                cur = nxt
                break
    def samples(self, p, q):
        L = math.hypot(q[0] - p[0], q[1] - p[1])
        k = 1 if L else 0
        out = []
        k = 1
        while k < L:
            out.append((round(p[0] + k * (q[0] - p[0]) / L), round(p[1] + k * (q[1] - p[1]) / L)))
            k += 1
        return out
    def way_line(self, p, q):
        if self.blocked(*q): return False
        return all(not self.blocked(*s) for s in self.samples(p, q))
    def reduce(self, found, ex, ey, rng):
        parent, dirs = found
        at = (ex, ey)
        if rng > 0:
            while at in parent:
                p = parent[at]
                if (p[0] - ex) ** 2 + (p[1] - ey) ** 2 > rng * rng: break
                at = p
        pts, before = [], -1
        while True:
            d = dirs.get(at, -1)
            if d != before: pts.append(at)
            before = d
            if at not in parent: break
            at = parent[at]
        i = 0
        while i < len(pts) - 2:
            if self.way_line(pts[i], pts[i + 2]):
                pts[i + 1] = None
                i += 2
            else:
                i += 1
        pts = [p for p in pts if p is not None]
        return list(reversed(pts))

def maze(w, h, seed):
    rnd = random.Random(seed)
    cells = [1] * (w * h)
    for i in range(w * h):
        r = rnd.random()
        cells[i] = 0 if r < 0.22 else 5 if r < 0.32 else 3 if r < 0.35 else 1
    cells[0] = cells[-1] = 1
    return cells

out = ["-- Made by tests/world/make_grid_cases.py; do not edit.", "return {"]
for seed, (w, h) in enumerate([(12, 9), (20, 20), (31, 17), (40, 40)]):
    cells = maze(w, h, seed)
    grid = Grid(w, h, cells)
    rnd = random.Random(100 + seed)
    searches = []
    for _ in range(12):
        sx, sy, ex, ey = rnd.randrange(w), rnd.randrange(h), rnd.randrange(w), rnd.randrange(h)
        rng = rnd.choice([0, 0, 2, 3])
        found = grid.find(sx, sy, ex, ey)
        path = grid.reduce(found, ex, ey, rng) if found else []
        flat = ", ".join(f"{x}, {y}" for x, y in path)
        searches.append(f"    {{ {sx}, {sy}, {ex}, {ey}, {rng}, {str(bool(found)).lower()}, {{ {flat} }} }},")
    out.append(f"  {{ width = {w}, height = {h}, mask = \"{pack(cells)}\", searches = {{")
    out.extend(searches)
    out.append("  } },")
LEGEND = {".": 1, "#": 0, "R": 5, "B": 9, "O": 3, "W": 4, "S": 2, "H": 10, "T": 8, "P": 6, "C": 7}
EDGES = ["........",
         "..###...",
         "..#B..S.",
         "..#....T",
         "...O..WH",
         "P.......", ]
cells = [LEGEND[ch] for row in EDGES for ch in row]
full = pack(cells)
raw = base64.b64decode(full)
out.append(f"  edges = {{ width = {len(EDGES[0])}, height = {len(EDGES)}, mask = \"{full}\",")
out.append(f"    truncated = \"{base64.b64encode(raw[:-6]).decode()}\",")
out.append(f"    garbage = \"{base64.b64encode(raw[:5] + bytes(random.Random(7).randbytes(40))).decode()}\",")
out.append(f"    short = \"{base64.b64encode(raw[:4]).decode()}\" }},")
# The world under the bridge: 40 x 40 way cells, tunnel cells for x 10..20.
tunnel = [8 if 10 <= x <= 20 else 1 for y in range(40) for x in range(40)]
out.append(f"  tunnel = {{ width = 40, height = 40, mask = \"{pack(tunnel)}\" }},")
out.append("}")
open(sys.argv[1] if len(sys.argv) > 1 else "tests/script/lua/lib/grid_cases.lua", "w").write("\n".join(out) + "\n")
