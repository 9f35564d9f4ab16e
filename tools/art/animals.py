"""The city's creatures: a deer, a dog and a cat on one four-legged skeleton layout (scaled to
each, the smaller ones longer in the body for their size), with Idle, Walk and Run loops.

Joints: Hips, Spine, Chest, Neck, Head, Tail, Ear.L/R, and per leg FrontLeg/FrontKnee/FrontFoot
and BackLeg/BackKnee/BackFoot with .L/.R.
"""

import math

from artkit import (Model, along, capsule, cone, ellipsoid, length, lerp3, loft, merge, place, rgb,
                    rounded_box, smooth, sphere, sub)
from rig import cycle


def limb(r0, r1, a, b, color, segments=12):
    return along(capsule(r0, r1, length(sub(b, a)), color, segments, 4), a, b)


def layout(h, body, neck):
    """Joint places for shoulder height h, body length `body` (hips to chest) and neck length."""
    z0, z1 = -body / 2, body / 2
    out = [
        ("Hips", None, (0, h * 0.98, z0)),
        ("Spine", "Hips", (0, h * 1.0, 0)),
        ("Chest", "Spine", (0, h * 1.0, z1)),
        ("Neck", "Chest", (0, h * 1.12, z1 + body * 0.18)),
        ("Head", "Neck", (0, h * 1.12 + neck * 0.8, z1 + body * 0.18 + neck * 0.45)),
        ("Ear.L", "Head", (-h * 0.09, h * 1.12 + neck * 0.8 + h * 0.12, z1 + body * 0.18 + neck * 0.4)),
        ("Ear.R", "Head", (h * 0.09, h * 1.12 + neck * 0.8 + h * 0.12, z1 + body * 0.18 + neck * 0.4)),
        ("Tail", "Hips", (0, h * 1.02, z0 - body * 0.22)),
    ]
    for side, sx in (("L", -1), ("R", 1)):
        x = 0.15 * h * sx
        out += [
            ("FrontLeg." + side, "Chest", (x, h * 0.88, z1 + 0.02 * h)),
            ("FrontKnee." + side, "FrontLeg." + side, (x, h * 0.45, z1 + 0.04 * h)),
            ("FrontFoot." + side, "FrontKnee." + side, (x, h * 0.08, z1 + 0.02 * h)),
            ("BackLeg." + side, "Hips", (x, h * 0.9, z0)),
            ("BackKnee." + side, "BackLeg." + side, (x, h * 0.5, z0 + 0.1 * h)),
            ("BackFoot." + side, "BackKnee." + side, (x, h * 0.3, z0 - 0.1 * h)),
        ]
    return out


def quadruped(name, h, body, neck, pal, head_len, extras, girth=0.2):
    m = Model(name)
    paint = m.material(name.capitalize() + "Paint")
    j = {}
    joints = layout(h, body, neck)
    for jn, parent, at in joints:
        j[jn] = at
        m.joint(jn, parent, at)
    b = m.bone

    def w(*pairs):
        return [(b(n), x) for n, x in pairs]

    coat, belly, back = pal["coat"], pal["belly"], pal["back"]

    def shade(p, n):
        if n[1] < -0.35 and p[1] < h * 1.05:
            return belly
        if n[1] > 0.7:
            return back
        return coat
    z0, z1 = j["Hips"][2], j["Chest"][2]
    r = h * girth
    stations = [
        ((0, h * 1.0, z0 - r * 1.1), r * 0.5, r * 0.55, w(("Hips", 1))),
        ((0, h * 1.0, z0 - r * 0.5), r * 0.95, r * 1.0, w(("Hips", 1))),
        ((0, h * 1.0, z0 + r * 0.3), r * 1.0, r * 1.05, w(("Hips", 0.7), ("Spine", 0.3))),
        ((0, h * 0.99, 0), r * 0.95, r * 1.0, w(("Spine", 1))),
        ((0, h * 1.0, z1 - r * 0.3), r * 1.0, r * 1.1, w(("Spine", 0.3), ("Chest", 0.7))),
        ((0, h * 1.02, z1 + r * 0.5), r * 0.85, r * 1.0, w(("Chest", 1))),
        (j["Neck"], r * 0.55, r * 0.65, w(("Chest", 0.4), ("Neck", 0.6))),
        (lerp3(j["Neck"], j["Head"], 0.6), r * 0.42, r * 0.48, w(("Neck", 1))),
        (j["Head"], r * 0.4, r * 0.45, w(("Neck", 0.3), ("Head", 0.7))),
    ]
    parts = [loft(stations, 16, coat).shade(shade)]
    hd = j["Head"]
    skull = ellipsoid((r * 0.55, r * 0.55, r * 0.7), coat, 14, 10)
    snout = ellipsoid((r * 0.36, r * 0.34, head_len * 0.5), coat, 12, 8)
    head = [
        place(skull, (hd[0], hd[1] + r * 0.1, hd[2] + r * 0.2)).shade(shade),
        place(snout, (hd[0], hd[1] - r * 0.08, hd[2] + r * 0.35 + head_len * 0.45)).shade(
            lambda p, n: pal["muzzle"]),
        place(sphere(r * 0.12, pal["nose"]), (hd[0], hd[1] - r * 0.02, hd[2] + r * 0.35 + head_len * 0.92)),
    ]
    for sx in (-1, 1):
        head += [place(sphere(r * 0.11, rgb("1a1410")), (hd[0] + sx * r * 0.38, hd[1] + r * 0.25, hd[2] + r * 0.55)),
                 place(sphere(r * 0.04, rgb("ffffff")), (hd[0] + sx * r * 0.43, hd[1] + r * 0.3, hd[2] + r * 0.62))]
    parts += [p.bind(b("Head")) for p in head]
    for side, sx in (("L", -1), ("R", 1)):
        e = j["Ear." + side]
        ear = place(ellipsoid((r * 0.14, r * 0.38, r * 0.08), pal["ear"], 10, 6), (0, 0, 0), (0, 0, pal["ear_tilt"] * sx))
        parts.append(place(ear, (e[0] + sx * r * 0.12, e[1] + pal["ear_lift"] * r, e[2])).bind(b("Ear." + side)))
        for leg in ("Front", "Back"):
            a, k, f = j[leg + "Leg." + side], j[leg + "Knee." + side], j[leg + "Foot." + side]
            top = r * (0.55 if leg == "Back" else 0.42)
            parts += [
                place(ellipsoid((top * 0.8, top * 1.5, top * 1.1), coat), (a[0], a[1] - top * 0.6, a[2])).shade(shade).bind(b(leg + "Leg." + side)),
                limb(top * 0.55, r * 0.2, (a[0], a[1] - top, a[2]), k, coat).bind(b(leg + "Leg." + side)),
                limb(r * 0.19, r * 0.15, k, f, pal["leg"]).bind(b(leg + "Knee." + side)),
            ]
            foot_end = (f[0], h * 0.0 + r * 0.12, f[2] + r * 0.15) if leg == "Back" else (f[0], r * 0.12, f[2] + r * 0.05)
            parts += [
                limb(r * 0.15, r * 0.17, f, foot_end, pal["leg"]).bind(b(leg + "Foot." + side)),
                place(ellipsoid((r * 0.2, r * 0.13, r * 0.26), pal["hoof"]), (foot_end[0], r * 0.12, foot_end[2] + r * 0.05)).bind(b(leg + "Foot." + side)),
            ]
    t = j["Tail"]
    tail = place(ellipsoid((r * 0.22, r * 0.22, pal["tail_len"] * r), pal["tail"], 10, 8), (0, 0, 0), (pal["tail_up"], 0, 0))
    parts.append(place(tail, (t[0], t[1] + r * 0.1, t[2] - pal["tail_len"] * r * 0.7)).bind(b("Tail")))
    parts += extras(m, j, r)
    m.mesh("Mesh.Body", None, [(merge(*parts), paint)], skinned=True)
    clips(m, [n for n, _, _ in joints], pal)
    return m


def clips(m, names, pal):
    wag = pal["wag"]

    def idle(p, t):
        s = math.sin(p)
        return {
            "Hips": ((0, 0, 0), (0, -0.01 + 0.01 * math.cos(p), 0)),
            "Chest": (1.5 * s, 0, 0),
            "Neck": (-4 + 6 * max(0, math.sin(p * 0.5)), 8 * math.sin(p * 0.5), 0),
            "Head": (4 * math.sin(p * 0.5), 10 * math.sin(p * 0.5 + 0.5), 0),
            "Ear_L": (0, 0, -12 * max(0, math.sin(p * 2)) ** 8),
            "Ear_R": (0, 0, 12 * max(0, math.sin(p * 2 + 2)) ** 8),
            "Tail": (-5, wag * math.sin(p * 3), 0),
        }

    def gait(offsets, stride, knee, bob, flex):
        def fn(p, t):
            pose = {
                "Hips": ((flex * math.sin(p), 0, 0), (0, bob * math.cos(2 * p) - bob, 0)),
                "Spine": (-flex * 0.5 * math.sin(p), 0, 0),
                "Chest": (-flex * 0.5 * math.sin(p), 0, 0),
                "Neck": (6 + 3 * math.cos(2 * p), 0, 0),
                "Head": (-4 * math.cos(2 * p), 0, 0),
                "Tail": (-10, wag * 0.6 * math.sin(p * 2), 0),
                "Ear_L": (-8, 0, 0), "Ear_R": (-8, 0, 0),
            }
            for leg, phase in offsets.items():
                ph = p + 2 * math.pi * phase
                swing = stride * math.sin(ph)
                lift = knee * max(0.0, math.cos(ph))
                front = leg.startswith("Front")
                side = leg[-1]
                pose["%sLeg_%s" % ("Front" if front else "Back", side)] = (swing, 0, 0)
                pose["%sKnee_%s" % ("Front" if front else "Back", side)] = ((lift if front else -lift * 0.6), 0, 0)
                pose["%sFoot_%s" % ("Front" if front else "Back", side)] = ((-lift * 0.4 if front else lift * 0.9), 0, 0)
            return pose
        return fn

    walk = {"BackL": 0.0, "FrontL": 0.25, "BackR": 0.5, "FrontR": 0.75}
    gallop = {"FrontL": 0.0, "FrontR": 0.1, "BackL": 0.5, "BackR": 0.6}
    m.clip("Idle", 3.0, cycle(names, 3.0, idle), loop=True)
    m.clip("Walk", pal["walk"], cycle(names, pal["walk"], gait(walk, 22, 40, 0.012, 2)), loop=True)
    m.clip("Run", pal["run"], cycle(names, pal["run"], gait(gallop, 42, 70, 0.05, 10)), loop=True)


DEER = {"coat": rgb("b9793f"), "belly": rgb("f4e6cb"), "back": rgb("94592a"), "muzzle": rgb("d9b58a"),
        "nose": rgb("231914"), "ear": rgb("a86d3a"), "ear_tilt": 55, "ear_lift": 0.1, "leg": rgb("9c6335"),
        "hoof": rgb("2a211b"), "tail": rgb("fbf6ea"), "tail_len": 0.6, "tail_up": -35, "wag": 10,
        "walk": 1.2, "run": 0.55}


def deer():
    def antlers(m, j, r):
        b = m.bone
        hd = j["Head"]
        out = []
        for sx in (-1, 1):
            base = (hd[0] + sx * r * 0.22, hd[1] + r * 0.55, hd[2] + r * 0.1)
            top = (base[0] + sx * r * 0.6, base[1] + r * 1.4, base[2] - r * 0.35)
            mid = lerp3(base, top, 0.45)
            out += [limb(r * 0.07, r * 0.05, base, top, rgb("efe2c4"), 8),
                    limb(r * 0.05, r * 0.03, mid, (mid[0] + sx * r * 0.1, mid[1] + r * 0.6, mid[2] + r * 0.35), rgb("efe2c4"), 8),
                    limb(r * 0.04, r * 0.025, lerp3(base, top, 0.8), (top[0] + sx * r * 0.35, top[1] + r * 0.15, top[2] + r * 0.25), rgb("efe2c4"), 8)]
        # Fawn spots along the back.
        for k in range(6):
            z = j["Hips"][2] + (j["Chest"][2] - j["Hips"][2]) * (0.1 + 0.16 * k)
            for sx in (-1, 1):
                out.append(place(sphere(r * 0.09, rgb("fff4dc"), 8, 6), (sx * r * 0.55, j["Spine"][1] + r * 0.78, z)).bind(b("Spine")))
        return [p.bind(b("Head")) if not p.joints else p for p in out]
    return quadruped("deer", 1.05, 0.95, 0.55, DEER, 0.3, antlers, 0.21)


DOG = {"coat": rgb("e9a84c"), "belly": rgb("fff3dd"), "back": rgb("c9862f"), "muzzle": rgb("fff3dd"),
       "nose": rgb("1d1a18"), "ear": rgb("a8682a"), "ear_tilt": 160, "ear_lift": -0.55, "leg": rgb("e9a84c"),
       "hoof": rgb("fff3dd"), "tail": rgb("e9a84c"), "tail_len": 1.0, "tail_up": -50, "wag": 35,
       "walk": 0.7, "run": 0.4}


def dog():
    def collar(m, j, r):
        b = m.bone
        n = j["Neck"]
        from artkit import rounded_cylinder
        ring = place(rounded_cylinder(r * 0.62, r * 0.2, r * 0.05, rgb("e5263b"), 16), n, (70, 0, 0))
        tag = place(sphere(r * 0.12, rgb("ffd23a"), 8, 6), (n[0], n[1] - r * 0.55, n[2] + r * 0.25))
        return [merge(ring, tag).bind(b("Neck"))]
    return quadruped("dog", 0.5, 0.62, 0.22, DOG, 0.2, collar, 0.3)


CAT = {"coat": rgb("5b5f6b"), "belly": rgb("eef0f4"), "back": rgb("3d4049"), "muzzle": rgb("eef0f4"),
       "nose": rgb("ff8fa8"), "ear": rgb("4a4e58"), "ear_tilt": 8, "ear_lift": 0.35, "leg": rgb("5b5f6b"),
       "hoof": rgb("eef0f4"), "tail": rgb("4a4e58"), "tail_len": 1.6, "tail_up": -70, "wag": 20,
       "walk": 0.8, "run": 0.42}


def cat():
    def stripes(m, j, r):
        b = m.bone
        out = []
        for k in range(4):
            z = j["Hips"][2] + (j["Chest"][2] - j["Hips"][2]) * (0.15 + 0.22 * k)
            # A dark band just outside the body's cross-section: tabby stripes.
            out.append(place(ellipsoid((r * 1.04, r * 1.1, r * 0.12), rgb("2f3138"), 16, 8),
                             (0, j["Spine"][1] - 0.01 * r, z)).bind(b("Spine")))
        hd = j["Head"]
        for sx in (-1, 1):
            out.append(place(sphere(r * 0.13, rgb("9bff6a"), 8, 6),
                             (hd[0] + sx * r * 0.3, hd[1] + r * 0.28, hd[2] + r * 0.6)).bind(b("Head")))
        return out
    return quadruped("cat", 0.28, 0.36, 0.1, CAT, 0.12, stripes, 0.34)
