#!/usr/bin/env python3
"""Writes the sample's hero: a skinned figure of boxes on seven bones and a ponytail chain, with
its hair as a part of its own ("HeroHair") and the clips idle, run and cast, as one glTF 2 file
with its buffer embedded; and beside it block.gltf, a unit cube for the stage and the target;
hair_a.gltf and hair_b.gltf, two hair parts skinned against copies of the hero's skeleton whose
joints are listed in other orders; and mount.gltf, a steed whose saddle ("mount_point") bobs as
it trots.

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
    # The ponytail: the spring-bone chain below the head's "Bip001", named as the spring bones
    # look chain roots up.
    ("Bip001", "Head", (0.0, 1.95, -0.12)),
    ("Bone107", "Bip001", (0.0, 1.92, -0.17)),
    ("Bone107_1", "Bone107", (0.0, 1.74, -0.2)),
    ("Bone107_2", "Bone107_1", (0.0, 1.56, -0.22)),
    ("Bone107_3", "Bone107_2", (0.0, 1.38, -0.24)),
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
    ((0.0, 1.83, -0.19), (0.1, 0.18, 0.08), "Bone107"),
    ((0.0, 1.65, -0.21), (0.08, 0.18, 0.07), "Bone107_1"),
    ((0.0, 1.47, -0.23), (0.06, 0.18, 0.06), "Bone107_2"),
]

# The hero's own hair and the two parts that can take its place: boxes on the head.
HAIRS = {
    "HeroHair": [((0.0, 2.02, -0.02), (0.32, 0.08, 0.32), "Head")],
    "HairA": [((0.0, 2.03, 0.0), (0.34, 0.1, 0.34), "Head"),
              ((0.0, 1.86, -0.16), (0.34, 0.36, 0.06), "Head")],
    "HairB": [((0.0, 2.12, 0.0), (0.12, 0.3, 0.12), "Head"),
              ((0.0, 2.02, 0.0), (0.3, 0.06, 0.3), "Head")],
}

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


FLOAT, USHORT, UINT = 5126, 5123, 5125


def skinned_attributes(b, pos, nrm, joints, weights):
    return {"POSITION": b.add("3f", pos, "VEC3", FLOAT, True),
            "NORMAL": b.add("3f", nrm, "VEC3", FLOAT),
            "JOINTS_0": b.add("4H", joints, "VEC4", USHORT),
            "WEIGHTS_0": b.add("4f", weights, "VEC4", FLOAT)}


def plain_primitive(b, pos, nrm, idx):
    return {"attributes": {"POSITION": b.add("3f", pos, "VEC3", FLOAT, True),
                           "NORMAL": b.add("3f", nrm, "VEC3", FLOAT)},
            "indices": b.add("I", idx, "SCALAR", UINT)}


def inverse_binds(b, bones):
    """The inverse bind matrices of the named bones: each undoes the bone's rest position."""
    ibm = []
    for bone in bones:
        x, y, z = BONES[INDEX[bone]][2]
        ibm.append([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1])
    return b.add("16f", ibm, "MAT4", FLOAT)


def add_skeleton(nodes):
    """Appends the bones as nodes, each under its parent; answers the root bone's node."""
    first = len(nodes)
    for bone, parent, p in BONES:
        local = p if parent is None else tuple(p[k] - BONES[INDEX[parent]][2][k] for k in range(3))
        nodes.append({"name": bone, "translation": list(local)})
    for bone, parent, _ in BONES:
        if parent is not None:
            nodes[first + INDEX[parent]].setdefault("children", []).append(first + INDEX[bone])
    return first


def write(out, b, **parts):
    doc = {"asset": {"version": "2.0", "generator": "tools/make_hero_model.py"}, "scene": 0,
           **parts,
           "buffers": [{"byteLength": len(b.data), "uri": "data:application/octet-stream;base64," +
                        base64.b64encode(bytes(b.data)).decode()}],
           "bufferViews": b.views, "accessors": b.accessors}
    with open(out, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


def main(out):
    b = Buffer()
    pos, nrm, joints, weights, idx = mesh()
    body = skinned_attributes(b, pos, nrm, joints, weights)
    a_idx = b.add("I", idx, "SCALAR", UINT)
    a_ibm = inverse_binds(b, [bone for bone, _, _ in BONES])
    h_pos, h_nrm, h_j, h_w, h_idx = mesh(HAIRS["HeroHair"])
    hair_attributes = skinned_attributes(b, h_pos, h_nrm, h_j, h_w)
    hair = {"name": "HeroHair", "primitives": [{"attributes": hair_attributes,
                                                 "indices": b.add("I", h_idx, "SCALAR", UINT)}]}
    nodes = [{"name": "Body", "mesh": 0, "skin": 0}, {"name": "HeroHair", "mesh": 1, "skin": 0}]
    first = add_skeleton(nodes)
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
    write(out, b, scenes=[{"nodes": [0, 1, first]}], nodes=nodes,
          meshes=[{"name": "Hero", "primitives": [{"attributes": body, "indices": a_idx}]}, hair],
          skins=[{"joints": [first + i for i in range(len(BONES))], "inverseBindMatrices": a_ibm,
                  "skeleton": first}],
          animations=animations)


def block(out):
    b = Buffer()
    pos, nrm, _, _, idx = mesh([((0.0, 0.0, 0.0), (1.0, 1.0, 1.0), "Hips")])
    write(out, b, scenes=[{"nodes": [0]}], nodes=[{"name": "Block", "mesh": 0}],
          meshes=[{"name": "Block", "primitives": [plain_primitive(b, pos, nrm, idx)]}])


def hair_part(out, name, order):
    """A hair part skinned against its own copy of the skeleton, its joints listed in `order`."""
    b = Buffer()
    slot = {bone: i for i, bone in enumerate(order)}
    pos, nrm, joints, weights, idx = mesh(HAIRS[name])
    joints = [(slot[BONES[j[0]][0]], 0, 0, 0) for j in joints]
    a = skinned_attributes(b, pos, nrm, joints, weights)
    a_idx = b.add("I", idx, "SCALAR", UINT)
    a_ibm = inverse_binds(b, order)
    nodes = [{"name": name, "mesh": 0, "skin": 0}]
    first = add_skeleton(nodes)
    write(out, b, scenes=[{"nodes": [0, first]}], nodes=nodes,
          meshes=[{"name": name, "primitives": [{"attributes": a, "indices": a_idx}]}],
          skins=[{"joints": [first + INDEX[bone] for bone in order], "inverseBindMatrices": a_ibm,
                  "skeleton": first}])


# The steed: node name, parent, local position, box size (none for an empty node).
MOUNT = [
    ("Steed", None, (0.0, 0.0, 0.0), None),
    ("Saddle", "Steed", (0.0, 0.9, 0.0), (0.6, 0.45, 1.3)),
    ("SteedHead", "Saddle", (0.0, 0.35, 0.75), (0.3, 0.35, 0.45)),
    ("mount_point", "Saddle", (0.0, -0.55, -0.05), None),  # the rider's feet: it sits astride
    ("LegFL", "Steed", (0.2, 0.35, 0.5), (0.14, 0.7, 0.14)),
    ("LegFR", "Steed", (-0.2, 0.35, 0.5), (0.14, 0.7, 0.14)),
    ("LegBL", "Steed", (0.2, 0.35, -0.5), (0.14, 0.7, 0.14)),
    ("LegBR", "Steed", (-0.2, 0.35, -0.5), (0.14, 0.7, 0.14)),
]


def mount(out):
    b = Buffer()
    names = [m[0] for m in MOUNT]
    nodes, meshes = [], []
    for name, parent, local, size in MOUNT:
        node = {"name": name, "translation": list(local)}
        if size:
            pos, nrm, _, _, idx = mesh([((0.0, 0.0, 0.0), size, "Hips")])
            meshes.append({"name": name, "primitives": [plain_primitive(b, pos, nrm, idx)]})
            node["mesh"] = len(meshes) - 1
        nodes.append(node)
    for i, (name, parent, _, _) in enumerate(MOUNT):
        if parent is not None:
            nodes[names.index(parent)].setdefault("children", []).append(i)
    saddle = MOUNT[1][2]
    animations = []
    for clip, lift, period in (("idle", 0.03, 2.0), ("trot", 0.15, 0.4)):
        t = b.add("f", [0.0, period / 2, period], "SCALAR", FLOAT, True)
        v = b.add("3f", [saddle, (saddle[0], saddle[1] + lift, saddle[2]), saddle], "VEC3", FLOAT)
        animations.append({"name": clip,
                           "samplers": [{"input": t, "output": v, "interpolation": "LINEAR"}],
                           "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}}]})
    write(out, b, scenes=[{"nodes": [0]}], nodes=nodes, meshes=meshes, animations=animations)


if __name__ == "__main__":
    path = sys.argv[1] if len(sys.argv) > 1 else "sample/assets/common/hero.gltf"
    main(path)
    folder = path.rsplit("/", 1)[0] + "/" if "/" in path else ""
    block(folder + "block.gltf")
    order = [bone for bone, _, _ in BONES]
    hair_part(folder + "hair_a.gltf", "HairA", list(reversed(order)))
    hair_part(folder + "hair_b.gltf", "HairB", order[2:] + order[:2])
    mount(folder + "mount.gltf")
