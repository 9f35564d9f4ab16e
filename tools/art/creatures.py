"""The dinosaur: a toy T-rex with one smooth skinned body from the snout's base to the tail tip,
a head with a hinged jaw, small arms and strong legs.

Clips and their events (the fire breath and footsteps drive gameplay):
  Idle 2.0 s loop; Walk 1.0 s loop, Footstep at 0 and 0.5; Run 0.6 s loop, Footstep at 0 and
  0.3; Fire 2.0 s, FireEvent(1) at 0.2 and FireEvent(0) at 1.8; Bite 0.8 s; Transform 1.0 s;
  Roar 1.6 s; Hit 0.4 s; Death 1.8 s (ends on its side and holds).
"""

import math

from artkit import (Model, along, capsule, cone, ellipsoid, euler, loft, merge, place, rgb,
                    rounded_box, smooth, sphere)

GREEN = rgb("3fcf4a")
BELLY = rgb("ffe066")
SPIKE = rgb("ff7b1c")
TOOTH = rgb("fffdf0")
EYE = rgb("ffffff")
PUPIL = rgb("1a1a1a")
MOUTH = rgb("c2304a")
CLAW = rgb("f5f0e0")

JOINTS = [
    ("Hips", None, (0, 1.35, -0.1)),
    ("Spine", "Hips", (0, 1.45, 0.45)),
    ("Chest", "Spine", (0, 1.62, 0.85)),
    ("Neck", "Chest", (0, 1.9, 1.08)),
    ("Head", "Neck", (0, 2.12, 1.22)),
    ("Jaw", "Head", (0, 2.02, 1.28)),
    ("Arm.L", "Chest", (-0.32, 1.42, 1.0)),
    ("Hand.L", "Arm.L", (-0.36, 1.2, 1.22)),
    ("Arm.R", "Chest", (0.32, 1.42, 1.0)),
    ("Hand.R", "Arm.R", (0.36, 1.2, 1.22)),
    ("Tail1", "Hips", (0, 1.36, -0.6)),
    ("Tail2", "Tail1", (0, 1.3, -1.2)),
    ("Tail3", "Tail2", (0, 1.2, -1.8)),
    ("Tail4", "Tail3", (0, 1.08, -2.35)),
    ("Thigh.L", "Hips", (-0.4, 1.2, 0.0)),
    ("Shin.L", "Thigh.L", (-0.44, 0.72, 0.2)),
    ("Ankle.L", "Shin.L", (-0.44, 0.26, -0.18)),
    ("Thigh.R", "Hips", (0.4, 1.2, 0.0)),
    ("Shin.R", "Thigh.R", (0.44, 0.72, 0.2)),
    ("Ankle.R", "Shin.R", (0.44, 0.26, -0.18)),
]
NAMES = [n for n, _, _ in JOINTS]


DINO = {"name": "dino", "skin": GREEN, "belly": BELLY, "spikes": SPIKE, "eye": EYE, "pupil": PUPIL,
        "throat": rgb("ffb347"), "glow": (0.9, 0.5, 0.1), "horns": False}


def dinosaur(pal=DINO):
    GREEN, BELLY, SPIKE, EYE, PUPIL = pal["skin"], pal["belly"], pal["spikes"], pal["eye"], pal["pupil"]

    def _belly(p, n):
        return BELLY if n[1] < -0.25 else GREEN
    m = Model(pal["name"])
    paint = m.material("DinoPaint")
    glow = m.material("DinoGlow", (1, 1, 1, 1), pal["glow"])
    j = {}
    for name, parent, at in JOINTS:
        j[name] = at
        m.joint(name, parent, at)
    b = m.bone

    def w(*pairs):
        return [(b(n), x) for n, x in pairs]

    # The body: stations from the tail tip forward to the neck's top.
    stations = [
        ((0, 1.0, -2.95), 0.05, 0.05, w(("Tail4", 1))),
        ((0, 1.06, -2.55), 0.1, 0.1, w(("Tail4", 1))),
        ((0, 1.14, -2.1), 0.15, 0.16, w(("Tail3", 0.6), ("Tail4", 0.4))),
        ((0, 1.24, -1.6), 0.21, 0.22, w(("Tail2", 0.6), ("Tail3", 0.4))),
        ((0, 1.31, -1.05), 0.28, 0.3, w(("Tail1", 0.6), ("Tail2", 0.4))),
        ((0, 1.36, -0.5), 0.38, 0.4, w(("Hips", 0.5), ("Tail1", 0.5))),
        ((0, 1.38, 0.0), 0.46, 0.5, w(("Hips", 1))),
        ((0, 1.44, 0.45), 0.46, 0.5, w(("Hips", 0.3), ("Spine", 0.7))),
        ((0, 1.56, 0.85), 0.4, 0.44, w(("Spine", 0.4), ("Chest", 0.6))),
        ((0, 1.78, 1.08), 0.3, 0.32, w(("Chest", 0.5), ("Neck", 0.5))),
        ((0, 1.98, 1.18), 0.24, 0.25, w(("Neck", 0.7), ("Head", 0.3))),
        ((0, 2.12, 1.2), 0.2, 0.2, w(("Head", 1))),
    ]
    body = loft(stations, 20, GREEN, up_hint=(0, 1, 0)).shade(_belly)

    # Head: a big rounded skull with brows, eyes and teeth; the jaw below on its own bone.
    skull = rounded_box((0.5, 0.36, 0.78), 0.16, GREEN, 3, 3).deformed(
        lambda p: (p[0] * (1 - 0.25 * smooth((p[2] + 0.1) / 0.5)), p[1] * (1 - 0.2 * smooth(p[2] / 0.39)), p[2]))
    head = [place(skull, (0, 2.2, 1.5)).shade(_belly)]
    for sx in (-1, 1):
        head += [
            place(sphere(0.085, EYE), (0.2 * sx, 2.32, 1.42)),
            place(sphere(0.045, PUPIL), (0.245 * sx, 2.33, 1.47)),
            place(rounded_box((0.14, 0.05, 0.16), 0.02, SPIKE), (0.18 * sx, 2.41, 1.42), (0, 0, -12 * sx)),
            place(sphere(0.025, PUPIL), (0.06 * sx, 2.28, 1.88)),
        ]
        for k in range(4):
            z = 1.5 + 0.1 * k
            head.append(place(cone(0.03, 0.0, 0.09, TOOTH), (0.17 * sx * (1 - 0.12 * k), 2.06, z), (180, 0, 0)))
    head.append(place(rounded_box((0.36, 0.04, 0.5), 0.02, MOUTH), (0, 2.045, 1.55)))
    head = merge(*head).bind(b("Head"))
    jaw = [place(rounded_box((0.4, 0.14, 0.62), 0.07, GREEN), (0, 1.95, 1.54)).shade(_belly),
           place(rounded_box((0.32, 0.03, 0.5), 0.015, MOUTH), (0, 2.02, 1.55))]
    for sx in (-1, 1):
        for k in range(3):
            jaw.append(place(cone(0.025, 0.0, 0.07, TOOTH), (0.14 * sx * (1 - 0.1 * k), 2.02, 1.58 + 0.1 * k)))
    jaw = merge(*jaw).bind(b("Jaw"))

    # Back spikes along the spine and tail.
    spikes = []
    for z, y, s, bone in ((0.9, 2.0, 0.11, "Chest"), (0.5, 1.93, 0.14, "Spine"), (0.05, 1.88, 0.15, "Hips"),
                          (-0.45, 1.78, 0.13, "Hips"), (-1.0, 1.6, 0.11, "Tail1"), (-1.55, 1.45, 0.09, "Tail2"),
                          (-2.05, 1.3, 0.07, "Tail3"), (-2.5, 1.16, 0.05, "Tail4")):
        spikes.append(place(cone(s * 0.8, 0.0, s * 1.6, SPIKE, 8), (0, y - 0.03, z), (-20, 0, 0)).bind(b(bone)))

    limbs = []
    for side, sx in (("L", -1), ("R", 1)):
        th, sh, an = j["Thigh." + side], j["Shin." + side], j["Ankle." + side]
        arm, hand = j["Arm." + side], j["Hand." + side]
        limbs += [
            place(ellipsoid((0.26, 0.42, 0.4), GREEN), (th[0], th[1] - 0.12, th[2] + 0.05)).shade(_belly).bind(b("Thigh." + side)),
            along(capsule(0.16, 0.1, 0.5, GREEN), (sh[0], sh[1] + 0.05, sh[2]), an).bind(b("Shin." + side)),
            place(sphere(0.11, GREEN), an).bind(b("Ankle." + side)),
            along(capsule(0.1, 0.09, 0.22, GREEN), an, (an[0], 0.1, an[2] + 0.12)).bind(b("Ankle." + side)),
            place(rounded_box((0.3, 0.15, 0.46), 0.07, GREEN), (an[0], 0.075, an[2] + 0.22)).bind(b("Ankle." + side)),
            along(capsule(0.07, 0.055, 0.22, GREEN), arm, hand).bind(b("Arm." + side)),
        ]
        for k in (-1, 0, 1):
            limbs.append(place(cone(0.04, 0.0, 0.12, CLAW), (an[0] + 0.08 * k, 0.06, an[2] + 0.42), (90, 0, 0)).bind(b("Ankle." + side)))
        for k in (-1, 1):
            limbs.append(place(cone(0.025, 0.0, 0.07, CLAW), (hand[0] + 0.03 * k, hand[1] - 0.04, hand[2] + 0.04), (120, 0, 0)).bind(b("Hand." + side)))

    m.mesh("Mesh.Body", None, [(merge(body, head, jaw, *spikes, *limbs), paint)], skinned=True)
    # A glow in the throat that the fire breath comes out of.
    throat = place(sphere(0.07, pal["throat"]), (0, 2.06, 1.82)).bind(b("Head"))
    if pal["horns"]:
        # Glowing eyes and a pair of horns over the brows.
        throat = merge(throat, *[place(sphere(0.05, pal["throat"]), (0.245 * sx, 2.33, 1.47)).bind(b("Head"))
                                 for sx in (-1, 1)])
        horns = merge(*[place(cone(0.06, 0.0, 0.3, CLAW, 10), (0.16 * sx, 2.42, 1.3), (-40, 0, 20 * sx))
                        for sx in (-1, 1)]).bind(b("Head"))
        m.nodes[m.index("Mesh.Body")].primitives[0][0].extend(horns)
    m.mesh("Mesh.Throat", None, [(throat, glow)], skinned=True)
    clips(m)
    return m


def pose(**joints):
    out = {}
    for name, value in joints.items():
        name = name.replace("_L", ".L").replace("_R", ".R")
        if isinstance(value[0], tuple):
            rot, move = value
        else:
            rot, move = value, None
        out[name] = (euler(*rot), move)
    for name in NAMES:
        out.setdefault(name, (euler(), None))
    return out


def gait(period, stride, lift, bob, sway):
    def keys(t):
        p = 2 * math.pi * t / period
        s, c = math.sin(p), math.cos(p)
        kl = lift * max(0.0, c) ** 1.5
        kr = lift * max(0.0, -c) ** 1.5
        return pose(
            Hips=((0, 4 * s, 2 * s), (0, bob * math.cos(2 * p) - bob, 0)),
            Spine=(2 * math.cos(2 * p), -2 * s, 0),
            Chest=(0, -3 * s, 0),
            Neck=(-3 * math.cos(2 * p), -2 * s, 0),
            Head=(4 * math.cos(2 * p), -3 * s, 0),
            Jaw=(3 + 3 * max(0, math.sin(2 * p)), 0, 0),
            Tail1=(-2 * math.cos(2 * p), -sway * s, 0),
            Tail2=(-2 * math.cos(2 * p + 0.6), -sway * math.sin(p - 0.5), 0),
            Tail3=(-3 * math.cos(2 * p + 1.2), -sway * math.sin(p - 1.0), 0),
            Tail4=(-3 * math.cos(2 * p + 1.8), -sway * math.sin(p - 1.5), 0),
            Thigh_L=(-stride * s, 0, 0),
            Thigh_R=(stride * s, 0, 0),
            Shin_L=(-kl * 0.6, 0, 0),
            Shin_R=(-kr * 0.6, 0, 0),
            Ankle_L=(kl * 0.7 - stride * 0.2 * s, 0, 0),
            Ankle_R=(kr * 0.7 + stride * 0.2 * s, 0, 0),
            Arm_L=(-10 + 8 * s, 0, 0),
            Arm_R=(-10 - 8 * s, 0, 0),
        )
    return keys


def frames(table):
    """[(time, pose kwargs)] with smooth steps between; returns keys(t)."""
    def keys(t):
        for i in range(len(table) - 1):
            t0, a = table[i]
            t1, bb = table[i + 1]
            if t0 <= t <= t1:
                u = smooth((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
                break
        else:
            t0, a = table[-1]
            bb, u = a, 0.0
        mixed = {}
        for name in set(a) | set(bb):
            ra, ma = _split(a.get(name))
            rb, mb = _split(bb.get(name))
            rot = tuple(x + (y - x) * u for x, y in zip(ra, rb))
            if ma or mb:
                ma, mb = ma or (0, 0, 0), mb or (0, 0, 0)
                mixed[name] = (rot, tuple(x + (y - x) * u for x, y in zip(ma, mb)))
            else:
                mixed[name] = rot
        return pose(**mixed)
    return keys


def _split(v):
    if v is None:
        return (0, 0, 0), None
    if isinstance(v[0], tuple):
        return v
    return v, None


def clips(m):
    def idle(t):
        p = 2 * math.pi * t / 2.0
        s = math.sin(p)
        return pose(
            Hips=((0, 0, 0), (0, -0.015 + 0.015 * math.cos(p), 0)),
            Chest=(1.5 * s, 0, 0),
            Neck=(-2 * s, 6 * math.sin(p * 0.5), 0),
            Head=(3 * s, 8 * math.sin(p * 0.5), 0),
            Jaw=(4 + 4 * max(0, s), 0, 0),
            Tail1=(0, 6 * math.sin(p * 0.5), 0),
            Tail2=(0, 8 * math.sin(p * 0.5 - 0.5), 0),
            Tail3=(0, 10 * math.sin(p * 0.5 - 1.0), 0),
            Tail4=(0, 12 * math.sin(p * 0.5 - 1.5), 0),
            Arm_L=(-15 + 5 * s, 0, 0),
            Arm_R=(-15 + 5 * s, 0, 0),
        )
    m.clip("Idle", 2.0, idle, loop=True)
    m.clip("Walk", 1.0, gait(1.0, 24, 40, 0.04, 8), loop=True,
           events=[(0.0, "Footstep"), (0.5, "Footstep")])
    m.clip("Run", 0.6, gait(0.6, 38, 65, 0.07, 12), loop=True,
           events=[(0.0, "Footstep"), (0.3, "Footstep")])
    rear = dict(Neck=(-25, 0, 0), Head=(-30, 0, 0), Jaw=(10, 0, 0), Spine=(-8, 0, 0),
                Tail1=(8, 0, 0), Tail2=(6, 0, 0))

    def breath(yaw, open_):
        return dict(Neck=(10, yaw * 0.4, 0), Head=(8, yaw * 0.6, 0), Jaw=(open_, 0, 0),
                    Spine=(6, 0, 0), Chest=(4, 0, 0), Tail1=(-6, -yaw * 0.3, 0),
                    Tail2=(-4, -yaw * 0.4, 0), Tail3=(0, -yaw * 0.5, 0),
                    Arm_L=(-30, 0, 0), Arm_R=(-30, 0, 0))
    m.clip("Fire", 2.0, frames([
        (0.0, {}), (0.18, rear), (0.3, breath(0, 38)), (0.8, breath(-14, 40)),
        (1.3, breath(14, 40)), (1.75, breath(0, 36)), (2.0, {})]),
        events=[(0.2, "FireEvent", 1), (1.8, "FireEvent", 0)])
    m.clip("Bite", 0.8, frames([
        (0.0, {}),
        (0.2, dict(Neck=(-15, 0, 0), Head=(-20, 0, 0), Jaw=(35, 0, 0), Spine=(-5, 0, 0))),
        (0.38, dict(Hips=((8, 0, 0), (0, -0.05, 0.15)), Neck=(20, 0, 0), Head=(15, 0, 0), Jaw=(0, 0, 0),
                    Spine=(10, 0, 0), Tail1=(-10, 0, 0))),
        (0.5, dict(Neck=(15, 0, 0), Head=(10, 0, 0), Jaw=(0, 0, 0), Spine=(8, 0, 0))),
        (0.8, {})]))
    crouch = dict(Hips=((12, 0, 0), (0, -0.35, 0)), Thigh_L=(-40, 0, 0), Thigh_R=(-40, 0, 0),
                  Shin_L=(-30, 0, 0), Shin_R=(-30, 0, 0), Ankle_L=(70, 0, 0), Ankle_R=(70, 0, 0),
                  Neck=(20, 0, 0), Head=(10, 0, 0), Tail1=(-8, 0, 0), Tail2=(-8, 0, 0))
    m.clip("Transform", 1.0, frames([
        (0.0, crouch), (0.35, crouch),
        (0.65, dict(Hips=((-6, 0, 0), (0, 0.05, 0)), Neck=(-30, 0, 0), Head=(-25, 0, 0), Jaw=(35, 0, 0),
                    Tail1=(10, 0, 0), Tail2=(8, 0, 0), Arm_L=(-40, 0, 0), Arm_R=(-40, 0, 0))),
        (0.85, dict(Neck=(-10, 0, 0), Head=(-10, 0, 0), Jaw=(20, 0, 0))),
        (1.0, {})]))
    roar = dict(Neck=(-35, 0, 0), Head=(-30, 0, 0), Jaw=(42, 0, 0), Spine=(-10, 0, 0), Chest=(-6, 0, 0),
                Tail1=(10, 0, 0), Tail2=(8, 0, 0), Arm_L=(-45, 0, 0), Arm_R=(-45, 0, 0),
                Hips=((-6, 0, 0), (0, 0.04, 0)))
    roar2 = dict(roar, Head=(-34, 8, 0), Neck=(-32, -6, 0))
    m.clip("Roar", 1.6, frames([(0.0, {}), (0.3, roar), (0.6, roar2), (0.9, roar), (1.2, roar2), (1.6, {})]))
    m.clip("Hit", 0.4, frames([
        (0.0, {}),
        (0.1, dict(Hips=((-6, 0, 0), (0, 0.03, -0.1)), Neck=(-20, 12, 0), Head=(-15, 10, 0), Jaw=(25, 0, 0),
                   Tail1=(8, 0, 0))),
        (0.4, {})]))
    down = dict(Hips=((0, 8, 80), (0.45, -0.95, 0)), Neck=(10, -20, 0), Head=(5, -15, 0), Jaw=(30, 0, 0),
                Thigh_L=(-30, 0, 0), Thigh_R=(-10, 0, 0), Shin_L=(-20, 0, 0), Arm_L=(-30, 0, 0),
                Tail1=(0, 10, 0), Tail2=(0, 12, 0), Tail3=(0, 10, 0))
    m.clip("Death", 1.8, frames([(0.0, {}), (0.3, dict(Neck=(-30, 0, 0), Head=(-25, 0, 0), Jaw=(35, 0, 0))),
                                 (1.0, down), (1.8, down)]))
