#!/usr/bin/env python3
"""Writes the "Grass" object of sample/assets/common/scenes/terrain.json: instanced tufts of
grass standing on the terrain (its height field, computed as the terrain computes it), in two
batches drawn by the pipeline's own instanced draws. Run it again after changing the terrain."""
import json, math, os, random

# The terrain's settings, as the scene authors them.
SIZE, HEIGHT, FEATURE, OCTAVES, SEED = 60.0, 12.0, 16.0, 5, 7
M32 = 0xffffffff

def lattice(x, z, seed):
    h = ((x & M32) * 0x8da6b343 & M32) ^ ((z & M32) * 0xd8163841 & M32) ^ (seed * 0xcb1ab31f & M32)
    h ^= h >> 13
    h = h * 0x5bd1e995 & M32
    h ^= h >> 15
    return (h & 0xffffff) / 16777216.0

def smooth(t):
    return t * t * (3 - 2 * t)

def noise(x, z, seed):
    fx, fz = math.floor(x), math.floor(z)
    ix, iz = int(fx), int(fz)
    tx, tz = smooth(x - fx), smooth(z - fz)
    a, b = lattice(ix, iz, seed), lattice(ix + 1, iz, seed)
    c, d = lattice(ix, iz + 1, seed), lattice(ix + 1, iz + 1, seed)
    ab = a + (b - a) * tx
    return ab + ((c + (d - c) * tx) - ab) * tz

def height(x, z):
    total, weight, amplitude, frequency = 0.0, 0.0, 1.0, 1.0 / FEATURE
    for o in range(OCTAVES):
        total += amplitude * noise(x * frequency, z * frequency, SEED + o)
        weight += amplitude
        amplitude *= 0.5
        frequency *= 2
    return HEIGHT * total / weight

def tuft(rng):
    # A quad standing up, turned about Y, 0.5 to 0.9 high, its bottom on the ground.
    while True:
        x, z = rng.uniform(-26, 26), rng.uniform(-26, 26)
        y = height(x, z)
        if 3.3 < y < 7.5 and (x - 16) ** 2 + (z + 8) ** 2 > 40:  # off the lake, below the tops
            break
    yaw = rng.uniform(0, math.pi)
    h = rng.uniform(0.5, 0.9)
    w = h * 0.7
    c, s = math.cos(yaw), math.sin(yaw)
    # Columns: right (x), up (y), forward (z), position; the quad is 1 x 1 around its middle.
    return [round(v, 4) for v in [w * c, 0, -w * s, 0, 0, h, 0, 0, s, 0, c, 0, x, y + h / 2 - 0.05, z, 1]]

rng = random.Random(5)
batches = [[tuft(rng) for _ in range(500)] for _ in range(2)]
grass = {"name": "Grass", "components": [{"type": "RAZScene", "instances": [
    {"mesh": "builtin:Quad", "material": "common:materials/grass.mat", "lightmapIndex": -1,
     "matrices": b} for b in batches]}]}

path = os.path.join(os.path.dirname(__file__), "..", "assets", "common", "scenes", "terrain.json")
scene = json.load(open(path))
scene["objects"] = [o for o in scene["objects"] if o.get("name") != "Grass"] + [grass]
text = json.dumps(scene, indent=1)
open(path, "w").write(text + "\n")
print("wrote", sum(len(b) for b in batches), "tufts")
