"""Two-legged characters on one skeleton layout: the player's robot and the pedestrian.

The robot's head, torso, arms and legs are separate meshes on one skin, so the customisation
screens can later show one catalogue robot's head on another's body: every robot generated
here keeps these joint names and places.
"""

import math

from artkit import (Model, along, capsule, cone, ellipsoid, euler, merge, place, qmul,
                    rgb, rounded_box, rounded_cylinder, smooth, sphere)

# Joint name -> (parent, world position at height scale 1). Left is -X.
LAYOUT = [
    ("Hips", None, (0, 1.00, 0)),
    ("Spine", "Hips", (0, 1.12, 0)),
    ("Chest", "Spine", (0, 1.32, 0)),
    ("Neck", "Chest", (0, 1.60, 0)),
    ("Head", "Neck", (0, 1.68, 0)),
    ("Shoulder.L", "Chest", (-0.28, 1.52, 0)),
    ("UpperArm.L", "Shoulder.L", (-0.46, 1.50, 0)),
    ("ForeArm.L", "UpperArm.L", (-0.50, 1.19, 0)),
    ("Hand.L", "ForeArm.L", (-0.52, 0.92, 0)),
    ("Shoulder.R", "Chest", (0.28, 1.52, 0)),
    ("UpperArm.R", "Shoulder.R", (0.46, 1.50, 0)),
    ("ForeArm.R", "UpperArm.R", (0.50, 1.19, 0)),
    ("Hand.R", "ForeArm.R", (0.52, 0.92, 0)),
    ("Thigh.L", "Hips", (-0.16, 0.95, 0)),
    ("Shin.L", "Thigh.L", (-0.17, 0.53, 0.01)),
    ("Foot.L", "Shin.L", (-0.17, 0.11, 0)),
    ("Thigh.R", "Hips", (0.16, 0.95, 0)),
    ("Shin.R", "Thigh.R", (0.17, 0.53, 0.01)),
    ("Foot.R", "Shin.R", (0.17, 0.11, 0)),
]


def skeleton(model, scale=1.0, width=1.0):
    pos = {}
    for name, parent, (x, y, z) in LAYOUT:
        pos[name] = (x * width, y * scale, z * scale)
        model.joint(name, parent, pos[name])
    return pos


# ---------------------------------------------------------------------------------------------
# Clips. Rotations are engine Euler angles (degrees) relative to the bind pose: +X on a bone
# that points down swings its end backwards; on one that points up it leans forwards.

IDLE_ARMS = 8.0  # arms held a little away from the body


def pose(t, **joints):
    """{joint: (euler tuple, move or None)} -> the clip key format."""
    out = {}
    for name, value in joints.items():
        name = name.replace("_L", ".L").replace("_R", ".R")
        rot, move = value if isinstance(value, tuple) and len(value) == 2 and isinstance(value[0], tuple) else (value, None)
        out[name] = (euler(*rot), move)
    return out


ALL = [name for name, _, _ in LAYOUT]


def full(keys):
    """Every joint keyed: unlisted ones hold the bind pose."""
    def fn(t):
        k = keys(t)
        for name in ALL:
            k.setdefault(name, (euler(), None))
        return k
    return fn


def walk_cycle(stride, knee, arm, elbow, bob, lean, period):
    def keys(t):
        p = 2 * math.pi * t / period
        s, c = math.sin(p), math.cos(p)
        kl = knee * max(0.0, c) ** 1.5 + 6
        kr = knee * max(0.0, -c) ** 1.5 + 6
        return pose(
            t,
            Hips=((0, 5 * s, 0), (0, bob * math.cos(2 * p) - bob, 0)),
            Spine=(lean, -4 * s, 0),
            Chest=(2, -6 * s, 0),
            Head=(-lean * 0.6, 3 * s, 0),
            Thigh_L=(-stride * s - 4, 0, 0),
            Thigh_R=(stride * s - 4, 0, 0),
            Shin_L=(kl, 0, 0),
            Shin_R=(kr, 0, 0),
            Foot_L=(-kl * 0.3 + stride * 0.3 * s, 0, 0),
            Foot_R=(-kr * 0.3 - stride * 0.3 * s, 0, 0),
            UpperArm_L=(arm * s, 0, -IDLE_ARMS),
            UpperArm_R=(-arm * s, 0, IDLE_ARMS),
            ForeArm_L=(-elbow - elbow * 0.4 * max(0, -s), 0, 0),
            ForeArm_R=(-elbow - elbow * 0.4 * max(0, s), 0, 0),
        )
    return full(keys)


def idle(period=2.0, sway=1.0):
    def keys(t):
        p = 2 * math.pi * t / period
        s = math.sin(p)
        return pose(
            t,
            Hips=((0, 0, 0), (0, -0.012 + 0.012 * math.cos(p), 0)),
            Chest=(2 * s * sway, 0, 0),
            Head=(-1.5 * s, 4 * math.sin(p * 0.5) * sway, 0),
            UpperArm_L=(2 * s, 0, -IDLE_ARMS - 2 * s),
            UpperArm_R=(2 * s, 0, IDLE_ARMS + 2 * s),
            ForeArm_L=(-12, 0, 0),
            ForeArm_R=(-12, 0, 0),
            Shin_L=(3 + 2 * s, 0, 0),
            Shin_R=(3 + 2 * s, 0, 0),
            Thigh_L=(-2 - s, 0, -2),
            Thigh_R=(-2 - s, 0, 2),
        )
    return full(keys)


def keyframes(frames):
    """frames: [(time, {joint: euler or (euler, move)})]; smooth steps between them. A joint
    missing from a frame holds the bind pose there."""
    def keys(t):
        for i in range(len(frames) - 1):
            t0, a = frames[i]
            t1, b = frames[i + 1]
            if t0 <= t <= t1:
                u = smooth((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
                break
        else:
            t0, a = frames[-1]
            b, u = a, 0.0
        out = {}
        for name in set(a) | set(b):
            ra, ma = _split(a.get(name))
            rb, mb = _split(b.get(name))
            rot = tuple(x + (y - x) * u for x, y in zip(ra, rb))
            move = None
            if ma or mb:
                ma, mb = ma or (0, 0, 0), mb or (0, 0, 0)
                move = tuple(x + (y - x) * u for x, y in zip(ma, mb))
            out[name.replace("_L", ".L").replace("_R", ".R")] = (euler(*rot), move)
        return out
    return full(keys)


def _split(v):
    if v is None:
        return (0, 0, 0), None
    if isinstance(v[0], tuple):
        return v
    return v, None


REST = {"UpperArm_L": (0, 0, -IDLE_ARMS), "UpperArm_R": (0, 0, IDLE_ARMS),
        "ForeArm_L": (-12, 0, 0), "ForeArm_R": (-12, 0, 0)}


def R(**kw):
    d = dict(REST)
    d.update(kw)
    return d


def robot_clips(m):
    m.clip("Idle", 2.0, idle(), loop=True)
    m.clip("Walk", 0.8, walk_cycle(30, 45, 28, 18, 0.035, 4, 0.8), loop=True)
    m.clip("Run", 0.55, walk_cycle(48, 85, 50, 75, 0.06, 14, 0.55), loop=True)
    crouch = R(Hips=((0, 0, 0), (0, -0.28, 0)), Thigh_L=(-70, 0, -6), Thigh_R=(-70, 0, 6),
               Shin_L=(110, 0, 0), Shin_R=(110, 0, 0), Foot_L=(-40, 0, 0), Foot_R=(-40, 0, 0),
               Spine=(25, 0, 0), UpperArm_L=(-30, 0, -25), UpperArm_R=(-30, 0, 25))
    m.clip("Transform", 0.8, keyframes([
        (0.0, crouch), (0.35, crouch),
        (0.6, R(Hips=((0, 0, 0), (0, 0.08, 0)), UpperArm_L=(0, 0, -70), UpperArm_R=(0, 0, 70),
                Head=(-10, 0, 0), Spine=(-6, 0, 0))),
        (0.8, R())]))
    m.clip("Crouch", 0.4, keyframes([(0.0, R()), (0.2, crouch), (0.4, R())]))
    jab = R(UpperArm_R=(-88, 0, 4), ForeArm_R=(-2, 0, 0), Chest=(4, 28, 0), Spine=(6, 10, 0),
            UpperArm_L=(-30, 0, -20), ForeArm_L=(-100, 0, 0), Thigh_L=(-18, 0, 0), Shin_L=(14, 0, 0),
            Thigh_R=(10, 0, 0), Shin_R=(8, 0, 0))
    m.clip("Punch", 0.6, keyframes([
        (0.0, R()), (0.12, R(UpperArm_R=(-30, 0, 20), ForeArm_R=(-110, 0, 0), Chest=(0, -18, 0))),
        (0.25, jab), (0.38, jab), (0.6, R())]))
    m.clip("Kick", 1.0, keyframes([
        (0.0, R()),
        (0.25, R(Thigh_R=(-40, 0, 0), Shin_R=(95, 0, 0), Spine=(-6, 0, 0), UpperArm_L=(-20, 0, -45),
                 UpperArm_R=(10, 0, 45), Thigh_L=(0, 0, -3), Shin_L=(15, 0, 0))),
        (0.4, R(Thigh_R=(-100, 0, 0), Shin_R=(0, 0, 0), Foot_R=(30, 0, 0), Spine=(-14, 0, 0),
                UpperArm_L=(-10, 0, -60), UpperArm_R=(20, 0, 60), Shin_L=(12, 0, 0))),
        (0.6, R(Thigh_R=(-95, 0, 0), Shin_R=(5, 0, 0), Spine=(-12, 0, 0),
                UpperArm_L=(-10, 0, -55), UpperArm_R=(20, 0, 55))),
        (1.0, R())]),
        events=[(0.35, "KickEvent", 1), (0.65, "KickEvent", 0)])
    reach = R(Hips=((0, 0, 0), (0, -0.2, 0)), Spine=(40, 0, 0), Thigh_L=(-45, 0, -6),
              Thigh_R=(-45, 0, 6), Shin_L=(60, 0, 0), Shin_R=(60, 0, 0), Foot_L=(-15, 0, 0),
              Foot_R=(-15, 0, 0), UpperArm_L=(-70, 0, -10), UpperArm_R=(-70, 0, 10),
              ForeArm_L=(-10, 0, 0), ForeArm_R=(-10, 0, 0))
    lift = R(UpperArm_L=(-170, 0, -15), UpperArm_R=(-170, 0, 15), ForeArm_L=(-30, 0, 0),
             ForeArm_R=(-30, 0, 0), Spine=(-12, 0, 0), Head=(-10, 0, 0))
    hurl = R(UpperArm_L=(-75, 0, -10), UpperArm_R=(-75, 0, 10), ForeArm_L=(-5, 0, 0),
             ForeArm_R=(-5, 0, 0), Spine=(20, 0, 0), Thigh_L=(-25, 0, 0), Shin_L=(20, 0, 0),
             Thigh_R=(15, 0, 0))
    m.clip("Throw", 1.2, keyframes([(0.0, R()), (0.25, reach), (0.35, reach), (0.65, lift),
                                    (0.85, hurl), (1.2, R())]),
           events=[(0.3, "ThrowEvent", 1), (0.85, "ThrowEvent", 0)])
    aim = R(UpperArm_L=(-85, 0, 8), UpperArm_R=(-85, 0, -8), ForeArm_L=(-5, 0, 0),
            ForeArm_R=(-5, 0, 0), Chest=(-3, 0, 0))
    recoil = R(UpperArm_L=(-95, 0, 8), UpperArm_R=(-95, 0, -8), ForeArm_L=(-20, 0, 0),
               ForeArm_R=(-20, 0, 0), Chest=(-8, 0, 0))
    m.clip("Fire", 0.8, keyframes([(0.0, R()), (0.15, aim), (0.25, recoil), (0.35, aim),
                                   (0.45, recoil), (0.55, aim), (0.8, R())]))

    spin_arms = dict(UpperArm_L=(0, 0, -85), UpperArm_R=(0, 0, 85), ForeArm_L=(0, 0, 0),
                     ForeArm_R=(0, 0, 0))

    def tornado(t):
        u = smooth(min(1.0, t / 0.25)) * smooth(min(1.0, (1.6 - t) / 0.25))
        turn = 720.0 * smooth(t / 1.6)
        k = {}
        for name, (x, y, z) in spin_arms.items():
            rx, ry, rz = REST.get(name, (0, 0, 0))
            k[name] = (rx + (x - rx) * u, ry + (y - ry) * u, rz + (z - rz) * u)
        k["Hips"] = ((0, turn, 0), (0, 0.06 * u, 0))
        k["Head"] = (-10 * u, 0, 0)
        return pose(t, **k)
    m.clip("Tornado", 1.6, full(tornado), events=[(0.2, "TornadoEvent", 1), (1.4, "TornadoEvent", 0)])
    up = R(UpperArm_L=(-175, 0, -20), UpperArm_R=(-175, 0, 20), ForeArm_L=(-5, 0, 0),
           ForeArm_R=(-5, 0, 0), Spine=(-10, 0, 0), Head=(-20, 0, 0))
    slam = R(Hips=((0, 0, 0), (0, -0.25, 0)), Spine=(35, 0, 0), UpperArm_L=(-60, 0, -40),
             UpperArm_R=(-60, 0, 40), Thigh_L=(-60, 0, -10), Thigh_R=(-60, 0, 10),
             Shin_L=(90, 0, 0), Shin_R=(90, 0, 0), Foot_L=(-30, 0, 0), Foot_R=(-30, 0, 0))
    m.clip("MultiTornado", 1.2, keyframes([(0.0, R()), (0.4, up), (0.6, slam), (0.85, slam),
                                           (1.2, R())]),
           events=[(0.6, "MultiTornadoEvent", 1)])

    # The victory at a level's end: a crouch, a jump with both fists up, two fist pumps.
    dip = R(Hips=((0, 0, 0), (0, -0.18, 0)), Thigh_L=(-45, 0, -6), Thigh_R=(-45, 0, 6),
            Shin_L=(70, 0, 0), Shin_R=(70, 0, 0), Foot_L=(-25, 0, 0), Foot_R=(-25, 0, 0),
            Spine=(15, 0, 0), UpperArm_L=(-20, 0, -20), UpperArm_R=(-20, 0, 20))
    leap = R(Hips=((0, 0, 0), (0, 0.35, 0)), UpperArm_L=(-170, 0, -25), UpperArm_R=(-170, 0, 25),
             ForeArm_L=(-20, 0, 0), ForeArm_R=(-20, 0, 0), Thigh_L=(-25, 0, -4), Thigh_R=(-5, 0, 4),
             Shin_L=(50, 0, 0), Shin_R=(20, 0, 0), Head=(-15, 0, 0), Spine=(-8, 0, 0))
    pump = R(UpperArm_L=(-160, 0, -30), UpperArm_R=(-40, 0, 40), ForeArm_L=(-60, 0, 0),
             ForeArm_R=(-110, 0, 0), Head=(-12, 10, 0), Chest=(0, 10, 0))
    pump2 = R(UpperArm_L=(-40, 0, -40), UpperArm_R=(-160, 0, 30), ForeArm_L=(-110, 0, 0),
              ForeArm_R=(-60, 0, 0), Head=(-12, -10, 0), Chest=(0, -10, 0))
    m.clip("Victory", 2.4, keyframes([(0.0, R()), (0.25, dip), (0.5, leap), (0.75, dip), (1.0, R()),
                                      (1.3, pump), (1.6, pump2), (1.9, pump), (2.4, R())]))

    # Riding the hover board: side-on, knees bent, arms out for balance, swaying.
    def ride(t):
        p = 2 * math.pi * t / 1.6
        s = math.sin(p)
        return pose(
            t,
            Hips=((0, 35, 0), (0, -0.14 + 0.02 * math.cos(2 * p), 0)),
            Spine=(10, -25, 3 * s),
            Chest=(0, -10, 0),
            Head=(0, 0, -3 * s),
            Thigh_L=(-40, 0, -14), Thigh_R=(-40, 0, 14),
            Shin_L=(60 + 5 * s, 0, 0), Shin_R=(60 - 5 * s, 0, 0),
            Foot_L=(-20, 0, 0), Foot_R=(-20, 0, 0),
            UpperArm_L=(-10 + 5 * s, 0, -55 + 6 * s), UpperArm_R=(-10 - 5 * s, 0, 55 + 6 * s),
            ForeArm_L=(-20, 0, 0), ForeArm_R=(-20, 0, 0),
        )
    m.clip("Skate", 1.6, full(ride), loop=True)
    m.clip("Hit", 0.4, keyframes([(0.0, R()), (0.1, R(Spine=(-16, 0, 0), Chest=(-8, 10, 0), Head=(-18, 0, 0),
                                                      UpperArm_L=(-30, 0, -35), UpperArm_R=(-20, 0, 40),
                                                      Hips=((0, 0, 0), (0, 0, -0.06)))),
                                  (0.4, R())]))
    fallen = R(Hips=((-85, 0, 0), (0, -0.78, -0.5)), Thigh_L=(-20, 0, -10), Thigh_R=(-5, 0, 10),
               Shin_L=(30, 0, 0), Shin_R=(10, 0, 0), UpperArm_L=(-60, 0, -70), UpperArm_R=(-40, 0, 80),
               ForeArm_L=(-30, 0, 0), ForeArm_R=(-10, 0, 0), Head=(10, 25, 0))
    m.clip("Death", 1.6, keyframes([(0.0, R()), (0.3, R(Spine=(-20, 0, 0), Head=(-25, 0, 0),
                                                        UpperArm_L=(-60, 0, -50), UpperArm_R=(-60, 0, 50),
                                                        Thigh_L=(-20, 0, 0), Shin_L=(30, 0, 0))),
                                    (0.9, fallen), (1.6, fallen)]))


# ---------------------------------------------------------------------------------------------
# The robot.

WHITE = rgb("f4f6fa")
BLUE = rgb("2a6cf0")
DEEP = rgb("1b3f9e")
YELLOW = rgb("ffc21a")
RED = rgb("ff3b30")
STEEL = rgb("9aa3b2")
DARK = rgb("2b2f3a")
CYAN = rgb("5ff2ff")


STRIKER = {"main": WHITE, "paint": BLUE, "deep": DEEP, "accent": YELLOW, "accent2": RED,
           "metal": STEEL, "dark": DARK, "glow": CYAN, "emission": (0.35, 0.9, 1.0)}


def robot():
    m = Model("robot")
    skeleton(m)
    striker_parts(m, STRIKER)
    robot_clips(m)
    return m


def striker_parts(m, pal, name="Robot"):
    """The player's first robot: a rounded helmet with a visor, a chest with a glowing core,
    shoulder pads, fists and boots, in the palette's colours."""
    WHITE, BLUE, DEEP, YELLOW, RED = pal["main"], pal["paint"], pal["deep"], pal["accent"], pal["accent2"]
    STEEL, DARK, CYAN = pal["metal"], pal["dark"], pal["glow"]
    paint = m.material(name + "Paint")
    glow = m.material(name + "Glow", (1, 1, 1, 1), pal["emission"])
    j = {n: m.world_position(m.index(n)) for n, _, _ in LAYOUT}
    b = m.bone

    # Head: a rounded helmet with a visor, ear discs and an antenna.
    head = merge(
        place(rounded_box((0.36, 0.32, 0.34), 0.1, WHITE), (0, 1.82, 0)),
        place(rounded_box((0.38, 0.08, 0.36), 0.035, BLUE), (0, 1.955, -0.01)),
        place(rounded_cylinder(0.07, 0.06, 0.02, RED), (-0.19, 1.82, 0), (0, 0, 90)),
        place(rounded_cylinder(0.07, 0.06, 0.02, RED), (0.19, 1.82, 0), (0, 0, 90)),
        place(capsule(0.015, 0.012, 0.12, STEEL), (0.11, 1.97, -0.05)),
        place(sphere(0.035, RED), (0.11, 2.12, -0.05)),
        place(rounded_box((0.3, 0.06, 0.06), 0.025, DARK), (0, 1.74, 0.16)),
        place(rounded_cylinder(0.08, 0.1, 0.02, STEEL), (0, 1.64, 0)),
    ).bind(b("Head"))
    visor = place(rounded_box((0.3, 0.1, 0.05), 0.04, CYAN), (0, 1.85, 0.165)).bind(b("Head"))
    m.mesh("Mesh.Head", None, [(head, paint), (visor, glow)], skinned=True)

    # Torso: chest plate, belly, hips, back pack and the shoulder laser pod.
    chest = merge(
        place(rounded_box((0.62, 0.36, 0.38), 0.12, BLUE), (0, 1.42, 0)),
        place(rounded_box((0.4, 0.22, 0.06), 0.05, WHITE), (0, 1.44, 0.18)),
        place(rounded_box((0.34, 0.22, 0.2), 0.06, DEEP), (0, 1.40, -0.22)),
        place(rounded_cylinder(0.05, 0.3, 0.02, STEEL), (0.32, 1.62, -0.02), (90, 0, 0)),
    ).bind(b("Chest"))
    core = place(rounded_cylinder(0.075, 0.04, 0.015, CYAN), (0, 1.44, 0.215), (90, 0, 0)).bind(b("Chest"))
    belly = merge(
        place(rounded_box((0.42, 0.2, 0.3), 0.08, STEEL), (0, 1.2, 0)),
        place(rounded_box((0.3, 0.08, 0.06), 0.03, YELLOW), (0, 1.21, 0.14)),
    ).bind(b("Spine"))
    hips = merge(
        place(rounded_box((0.48, 0.18, 0.32), 0.08, DEEP), (0, 0.99, 0)),
        place(rounded_box((0.2, 0.12, 0.08), 0.04, YELLOW), (0, 0.97, 0.15)),
    ).bind(b("Hips"))
    m.mesh("Mesh.Torso", None, [(merge(chest, belly, hips), paint), (core, glow)], skinned=True)

    # Arms: shoulder pads, upper arms, elbows, forearms and fists, both sides.
    arms = []
    for side, sx in (("L", -1), ("R", 1)):
        sh, ua, fa, hd = (j["Shoulder." + side], j["UpperArm." + side], j["ForeArm." + side],
                          j["Hand." + side])
        arms += [
            place(ellipsoid((0.15, 0.13, 0.16), YELLOW), (ua[0] - 0.01 * sx, ua[1] + 0.03, 0)).bind(b("Shoulder." + side)),
            place(sphere(0.08, STEEL), ua).bind(b("UpperArm." + side)),
            along(capsule(0.075, 0.07, 0.22, WHITE), (ua[0], ua[1] - 0.04, 0), (fa[0], fa[1] + 0.03, 0)).bind(b("UpperArm." + side)),
            place(sphere(0.07, DARK), fa).bind(b("ForeArm." + side)),
            along(capsule(0.09, 0.075, 0.17, BLUE), (fa[0], fa[1] - 0.02, 0), (hd[0], hd[1] + 0.04, 0)).bind(b("ForeArm." + side)),
            place(rounded_box((0.14, 0.05, 0.14), 0.02, YELLOW), (fa[0] + 0.01 * sx, fa[1] - 0.12, 0), (0, 0, 4 * sx)).bind(b("ForeArm." + side)),
            place(rounded_box((0.13, 0.13, 0.14), 0.05, WHITE), (hd[0], hd[1] - 0.05, 0.01)).bind(b("Hand." + side)),
        ]
    m.mesh("Mesh.Arms", None, [(merge(*arms), paint)], skinned=True)

    # Legs: thighs, knee guards, shins, boots.
    legs = []
    for side, sx in (("L", -1), ("R", 1)):
        th, sn, ft = j["Thigh." + side], j["Shin." + side], j["Foot." + side]
        legs += [
            place(sphere(0.1, STEEL), th).bind(b("Thigh." + side)),
            along(capsule(0.1, 0.085, 0.3, WHITE), (th[0], th[1] - 0.04, 0), (sn[0], sn[1] + 0.04, 0)).bind(b("Thigh." + side)),
            place(rounded_box((0.17, 0.16, 0.1), 0.05, YELLOW), (sn[0], sn[1] + 0.02, 0.08)).bind(b("Shin." + side)),
            along(capsule(0.085, 0.11, 0.28, BLUE), (sn[0], sn[1] - 0.03, 0), (ft[0], ft[1] + 0.12, 0)).bind(b("Shin." + side)),
            place(rounded_box((0.2, 0.13, 0.34), 0.05, DEEP), (ft[0], 0.065, 0.05)).bind(b("Foot." + side)),
            place(rounded_box((0.2, 0.05, 0.1), 0.02, RED), (ft[0], 0.05, 0.2)).bind(b("Foot." + side)),
        ]
    m.mesh("Mesh.Legs", None, [(merge(*legs), paint)], skinned=True)


# ---------------------------------------------------------------------------------------------
# A pedestrian: rounder and smaller, shirt and trousers, the same clips for walking.

def pedestrian():
    m = Model("pedestrian")
    paint = m.material("PedestrianPaint")
    s = 0.93
    j = skeleton(m, s, 0.82)
    b = m.bone
    skin = rgb("f1c27d")
    shirt = rgb("ff6f3c")
    trousers = rgb("3355aa")
    hair = rgb("4a2e1c")
    shoe = rgb("2b2b2b")
    parts = [
        place(sphere(0.16, skin, 16, 12), (0, 1.76 * s, 0.01)).bind(b("Head")),
        place(ellipsoid((0.17, 0.09, 0.17), hair), (0, 1.85 * s, -0.015)).bind(b("Head")),
        place(sphere(0.025, shoe), (-0.06, 1.78 * s, 0.15)).bind(b("Head")),
        place(sphere(0.025, shoe), (0.06, 1.78 * s, 0.15)).bind(b("Head")),
        place(capsule(0.05, 0.05, 0.08, skin), (0, 1.56 * s, 0)).bind(b("Neck")),
        place(rounded_box((0.46, 0.36, 0.28), 0.12, shirt), (0, 1.38 * s, 0)).bind(b("Chest")),
        place(rounded_box((0.4, 0.22, 0.25), 0.1, shirt), (0, 1.17 * s, 0)).bind(b("Spine")),
        place(rounded_box((0.4, 0.18, 0.26), 0.08, trousers), (0, 1.0 * s, 0)).bind(b("Hips")),
    ]
    for side in ("L", "R"):
        ua, fa, hd = j["UpperArm." + side], j["ForeArm." + side], j["Hand." + side]
        th, sn, ft = j["Thigh." + side], j["Shin." + side], j["Foot." + side]
        sx = 1 if side == "R" else -1
        ua = (ua[0] - 0.06 * sx, ua[1], 0)
        parts += [
            place(sphere(0.085, shirt), (ua[0], ua[1] - 0.02, 0)).bind(b("UpperArm." + side)),
            along(capsule(0.08, 0.065, 0.24, shirt), (ua[0], ua[1], 0), (fa[0] - 0.06 * sx, fa[1], 0)).bind(b("UpperArm." + side)),
            along(capsule(0.06, 0.05, 0.2, skin), (fa[0] - 0.06 * sx, fa[1], 0), (hd[0] - 0.06 * sx, hd[1], 0)).bind(b("ForeArm." + side)),
            place(sphere(0.065, skin), (hd[0] - 0.06 * sx, hd[1] - 0.04, 0)).bind(b("Hand." + side)),
            along(capsule(0.1, 0.08, 0.36, trousers), (th[0], th[1], 0), (sn[0], sn[1], 0)).bind(b("Thigh." + side)),
            along(capsule(0.08, 0.065, 0.36, trousers), (sn[0], sn[1], 0), (ft[0], ft[1] + 0.03, 0)).bind(b("Shin." + side)),
            place(rounded_box((0.14, 0.1, 0.27), 0.045, shoe), (ft[0], 0.05, 0.04)).bind(b("Foot." + side)),
        ]
    m.mesh("Mesh.Body", None, [(merge(*parts), paint)], skinned=True)
    m.clip("Idle", 2.4, idle(2.4, 0.6), loop=True)
    m.clip("Walk", 1.0, walk_cycle(24, 35, 22, 15, 0.025, 3, 1.0), loop=True)
    m.clip("Run", 0.6, walk_cycle(42, 80, 45, 70, 0.05, 12, 0.6), loop=True)
    return m


# ---------------------------------------------------------------------------------------------
# A second pedestrian: a woman in a teal dress with a ponytail and a shoulder bag, on the same
# skeleton and clips as the first.

def pedestrian_1():
    from artkit import lathe
    m = Model("pedestrian_1")
    paint = m.material("PedestrianPaint")
    s = 0.9
    j = skeleton(m, s, 0.78)
    b = m.bone
    skin = rgb("a8703f")
    dress = rgb("17b3a3")
    trim = rgb("fff1d6")
    hair = rgb("1f1a17")
    shoe = rgb("c2304a")
    bag = rgb("ffb627")
    parts = [
        place(sphere(0.155, skin, 16, 12), (0, 1.76 * s, 0.01)).bind(b("Head")),
        place(ellipsoid((0.165, 0.1, 0.17), hair), (0, 1.84 * s, -0.02)).bind(b("Head")),
        place(ellipsoid((0.08, 0.14, 0.08), hair), (0, 1.7 * s, -0.17)).bind(b("Head")),
        place(sphere(0.03, bag), (0, 1.8 * s, -0.16)).bind(b("Head")),
        place(sphere(0.024, hair), (-0.055, 1.78 * s, 0.145)).bind(b("Head")),
        place(sphere(0.024, hair), (0.055, 1.78 * s, 0.145)).bind(b("Head")),
        place(capsule(0.045, 0.045, 0.08, skin), (0, 1.56 * s, 0)).bind(b("Neck")),
        place(rounded_box((0.38, 0.32, 0.24), 0.11, dress), (0, 1.4 * s, 0)).bind(b("Chest")),
        place(rounded_box((0.3, 0.04, 0.22), 0.02, trim), (0, 1.53 * s, 0.01)).bind(b("Chest")),
        place(rounded_box((0.32, 0.2, 0.22), 0.09, dress), (0, 1.18 * s, 0)).bind(b("Spine")),
        place(rounded_cylinder(0.17, 0.04, 0.015, trim), (0, 1.07 * s, 0)).bind(b("Spine")),
        # The bag's strap across the chest and the bag at the right hip.
        place(rounded_box((0.05, 0.5, 0.03), 0.012, bag), (0, 1.33 * s, 0.125), (0, 0, 38)).bind(b("Chest")),
        place(rounded_box((0.2, 0.16, 0.08), 0.04, bag), (0.22, 1.03 * s, 0.02)).bind(b("Hips")),
    ]
    # The skirt: a flared lathe from the waist to above the knee; its lower half follows the
    # thighs so that it swings with the stride.
    hip_l, hip_r = b("Thigh.L"), b("Thigh.R")
    skirt = lathe([(0.0, 1.06 * s), (0.17, 1.06 * s), (0.21, 0.96 * s), (0.27, 0.78 * s),
                   (0.3, 0.64 * s), (0.0, 0.64 * s)], 20, dress)

    def skirt_weights(p):
        down = smooth((1.0 * s - p[1]) / (0.3 * s))
        side = smooth((p[0] + 0.12) / 0.24)
        return [(b("Hips"), 1 - down), (hip_l, down * (1 - side)), (hip_r, down * side)]
    parts.append(skirt.shade(lambda p, n: trim if p[1] < 0.67 * s else dress).bind_by(skirt_weights))
    for side in ("L", "R"):
        ua, fa, hd = j["UpperArm." + side], j["ForeArm." + side], j["Hand." + side]
        th, sn, ft = j["Thigh." + side], j["Shin." + side], j["Foot." + side]
        sx = 1 if side == "R" else -1
        ua = (ua[0] - 0.07 * sx, ua[1], 0)
        parts += [
            place(sphere(0.075, dress), (ua[0], ua[1] - 0.02, 0)).bind(b("UpperArm." + side)),
            along(capsule(0.06, 0.05, 0.25, skin), (ua[0], ua[1], 0), (fa[0] - 0.07 * sx, fa[1], 0)).bind(b("UpperArm." + side)),
            along(capsule(0.05, 0.042, 0.2, skin), (fa[0] - 0.07 * sx, fa[1], 0), (hd[0] - 0.07 * sx, hd[1], 0)).bind(b("ForeArm." + side)),
            place(sphere(0.055, skin), (hd[0] - 0.07 * sx, hd[1] - 0.04, 0)).bind(b("Hand." + side)),
            along(capsule(0.075, 0.06, 0.36, skin), (th[0], th[1] - 0.1, 0), (sn[0], sn[1], 0)).bind(b("Thigh." + side)),
            along(capsule(0.06, 0.045, 0.36, skin), (sn[0], sn[1], 0), (ft[0], ft[1] + 0.03, 0)).bind(b("Shin." + side)),
            place(rounded_box((0.11, 0.08, 0.24), 0.035, shoe), (ft[0], 0.04, 0.04)).bind(b("Foot." + side)),
        ]
    m.mesh("Mesh.Body", None, [(merge(*parts), paint)], skinned=True)
    m.clip("Idle", 2.4, idle(2.4, 0.6), loop=True)
    m.clip("Walk", 1.0, walk_cycle(24, 35, 22, 15, 0.025, 3, 1.0), loop=True)
    m.clip("Run", 0.6, walk_cycle(42, 80, 45, 70, 0.05, 12, 0.6), loop=True)
    return m


# ---------------------------------------------------------------------------------------------
# A third pedestrian: a man in a grey suit with a red tie, a hat and a briefcase.

def pedestrian_2():
    m = Model("pedestrian_2")
    paint = m.material("PedestrianPaint")
    s = 0.97
    j = skeleton(m, s, 0.85)
    b = m.bone
    skin = rgb("f0c8a0")
    suit = rgb("4a5568")
    shirt = rgb("f4f6fa")
    tie = rgb("d3252b")
    hat = rgb("2b2f3a")
    shoe = rgb("3a2618")
    case = rgb("7a4a22")
    parts = [
        place(sphere(0.155, skin, 16, 12), (0, 1.76 * s, 0.01)).bind(b("Head")),
        place(rounded_cylinder(0.2, 0.025, 0.01, hat), (0, 1.86 * s, 0)).bind(b("Head")),
        place(rounded_cylinder(0.13, 0.12, 0.03, hat), (0, 1.93 * s, 0)).bind(b("Head")),
        place(rounded_cylinder(0.132, 0.03, 0.01, tie), (0, 1.895 * s, 0)).bind(b("Head")),
        place(sphere(0.024, hat), (-0.055, 1.78 * s, 0.145)).bind(b("Head")),
        place(sphere(0.024, hat), (0.055, 1.78 * s, 0.145)).bind(b("Head")),
        place(ellipsoid((0.08, 0.03, 0.03), rgb("6b4a32")), (0, 1.72 * s, 0.15)).bind(b("Head")),
        place(capsule(0.05, 0.05, 0.08, skin), (0, 1.56 * s, 0)).bind(b("Neck")),
        place(rounded_box((0.48, 0.36, 0.28), 0.11, suit), (0, 1.39 * s, 0)).bind(b("Chest")),
        place(rounded_box((0.14, 0.3, 0.03), 0.012, shirt), (0, 1.42 * s, 0.135)).bind(b("Chest")),
        place(rounded_box((0.05, 0.26, 0.02), 0.01, tie), (0, 1.4 * s, 0.15)).bind(b("Chest")),
        place(rounded_box((0.42, 0.22, 0.26), 0.1, suit), (0, 1.17 * s, 0)).bind(b("Spine")),
        place(rounded_box((0.4, 0.18, 0.26), 0.08, suit), (0, 1.0 * s, 0)).bind(b("Hips")),
    ]
    for side in ("L", "R"):
        ua, fa, hd = j["UpperArm." + side], j["ForeArm." + side], j["Hand." + side]
        th, sn, ft = j["Thigh." + side], j["Shin." + side], j["Foot." + side]
        sx = 1 if side == "R" else -1
        ua = (ua[0] - 0.06 * sx, ua[1], 0)
        hand = (hd[0] - 0.06 * sx, hd[1] - 0.04, 0)
        parts += [
            place(sphere(0.085, suit), (ua[0], ua[1] - 0.02, 0)).bind(b("UpperArm." + side)),
            along(capsule(0.075, 0.065, 0.24, suit), (ua[0], ua[1], 0), (fa[0] - 0.06 * sx, fa[1], 0)).bind(b("UpperArm." + side)),
            along(capsule(0.065, 0.055, 0.18, suit), (fa[0] - 0.06 * sx, fa[1], 0), (hd[0] - 0.06 * sx, hd[1] + 0.03, 0)).bind(b("ForeArm." + side)),
            place(rounded_cylinder(0.05, 0.03, 0.01, shirt), (hd[0] - 0.06 * sx, hd[1] + 0.02, 0)).bind(b("ForeArm." + side)),
            place(sphere(0.058, skin), hand).bind(b("Hand." + side)),
            along(capsule(0.095, 0.08, 0.36, suit), (th[0], th[1], 0), (sn[0], sn[1], 0)).bind(b("Thigh." + side)),
            along(capsule(0.08, 0.07, 0.36, suit), (sn[0], sn[1], 0), (ft[0], ft[1] + 0.03, 0)).bind(b("Shin." + side)),
            place(rounded_box((0.13, 0.09, 0.28), 0.04, shoe), (ft[0], 0.045, 0.045)).bind(b("Foot." + side)),
        ]
        if side == "R":
            parts += [
                place(rounded_box((0.1, 0.3, 0.4), 0.03, case), (hand[0] + 0.02, hand[1] - 0.2, 0)).bind(b("Hand.R")),
                place(rounded_box((0.03, 0.05, 0.14), 0.012, rgb("ffd23a")), (hand[0] + 0.02, hand[1] - 0.04, 0)).bind(b("Hand.R")),
            ]
    m.mesh("Mesh.Body", None, [(merge(*parts), paint)], skinned=True)
    m.clip("Idle", 2.4, idle(2.4, 0.5), loop=True)
    m.clip("Walk", 1.0, walk_cycle(24, 35, 18, 12, 0.022, 3, 1.0), loop=True)
    m.clip("Run", 0.6, walk_cycle(42, 80, 40, 65, 0.05, 12, 0.6), loop=True)
    return m
