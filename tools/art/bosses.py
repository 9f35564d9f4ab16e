"""The three bosses: each far bigger than any player body and built on its own silhouette.

  boss_brute   a hulking gunmetal-and-crimson robot twice the player's height (the humanoid
               skeleton, so the robot's power clips fit it), spiked shoulders, horns, huge fists
  boss_spider  a violet mechanical spider with eight legs, glowing green eyes and fangs
  boss_wyvern  a crimson winged dragon on two legs with a long neck and tail

Every boss has the clips Idle, Walk, Run (loops), Attack, Kick, Throw, Tornado, MultiTornado,
SpawnJunior, Hit, Death and Roar (the entry). The power clips call the powers handler with
1 (start), 0 (end) and -1 (the boss's mid-point: the throw's rock appears in the grab socket,
the tornado gathers its rocks):
  Kick          KickEvent 1 at 0.35, 0 at 0.65
  Throw         ThrowEvent 1 at 0.2, -1 at 0.4, 0 at 0.85
  Tornado       TornadoEvent 1 at 0.2, -1 at 0.8, 0 at 1.4
  MultiTornado  MultiTornadoEvent 1 at 0.6
Sockets (plain nodes under a joint): Socket.Grab holds what the throw carries, Socket.Kick is
the striking end of the kick (a fist, a leg tip, the tail's tip).
"""

import math

import humanoid
from artkit import (Model, along, capsule, cone, ellipsoid, euler, loft, merge, place, rgb,
                    rounded_box, rounded_cylinder, smooth, sphere, sub, lerp3, length, Part)
from rig import ClipRecorder, cycle, layered, scaled_moves, timeline

KICK = [(0.35, "KickEvent", 1), (0.65, "KickEvent", 0)]
THROW = [(0.2, "ThrowEvent", 1), (0.4, "ThrowEvent", -1), (0.85, "ThrowEvent", 0)]
TORNADO = [(0.2, "TornadoEvent", 1), (0.8, "TornadoEvent", -1), (1.4, "TornadoEvent", 0)]
MULTI = [(0.6, "MultiTornadoEvent", 1)]


def limb(r0, r1, a, b, color, segments=14):
    """A tapered capsule from a to b."""
    return along(capsule(r0, r1, length(sub(b, a)), color, segments, 4), a, b)


def spike(r, a, b, color, segments=10):
    """A cone from a (its base) to b (its tip)."""
    return along(cone(r, 0.0, length(sub(b, a)), color, segments), a, b)


def socket(m, name, joint, world_at):
    """A plain node under a joint, placed at a model-space point in the bind pose."""
    return m.node(name, joint, sub(world_at, m.world_position(m.index(joint))))


# ---------------------------------------------------------------------------------------------
# The brute.

GUN = rgb("4a505e")
IRON = rgb("23262e")
CRIMSON = rgb("d3252b")
EMBER = rgb("ff7a1a")
BONE = rgb("efe6cf")
STEELB = rgb("8d95a3")
RED_EYE = rgb("ff3a2a")

BRUTE_SCALE = 1.9
BRUTE_WIDTH = 1.25


def boss_brute():
    return brute_body("boss_brute", BRUTE_SCALE, BRUTE_WIDTH, {}, True)


def junior():
    """The bosses' minion: the brute's build at the player's size in gunmetal and toxic orange,
    with the robot's clips, so the character AI drives it like an enemy robot."""
    return brute_body("junior", 1.0, 1.12, {"CRIMSON": rgb("ff8a1c"), "RED_EYE": rgb("7dff4a"),
                                            "EMBER": rgb("7dff4a"), "GUN": rgb("5c6370")}, False)


def brute_body(name, S, W, colours, boss):
    g = globals()
    GUN, IRON, CRIMSON, EMBER, BONE, STEELB, RED_EYE = (
        colours.get(k, g[k]) for k in ("GUN", "IRON", "CRIMSON", "EMBER", "BONE", "STEELB", "RED_EYE"))
    m = Model(name)
    paint = m.material("BrutePaint")
    glow = m.material("BruteGlow", (1, 1, 1, 1), (1.0, 0.25, 0.12) if boss else (0.45, 1.0, 0.3))
    humanoid.skeleton(m, S, S * W)
    # Modelled at the player's size, then scaled as a whole.
    j = {name: (x * W, y, z) for name, _, (x, y, z) in humanoid.LAYOUT}
    b = m.bone

    def big(part):
        return place(part, scale=(S, S, S))

    head = merge(
        place(rounded_box((0.34, 0.28, 0.34), 0.1, IRON), (0, 1.74, 0.05)),
        place(rounded_box((0.36, 0.1, 0.2), 0.04, GUN), (0, 1.64, 0.12)),
        place(rounded_box((0.2, 0.05, 0.05), 0.02, STEELB), (0, 1.62, 0.23)),
        place(cone(0.06, 0.0, 0.22, BONE, 10), (-0.15, 1.85, 0.02), (-25, 0, 35)),
        place(cone(0.06, 0.0, 0.22, BONE, 10), (0.15, 1.85, 0.02), (-25, 0, -35)),
        place(rounded_box((0.08, 0.06, 0.18), 0.025, CRIMSON), (0, 1.89, 0.02)),
    ).bind(b("Head"))
    visor = place(rounded_box((0.26, 0.05, 0.04), 0.02, RED_EYE), (0, 1.76, 0.22)).bind(b("Head"))
    m.mesh("Mesh.Head", None, [(big(head), paint), (big(visor), glow)], skinned=True)

    def chest_paint(p, n):
        return CRIMSON if n[2] > 0.55 and p[1] > 1.3 else GUN
    chest = merge(
        place(rounded_box((0.95, 0.46, 0.56), 0.16, GUN), (0, 1.45, 0.02)).shade(chest_paint),
        place(rounded_box((0.56, 0.2, 0.08), 0.05, IRON), (0, 1.38, 0.3)),
        place(rounded_box((0.5, 0.32, 0.26), 0.08, IRON), (0, 1.45, -0.32)),
        place(rounded_cylinder(0.07, 0.36, 0.02, STEELB), (-0.15, 1.7, -0.38)),
        place(rounded_cylinder(0.07, 0.36, 0.02, STEELB), (0.15, 1.7, -0.38)),
        place(rounded_cylinder(0.085, 0.05, 0.02, IRON), (-0.15, 1.88, -0.38)),
        place(rounded_cylinder(0.085, 0.05, 0.02, IRON), (0.15, 1.88, -0.38)),
    ).bind(b("Chest"))
    core = place(rounded_cylinder(0.09, 0.05, 0.02, EMBER), (0, 1.5, 0.3), (90, 0, 0)).bind(b("Chest"))
    belly = merge(
        place(rounded_box((0.6, 0.24, 0.4), 0.1, IRON), (0, 1.2, 0)),
        *[place(rounded_box((0.09, 0.16, 0.05), 0.02, EMBER), (x, 1.2, 0.2)) for x in (-0.2, 0, 0.2)],
    ).bind(b("Spine"))
    hips = merge(
        place(rounded_box((0.66, 0.22, 0.4), 0.09, GUN), (0, 0.99, 0)),
        place(rounded_box((0.26, 0.16, 0.08), 0.04, CRIMSON), (0, 0.96, 0.2)),
    ).bind(b("Hips"))
    m.mesh("Mesh.Torso", None, [(big(merge(chest, belly, hips)), paint), (big(core), glow)], skinned=True)

    arms = []
    for side, sx in (("L", -1), ("R", 1)):
        ua, fa, hd = j["UpperArm." + side], j["ForeArm." + side], j["Hand." + side]
        pad = (ua[0] - 0.02 * sx, ua[1] + 0.06, 0)
        arms += [
            place(ellipsoid((0.22, 0.17, 0.24), CRIMSON), pad).bind(b("Shoulder." + side)),
            place(rounded_box((0.3, 0.06, 0.34), 0.03, IRON), (pad[0], pad[1] - 0.1, 0)).bind(b("Shoulder." + side)),
        ]
        for k, (dx, dz, tilt) in enumerate(((0.0, 0.0, 0), (0.06, -0.12, 20), (0.06, 0.12, -20))):
            arms.append(place(cone(0.05, 0.0, 0.2, STEELB, 8), (pad[0] + dx * sx, pad[1] + 0.13, dz),
                              (tilt, 0, -25 * sx)).bind(b("Shoulder." + side)))
        arms += [
            place(sphere(0.1, STEELB), ua).bind(b("UpperArm." + side)),
            along(capsule(0.11, 0.1, 0.22, GUN), (ua[0], ua[1] - 0.04, 0), (fa[0], fa[1] + 0.03, 0)).bind(b("UpperArm." + side)),
            place(sphere(0.095, IRON), fa).bind(b("ForeArm." + side)),
            along(capsule(0.13, 0.16, 0.17, CRIMSON), (fa[0], fa[1] - 0.02, 0), (hd[0], hd[1] + 0.05, 0)).bind(b("ForeArm." + side)),
            place(rounded_cylinder(0.17, 0.06, 0.02, IRON), (hd[0], hd[1] + 0.08, 0)).bind(b("ForeArm." + side)),
            place(rounded_box((0.26, 0.24, 0.27), 0.08, IRON), (hd[0], hd[1] - 0.1, 0.02)).bind(b("Hand." + side)),
        ]
        for k in (-1, 0, 1):
            arms.append(place(cone(0.03, 0.0, 0.08, STEELB, 6), (hd[0] + 0.08 * k, hd[1] - 0.12, 0.16),
                              (90, 0, 0)).bind(b("Hand." + side)))
    m.mesh("Mesh.Arms", None, [(big(merge(*arms)), paint)], skinned=True)

    legs = []
    for side, sx in (("L", -1), ("R", 1)):
        th, sn, ft = j["Thigh." + side], j["Shin." + side], j["Foot." + side]
        legs += [
            place(sphere(0.13, IRON), th).bind(b("Thigh." + side)),
            along(capsule(0.14, 0.12, 0.3, GUN), (th[0], th[1] - 0.04, 0), (sn[0], sn[1] + 0.04, 0)).bind(b("Thigh." + side)),
            place(rounded_box((0.22, 0.2, 0.12), 0.06, CRIMSON), (sn[0], sn[1] + 0.03, 0.1)).bind(b("Shin." + side)),
            place(cone(0.04, 0.0, 0.12, STEELB, 6), (sn[0], sn[1] + 0.03, 0.16), (90, 0, 0)).bind(b("Shin." + side)),
            along(capsule(0.12, 0.15, 0.28, IRON), (sn[0], sn[1] - 0.03, 0), (ft[0], ft[1] + 0.12, 0)).bind(b("Shin." + side)),
            place(rounded_box((0.28, 0.16, 0.42), 0.06, GUN), (ft[0], 0.08, 0.06)).bind(b("Foot." + side)),
            place(rounded_box((0.28, 0.06, 0.12), 0.03, EMBER), (ft[0], 0.05, 0.27)).bind(b("Foot." + side)),
        ]
    m.mesh("Mesh.Legs", None, [(big(merge(*legs)), paint)], skinned=True)

    if not boss:
        humanoid.robot_clips(m)
        return m
    hand = m.world_position(m.index("Hand.R"))
    socket(m, "Socket.Grab", "Hand.R", (hand[0], hand[1] - 0.2 * S, 0.15 * S))
    foot = m.world_position(m.index("Foot.R"))
    socket(m, "Socket.Kick", "Foot.R", (foot[0], 0.1 * S, 0.3 * S))
    brute_clips(m, S)
    return m


def brute_clips(m, S):
    names = humanoid.ALL
    rec = ClipRecorder()
    humanoid.robot_clips(rec)
    R = humanoid.R

    def borrowed(name, events):
        length_, keys, _, loop = rec.clips[name]
        m.clip(name, length_, scaled_moves(keys, S), events=events, loop=loop)

    # A heavy body: arms held wide of the bulk, a forward hunch.
    hunch = lambda t: {"Spine": (8, 0, 0), "Head": (-8, 0, 0), "UpperArm_L": (0, 0, -12),
                       "UpperArm_R": (0, 0, 12)}
    m.clip("Idle", 2.4, scaled_moves(layered(names, humanoid.idle(2.4, 1.4), hunch), S), loop=True)
    m.clip("Walk", 1.1, scaled_moves(layered(names, humanoid.walk_cycle(26, 40, 22, 25, 0.05, 10, 1.1), hunch), S), loop=True)
    m.clip("Run", 0.75, scaled_moves(layered(names, humanoid.walk_cycle(40, 75, 40, 60, 0.08, 18, 0.75), hunch), S), loop=True)
    up = R(UpperArm_L=(-165, 0, 10), UpperArm_R=(-165, 0, -10), ForeArm_L=(-40, 0, 0),
           ForeArm_R=(-40, 0, 0), Spine=(-15, 0, 0), Head=(-15, 0, 0))
    smash = R(Hips=((0, 0, 0), (0, -0.3 * S, 0)), Spine=(35, 0, 0), Chest=(10, 0, 0),
              UpperArm_L=(-70, 0, 5), UpperArm_R=(-70, 0, -5), ForeArm_L=(-10, 0, 0),
              ForeArm_R=(-10, 0, 0), Thigh_L=(-55, 0, -10), Thigh_R=(-55, 0, 10), Shin_L=(80, 0, 0),
              Shin_R=(80, 0, 0), Foot_L=(-25, 0, 0), Foot_R=(-25, 0, 0))
    m.clip("Attack", 1.2, humanoid.keyframes([(0.0, R()), (0.4, up), (0.55, smash), (0.8, smash), (1.2, R())]))
    borrowed("Kick", KICK)
    borrowed("Throw", THROW)
    borrowed("Tornado", TORNADO)
    borrowed("MultiTornado", MULTI)
    beat_l = R(UpperArm_L=(-60, 0, 30), ForeArm_L=(-120, 0, 0), Chest=(-6, 0, 0), Head=(-20, 0, 0))
    beat_r = R(UpperArm_R=(-60, 0, -30), ForeArm_R=(-120, 0, 0), Chest=(-6, 0, 0), Head=(-20, 0, 0))
    point = R(UpperArm_R=(-90, 0, 0), ForeArm_R=(-5, 0, 0), Chest=(0, 20, 0), Head=(0, 10, 0),
              UpperArm_L=(0, 0, -30))
    m.clip("SpawnJunior", 2.0, humanoid.keyframes([
        (0.0, R()), (0.25, beat_l), (0.45, beat_r), (0.65, beat_l), (0.85, beat_r),
        (1.2, point), (1.7, point), (2.0, R())]))
    m.clip("Hit", 0.5, humanoid.keyframes([
        (0.0, R()), (0.1, R(Spine=(-18, 0, 0), Chest=(-10, 8, 0), Head=(-20, 0, 0),
                            UpperArm_L=(-30, 0, -40), UpperArm_R=(-20, 0, 45),
                            Hips=((0, 0, 0), (0, 0, -0.08 * S)))),
        (0.5, R())]))
    kneel = R(Hips=((0, 0, 0), (0, -0.42 * S, -0.1 * S)), Thigh_L=(-10, 0, -6), Thigh_R=(-10, 0, 6),
              Shin_L=(90, 0, 0), Shin_R=(90, 0, 0), Foot_L=(-5, 0, 0), Foot_R=(-5, 0, 0), Spine=(20, 0, 0),
              Head=(20, 0, 0), UpperArm_L=(-10, 0, -20), UpperArm_R=(-10, 0, 20))
    flat = R(Hips=((80, 0, 0), (0, -0.72 * S, 0.35 * S)), Thigh_L=(-75, 0, -6), Thigh_R=(-75, 0, 6),
             Shin_L=(10, 0, 0), Shin_R=(10, 0, 0), Spine=(5, 0, 0), Head=(-30, 20, 0),
             UpperArm_L=(-150, 0, -30), UpperArm_R=(-120, 0, 40), ForeArm_L=(-20, 0, 0), ForeArm_R=(-30, 0, 0))
    m.clip("Death", 2.0, humanoid.keyframes([
        (0.0, R()), (0.35, R(Spine=(-20, 0, 0), Head=(-30, 0, 0), UpperArm_L=(-40, 0, -60),
                             UpperArm_R=(-40, 0, 60), Hips=((0, 0, 0), (0, 0, -0.1 * S)))),
        (0.9, kneel), (1.1, kneel), (1.6, flat), (2.0, flat)]))
    roar = R(Spine=(-20, 0, 0), Chest=(-12, 0, 0), Head=(-30, 0, 0), UpperArm_L=(-40, 0, -75),
             UpperArm_R=(-40, 0, 75), ForeArm_L=(-70, 0, 0), ForeArm_R=(-70, 0, 0),
             Thigh_L=(-8, 0, -12), Thigh_R=(-8, 0, 12), Shin_L=(12, 0, 0), Shin_R=(12, 0, 0),
             Hips=((0, 0, 0), (0, -0.06 * S, 0)))
    roar2 = dict(roar, Head=(-36, 6, 0), Chest=(-14, 0, 0))
    m.clip("Roar", 2.0, humanoid.keyframes([
        (0.0, R()), (0.45, roar), (0.8, roar2), (1.1, roar), (1.4, roar2), (2.0, R())]))


# ---------------------------------------------------------------------------------------------
# The spider.

VIOLET = rgb("3a2458")
NIGHT = rgb("1b1428")
TOXIC = rgb("7dff4a")
AMBER = rgb("ff9a1f")
CHITIN = rgb("5c3d8a")
FANG = rgb("f3efe2")

LEG_YAW = (38, 12, -14, -40)     # degrees from straight out, forward positive
LEG_Z = (0.85, 0.5, 0.15, -0.2)


SPIDER_TIPS = {}


def spider_joints():
    out = [("Body", None, (0, 1.5, 0.3)), ("Abdomen", "Body", (0, 1.7, -0.45)),
           ("Head", "Body", (0, 1.5, 1.2)), ("Fang.L", "Head", (-0.2, 1.3, 1.75)),
           ("Fang.R", "Head", (0.2, 1.3, 1.75))]
    for side, sx in (("L", -1), ("R", 1)):
        for k in range(4):
            a = math.radians(LEG_YAW[k])
            d = (sx * math.cos(a), 0, math.sin(a))
            hip = (0.55 * sx, 1.55, LEG_Z[k])
            knee = (hip[0] + d[0] * 1.5, 2.55, hip[2] + d[2] * 1.5)
            tip = (hip[0] + d[0] * 3.1, 0.0, hip[2] + d[2] * 3.1)
            SPIDER_TIPS["%s%d" % (side, k + 1)] = tip
            foot = lerp3(knee, tip, 0.55)  # the ankle: the last segment turns about it
            out += [("Hip.%s%d" % (side, k + 1), "Body", hip),
                    ("Knee.%s%d" % (side, k + 1), "Hip.%s%d" % (side, k + 1), knee),
                    ("Foot.%s%d" % (side, k + 1), "Knee.%s%d" % (side, k + 1), foot)]
    return out


def boss_spider():
    m = Model("boss_spider")
    paint = m.material("SpiderPaint")
    glow = m.material("SpiderGlow", (1, 1, 1, 1), (0.45, 1.0, 0.3))
    j = {}
    for name, parent, at in spider_joints():
        j[name] = at
        m.joint(name, parent, at)
    b = m.bone

    def abdomen_paint(p, n):
        # Toxic stripes across the back and an amber mark on top.
        if n[1] > 0.2:
            u = (p[2] + 1.5) * 2.2
            if abs(p[0]) < 0.22 and n[1] > 0.75:
                return AMBER
            if math.sin(u * math.pi) > 0.72:
                return TOXIC
        return VIOLET if n[1] > -0.3 else NIGHT

    body = merge(
        place(ellipsoid((0.95, 0.55, 1.05), VIOLET, 24, 14), (0, 1.55, 0.45)).shade(
            lambda p, n: CHITIN if n[1] > 0.55 else (NIGHT if n[1] < -0.3 else VIOLET)),
        place(rounded_box((0.5, 0.14, 0.9), 0.06, NIGHT), (0, 2.05, 0.45)),
        *[place(cone(0.07, 0.0, 0.3, AMBER, 8), (0, 2.08, z), (-20, 0, 0)) for z in (0.8, 0.45, 0.1)],
    ).bind(b("Body"))
    abdomen = place(ellipsoid((1.25, 1.05, 1.5), VIOLET, 26, 16), (0, 1.95, -1.55)).shade(abdomen_paint)
    abdomen = merge(abdomen, place(cone(0.12, 0.0, 0.3, NIGHT, 10), (0, 1.55, -3.0), (-120, 0, 0))).bind(b("Abdomen"))
    head = merge(
        place(ellipsoid((0.62, 0.45, 0.5), CHITIN, 20, 12), (0, 1.55, 1.4)).shade(
            lambda p, n: NIGHT if n[1] < -0.2 else CHITIN),
        place(rounded_box((0.5, 0.08, 0.3), 0.03, NIGHT), (0, 1.95, 1.4)),
    ).bind(b("Head"))
    eyes = []
    for sx in (-1, 1):
        eyes += [place(sphere(0.12, TOXIC), (0.2 * sx, 1.72, 1.78)),
                 place(sphere(0.07, TOXIC), (0.38 * sx, 1.82, 1.62)),
                 place(sphere(0.05, TOXIC), (0.1 * sx, 1.9, 1.7))]
    eyes = merge(*eyes).bind(b("Head"))
    fangs = []
    for side, sx in (("L", -1), ("R", 1)):
        f = j["Fang." + side]
        fangs += [
            place(ellipsoid((0.14, 0.2, 0.14), NIGHT), (f[0], f[1] + 0.08, f[2] - 0.05)).bind(b("Fang." + side)),
            spike(0.08, (f[0], f[1], f[2]), (f[0] - 0.05 * sx, f[1] - 0.38, f[2] + 0.12), FANG).bind(b("Fang." + side)),
        ]
    legs = []
    for side, sx in (("L", -1), ("R", 1)):
        for k in range(4):
            hip, knee, mid = (j["Hip.%s%d" % (side, k + 1)], j["Knee.%s%d" % (side, k + 1)],
                              j["Foot.%s%d" % (side, k + 1)])
            foot = SPIDER_TIPS["%s%d" % (side, k + 1)]
            hb, kb, fb = b("Hip.%s%d" % (side, k + 1)), b("Knee.%s%d" % (side, k + 1)), b("Foot.%s%d" % (side, k + 1))
            legs += [
                place(sphere(0.17, NIGHT), hip).bind(hb),
                limb(0.15, 0.12, hip, knee, VIOLET).bind(hb),
                place(rounded_cylinder(0.16, 0.12, 0.03, AMBER), lerp3(hip, knee, 0.55), (0, 0, 0)).bind(hb),
                place(sphere(0.14, CHITIN), knee).bind(kb),
                limb(0.12, 0.08, knee, mid, VIOLET).bind(kb),
                place(sphere(0.09, AMBER), mid).bind(fb),
                spike(0.085, mid, foot, NIGHT).bind(fb),
            ]
    m.mesh("Mesh.Body", None, [(merge(body, abdomen, head, *fangs, *legs), paint)], skinned=True)
    m.mesh("Mesh.Eyes", None, [(eyes, glow)], skinned=True)
    f = j["Fang.R"]
    socket(m, "Socket.Grab", "Head", (0, 1.15, 1.95))
    socket(m, "Socket.Kick", "Foot.R1", SPIDER_TIPS["R1"])
    spider_clips(m)
    return m


def _legs(fn):
    """fn(side sign, leg index 0..3, group 0/1) -> {"Hip": euler, "Knee": euler, "Foot": euler};
    euler z raises the leg for either side (the sign is handled here)."""
    out = {}
    for side, sx in (("L", -1), ("R", 1)):
        for k in range(4):
            group = (k + (0 if side == "L" else 1)) % 2
            parts = fn(sx, k, group)
            for joint, (x, y, z) in parts.items():
                # A left leg points along -X: the same lift is the opposite z, the same forward
                # swing the opposite yaw.
                out["%s.%s%d" % (joint, side, k + 1)] = (x, -y * sx, z * sx)
    return out


def spider_clips(m):
    names = [n for n, _, _ in spider_joints()]

    def gait(period, swing, lift, bob):
        def fn(p, t):
            def leg(sx, k, g):
                ph = p + math.pi * g
                up = lift * max(0.0, math.cos(ph))
                return {"Hip": (0, swing * math.sin(ph), up), "Knee": (0, 0, -up * 0.6),
                        "Foot": (0, 0, up * 0.3)}
            pose = _legs(leg)
            pose["Body"] = ((2 * math.sin(2 * p), 3 * math.sin(p), 2 * math.cos(p)),
                            (0, bob * math.sin(2 * p), 0))
            pose["Abdomen"] = (-3 * math.sin(2 * p + 0.6), -4 * math.sin(p), 0)
            pose["Head"] = (2 * math.sin(2 * p), 2 * math.sin(p), 0)
            pose["Fang_L"] = (0, -6 * max(0, math.sin(p)), 0)
            pose["Fang_R"] = (0, 6 * max(0, math.sin(p)), 0)
            return pose
        return cycle(names, period, fn)

    def idle(p, t):
        def leg(sx, k, g):
            return {"Hip": (0, 2 * math.sin(p + k), 1.5 * math.sin(p * 2 + k)), "Knee": (0, 0, 0), "Foot": (0, 0, 0)}
        pose = _legs(leg)
        pose["Body"] = ((0, 0, 0), (0, -0.04 + 0.04 * math.cos(p), 0))
        pose["Abdomen"] = (4 * math.sin(p), 3 * math.sin(p * 0.5), 0)
        pose["Head"] = (-3 * math.sin(p), 6 * math.sin(p * 0.5), 0)
        pose["Fang_L"] = (0, -10 * max(0, math.sin(p * 2)), 0)
        pose["Fang_R"] = (0, 10 * max(0, math.sin(p * 2)), 0)
        return pose

    m.clip("Idle", 2.0, cycle(names, 2.0, idle), loop=True)
    m.clip("Walk", 1.0, gait(1.0, 16, 24, 0.06), loop=True)
    m.clip("Run", 0.6, gait(0.6, 24, 34, 0.12), loop=True)

    def front(lift, swing, knee, rest_lift=0, body=None, fangs=0, head=0):
        def leg(sx, k, g):
            if k == 0:
                return {"Hip": (0, swing, lift), "Knee": (0, 0, knee), "Foot": (0, 0, 0)}
            return {"Hip": (0, 0, rest_lift), "Knee": (0, 0, 0), "Foot": (0, 0, 0)}
        pose = _legs(leg)
        pose["Body"] = body or (0, 0, 0)
        pose["Head"] = (head, 0, 0)
        pose["Fang_L"] = (0, -fangs, 0)
        pose["Fang_R"] = (0, fangs, 0)
        return pose
    rear = front(55, 20, -30, -6, ((-22, 0, 0), (0, 0.35, -0.2)), 20, -10)
    stab = front(-12, 30, 25, 4, ((12, 0, 0), (0, -0.25, 0.35)), 0, 10)
    m.clip("Attack", 1.0, timeline(names, [(0.0, {}), (0.35, rear), (0.5, stab), (0.65, stab), (1.0, {})]))
    m.clip("Kick", 1.0, timeline(names, [(0.0, {}), (0.3, rear), (0.42, stab), (0.62, stab), (1.0, {})]),
           events=KICK)
    grab = front(20, 10, 20, 0, ((8, 0, 0), (0, -0.15, 0.2)), 25, 15)
    hold = front(45, 25, -20, -4, ((-18, 0, 0), (0, 0.3, -0.25)), 5, -15)
    hurl = front(10, 35, 10, 4, ((15, 0, 0), (0, -0.15, 0.4)), 30, 20)
    m.clip("Throw", 1.2, timeline(names, [(0.0, {}), (0.25, grab), (0.45, grab), (0.7, hold),
                                          (0.85, hurl), (1.2, {})]), events=THROW)

    def spin(t):
        u = smooth(min(1.0, t / 0.25)) * smooth(min(1.0, (1.6 - t) / 0.25))
        turn = 720.0 * smooth(t / 1.6)

        def leg(sx, k, g):
            return {"Hip": (0, 0, 22 * u), "Knee": (0, 0, -15 * u), "Foot": (0, 0, 0)}
        pose = _legs(leg)
        pose["Body"] = ((0, turn, 0), (0, 0.25 * u, 0))
        pose["Abdomen"] = (-10 * u, 0, 0)
        from rig import frozen
        return frozen(names, pose)
    m.clip("Tornado", 1.6, spin, events=TORNADO)
    tall = front(70, 10, -40, -10, ((-30, 0, 0), (0, 0.5, -0.3)), 25, -15)
    slam = front(-15, 20, 20, 10, ((10, 0, 0), (0, -0.45, 0.3)), 10, 10)
    m.clip("MultiTornado", 1.2, timeline(names, [(0.0, {}), (0.4, tall), (0.6, slam), (0.85, slam), (1.2, {})]),
           events=MULTI)

    def lay(down):
        pose = front(0, 0, 0, -8 * down, ((10 * down, 0, 0), (0, -0.3 * down, 0)))
        pose["Abdomen"] = (30 * down, 0, 0)
        return pose
    m.clip("SpawnJunior", 2.0, timeline(names, [(0.0, {}), (0.4, lay(1)), (0.7, lay(0.3)), (1.0, lay(1)),
                                                (1.3, lay(0.3)), (1.6, lay(1)), (2.0, {})]))
    flinch = front(25, -10, -10, 12, ((-12, 8, 0), (0, 0.2, -0.3)), 30, -20)
    m.clip("Hit", 0.5, timeline(names, [(0.0, {}), (0.12, flinch), (0.5, {})]))

    def curled(u):
        def leg(sx, k, g):
            return {"Hip": (0, 6 * (k - 1.5) * u, 30 * u), "Knee": (0, 0, -105 * u), "Foot": (0, 0, -70 * u)}
        pose = _legs(leg)
        pose["Body"] = ((6 * u, 0, 12 * u), (0, -0.95 * u, 0))
        pose["Abdomen"] = (-12 * u, 0, 0)
        pose["Head"] = (18 * u, 0, 0)
        pose["Fang_L"] = (0, 18 * u, 0)
        pose["Fang_R"] = (0, -18 * u, 0)
        return pose
    m.clip("Death", 2.0, timeline(names, [(0.0, {}), (0.25, flinch), (0.9, curled(0.6)), (1.4, curled(1.0)),
                                          (2.0, curled(1.0))]))
    roar = front(80, 30, -45, -12, ((-35, 0, 0), (0, 0.55, -0.35)), 35, -20)
    roar2 = front(72, 38, -35, -12, ((-32, 4, 0), (0, 0.5, -0.35)), 40, -25)
    m.clip("Roar", 2.0, timeline(names, [(0.0, {}), (0.45, roar), (0.8, roar2), (1.1, roar), (1.4, roar2),
                                         (2.0, {})]))


# ---------------------------------------------------------------------------------------------
# The wyvern.

SCARLET = rgb("c8232c")
GOLD = rgb("ffb43a")
MEMBRANE = rgb("6a1f45")
HORN = rgb("f0e6cc")
DUSK = rgb("3a0f1e")
EYE = rgb("ffd23a")

WYVERN = [
    ("Hips", None, (0, 2.0, -0.3)),
    ("Spine", "Hips", (0, 2.15, 0.3)),
    ("Chest", "Spine", (0, 2.3, 0.85)),
    ("Neck1", "Chest", (0, 2.7, 1.25)),
    ("Neck2", "Neck1", (0, 3.2, 1.5)),
    ("Head", "Neck2", (0, 3.6, 1.65)),
    ("Jaw", "Head", (0, 3.5, 1.8)),
    ("Wing.L", "Chest", (-0.4, 2.6, 0.8)),
    ("WingArm.L", "Wing.L", (-1.7, 3.0, 0.6)),
    ("WingHand.L", "WingArm.L", (-3.1, 3.2, 0.2)),
    ("Wing.R", "Chest", (0.4, 2.6, 0.8)),
    ("WingArm.R", "Wing.R", (1.7, 3.0, 0.6)),
    ("WingHand.R", "WingArm.R", (3.1, 3.2, 0.2)),
    ("Tail1", "Hips", (0, 1.95, -0.9)),
    ("Tail2", "Tail1", (0, 1.85, -1.7)),
    ("Tail3", "Tail2", (0, 1.7, -2.5)),
    ("Tail4", "Tail3", (0, 1.5, -3.3)),
    ("Thigh.L", "Hips", (-0.5, 1.85, -0.2)),
    ("Shin.L", "Thigh.L", (-0.55, 1.05, 0.2)),
    ("Foot.L", "Shin.L", (-0.55, 0.3, -0.15)),
    ("Thigh.R", "Hips", (0.5, 1.85, -0.2)),
    ("Shin.R", "Thigh.R", (0.55, 1.05, 0.2)),
    ("Foot.R", "Shin.R", (0.55, 0.3, -0.15)),
]


def _polyline(points, u):
    """A point a fraction u along a polyline (by segment count, not length)."""
    n = len(points) - 1
    x = max(0.0, min(1.0, u)) * n
    i = min(n - 1, int(x))
    return lerp3(points[i], points[i + 1], x - i)


def membrane(sx, lead, trail, bones, color, spans=28, chords=6, thick=0.025):
    """A two-sided wing skin between a leading edge and a trailing edge (lists of points for
    the left wing; sx -1 mirrors to the right), scalloped between the fingers. `bones` maps a
    span fraction to [(bone, weight)]."""
    top, bottom = Part(), Part()
    grid_t, grid_b = [], []
    fingers = len(trail) - 1
    for i in range(spans + 1):
        u = i / spans
        a = _polyline(lead, u)
        c = _polyline(trail, u)
        # Pull the trailing edge in between the finger tips.
        local = (u * fingers) % 1.0
        scallop = 0.22 * math.sin(math.pi * local) if u < 0.999 else 0.0
        c = lerp3(c, a, scallop)
        row_t, row_b = [], []
        for k in range(chords + 1):
            v = k / chords
            p = lerp3(a, c, v)
            p = (p[0] * -sx, p[1] - 0.1 * math.sin(math.pi * v) * math.sin(math.pi * u), p[2])
            row_t.append(top.vertex((p[0], p[1] + thick, p[2]), (0, 1, 0), color))
            row_b.append(bottom.vertex((p[0], p[1] - thick, p[2]), (0, -1, 0), color))
        grid_t.append(row_t)
        grid_b.append(row_b)
    for i in range(spans):
        for k in range(chords):
            top.quad(grid_t[i][k], grid_t[i + 1][k], grid_t[i + 1][k + 1], grid_t[i][k + 1])
            bottom.quad(grid_b[i][k], grid_b[i + 1][k], grid_b[i + 1][k + 1], grid_b[i][k + 1])
    top.recompute_normals()
    bottom.recompute_normals()
    out = merge(top, bottom)
    us = []
    for i in range(spans + 1):
        us += [i / spans] * (chords + 1)
    it = iter(us + us)
    return out.bind_by(lambda p: bones(next(it)))


def boss_wyvern():
    m = Model("boss_wyvern")
    paint = m.material("WyvernPaint")
    glow = m.material("WyvernGlow", (1, 1, 1, 1), (1.0, 0.7, 0.2))
    j = {}
    for name, parent, at in WYVERN:
        j[name] = at
        m.joint(name, parent, at)
    b = m.bone

    def w(*pairs):
        return [(b(n), x) for n, x in pairs]

    def belly(p, n):
        return GOLD if n[1] < -0.3 or (n[2] > 0.6 and p[1] > 2.2) else SCARLET

    stations = [
        ((0, 1.3, -4.2), 0.04, 0.04, w(("Tail4", 1))),
        ((0, 1.42, -3.6), 0.09, 0.09, w(("Tail4", 1))),
        ((0, 1.6, -2.9), 0.15, 0.16, w(("Tail3", 0.6), ("Tail4", 0.4))),
        ((0, 1.78, -2.1), 0.22, 0.24, w(("Tail2", 0.6), ("Tail3", 0.4))),
        ((0, 1.9, -1.3), 0.32, 0.34, w(("Tail1", 0.6), ("Tail2", 0.4))),
        ((0, 1.98, -0.6), 0.45, 0.46, w(("Hips", 0.6), ("Tail1", 0.4))),
        ((0, 2.05, 0.0), 0.52, 0.55, w(("Hips", 1))),
        ((0, 2.18, 0.5), 0.5, 0.55, w(("Hips", 0.3), ("Spine", 0.7))),
        ((0, 2.35, 0.95), 0.42, 0.48, w(("Spine", 0.3), ("Chest", 0.7))),
        ((0, 2.7, 1.25), 0.26, 0.28, w(("Chest", 0.5), ("Neck1", 0.5))),
        ((0, 3.2, 1.5), 0.2, 0.21, w(("Neck1", 0.4), ("Neck2", 0.6))),
        ((0, 3.55, 1.62), 0.18, 0.18, w(("Neck2", 0.4), ("Head", 0.6))),
    ]
    body = loft(stations, 20, SCARLET).shade(belly)

    skull = rounded_box((0.46, 0.34, 0.9), 0.14, SCARLET, 3, 3).deformed(
        lambda p: (p[0] * (1 - 0.35 * smooth((p[2] + 0.1) / 0.55)), p[1] * (1 - 0.3 * smooth(p[2] / 0.45)), p[2]))
    head = [place(skull, (0, 3.7, 1.95)).shade(lambda p, n: GOLD if n[1] < -0.4 else SCARLET)]
    for sx in (-1, 1):
        head += [
            spike(0.07, (0.14 * sx, 3.82, 1.72), (0.3 * sx, 4.05, 1.15), HORN),
            spike(0.04, (0.2 * sx, 3.7, 1.65), (0.38 * sx, 3.72, 1.35), HORN),
            place(rounded_box((0.1, 0.05, 0.18), 0.02, DUSK), (0.17 * sx, 3.86, 1.98), (0, 0, -15 * sx)),
            place(sphere(0.025, DUSK), (0.07 * sx, 3.74, 2.38)),
        ]
        for k in range(4):
            head.append(place(cone(0.025, 0.0, 0.08, HORN), (0.15 * sx * (1 - 0.12 * k), 3.56, 1.9 + 0.1 * k), (180, 0, 0)))
    head = merge(*head).bind(b("Head"))
    eyes = merge(*[place(sphere(0.055, EYE), (0.19 * sx, 3.8, 1.98)) for sx in (-1, 1)]).bind(b("Head"))
    jaw = [place(rounded_box((0.36, 0.12, 0.72), 0.05, GOLD), (0, 3.47, 2.02)),
           place(rounded_box((0.28, 0.03, 0.6), 0.012, DUSK), (0, 3.53, 2.02))]
    for sx in (-1, 1):
        for k in range(3):
            jaw.append(place(cone(0.022, 0.0, 0.07, HORN), (0.13 * sx * (1 - 0.1 * k), 3.53, 2.05 + 0.1 * k)))
    jaw = merge(*jaw).bind(b("Jaw"))

    spikes = []
    for z, y, s, bone in ((1.05, 2.78, 0.09, "Neck1"), (0.7, 2.78, 0.12, "Chest"), (0.3, 2.7, 0.13, "Spine"),
                          (-0.15, 2.6, 0.14, "Hips"), (-0.8, 2.38, 0.12, "Tail1"), (-1.5, 2.18, 0.1, "Tail2"),
                          (-2.3, 1.95, 0.08, "Tail3"), (-3.1, 1.66, 0.06, "Tail4")):
        spikes.append(place(cone(s * 0.8, 0.0, s * 1.9, HORN, 8), (0, y - 0.05, z), (-25, 0, 0)).bind(b(bone)))
    # A spade at the tail's tip.
    spikes.append(place(rounded_box((0.4, 0.05, 0.34), 0.02, DUSK), (0, 1.3, -4.3), (0, 45, 0)).bind(b("Tail4")))

    wings, skins = [], []
    for side, sx in (("L", -1), ("R", 1)):
        sh, arm, hand = j["Wing." + side], j["WingArm." + side], j["WingHand." + side]
        tip = (4.8 * sx, 3.0, -0.7)
        wb, ab, hb = b("Wing." + side), b("WingArm." + side), b("WingHand." + side)
        f1 = (2.4 * sx, 2.3, -1.6)
        f2 = (3.6 * sx, 2.6, -1.4)
        wings += [
            place(sphere(0.16, SCARLET), sh).bind(wb),
            limb(0.13, 0.09, sh, arm, SCARLET).bind(wb),
            place(sphere(0.1, DUSK), arm).bind(ab),
            limb(0.09, 0.07, arm, hand, SCARLET).bind(ab),
            place(cone(0.06, 0.0, 0.3, HORN, 8), hand, (0, 0, -60 * sx)).bind(hb),
            limb(0.05, 0.025, hand, tip, DUSK).bind(hb),
            limb(0.045, 0.02, hand, f2, DUSK).bind(hb),
            limb(0.045, 0.02, hand, f1, DUSK).bind(hb),
        ]
        # Left-wing coordinates (x negative) for the membrane builder.
        lx = lambda p: (-abs(p[0]), p[1], p[2])
        lead = [lx(sh), lx(arm), lx(hand), lx(tip)]
        trail = [(-0.35, 2.2, -0.45), lx(f1), lx(f2), lx(tip)]

        def bones(u, wb=wb, ab=ab, hb=hb):
            if u < 0.18:
                return [(wb, 1.0)]
            if u < 0.38:
                t = smooth((u - 0.18) / 0.2)
                return [(wb, 1 - t), (ab, t)]
            if u < 0.55:
                return [(ab, 1.0)]
            if u < 0.72:
                t = smooth((u - 0.55) / 0.17)
                return [(ab, 1 - t), (hb, t)]
            return [(hb, 1.0)]
        skins.append(membrane(sx, lead, trail, bones, MEMBRANE))

    legs = []
    for side, sx in (("L", -1), ("R", 1)):
        th, sn, ft = j["Thigh." + side], j["Shin." + side], j["Foot." + side]
        legs += [
            place(ellipsoid((0.28, 0.48, 0.42), SCARLET), (th[0], th[1] - 0.2, th[2] + 0.08)).shade(belly).bind(b("Thigh." + side)),
            limb(0.16, 0.1, sn, ft, SCARLET).bind(b("Shin." + side)),
            place(sphere(0.12, SCARLET), ft).bind(b("Foot." + side)),
            limb(0.1, 0.09, ft, (ft[0], 0.12, ft[2] + 0.15), SCARLET).bind(b("Foot." + side)),
            place(rounded_box((0.32, 0.16, 0.5), 0.07, SCARLET), (ft[0], 0.08, ft[2] + 0.3)).bind(b("Foot." + side)),
        ]
        for k in (-1, 0, 1):
            legs.append(place(cone(0.045, 0.0, 0.16, HORN), (ft[0] + 0.1 * k, 0.07, ft[2] + 0.56), (90, 0, 0)).bind(b("Foot." + side)))

    m.mesh("Mesh.Body", None, [(merge(body, head, jaw, *spikes, *wings, *legs), paint)], skinned=True)
    m.mesh("Mesh.Wings", None, [(merge(*skins), paint)], skinned=True)
    m.mesh("Mesh.Eyes", None, [(eyes, glow)], skinned=True)
    socket(m, "Socket.Grab", "Jaw", (0, 3.5, 2.35))
    socket(m, "Socket.Kick", "Tail4", (0, 1.3, -4.2))
    wyvern_clips(m)
    return m


def _wings(spread, fold=0.0, sweep=0.0):
    """Wing angles: spread raises the whole wing (degrees), fold bends arm and hand back."""
    return {"Wing_L": (0, -sweep, -spread), "Wing_R": (0, sweep, spread),
            "WingArm_L": (0, fold * 0.6, -fold * 0.2), "WingArm_R": (0, -fold * 0.6, fold * 0.2),
            "WingHand_L": (0, fold, fold * 0.3), "WingHand_R": (0, -fold, -fold * 0.3)}


def wyvern_clips(m):
    names = [n for n, _, _ in WYVERN]

    def tail(p, sway):
        return {"Tail1": (-2 * math.cos(2 * p), -sway * math.sin(p), 0),
                "Tail2": (-2 * math.cos(2 * p + 0.6), -sway * math.sin(p - 0.5), 0),
                "Tail3": (-3 * math.cos(2 * p + 1.2), -sway * math.sin(p - 1.0), 0),
                "Tail4": (-3 * math.cos(2 * p + 1.8), -sway * math.sin(p - 1.5), 0)}

    def idle(p, t):
        pose = _wings(10 + 6 * math.sin(p), 35 - 5 * math.sin(p))
        pose.update(tail(p * 0.5, 8))
        pose["Hips"] = ((0, 0, 0), (0, -0.02 + 0.02 * math.cos(p), 0))
        pose["Chest"] = (2 * math.sin(p), 0, 0)
        pose["Neck1"] = (-3 * math.sin(p), 6 * math.sin(p * 0.5), 0)
        pose["Neck2"] = (-2 * math.sin(p), 5 * math.sin(p * 0.5), 0)
        pose["Head"] = (4 * math.sin(p), 5 * math.sin(p * 0.5), 0)
        pose["Jaw"] = (5 + 5 * max(0, math.sin(p)), 0, 0)
        return pose

    def gait(stride, lift, bob, flap, wing_speed):
        def fn(p, t):
            s, c = math.sin(p), math.cos(p)
            kl, kr = lift * max(0.0, c) ** 1.5, lift * max(0.0, -c) ** 1.5
            pose = _wings(12 + flap * math.sin(p * wing_speed), 30 - flap * 0.5 * math.sin(p * wing_speed))
            pose.update(tail(p, 10))
            pose.update({
                "Hips": ((0, 4 * s, 2 * s), (0, bob * math.cos(2 * p) - bob, 0)),
                "Spine": (2 * math.cos(2 * p), -2 * s, 0),
                "Neck1": (-4 * math.cos(2 * p), -3 * s, 0),
                "Head": (5 * math.cos(2 * p), -3 * s, 0),
                "Thigh_L": (-stride * s, 0, 0), "Thigh_R": (stride * s, 0, 0),
                "Shin_L": (-kl * 0.6, 0, 0), "Shin_R": (-kr * 0.6, 0, 0),
                "Foot_L": (kl * 0.7 - stride * 0.2 * s, 0, 0), "Foot_R": (kr * 0.7 + stride * 0.2 * s, 0, 0),
            })
            return pose
        return fn

    m.clip("Idle", 2.4, cycle(names, 2.4, idle), loop=True)
    m.clip("Walk", 1.2, cycle(names, 1.2, gait(24, 40, 0.05, 6, 1)), loop=True)
    m.clip("Run", 0.7, cycle(names, 0.7, gait(38, 65, 0.09, 28, 1)), loop=True)

    def P(**kw):
        pose = _wings(12, 32)
        pose.update(kw)
        return pose

    back = P(Neck1=(-25, 0, 0), Neck2=(-15, 0, 0), Head=(-10, 0, 0), Jaw=(30, 0, 0), Spine=(-6, 0, 0))
    bite = P(Hips=((8, 0, 0), (0, -0.1, 0.3)), Neck1=(30, 0, 0), Neck2=(20, 0, 0), Head=(10, 0, 0), Jaw=(0, 0, 0),
             Spine=(10, 0, 0), Tail1=(-8, 0, 0))
    m.clip("Attack", 1.0, timeline(names, [(0.0, {}), (0.35, back), (0.5, bite), (0.65, bite), (1.0, {})]))

    def swipe(yaw):
        pose = P(Hips=((0, yaw * 0.5, 0), (0, -0.05, 0)), Spine=(0, yaw * 0.2, 0),
                 Neck1=(0, -yaw * 0.3, 0), Head=(0, -yaw * 0.2, 0))
        pose.update({"Tail1": (-6, -yaw * 0.6, 0), "Tail2": (-4, -yaw * 0.6, 0),
                     "Tail3": (0, -yaw * 0.5, 0), "Tail4": (4, -yaw * 0.4, 0)})
        return pose
    m.clip("Kick", 1.0, timeline(names, [(0.0, {}), (0.3, swipe(-40)), (0.5, swipe(50)), (0.65, swipe(45)),
                                         (1.0, {})]), events=KICK)
    dip = P(Hips=((12, 0, 0), (0, -0.2, 0.2)), Neck1=(35, 0, 0), Neck2=(25, 0, 0), Head=(15, 0, 0), Jaw=(35, 0, 0))
    hold = P(Neck1=(-30, 0, 0), Neck2=(-20, 0, 0), Head=(-10, 0, 0), Jaw=(8, 0, 0), Spine=(-8, 0, 0))
    fling = P(Hips=((6, 0, 0), (0, -0.05, 0.2)), Neck1=(25, 0, 0), Neck2=(10, 0, 0), Head=(-10, 0, 0), Jaw=(40, 0, 0))
    m.clip("Throw", 1.2, timeline(names, [(0.0, {}), (0.25, dip), (0.42, dip), (0.7, hold), (0.85, fling),
                                          (1.2, {})]), events=THROW)

    def whirl(t):
        u = smooth(min(1.0, t / 0.25)) * smooth(min(1.0, (1.6 - t) / 0.25))
        turn = 720.0 * smooth(t / 1.6)
        beat = math.sin(2 * math.pi * t / 0.4)
        pose = _wings(12 + u * (20 + 35 * beat), 32 * (1 - u))
        pose["Hips"] = ((0, turn, 0), (0, 0.3 * u, 0))
        pose["Neck1"] = (-20 * u, 0, 0)
        pose["Head"] = (-15 * u, 0, 0)
        pose["Jaw"] = (25 * u, 0, 0)
        from rig import frozen
        return frozen(names, pose)
    m.clip("Tornado", 1.6, whirl, events=TORNADO)
    rear = _wings(65, 0)
    rear.update(Hips=((-25, 0, 0), (0, 0.15, -0.3)), Neck1=(-15, 0, 0), Head=(-10, 0, 0), Jaw=(30, 0, 0),
                Thigh_L=(25, 0, 0), Thigh_R=(25, 0, 0), Tail1=(15, 0, 0), Tail2=(8, 0, 0))
    slam = _wings(-20, 10)
    slam.update(Hips=((10, 0, 0), (0, -0.2, 0.2)), Neck1=(25, 0, 0), Head=(10, 0, 0), Jaw=(10, 0, 0))
    m.clip("MultiTornado", 1.2, timeline(names, [(0.0, {}), (0.4, rear), (0.6, slam), (0.85, slam), (1.2, {})]),
           events=MULTI)
    shriek = _wings(55, 5)
    shriek.update(Neck1=(-30, 0, 0), Neck2=(-25, 0, 0), Head=(-20, 0, 0), Jaw=(45, 0, 0), Spine=(-8, 0, 0))
    calm = _wings(20, 20)
    calm.update(Neck1=(-10, 0, 0), Jaw=(10, 0, 0))
    m.clip("SpawnJunior", 2.0, timeline(names, [(0.0, {}), (0.35, shriek), (0.75, calm), (1.1, shriek),
                                                (1.6, calm), (2.0, {})]))
    recoil = P(Hips=((-8, 0, 0), (0, 0.05, -0.25)), Neck1=(-25, 15, 0), Head=(-20, 10, 0), Jaw=(25, 0, 0))
    recoil.update(_wings(35, 10))
    m.clip("Hit", 0.5, timeline(names, [(0.0, {}), (0.12, recoil), (0.5, {})]))
    fall = _wings(-35, 60)
    fall.update(Hips=((0, 10, 82), (0.5, -1.45, 0)), Neck1=(10, -25, 0), Neck2=(5, -20, 0), Head=(0, -15, 0),
                Jaw=(30, 0, 0), Thigh_L=(-20, 0, 0), Thigh_R=(-35, 0, 0), Shin_L=(-30, 0, 0),
                Tail1=(0, 15, 0), Tail2=(0, 15, 0), Tail3=(0, 10, 0))
    m.clip("Death", 2.2, timeline(names, [(0.0, {}), (0.3, recoil), (0.8, shriek), (1.5, fall), (2.2, fall)]))
    roar = _wings(50, -5, 10)
    roar.update(Hips=((-12, 0, 0), (0, 0.08, -0.1)), Neck1=(-30, 0, 0), Neck2=(-20, 0, 0), Head=(-25, 0, 0),
                Jaw=(50, 0, 0), Tail1=(10, 0, 0))
    roar2 = dict(roar, Head=(-30, 8, 0), Jaw=(46, 0, 0))
    roar2.update(_wings(56, -5, 14))
    m.clip("Roar", 2.0, timeline(names, [(0.0, {}), (0.45, roar), (0.8, roar2), (1.1, roar), (1.4, roar2),
                                         (2.0, {})]))
