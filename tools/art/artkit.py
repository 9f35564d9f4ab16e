"""Procedural modelling kit for ShiftCity's models: smooth primitives with vertex colours, a
skeleton with rigid or blended skin weights, keyed clips with events, and a glTF 2.0 binary
writer. Standard library only; the same inputs give the same bytes.

Everything is modelled in the engine's space: left-handed, +X right, +Y up, +Z forward,
metres, with front faces whose (b - a) x (c - a) points out of the surface. The writer mirrors
X (and swaps two corners of each triangle) to produce a standard right-handed glTF file; the
engine's loader mirrors it back.
"""

import json
import math
import struct

# ---------------------------------------------------------------------------------------------
# Small vector and quaternion helpers (tuples).


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def norm(a):
    n = length(a)
    return (0.0, 1.0, 0.0) if n < 1e-12 else (a[0] / n, a[1] / n, a[2] / n)


def lerp(a, b, t):
    return a + (b - a) * t


def lerp3(a, b, t):
    return (lerp(a[0], b[0], t), lerp(a[1], b[1], t), lerp(a[2], b[2], t))


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def qaxis(axis, degrees):
    h = math.radians(degrees) * 0.5
    x, y, z = norm(axis)
    s = math.sin(h)
    return (x * s, y * s, z * s, math.cos(h))


def euler(x=0.0, y=0.0, z=0.0):
    """The engine's Euler rotation (degrees): Z first, then X, then Y."""
    return qmul(qaxis((0, 1, 0), y), qmul(qaxis((1, 0, 0), x), qaxis((0, 0, 1), z)))


def qrotate(q, v):
    x, y, z, w = q
    u = (x, y, z)
    t = mul(cross(u, v), 2.0)
    return add(add(v, mul(t, w)), cross(u, t))


def look_basis(direction):
    """An orthonormal basis (right, up, forward) whose forward is `direction`."""
    f = norm(direction)
    helper = (0.0, 1.0, 0.0) if abs(f[1]) < 0.95 else (1.0, 0.0, 0.0)
    r = norm(cross(helper, f))
    u = cross(f, r)
    return r, u, f


# ---------------------------------------------------------------------------------------------
# Geometry: a part is a list of vertices (position, normal, colour) and triangles. Parts are
# made in local coordinates, then placed, coloured and bound to bones.


class Part:
    def __init__(self):
        self.pos = []
        self.nrm = []
        self.col = []
        self.tris = []
        self.joints = []
        self.weights = []

    def vertex(self, p, n, c):
        self.pos.append(p)
        self.nrm.append(n)
        self.col.append(c)
        return len(self.pos) - 1

    def tri(self, a, b, c):
        # Keep the winding that faces out, judged by the vertices' normals.
        pa, pb, pc = self.pos[a], self.pos[b], self.pos[c]
        face = cross(sub(pb, pa), sub(pc, pa))
        avg = add(add(self.nrm[a], self.nrm[b]), self.nrm[c])
        if dot(face, avg) < 0:
            b, c = c, b
        self.tris.append((a, b, c))

    def quad(self, a, b, c, d):
        self.tri(a, b, c)
        self.tri(a, c, d)

    def extend(self, other):
        base = len(self.pos)
        self.pos += other.pos
        self.nrm += other.nrm
        self.col += other.col
        self.joints += other.joints
        self.weights += other.weights
        self.tris += [(a + base, b + base, c + base) for a, b, c in other.tris]
        return self

    def transformed(self, rotation=(0, 0, 0, 1), offset=(0, 0, 0), scale=(1, 1, 1)):
        out = Part()
        for p, n, c in zip(self.pos, self.nrm, self.col):
            sp = (p[0] * scale[0], p[1] * scale[1], p[2] * scale[2])
            # Normals under a non-uniform scale: divide by it.
            sn = norm((n[0] / scale[0], n[1] / scale[1], n[2] / scale[2]))
            out.pos.append(add(qrotate(rotation, sp), offset))
            out.nrm.append(qrotate(rotation, sn))
            out.col.append(c)
        out.joints = list(self.joints)
        out.weights = list(self.weights)
        out.tris = list(self.tris)
        return out

    def mirrored_x(self):
        out = Part()
        out.pos = [(-p[0], p[1], p[2]) for p in self.pos]
        out.nrm = [(-n[0], n[1], n[2]) for n in self.nrm]
        out.col = list(self.col)
        out.joints = list(self.joints)
        out.weights = list(self.weights)
        out.tris = [(a, c, b) for a, b, c in self.tris]
        return out

    def deformed(self, fn):
        """Moves every vertex by fn(position) and recomputes smooth normals."""
        out = Part()
        out.pos = [fn(p) for p in self.pos]
        out.col = list(self.col)
        out.joints = list(self.joints)
        out.weights = list(self.weights)
        out.tris = list(self.tris)
        out.nrm = list(self.nrm)
        out.recompute_normals()
        return out

    def recompute_normals(self):
        # Area-weighted, shared by vertices at the same place so seams stay smooth.
        key = lambda p: (round(p[0], 5), round(p[1], 5), round(p[2], 5))
        acc = {}
        for a, b, c in self.tris:
            f = cross(sub(self.pos[b], self.pos[a]), sub(self.pos[c], self.pos[a]))
            for i in (a, b, c):
                k = key(self.pos[i])
                acc[k] = add(acc.get(k, (0.0, 0.0, 0.0)), f)
        self.nrm = [norm(acc.get(key(p), (0.0, 1.0, 0.0))) for p in self.pos]

    def colored(self, color):
        self.col = [color] * len(self.pos)
        return self

    def shade(self, fn):
        """Colours each vertex by fn(position, normal)."""
        self.col = [fn(p, n) for p, n in zip(self.pos, self.nrm)]
        return self

    def bind(self, joint):
        self.joints = [(joint, 0, 0, 0)] * len(self.pos)
        self.weights = [(1.0, 0.0, 0.0, 0.0)] * len(self.pos)
        return self

    def bind_by(self, fn):
        """fn(position) -> [(joint, weight), ...] (up to four; normalised here)."""
        self.joints, self.weights = [], []
        for p in self.pos:
            pairs = [jw for jw in fn(p) if jw[1] > 1e-4]
            pairs.sort(key=lambda jw: -jw[1])
            pairs = pairs[:4] or [(0, 1.0)]
            total = sum(w for _, w in pairs)
            pairs = [(j, w / total) for j, w in pairs] + [(0, 0.0)] * (4 - len(pairs))
            self.joints.append(tuple(j for j, _ in pairs))
            self.weights.append(tuple(w for _, w in pairs))
        return self


def _axis_coords(half, radius, steps, middle):
    """Sample positions along one axis of a rounded box: dense in the two bevels."""
    inner = half - radius
    out = []
    for i in range(steps + 1):
        a = (i / steps) * (math.pi / 2)
        out.append(-inner - radius * math.cos(a))
    for i in range(1, middle):
        out.append(-inner + 2 * inner * i / middle)
    for i in range(steps + 1):
        a = (i / steps) * (math.pi / 2)
        out.append(inner + radius * math.sin(a))
    # Drop repeats (radius 0 or no middle).
    clean = []
    for v in out:
        if not clean or abs(v - clean[-1]) > 1e-7:
            clean.append(v)
    return clean


def rounded_box(size, radius=0.05, color=(1, 1, 1, 1), steps=2, middle=1):
    """A box of `size` (x, y, z) centred on the origin with edges rounded by `radius`."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    radius = max(1e-4, min(radius, hx * 0.999, hy * 0.999, hz * 0.999))
    inner = (hx - radius, hy - radius, hz - radius)
    coords = [_axis_coords(h, radius, steps, middle) for h in (hx, hy, hz)]
    part = Part()
    for axis in range(3):
        u_axis, v_axis = (axis + 1) % 3, (axis + 2) % 3
        for sign in (-1.0, 1.0):
            grid = []
            for u in coords[u_axis]:
                row = []
                for v in coords[v_axis]:
                    p = [0.0, 0.0, 0.0]
                    p[axis] = sign * (hx, hy, hz)[axis]
                    p[u_axis] = u
                    p[v_axis] = v
                    c = [max(-inner[k], min(inner[k], p[k])) for k in range(3)]
                    d = norm((p[0] - c[0], p[1] - c[1], p[2] - c[2]))
                    q = (c[0] + d[0] * radius, c[1] + d[1] * radius, c[2] + d[2] * radius)
                    row.append(part.vertex(q, d, color))
                grid.append(row)
            for i in range(len(grid) - 1):
                for j in range(len(grid[i]) - 1):
                    part.quad(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1])
    return part


def lathe(profile, segments=16, color=(1, 1, 1, 1), close=True):
    """Revolves a profile of (radius, y) points about +Y. Radius 0 ends close the shape."""
    part = Part()
    # Profile normals from neighbouring points (outward in the (r, y) plane).
    n2 = []
    for i, (r, y) in enumerate(profile):
        a = profile[max(0, i - 1)]
        b = profile[min(len(profile) - 1, i + 1)]
        dr, dy = b[0] - a[0], b[1] - a[1]
        nr, ny = dy, -dr
        ln = math.hypot(nr, ny) or 1.0
        n2.append((nr / ln, ny / ln))
    rings = []
    for i, (r, y) in enumerate(profile):
        ring = []
        for s in range(segments + 1):
            a = 2 * math.pi * s / segments
            ca, sa = math.cos(a), math.sin(a)
            p = (r * ca, y, r * sa)
            n = norm((n2[i][0] * ca, n2[i][1], n2[i][0] * sa))
            ring.append(part.vertex(p, n, color))
        rings.append(ring)
    for i in range(len(rings) - 1):
        for s in range(segments):
            a, b = rings[i][s], rings[i][s + 1]
            c, d = rings[i + 1][s + 1], rings[i + 1][s]
            if profile[i][0] < 1e-6:
                part.tri(a, c, d)
            elif profile[i + 1][0] < 1e-6:
                part.tri(a, b, c)
            else:
                part.quad(a, b, c, d)
    return part


def sphere(radius=0.5, color=(1, 1, 1, 1), segments=16, rings=10):
    profile = []
    for i in range(rings + 1):
        a = math.pi * i / rings
        profile.append((radius * math.sin(a), -radius * math.cos(a)))
    return lathe(profile, segments, color)


def ellipsoid(radii, color=(1, 1, 1, 1), segments=16, rings=10):
    return sphere(1.0, color, segments, rings).transformed(scale=radii)


def rounded_cylinder(radius, height, bevel=0.03, color=(1, 1, 1, 1), segments=20, steps=3):
    """A cylinder about +Y centred on the origin, its rims rounded."""
    bevel = max(1e-4, min(bevel, radius * 0.99, height * 0.49))
    h = height / 2
    profile = [(0.0, -h)]
    for i in range(steps + 1):
        a = (math.pi / 2) * i / steps
        profile.append((radius - bevel + bevel * math.sin(a), -h + bevel - bevel * math.cos(a)))
    for i in range(steps + 1):
        a = (math.pi / 2) * i / steps
        profile.append((radius - bevel + bevel * math.cos(a), h - bevel + bevel * math.sin(a)))
    profile.append((0.0, h))
    return lathe(profile, segments, color)


def capsule(r0, r1, length_, color=(1, 1, 1, 1), segments=14, rings=5):
    """A tapered capsule along +Y from y=0 (radius r0) to y=length_ (radius r1)."""
    profile = []
    for i in range(rings + 1):
        a = (math.pi / 2) * i / rings
        profile.append((r0 * math.sin(a), -r0 * math.cos(a)))
    for i in range(rings + 1):
        a = (math.pi / 2) * i / rings
        profile.append((r1 * math.cos(a), length_ + r1 * math.sin(a)))
    # Remove the duplicate at the seam.
    clean = []
    for p in profile:
        if not clean or abs(p[0] - clean[-1][0]) + abs(p[1] - clean[-1][1]) > 1e-7:
            clean.append(p)
    return lathe(clean, segments, color)


def cone(r0, r1, height, color=(1, 1, 1, 1), segments=12):
    return lathe([(0.0, 0.0), (r0, 0.0), (r1, height), (0.0, height)], segments, color)


def along(part, start, end):
    """Places a part made along +Y (from y=0 to its length) on the segment start -> end."""
    d = sub(end, start)
    r, _, _ = look_basis(d)
    out = Part()
    axis_y = norm(d)
    axis_x = norm(sub(r, mul(axis_y, dot(r, axis_y))))
    axis_z = cross(axis_y, axis_x)
    # (x, y, z) -> x*axis_x + y*axis_y + z*axis_z keeps the handedness when axis_z = y x x.
    for p, n, c in zip(part.pos, part.nrm, part.col):
        out.pos.append(add(start, add(add(mul(axis_x, p[0]), mul(axis_y, p[1])), mul(axis_z, p[2]))))
        out.nrm.append(norm(add(add(mul(axis_x, n[0]), mul(axis_y, n[1])), mul(axis_z, n[2]))))
        out.col.append(c)
    out.tris = list(part.tris)
    out.joints = list(part.joints)
    out.weights = list(part.weights)
    # The basis may be mirrored; re-check the winding against the normals.
    fixed = []
    for a, b, c in out.tris:
        face = cross(sub(out.pos[b], out.pos[a]), sub(out.pos[c], out.pos[a]))
        avg = add(add(out.nrm[a], out.nrm[b]), out.nrm[c])
        fixed.append((a, b, c) if dot(face, avg) >= 0 else (a, c, b))
    out.tris = fixed
    return out


def place(part, at=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    """Scales, rotates (engine Euler degrees) and moves a part."""
    out = part.transformed(euler(*rot), at, scale)
    fixed = []
    for a, b, c in out.tris:
        face = cross(sub(out.pos[b], out.pos[a]), sub(out.pos[c], out.pos[a]))
        avg = add(add(out.nrm[a], out.nrm[b]), out.nrm[c])
        fixed.append((a, b, c) if dot(face, avg) >= 0 else (a, c, b))
    out.tris = fixed
    return out


def merge(*parts):
    out = Part()
    for p in parts:
        out.extend(p)
    return out


def rgb(hex_code, a=1.0):
    hex_code = hex_code.lstrip("#")
    return (int(hex_code[0:2], 16) / 255.0, int(hex_code[2:4], 16) / 255.0,
            int(hex_code[4:6], 16) / 255.0, a)


# ---------------------------------------------------------------------------------------------
# A model: nodes (optionally meshes), an optional skeleton and clips.


class Material:
    def __init__(self, name, color=(1, 1, 1, 1), emissive=(0, 0, 0), texture=None):
        self.name = name
        self.color = color
        self.emissive = emissive
        self.texture = texture


class Node:
    def __init__(self, name, parent=None, at=(0, 0, 0), rotation=(0, 0, 0, 1)):
        self.name = name
        self.parent = parent
        self.at = at
        self.rotation = rotation
        self.primitives = []  # (Part, material index)
        self.skinned = False


class Model:
    def __init__(self, name):
        self.name = name
        self.nodes = []
        self.materials = []
        self.joints = []  # node indices of the skeleton, in bone-index order
        self.clips = []

    def material(self, name, color=(1, 1, 1, 1), emissive=(0, 0, 0), texture=None):
        for i, m in enumerate(self.materials):
            if m.name == name:
                return i
        self.materials.append(Material(name, color, emissive, texture))
        return len(self.materials) - 1

    def node(self, name, parent=None, at=(0, 0, 0), rotation=(0, 0, 0, 1)):
        assert all(n.name != name for n in self.nodes), "duplicate node " + name
        p = None if parent is None else self.index(parent)
        self.nodes.append(Node(name, p, at, rotation))
        return len(self.nodes) - 1

    def index(self, name):
        if isinstance(name, int):
            return name
        for i, n in enumerate(self.nodes):
            if n.name == name:
                return i
        raise KeyError(name)

    def joint(self, name, parent, world_at):
        """A skeleton joint placed at `world_at` (model space), unrotated in the bind pose."""
        p = None if parent is None else self.index(parent)
        local = world_at if p is None else sub(world_at, self.world_position(p))
        i = self.node(name, p, local)
        self.joints.append(i)
        return i

    def world_position(self, index):
        at = (0.0, 0.0, 0.0)
        while index is not None:
            n = self.nodes[index]
            at = add(qrotate(n.rotation, at), n.at)
            index = n.parent
        return at

    def bone(self, name):
        return self.joints.index(self.index(name))

    def mesh(self, name, parent, primitives, skinned=False):
        """A mesh node: primitives are (Part, material index); skinned parts carry weights by
        bone index and are in model space."""
        i = self.node(name, parent)
        self.nodes[i].primitives = [(p, m) for p, m in primitives if p.tris]
        self.nodes[i].skinned = skinned
        return i

    def clip(self, name, length_, keys, events=(), loop=False, fps=30):
        """keys(t) -> {joint name: (rotation quaternion, translation offset or None)}; sampled
        at `fps`. Translation offsets add to the joint's bind position."""
        frames = max(2, int(round(length_ * fps)) + 1)
        times = [length_ * i / (frames - 1) for i in range(frames)]
        channels = {}
        for t in times:
            for jname, (rot, move) in keys(t).items():
                ch = channels.setdefault(jname, {"r": [], "t": []})
                ch["r"].append(rot)
                ch["t"].append(move)
        self.clips.append({"name": name, "times": times, "channels": channels,
                           "events": list(events), "loop": loop})


# ---------------------------------------------------------------------------------------------
# glTF binary writer.


def _f(v):
    # Rounded so that tiny floating-point differences never change the bytes.
    r = round(float(v), 6)
    return 0.0 if r == 0 else r


class _Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def _view(self, blob, target=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(blob)}
        if target:
            view["target"] = target
        self.data += blob
        self.views.append(view)
        return len(self.views) - 1

    def floats(self, rows, type_, target=None, minmax=False):
        comps = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[type_]
        flat = []
        for r in rows:
            flat.extend([_f(x) for x in (r if comps > 1 else (r,))])
        blob = struct.pack("<%df" % len(flat), *flat)
        acc = {"bufferView": self._view(blob, target), "componentType": 5126,
               "count": len(rows), "type": type_}
        if minmax:
            cols = [[_f(x) for x in (r if comps > 1 else (r,))] for r in rows]
            acc["min"] = [min(c[k] for c in cols) for k in range(comps)]
            acc["max"] = [max(c[k] for c in cols) for k in range(comps)]
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def ubytes(self, rows, type_, target=None, normalized=False):
        comps = {"SCALAR": 1, "VEC4": 4}[type_]
        flat = []
        for r in rows:
            flat.extend(r if comps > 1 else (r,))
        blob = struct.pack("<%dB" % len(flat), *flat)
        acc = {"bufferView": self._view(blob, target), "componentType": 5121,
               "count": len(rows), "type": type_}
        if normalized:
            acc["normalized"] = True
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def ushorts(self, rows, type_, target=None, normalized=False):
        comps = {"SCALAR": 1, "VEC4": 4}[type_]
        flat = []
        for r in rows:
            flat.extend(r if comps > 1 else (r,))
        blob = struct.pack("<%dH" % len(flat), *flat)
        acc = {"bufferView": self._view(blob, target), "componentType": 5123,
               "count": len(rows), "type": type_}
        if normalized:
            acc["normalized"] = True
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def indices(self, values, vertex_count, target=None):
        # Two bytes an index while they fit: most parts have far fewer than 65536 corners.
        small = vertex_count < 65536
        blob = struct.pack("<%d%s" % (len(values), "H" if small else "I"), *values)
        self.accessors.append({"bufferView": self._view(blob, target),
                               "componentType": 5123 if small else 5125,
                               "count": len(values), "type": "SCALAR"})
        return len(self.accessors) - 1


def _byte_weights(w):
    """Four weights as bytes summing to exactly 255 (the largest takes the rounding)."""
    q = [int(round(max(0.0, x) * 255)) for x in w]
    q[0] += 255 - sum(q)
    return tuple(max(0, min(255, x)) for x in q)


def _welded(part, skinned):
    """The part with corners that are the same in every written attribute merged (the seams of
    the primitives repeat them), so each is stored once."""
    out = Part()
    seen = {}
    remap = []
    for i, (p, n, c) in enumerate(zip(part.pos, part.nrm, part.col)):
        key = (tuple(_f(x) for x in p), tuple(round(x, 4) for x in n),
               tuple(int(round(max(0, min(1, x)) * 255)) for x in c))
        if skinned:
            key += (tuple(part.joints[i]), _byte_weights(part.weights[i]))
        k = seen.get(key)
        if k is None:
            k = seen[key] = len(out.pos)
            out.pos.append(p)
            out.nrm.append(n)
            out.col.append(c)
            if skinned:
                out.joints.append(part.joints[i])
                out.weights.append(part.weights[i])
        remap.append(k)
    for a, b, c in part.tris:
        a, b, c = remap[a], remap[b], remap[c]
        if a != b and b != c and a != c:
            out.tris.append((a, b, c))
    return out


def _mirror_p(p):
    return (-p[0], p[1], p[2])


def _mirror_q(q):
    return (q[0], -q[1], -q[2], q[3])


def write_glb(model, path):
    buf = _Buffer()
    gltf = {"asset": {"version": "2.0", "generator": "ShiftCity tools/art"},
            "scene": 0, "scenes": [{"name": model.name, "nodes": []}],
            "nodes": [], "meshes": [], "materials": []}
    for m in model.materials:
        mat = {"name": m.name,
               "pbrMetallicRoughness": {"baseColorFactor": [_f(c) for c in m.color],
                                        "metallicFactor": 0.0, "roughnessFactor": 0.7}}
        if any(m.emissive):
            mat["emissiveFactor"] = [_f(c) for c in m.emissive]
        gltf["materials"].append(mat)

    has_skin = bool(model.joints)
    for i, n in enumerate(model.nodes):
        node = {"name": n.name}
        if any(abs(x) > 1e-9 for x in n.at):
            node["translation"] = [_f(x) for x in _mirror_p(n.at)]
        if abs(n.rotation[3] - 1) > 1e-9:
            node["rotation"] = [_f(x) for x in _mirror_q(n.rotation)]
        children = [k for k, c in enumerate(model.nodes) if c.parent == i]
        if children:
            node["children"] = children
        if n.primitives:
            prims = []
            for part, mat in n.primitives:
                part = _welded(part, n.skinned)
                attrs = {
                    "POSITION": buf.floats([_mirror_p(p) for p in part.pos], "VEC3", 34962, True),
                    "NORMAL": buf.floats([_mirror_p(x) for x in part.nrm], "VEC3", 34962),
                    "COLOR_0": buf.ubytes([tuple(int(round(max(0, min(1, c)) * 255)) for c in col)
                                           for col in part.col], "VEC4", 34962, True),
                }
                if n.skinned:
                    assert len(part.joints) == len(part.pos), n.name + " has unbound vertices"
                    assert max(max(j) for j in part.joints) < 256, n.name + " has too many joints"
                    attrs["JOINTS_0"] = buf.ubytes(part.joints, "VEC4", 34962)
                    attrs["WEIGHTS_0"] = buf.ubytes([_byte_weights(w) for w in part.weights],
                                                    "VEC4", 34962, True)
                # Mirrored, the corners swap to stay front faces.
                idx = [k for a, b, c in part.tris for k in (a, c, b)]
                prims.append({"attributes": attrs, "indices": buf.indices(idx, len(part.pos), 34963),
                              "material": mat})
            node["mesh"] = len(gltf["meshes"])
            gltf["meshes"].append({"name": n.name, "primitives": prims})
            if n.skinned:
                node["skin"] = 0
        gltf["nodes"].append(node)
    gltf["scenes"][0]["nodes"] = [i for i, n in enumerate(model.nodes) if n.parent is None]

    if has_skin:
        ibms = []
        for j in model.joints:
            w = model.world_position(j)
            # Bind pose: translation only; its inverse moves by -w. Column-major, mirrored.
            mw = _mirror_p(w)
            ibms.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -mw[0], -mw[1], -mw[2], 1))
        gltf["skins"] = [{"name": model.name, "joints": list(model.joints),
                          "inverseBindMatrices": buf.floats(ibms, "MAT4")}]

    if model.clips:
        gltf["animations"] = []
        for clip in model.clips:
            anim = {"name": clip["name"], "samplers": [], "channels": []}
            times = buf.floats(clip["times"], "SCALAR", None, True)
            ends = []  # [accessor]: the clip's first and last time, made on first use

            def keyed(rows):
                # A value that never changes needs only the two ends of the clip.
                first = [_f(x) for x in rows[0]]
                if all([_f(x) for x in r] == first for r in rows):
                    if not ends:
                        ends.append(buf.floats([clip["times"][0], clip["times"][-1]], "SCALAR", None, True))
                    return ends[0], [rows[0], rows[0]]
                return times, rows

            for jname in sorted(clip["channels"], key=model.index):
                ch = clip["channels"][jname]
                ji = model.index(jname)
                rots = [_mirror_q(q) for q in ch["r"]]
                # A joint held in its bind pose throughout needs no channel: the animator
                # shows the rest pose for joints a clip leaves out.
                still = all(abs(q[0]) + abs(q[1]) + abs(q[2]) < 1e-7 for q in rots)
                if not still:
                    inp, rows = keyed(rots)
                    anim["samplers"].append({"input": inp, "interpolation": "LINEAR",
                                             "output": buf.floats(rows, "VEC4")})
                    anim["channels"].append({"sampler": len(anim["samplers"]) - 1,
                                             "target": {"node": ji, "path": "rotation"}})
                if any(m is not None and any(abs(x) > 1e-7 for x in m) for m in ch["t"]):
                    base = model.nodes[ji].at
                    moves = [_mirror_p(add(base, m or (0, 0, 0))) for m in ch["t"]]
                    inp, rows = keyed(moves)
                    anim["samplers"].append({"input": inp, "interpolation": "LINEAR",
                                             "output": buf.floats(rows, "VEC3")})
                    anim["channels"].append({"sampler": len(anim["samplers"]) - 1,
                                             "target": {"node": ji, "path": "translation"}})
            extras = {"loop": clip["loop"]}
            if clip["events"]:
                extras["events"] = []
                for e in clip["events"]:
                    ev = {"time": _f(e[0]), "function": e[1]}
                    if len(e) > 2:
                        ev["intParameter"] = int(e[2])
                    extras["events"].append(ev)
            anim["extras"] = extras
            gltf["animations"].append(anim)

    if not gltf["materials"]:
        del gltf["materials"]
    if not gltf["meshes"]:
        del gltf["meshes"]
    gltf["buffers"] = [{"byteLength": len(buf.data)}]
    gltf["bufferViews"] = buf.views
    gltf["accessors"] = buf.accessors

    js = json.dumps(gltf, separators=(",", ":"), sort_keys=True).encode("utf-8")
    js += b" " * ((4 - len(js) % 4) % 4)
    bin_ = bytes(buf.data) + b"\0" * ((4 - len(buf.data) % 4) % 4)
    total = 12 + 8 + len(js) + 8 + len(bin_)
    with open(path, "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, total))
        f.write(struct.pack("<I4s", len(js), b"JSON"))
        f.write(js)
        f.write(struct.pack("<I4s", len(bin_), b"BIN\0"))
        f.write(bin_)
    return total


def loft(stations, segments=16, color=(1, 1, 1, 1), up_hint=(0, 1, 0)):
    """A smooth tube through stations (centre, half-width, half-height[, weights]) with both ends
    closed to a point; weights (a [(joint, weight)] list) bind every vertex of the station's
    ring. Normals are recomputed from the surface."""
    part = Part()
    rings = []
    has_weights = all(len(s) > 3 for s in stations)
    for i, st in enumerate(stations):
        c, rx, ry = st[0], st[1], st[2]
        a = stations[max(0, i - 1)][0]
        b = stations[min(len(stations) - 1, i + 1)][0]
        t = norm(sub(b, a))
        side = norm(cross(up_hint, t))
        up = norm(cross(t, side))
        ring = []
        for k in range(segments + 1):
            ang = 2 * math.pi * k / segments
            p = add(c, add(mul(side, rx * math.cos(ang)), mul(up, ry * math.sin(ang))))
            n = norm(add(mul(side, math.cos(ang) / max(rx, 1e-4)), mul(up, math.sin(ang) / max(ry, 1e-4))))
            ring.append(part.vertex(p, n, color))
        rings.append(ring)
    for i in range(len(rings) - 1):
        for k in range(segments):
            part.quad(rings[i][k], rings[i][k + 1], rings[i + 1][k + 1], rings[i + 1][k])
    # Caps: a point just beyond each end.
    for end, ring, nxt in ((0, rings[0], 1), (len(stations) - 1, rings[-1], len(stations) - 2)):
        c = stations[end][0]
        out = norm(sub(c, stations[nxt][0]))
        tip = part.vertex(add(c, mul(out, min(stations[end][1], stations[end][2]) * 0.6)), out, color)
        for k in range(segments):
            part.tri(tip, ring[k], ring[k + 1])
    part.recompute_normals()
    if has_weights:
        per_ring = segments + 1
        weights = []
        for st in stations:
            weights += [st[3]] * per_ring
        weights += [stations[0][3], stations[-1][3]]
        it = iter(weights)
        part.bind_by(lambda p, it=it: next(it))
    return part
