"""The catalogue robots and the enemy robot.

Every catalogue robot `robot_<index>.glb` (index = its place in the catalogue) holds the robot
skeleton of robot.glb (the same 19 joints in the same order, at the same places) and four
skinned part meshes, `Mesh.Head`, `Mesh.Torso`, `Mesh.Arms` and `Mesh.Legs`, so any head can be
worn with any torso, arms and legs: a part mesh of one file binds to the joints of another
unchanged. They carry no clips; robot.glb's clips play on them.

  robot_0  Striker  white, blue and yellow; the player's first robot (robot.glb's parts)
  robot_1  Titan    orange and charcoal heavy loader: a one-eyed helm, vents, pistons, claws
  robot_2  Viper    green and black, sleek: a crested pointed helm, a V chest, arm blades
  robot_3  Nova     purple, white and pink, round: a dome with two eyes and antennae, ball fists

The enemy robot (enemy_robot.glb) is the Viper's build in black and red with spikes and a red
visor, with every clip of robot.glb, so the player's animator states play on it.
"""

import humanoid
from artkit import (Model, along, capsule, cone, ellipsoid, length, lerp3, merge, place, rgb,
                    rounded_box, rounded_cylinder, smooth, sphere, sub)
from humanoid import LAYOUT, skeleton, striker_parts


def limb(r0, r1, a, b, color, segments=14):
    return along(capsule(r0, r1, length(sub(b, a)), color, segments, 4), a, b)


def spike(r, a, b, color, segments=8):
    return along(cone(r, 0.0, length(sub(b, a)), color, segments), a, b)


def _joints(m):
    return {n: m.world_position(m.index(n)) for n, _, _ in LAYOUT}


def _finish(m, name, pal, head, head_glow, torso, torso_glow, arms, legs):
    paint = m.material(name + "Paint")
    glow = m.material(name + "Glow", (1, 1, 1, 1), pal["emission"])
    m.mesh("Mesh.Head", None, [(merge(*head), paint), (merge(*head_glow), glow)], skinned=True)
    m.mesh("Mesh.Torso", None, [(merge(*torso), paint), (merge(*torso_glow), glow)], skinned=True)
    m.mesh("Mesh.Arms", None, [(merge(*arms), paint)], skinned=True)
    m.mesh("Mesh.Legs", None, [(merge(*legs), paint)], skinned=True)


# ---------------------------------------------------------------------------------------------
# Titan: square and heavy.

TITAN = {"main": rgb("ff8a1c"), "dark": rgb("33363e"), "accent": rgb("ffd21f"), "metal": rgb("a7aeb9"),
         "glow": rgb("7ff8ff"), "emission": (0.4, 0.95, 1.0), "black": rgb("1d1f24")}


def titan_parts(m, pal, name="Titan"):
    j = _joints(m)
    b = m.bone
    O, D, Y, S, G, K = pal["main"], pal["dark"], pal["accent"], pal["metal"], pal["glow"], pal["black"]
    head = [
        place(rounded_box((0.42, 0.3, 0.36), 0.06, O), (0, 1.8, 0)),
        place(rounded_box((0.46, 0.07, 0.3), 0.025, D), (0, 1.97, -0.02)),
        place(rounded_box((0.08, 0.12, 0.3), 0.03, Y), (0, 2.02, -0.02)),
        place(rounded_cylinder(0.1, 0.05, 0.02, D), (0, 1.8, 0.17), (90, 0, 0)),
        place(rounded_box((0.06, 0.16, 0.2), 0.02, D), (-0.23, 1.79, -0.02)),
        place(rounded_box((0.06, 0.16, 0.2), 0.02, D), (0.23, 1.79, -0.02)),
        place(rounded_box((0.3, 0.05, 0.05), 0.02, S), (0, 1.68, 0.17)),
        place(rounded_cylinder(0.09, 0.1, 0.02, D), (0, 1.64, 0)),
    ]
    head = [p.bind(b("Head")) for p in head]
    eye = [place(sphere(0.07, G, 14, 8), (0, 1.8, 0.19)).bind(b("Head"))]

    torso = [
        place(rounded_box((0.72, 0.4, 0.42), 0.07, O), (0, 1.42, 0)).bind(b("Chest")),
        place(rounded_box((0.44, 0.16, 0.06), 0.02, D), (0, 1.47, 0.21)).bind(b("Chest")),
        place(rounded_box((0.36, 0.3, 0.2), 0.05, D), (0, 1.42, -0.28)).bind(b("Chest")),
        place(rounded_cylinder(0.055, 0.3, 0.02, S), (-0.12, 1.62, -0.33)).bind(b("Chest")),
        place(rounded_cylinder(0.055, 0.3, 0.02, S), (0.12, 1.62, -0.33)).bind(b("Chest")),
        place(rounded_box((0.46, 0.22, 0.32), 0.05, D), (0, 1.2, 0)).bind(b("Spine")),
        place(rounded_box((0.52, 0.2, 0.34), 0.05, O), (0, 0.99, 0)).bind(b("Hips")),
    ]
    for k in range(4):
        torso.append(place(rounded_box((0.4, 0.025, 0.03), 0.01, K), (0, 1.425 + 0.035 * k - 0.05, 0.24)).bind(b("Chest")))
        torso.append(place(rounded_box((0.05, 0.16, 0.05), 0.015, Y if k % 2 else K), (-0.15 + 0.1 * k, 0.99, 0.17)).bind(b("Hips")))
    torso_glow = [place(rounded_box((0.16, 0.05, 0.03), 0.015, G), (0, 1.33, 0.22)).bind(b("Chest"))]

    arms = []
    for side, sx in (("L", -1), ("R", 1)):
        ua, fa, hd = j["UpperArm." + side], j["ForeArm." + side], j["Hand." + side]
        sb, ub, fb, hb = (b(n + "." + side) for n in ("Shoulder", "UpperArm", "ForeArm", "Hand"))
        arms += [
            place(rounded_box((0.26, 0.2, 0.28), 0.05, O), (ua[0] - 0.01 * sx, ua[1] + 0.04, 0)).bind(sb),
            place(rounded_box((0.28, 0.05, 0.3), 0.02, Y), (ua[0] - 0.01 * sx, ua[1] + 0.15, 0)).bind(sb),
            limb(0.07, 0.07, (ua[0], ua[1] - 0.05, 0), (fa[0], fa[1] + 0.03, 0), D).bind(ub),
            limb(0.025, 0.025, (ua[0], ua[1] - 0.05, 0.09), (fa[0], fa[1] + 0.05, 0.09), S).bind(ub),
            place(rounded_cylinder(0.08, 0.14, 0.02, S), fa, (0, 0, 90)).bind(fb),
            place(rounded_box((0.17, 0.24, 0.18), 0.05, O), (fa[0] + 0.01 * sx, (fa[1] + hd[1]) / 2 + 0.01, 0)).bind(fb),
            place(rounded_box((0.18, 0.05, 0.19), 0.02, Y), (fa[0] + 0.01 * sx, fa[1] - 0.05, 0)).bind(fb),
            place(rounded_box((0.15, 0.1, 0.15), 0.03, D), (hd[0], hd[1] - 0.03, 0)).bind(hb),
        ]
        for k in (-1, 1):
            arms.append(limb(0.03, 0.02, (hd[0] + 0.045 * k, hd[1] - 0.06, 0.04), (hd[0] + 0.05 * k, hd[1] - 0.17, 0.07), S).bind(hb))
        arms.append(limb(0.03, 0.02, (hd[0], hd[1] - 0.06, -0.05), (hd[0], hd[1] - 0.16, -0.07), S).bind(hb))

    legs = []
    for side, sx in (("L", -1), ("R", 1)):
        th, sn, ft = j["Thigh." + side], j["Shin." + side], j["Foot." + side]
        tb, nb, fb = b("Thigh." + side), b("Shin." + side), b("Foot." + side)
        legs += [
            place(rounded_box((0.2, 0.34, 0.22), 0.05, D), (th[0], (th[1] + sn[1]) / 2 + 0.02, 0)).bind(tb),
            place(rounded_box((0.2, 0.2, 0.12), 0.04, Y), (sn[0], sn[1] + 0.02, 0.08)).bind(nb),
            place(rounded_box((0.21, 0.34, 0.23), 0.05, O), (sn[0], (sn[1] + ft[1]) / 2 + 0.03, 0)).bind(nb),
            place(rounded_box((0.24, 0.12, 0.4), 0.04, D), (ft[0], 0.06, 0.05)).bind(fb),
            place(rounded_box((0.25, 0.04, 0.1), 0.015, Y), (ft[0], 0.1, 0.22)).bind(fb),
        ]
    _finish(m, name, pal, head, eye, torso, torso_glow, arms, legs)


# ---------------------------------------------------------------------------------------------
# Viper: sleek, pointed and crested.

VIPER = {"main": rgb("2fd37c"), "dark": rgb("1c2126"), "accent": rgb("c9ff3a"), "metal": rgb("c4ccd6"),
         "glow": rgb("b6ff5a"), "emission": (0.6, 1.0, 0.3), "spikes": False}


def _taper_head(p):
    # Narrows to the front and back, lifts a brow.
    x, y, z = p
    return (x * (1 - 0.35 * smooth((z - 0.02) / 0.2)), y * (1 - 0.25 * smooth((z - 0.05) / 0.17)), z * 1.15)


def _v_chest(p):
    # Wide at the shoulders, narrow at the waist.
    x, y, z = p
    return (x * (0.72 + 0.28 * smooth((y + 0.2) / 0.4)), y, z * (0.9 + 0.1 * smooth((y + 0.2) / 0.4)))


def viper_parts(m, pal, name="Viper"):
    j = _joints(m)
    b = m.bone
    G, D, A, S, L = pal["main"], pal["dark"], pal["accent"], pal["metal"], pal["glow"]
    spikes = pal.get("spikes", False)
    helm = rounded_box((0.3, 0.3, 0.34), 0.1, G, 3, 2).deformed(_taper_head)
    head = [
        place(helm, (0, 1.82, 0)),
        place(rounded_box((0.22, 0.14, 0.2), 0.05, D), (0, 1.72, 0.05)),
        spike(0.05, (0, 1.95, 0.08), (0, 2.08, -0.18), A),
        spike(0.035, (-0.1, 1.9, 0.02), (-0.22, 2.02, -0.14), D),
        spike(0.035, (0.1, 1.9, 0.02), (0.22, 2.02, -0.14), D),
        place(rounded_cylinder(0.07, 0.1, 0.02, S), (0, 1.64, 0)),
    ]
    if spikes:
        head += [spike(0.035, (x, 1.92, -0.1), (x * 1.6, 2.08, -0.22), S) for x in (-0.07, 0.07)]
    head = [p.bind(b("Head")) for p in head]
    visor = [place(rounded_box((0.24, 0.045, 0.05), 0.02, L), (0, 1.84, 0.19), (-8, 0, 0)).bind(b("Head"))]

    chest = rounded_box((0.6, 0.38, 0.34), 0.1, G, 3, 2).deformed(_v_chest)
    torso = [
        place(chest, (0, 1.44, 0)).bind(b("Chest")),
        place(rounded_box((0.06, 0.3, 0.05), 0.02, D), (0, 1.44, 0.17)).bind(b("Chest")),
        place(rounded_box((0.3, 0.28, 0.16), 0.05, D), (0, 1.44, -0.2)).bind(b("Chest")),
        place(rounded_box((0.3, 0.2, 0.24), 0.08, D), (0, 1.2, 0)).bind(b("Spine")),
        place(rounded_box((0.4, 0.16, 0.28), 0.07, G), (0, 0.99, 0)).bind(b("Hips")),
        place(rounded_box((0.14, 0.1, 0.06), 0.03, A), (0, 0.97, 0.14)).bind(b("Hips")),
    ]
    for sx in (-1, 1):
        torso.append(spike(0.05, (0.09 * sx, 1.52, -0.26), (0.2 * sx, 1.72, -0.42), A if not spikes else S).bind(b("Chest")))
        torso.append(place(rounded_box((0.12, 0.04, 0.04), 0.015, A), (0.15 * sx, 1.5, 0.16), (0, 0, 25 * sx)).bind(b("Chest")))
    torso_glow = [place(rounded_box((0.05, 0.16, 0.04), 0.02, L), (0, 1.38, 0.19)).bind(b("Chest"))]

    arms = []
    for side, sx in (("L", -1), ("R", 1)):
        ua, fa, hd = j["UpperArm." + side], j["ForeArm." + side], j["Hand." + side]
        sb, ub, fb, hb = (b(n + "." + side) for n in ("Shoulder", "UpperArm", "ForeArm", "Hand"))
        pad = (ua[0] - 0.02 * sx, ua[1] + 0.04, 0)
        arms += [
            place(ellipsoid((0.13, 0.09, 0.15), G), pad, (0, 0, -20 * sx)).bind(sb),
            spike(0.05, (pad[0] + 0.03 * sx, pad[1] + 0.04, 0), (pad[0] + 0.14 * sx, pad[1] + 0.2, -0.02), A if not spikes else S).bind(sb),
            limb(0.065, 0.058, (ua[0], ua[1] - 0.03, 0), (fa[0], fa[1] + 0.03, 0), D).bind(ub),
            place(sphere(0.055, S), fa).bind(fb),
            limb(0.078, 0.06, (fa[0], fa[1] - 0.02, 0), (hd[0], hd[1] + 0.04, 0), G).bind(fb),
            spike(0.04, (fa[0] + 0.05 * sx, fa[1] - 0.12, -0.02), (fa[0] + 0.08 * sx, fa[1] + 0.1, -0.14), A).bind(fb),
            place(rounded_box((0.1, 0.12, 0.12), 0.04, D), (hd[0], hd[1] - 0.05, 0.01)).bind(hb),
        ]
        if spikes:
            arms += [spike(0.03, (pad[0], pad[1] + 0.06, z), (pad[0] + 0.05 * sx, pad[1] + 0.2, z * 1.5), S).bind(sb)
                     for z in (-0.07, 0.07)]

    legs = []
    for side, sx in (("L", -1), ("R", 1)):
        th, sn, ft = j["Thigh." + side], j["Shin." + side], j["Foot." + side]
        tb, nb, fb = b("Thigh." + side), b("Shin." + side), b("Foot." + side)
        legs += [
            place(sphere(0.08, S), th).bind(tb),
            limb(0.098, 0.075, (th[0], th[1] - 0.04, 0), (sn[0], sn[1] + 0.04, 0), D).bind(tb),
            place(rounded_box((0.12, 0.14, 0.1), 0.04, A), (sn[0], sn[1] + 0.02, 0.07)).bind(nb),
            limb(0.088, 0.07, (sn[0], sn[1] - 0.02, 0), (ft[0], ft[1] + 0.12, 0), G).bind(nb),
            spike(0.04, (sn[0], sn[1] - 0.12, -0.05), (sn[0], sn[1] - 0.02, -0.22), D).bind(nb),
            place(rounded_box((0.14, 0.11, 0.3), 0.04, D), (ft[0], 0.055, 0.05)).bind(fb),
            spike(0.05, (ft[0], 0.05, 0.18), (ft[0], 0.04, 0.3), G).bind(fb),
        ]
    _finish(m, name, pal, head, visor, torso, torso_glow, arms, legs)


# ---------------------------------------------------------------------------------------------
# Nova: round and friendly.

NOVA = {"main": rgb("8f5bff"), "light": rgb("f7f3ff"), "accent": rgb("ff5fa8"), "metal": rgb("ffc94a"),
        "dark": rgb("3b2a63"), "glow": rgb("ffe27a"), "emission": (1.0, 0.85, 0.45)}


def nova_parts(m, pal, name="Nova"):
    j = _joints(m)
    b = m.bone
    P, W, K, Gd, D, L = pal["main"], pal["light"], pal["accent"], pal["metal"], pal["dark"], pal["glow"]

    def dome_paint(p, n):
        return D if n[2] > 0.55 and 1.76 < p[1] < 1.9 else (P if p[1] > 1.84 else W)
    head = [
        place(sphere(0.2, W, 20, 14), (0, 1.83, 0)).shade(dome_paint),
        place(rounded_cylinder(0.05, 0.05, 0.015, Gd), (-0.2, 1.83, 0), (0, 0, 90)),
        place(rounded_cylinder(0.05, 0.05, 0.015, Gd), (0.2, 1.83, 0), (0, 0, 90)),
        limb(0.012, 0.012, (-0.08, 1.98, 0), (-0.14, 2.12, 0), Gd),
        limb(0.012, 0.012, (0.08, 1.98, 0), (0.14, 2.12, 0), Gd),
        place(sphere(0.035, K), (-0.14, 2.13, 0)),
        place(sphere(0.035, K), (0.14, 2.13, 0)),
        place(rounded_cylinder(0.08, 0.1, 0.02, Gd), (0, 1.64, 0)),
    ]
    head = [p.bind(b("Head")) for p in head]
    eyes = [place(sphere(0.045, L, 12, 8), (x, 1.85, 0.175)).bind(b("Head")) for x in (-0.075, 0.075)]

    torso = [
        place(ellipsoid((0.3, 0.22, 0.22), P, 22, 14), (0, 1.43, 0)).shade(lambda p, n: W if n[2] > 0.5 else P).bind(b("Chest")),
        place(rounded_cylinder(0.1, 0.04, 0.015, Gd), (0, 1.44, 0.205), (90, 0, 0)).bind(b("Chest")),
        place(ellipsoid((0.14, 0.17, 0.12), D), (0, 1.43, -0.2)).bind(b("Chest")),
        place(ellipsoid((0.2, 0.12, 0.17), W), (0, 1.2, 0)).bind(b("Spine")),
        place(ellipsoid((0.23, 0.12, 0.18), P), (0, 0.99, 0)).bind(b("Hips")),
        place(rounded_cylinder(0.21, 0.05, 0.02, K), (0, 1.08, 0)).bind(b("Hips")),
    ]
    torso_glow = [place(sphere(0.06, L, 12, 8), (0, 1.44, 0.23)).bind(b("Chest"))]

    arms = []
    for side, sx in (("L", -1), ("R", 1)):
        ua, fa, hd = j["UpperArm." + side], j["ForeArm." + side], j["Hand." + side]
        sb, ub, fb, hb = (b(n + "." + side) for n in ("Shoulder", "UpperArm", "ForeArm", "Hand"))
        arms += [
            place(sphere(0.12, K, 16, 10), (ua[0] + 0.01 * sx, ua[1] + 0.02, 0)).bind(sb),
            limb(0.065, 0.06, (ua[0], ua[1] - 0.06, 0), (fa[0], fa[1] + 0.03, 0), W).bind(ub),
            place(sphere(0.07, Gd), fa).bind(fb),
            limb(0.07, 0.065, (fa[0], fa[1] - 0.03, 0), (hd[0], hd[1] + 0.04, 0), P).bind(fb),
            place(rounded_cylinder(0.085, 0.04, 0.015, W), (hd[0], hd[1] + 0.05, 0)).bind(fb),
            place(sphere(0.09, W, 14, 10), (hd[0], hd[1] - 0.05, 0.01)).bind(hb),
        ]

    legs = []
    for side, sx in (("L", -1), ("R", 1)):
        th, sn, ft = j["Thigh." + side], j["Shin." + side], j["Foot." + side]
        tb, nb, fb = b("Thigh." + side), b("Shin." + side), b("Foot." + side)
        legs += [
            limb(0.085, 0.075, (th[0], th[1] - 0.02, 0), (sn[0], sn[1] + 0.04, 0), W).bind(tb),
            place(sphere(0.085, Gd), sn).bind(nb),
            limb(0.075, 0.09, (sn[0], sn[1] - 0.03, 0), (ft[0], ft[1] + 0.1, 0), P).bind(nb),
            place(ellipsoid((0.11, 0.08, 0.17), K), (ft[0], 0.07, 0.05)).bind(fb),
            place(rounded_cylinder(0.1, 0.03, 0.01, W), (ft[0], 0.02, 0.04)).bind(fb),
        ]
    _finish(m, name, pal, head, eyes, torso, torso_glow, arms, legs)


# ---------------------------------------------------------------------------------------------

def _catalogue(index, build, pal, name):
    def make():
        m = Model("robot_%d" % index)
        skeleton(m)
        build(m, pal, name)
        return m
    make.__name__ = "robot_%d" % index
    return make


robot_0 = _catalogue(0, striker_parts, humanoid.STRIKER, "Striker")
robot_1 = _catalogue(1, titan_parts, TITAN, "Titan")
robot_2 = _catalogue(2, viper_parts, VIPER, "Viper")
robot_3 = _catalogue(3, nova_parts, NOVA, "Nova")

ENEMY = {"main": rgb("cf1f2a"), "dark": rgb("16171b"), "accent": rgb("ff6a1a"), "metal": rgb("b9bec8"),
         "glow": rgb("ff2a1a"), "emission": (1.0, 0.15, 0.08), "spikes": True}


def enemy_robot():
    m = Model("enemy_robot")
    skeleton(m)
    viper_parts(m, ENEMY, "EnemyRobot")
    humanoid.robot_clips(m)
    return m
