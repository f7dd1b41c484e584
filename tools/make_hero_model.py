#!/usr/bin/env python3
"""Writes the sample's hero: a skinned figure of boxes on seven bones, with the clips idle, run
and cast, as one glTF 2 file with its buffer embedded; and beside it block.gltf, a unit cube
for the stage and the target.

    tools/make_hero_model.py sample/assets/common/hero.gltf

Every vertex follows one bone. The bind pose stands the figure on the origin, facing +Z."""
import base64
import json
import math
import struct
import sys

# name, parent, joint position in the model (metres)
BONES = [
    ("Hips", None, (0.0, 1.0, 0.0)),
    ("Spine", "Hips", (0.0, 1.25, 0.0)),
    ("Head", "Spine", (0.0, 1.7, 0.0)),
    ("ArmL", "Spine", (0.3, 1.6, 0.0)),
    ("ArmR", "Spine", (-0.3, 1.6, 0.0)),
    ("LegL", "Hips", (0.12, 1.0, 0.0)),
    ("LegR", "Hips", (-0.12, 1.0, 0.0)),
]
INDEX = {b[0]: i for i, b in enumerate(BONES)}

# box centre, size, bone
BOXES = [
    ((0.0, 1.05, 0.0), (0.4, 0.2, 0.24), "Hips"),
    ((0.0, 1.4, 0.0), (0.46, 0.5, 0.26), "Spine"),
    ((0.0, 1.85, 0.0), (0.28, 0.3, 0.28), "Head"),
    ((0.33, 1.32, 0.0), (0.12, 0.58, 0.12), "ArmL"),
    ((-0.33, 1.32, 0.0), (0.12, 0.58, 0.12), "ArmR"),
    ((0.12, 0.5, 0.0), (0.15, 1.0, 0.16), "LegL"),
    ((-0.12, 0.5, 0.0), (0.15, 1.0, 0.16), "LegR"),
]

FACES = [  # normal, then two axes spanning the face (counter-clockwise seen from outside)
    ((1, 0, 0), (0, 0, -1), (0, 1, 0)),
    ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
    ((0, 1, 0), (1, 0, 0), (0, 0, -1)),
    ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
    ((0, 0, 1), (1, 0, 0), (0, 1, 0)),
    ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
]


def mesh(boxes=BOXES):
    pos, nrm, joints, weights, idx = [], [], [], [], []
    for centre, size, bone in boxes:
        half = [s / 2 for s in size]
        for n, u, v in FACES:
            base = len(pos)
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [centre[k] + half[k] * (n[k] + su * u[k] + sv * v[k]) for k in range(3)]
                pos.append(p)
                nrm.append(n)
                joints.append((INDEX[bone], 0, 0, 0))
                weights.append((1.0, 0.0, 0.0, 0.0))
            idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return pos, nrm, joints, weights, idx


def rot_x(degrees):
    a = math.radians(degrees) / 2
    return (math.sin(a), 0.0, 0.0, math.cos(a))


def rot_z(degrees):
    a = math.radians(degrees) / 2
    return (0.0, 0.0, math.sin(a), math.cos(a))


def clips():
    """name -> list of (bone, path, times, values)."""
    run_t = [0.0, 0.15, 0.3, 0.45, 0.6]
    swing = [40, 0, -40, 0, 40]
    hips = BONES[0][2]
    return {
        "idle": [
            ("Spine", "rotation", [0.0, 1.0, 2.0], [rot_x(0), rot_x(4), rot_x(0)]),
            ("Hips", "translation", [0.0, 1.0, 2.0],
             [hips, (hips[0], hips[1] - 0.02, hips[2]), hips]),
            ("ArmL", "rotation", [0.0, 2.0], [rot_z(8), rot_z(8)]),
            ("ArmR", "rotation", [0.0, 2.0], [rot_z(-8), rot_z(-8)]),
        ],
        "run": [
            ("LegL", "rotation", run_t, [rot_x(a) for a in swing]),
            ("LegR", "rotation", run_t, [rot_x(-a) for a in swing]),
            ("ArmL", "rotation", run_t, [rot_x(-0.8 * a) for a in swing]),
            ("ArmR", "rotation", run_t, [rot_x(0.8 * a) for a in swing]),
            ("Spine", "rotation", [0.0, 0.6], [rot_x(10), rot_x(10)]),
            ("Hips", "translation", [0.0, 0.15, 0.3, 0.45, 0.6],
             [(hips[0], hips[1] + d, hips[2]) for d in (0, 0.05, 0, 0.05, 0)]),
        ],
        "cast": [
            ("ArmR", "rotation", [0.0, 0.25, 0.6, 0.9], [rot_x(0), rot_x(-150), rot_x(-150),
                                                        rot_x(0)]),
            ("Spine", "rotation", [0.0, 0.25, 0.9], [rot_x(0), rot_x(-8), rot_x(0)]),
        ],
    }


class Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views, self.accessors = [], []

    def add(self, fmt, rows, kind, ctype, minmax=False):
        while len(self.data) % 4:
            self.data.append(0)
        start = len(self.data)
        for r in rows:
            self.data += struct.pack("<" + fmt, *(r if isinstance(r, (list, tuple)) else (r,)))
        self.views.append({"buffer": 0, "byteOffset": start, "byteLength": len(self.data) - start})
        acc = {"bufferView": len(self.views) - 1, "componentType": ctype, "count": len(rows),
               "type": kind}
        if minmax:
            cols = list(zip(*rows)) if isinstance(rows[0], (list, tuple)) else [rows]
            acc["min"] = [min(c) for c in cols]
            acc["max"] = [max(c) for c in cols]
        self.accessors.append(acc)
        return len(self.accessors) - 1


def main(out):
    FLOAT, USHORT, UINT = 5126, 5123, 5125
    b = Buffer()
    pos, nrm, joints, weights, idx = mesh()
    a_pos = b.add("3f", pos, "VEC3", FLOAT, True)
    a_nrm = b.add("3f", nrm, "VEC3", FLOAT)
    a_j = b.add("4H", joints, "VEC4", USHORT)
    a_w = b.add("4f", weights, "VEC4", FLOAT)
    a_idx = b.add("I", idx, "SCALAR", UINT)
    ibm = []
    for _, _, (x, y, z) in BONES:
        ibm.append([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1])
    a_ibm = b.add("16f", ibm, "MAT4", FLOAT)
    nodes = [{"name": "Body", "mesh": 0, "skin": 0}]
    first = len(nodes)
    for name, parent, p in BONES:
        local = p if parent is None else tuple(p[k] - BONES[INDEX[parent]][2][k] for k in range(3))
        nodes.append({"name": name, "translation": list(local)})
    for name, parent, _ in BONES:
        if parent is not None:
            nodes[first + INDEX[parent]].setdefault("children", []).append(first + INDEX[name])
    animations = []
    for clip, channels in clips().items():
        samplers, chans = [], []
        for bone, path, times, values in channels:
            t = b.add("f", times, "SCALAR", FLOAT, True)
            v = b.add("4f" if path == "rotation" else "3f", values,
                      "VEC4" if path == "rotation" else "VEC3", FLOAT)
            samplers.append({"input": t, "output": v, "interpolation": "LINEAR"})
            chans.append({"sampler": len(samplers) - 1,
                          "target": {"node": first + INDEX[bone], "path": path}})
        animations.append({"name": clip, "samplers": samplers, "channels": chans})
    doc = {
        "asset": {"version": "2.0", "generator": "tools/make_hero_model.py"},
        "scene": 0,
        "scenes": [{"nodes": [0, first]}],
        "nodes": nodes,
        "meshes": [{"name": "Hero", "primitives": [{
            "attributes": {"POSITION": a_pos, "NORMAL": a_nrm, "JOINTS_0": a_j, "WEIGHTS_0": a_w},
            "indices": a_idx}]}],
        "skins": [{"joints": [first + i for i in range(len(BONES))], "inverseBindMatrices": a_ibm,
                   "skeleton": first}],
        "animations": animations,
        "buffers": [{"byteLength": len(b.data), "uri": "data:application/octet-stream;base64," +
                     base64.b64encode(bytes(b.data)).decode()}],
        "bufferViews": b.views,
        "accessors": b.accessors,
    }
    with open(out, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


def block(out):
    FLOAT, UINT = 5126, 5125
    b = Buffer()
    pos, nrm, _, _, idx = mesh([((0.0, 0.0, 0.0), (1.0, 1.0, 1.0), "Hips")])
    a_pos = b.add("3f", pos, "VEC3", FLOAT, True)
    a_nrm = b.add("3f", nrm, "VEC3", FLOAT)
    a_idx = b.add("I", idx, "SCALAR", UINT)
    doc = {
        "asset": {"version": "2.0", "generator": "tools/make_hero_model.py"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"name": "Block", "mesh": 0}],
        "meshes": [{"name": "Block", "primitives": [{
            "attributes": {"POSITION": a_pos, "NORMAL": a_nrm}, "indices": a_idx}]}],
        "buffers": [{"byteLength": len(b.data), "uri": "data:application/octet-stream;base64," +
                     base64.b64encode(bytes(b.data)).decode()}],
        "bufferViews": b.views, "accessors": b.accessors,
    }
    with open(out, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    path = sys.argv[1] if len(sys.argv) > 1 else "sample/assets/common/hero.gltf"
    main(path)
    block(path.rsplit("/", 1)[0] + "/block.gltf" if "/" in path else "block.gltf")
