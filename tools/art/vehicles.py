"""Wheeled and flying machines: rigid nodes, no skeleton. Wheels and rotors are nodes of their
own, centred on their axles, so the game can spin and steer them:
  Wheel.FL, Wheel.FR, Wheel.RL, Wheel.RR  axle along X, rolling forward is +X rotation
  MainRotor (spins about Y), TailRotor (spins about X)
"""

import math

from artkit import (Model, along, capsule, cone, ellipsoid, lerp, merge, place, rgb,
                    rounded_box, rounded_cylinder, smooth, sphere)

BLACK = rgb("1d1f24")
TYRE = rgb("23252b")
GLASS = rgb("3a5d8f")
CHROME = rgb("c9d1dc")
LIGHT = rgb("fff6c8")
TAIL = rgb("ff2a2a")
DARK = rgb("30343d")


def wheel(radius, width, rim_color, chunky=False, spokes=5):
    """A tyre with a rim and hub, its axle along X, centred on the origin."""
    tyre = rounded_cylinder(radius, width, radius * 0.35, TYRE, 28 if chunky else 24)
    if chunky:
        # Tread blocks: push every other ring segment outward.
        def tread(p):
            r = math.hypot(p[0], p[2])
            if r < radius * 0.8:
                return p
            a = math.atan2(p[2], p[0])
            bump = 1.0 + 0.06 * (1 if math.cos(a * 14) > 0 else -0.2)
            return (p[0] * bump, p[1], p[2] * bump)
        tyre = tyre.deformed(tread)
    rim = rounded_cylinder(radius * 0.58, width * 1.04, 0.02, rim_color, 20)
    hub = rounded_cylinder(radius * 0.2, width * 1.12, 0.02, CHROME, 12)
    parts = [tyre, rim, hub]
    for k in range(spokes):
        a = 360.0 * k / spokes
        parts.append(place(rounded_box((radius * 0.14, width * 1.08, radius * 0.5), 0.015, CHROME, 1, 1),
                           (0, 0, 0), (0, a, 0)))
    w = merge(*parts)
    # Made about +Y; turn the axle onto X.
    return place(w, (0, 0, 0), (0, 0, 90))


def add_wheels(m, material, places, radius, width, rim, chunky=False):
    names = ["Wheel.FL", "Wheel.FR", "Wheel.RL", "Wheel.RR"]
    for name, at in zip(names, places):
        i = m.node(name, None, at)
        w = wheel(radius, width, rim, chunky)
        if at[0] > 0:
            w = w.mirrored_x()
        m.nodes[i].primitives = [(w, material)]


CAR = {"name": "car", "body": rgb("ff2d2d"), "stripe": rgb("fafafa"), "low": rgb("b81c1c"),
       "rim": rgb("ffd21a"), "trim": BLACK, "lights": (0.8, 0.75, 0.5), "spikes": False}


def spikes(points, pal):
    """Forward-pointing steel spikes (the enemies' markings)."""
    return [place(cone(0.07, 0.0, 0.3, rgb("c9ced6"), 8), at, (90, 0, 0)) for at in points]


def sports_car(pal=CAR):
    """The player's car: a low red wedge with a white stripe, a bubble cabin and a wing."""
    m = Model(pal["name"])
    paint = m.material("CarPaint")
    glow = m.material("CarLights", (1, 1, 1, 1), pal["lights"])
    red, stripe = pal["body"], pal["stripe"]
    BLACK = pal["trim"]

    def body_shape(p):
        x, y, z = p
        # A wedge: the nose drops, the tail kicks up a little; the sides tuck in at the top.
        top = y > 0
        if top:
            y *= 1.0 - 0.55 * smooth((z - 0.3) / 1.8) + 0.1 * smooth((-z - 1.2) / 0.9)
            x *= 1.0 - 0.1 * smooth(y / 0.25)
        return (x, y + 0.62, z)

    def paint_job(p, n):
        if abs(p[0]) < 0.17 and n[1] > 0.3:
            return stripe
        if p[1] < 0.45:
            return pal["low"]
        return red
    body = rounded_box((1.84, 0.5, 4.2), 0.2, red, 4, 6).deformed(body_shape).shade(paint_job)
    arches = []
    for x in (-0.83, 0.83):
        for z in (1.35, -1.35):
            arches.append(place(ellipsoid((0.22, 0.3, 0.58), red), (x, 0.66, z)))

    def cabin_shape(p):
        x, y, z = p
        if y > 0:
            # Raked screens: the roof is shorter than the cabin's base.
            z = z * (1.0 - 0.45 * (y / 0.22)) - 0.1 * (y / 0.22)
            x *= 1.0 - 0.2 * (y / 0.22)
        return (x, y + 1.07, z - 0.35)
    cabin = rounded_box((1.44, 0.44, 2.0), 0.16, pal.get("glass", GLASS), 4, 3).deformed(cabin_shape)
    roof = place(rounded_box((1.02, 0.06, 0.95), 0.03, red), (0, 1.3, -0.45))
    spoiler = merge(
        place(rounded_box((1.7, 0.05, 0.34), 0.025, BLACK), (0, 1.2, -1.95), (-8, 0, 0)),
        place(rounded_box((0.06, 0.3, 0.14), 0.02, BLACK), (-0.6, 1.02, -1.9)),
        place(rounded_box((0.06, 0.3, 0.14), 0.02, BLACK), (0.6, 1.02, -1.9)),
    )
    trim = merge(
        place(rounded_box((1.7, 0.12, 0.16), 0.05, BLACK), (0, 0.42, 2.08)),
        place(rounded_box((1.7, 0.14, 0.16), 0.05, BLACK), (0, 0.45, -2.08)),
        place(rounded_box((0.7, 0.1, 0.08), 0.03, DARK), (0, 0.55, 2.12)),
        place(rounded_cylinder(0.06, 0.18, 0.02, CHROME), (-0.35, 0.42, -2.16), (90, 0, 0)),
        place(rounded_cylinder(0.06, 0.18, 0.02, CHROME), (0.35, 0.42, -2.16), (90, 0, 0)),
        place(rounded_box((0.08, 0.06, 0.2), 0.02, BLACK), (-0.78, 1.0, 0.5)),
        place(rounded_box((0.08, 0.06, 0.2), 0.02, BLACK), (0.78, 1.0, 0.5)),
    )
    lights = merge(
        place(rounded_box((0.36, 0.1, 0.08), 0.04, LIGHT), (-0.6, 0.66, 2.03), (0, 0, -6)),
        place(rounded_box((0.36, 0.1, 0.08), 0.04, LIGHT), (0.6, 0.66, 2.03), (0, 0, 6)),
        place(rounded_box((0.42, 0.08, 0.06), 0.03, TAIL), (-0.55, 0.8, -2.1)),
        place(rounded_box((0.42, 0.08, 0.06), 0.03, TAIL), (0.55, 0.8, -2.1)),
    )
    extra = spikes([(x, 0.45, 2.16) for x in (-0.6, -0.2, 0.2, 0.6)] +
                   [(x, 1.33, -0.45) for x in (-0.3, 0.3)], pal) if pal["spikes"] else []
    i = m.node("Body")
    m.nodes[i].primitives = [(merge(body, *arches, cabin, roof, spoiler, trim, *extra), paint),
                             (lights, glow)]
    add_wheels(m, paint, [(-0.84, 0.36, 1.35), (0.84, 0.36, 1.35), (-0.84, 0.36, -1.35),
                          (0.84, 0.36, -1.35)], 0.36, 0.3, pal["rim"])
    return m


TRUCK = {"name": "truck", "body": rgb("38d13a"), "flame": rgb("ffcf1f"), "bars": rgb("7a3cff"),
         "springs": rgb("ff5a1f"), "lights": (0.8, 0.75, 0.5), "spikes": False}


def monster_truck(pal=TRUCK):
    """The monster truck: a green pickup lifted high over four huge treaded tyres."""
    m = Model(pal["name"])
    paint = m.material("TruckPaint")
    glow = m.material("TruckLights", (1, 1, 1, 1), pal["lights"])
    green, flame, purple = pal["body"], pal["flame"], pal["bars"]

    def body_paint(p, n):
        if p[1] < 1.18 + 0.08 * math.sin(p[2] * 3.0) and n[1] < 0.5:
            return flame
        return green
    body = rounded_box((2.0, 0.6, 4.3), 0.16, green, 3, 5).transformed(offset=(0, 1.35, 0)).shade(body_paint)
    cab = rounded_box((1.8, 0.62, 1.5), 0.16, green, 3, 3).deformed(
        lambda p: (p[0] * (1 - 0.08 * (p[1] > 0)), p[1] + 1.95, p[2] + 0.25 - (0.18 * p[1] / 0.31 if p[1] > 0 else 0)))
    windows = merge(
        place(rounded_box((1.6, 0.38, 0.08), 0.05, pal.get("glass", GLASS)), (0, 1.98, 1.0), (-18, 0, 0)),
        place(rounded_box((0.08, 0.34, 1.1), 0.04, pal.get("glass", GLASS)), (-0.9, 2.0, 0.22)),
        place(rounded_box((0.08, 0.34, 1.1), 0.04, pal.get("glass", GLASS)), (0.9, 2.0, 0.22)),
    )
    bed = merge(
        place(rounded_box((1.9, 0.3, 0.1), 0.04, green), (0, 1.78, -2.05)),
        place(rounded_box((0.1, 0.3, 1.5), 0.04, green), (-0.92, 1.78, -1.3)),
        place(rounded_box((0.1, 0.3, 1.5), 0.04, green), (0.92, 1.78, -1.3)),
        place(rounded_box((1.7, 0.04, 1.5), 0.02, DARK), (0, 1.66, -1.3)),
    )
    frame = merge(
        place(rounded_cylinder(0.09, 2.2, 0.03, DARK), (0, 0.72, 1.45), (0, 0, 90)),
        place(rounded_cylinder(0.09, 2.2, 0.03, DARK), (0, 0.72, -1.45), (0, 0, 90)),
        place(rounded_box((0.3, 0.2, 0.5), 0.06, DARK), (0, 0.72, 1.45)),
        place(rounded_box((0.3, 0.2, 0.5), 0.06, DARK), (0, 0.72, -1.45)),
        place(rounded_box((0.16, 0.14, 3.2), 0.05, DARK), (0, 0.95, 0)),
    )
    for x in (-0.75, 0.75):
        for z in (1.45, -1.45):
            frame.extend(along(capsule(0.06, 0.06, 0.25, pal["springs"]), (x, 0.78, z), (x * 0.85, 1.08, z)))
    bumpers = merge(
        place(rounded_box((2.1, 0.2, 0.2), 0.08, CHROME), (0, 1.18, 2.2)),
        place(rounded_box((2.1, 0.2, 0.2), 0.08, CHROME), (0, 1.18, -2.2)),
        place(rounded_box((1.5, 0.08, 0.12), 0.03, DARK), (0, 1.45, 2.15)),
    )
    rollbar = merge(
        place(rounded_cylinder(0.05, 1.7, 0.02, purple), (0, 2.38, -0.55), (0, 0, 90)),
        along(capsule(0.05, 0.05, 0.5, purple), (-0.82, 1.86, -0.7), (-0.82, 2.38, -0.55)),
        along(capsule(0.05, 0.05, 0.5, purple), (0.82, 1.86, -0.7), (0.82, 2.38, -0.55)),
    )
    lights = merge(
        place(rounded_box((0.3, 0.16, 0.06), 0.05, LIGHT), (-0.7, 1.5, 2.16)),
        place(rounded_box((0.3, 0.16, 0.06), 0.05, LIGHT), (0.7, 1.5, 2.16)),
        *[place(rounded_cylinder(0.08, 0.08, 0.02, LIGHT), (x, 2.47, -0.55), (90, 0, 0))
          for x in (-0.5, -0.17, 0.17, 0.5)],
        place(rounded_box((0.3, 0.1, 0.06), 0.03, TAIL), (-0.75, 1.45, -2.16)),
        place(rounded_box((0.3, 0.1, 0.06), 0.03, TAIL), (0.75, 1.45, -2.16)),
    )
    extra = spikes([(x, 1.18, 2.32) for x in (-0.8, -0.4, 0, 0.4, 0.8)] +
                   [(x, 2.45, -0.55) for x in (-0.7, 0.7)], pal) if pal["spikes"] else []
    i = m.node("Body")
    m.nodes[i].primitives = [(merge(body, cab, windows, bed, frame, bumpers, rollbar, *extra), paint),
                             (lights, glow)]
    add_wheels(m, paint, [(-1.12, 0.62, 1.45), (1.12, 0.62, 1.45), (-1.12, 0.62, -1.45),
                          (1.12, 0.62, -1.45)], 0.62, 0.55, purple, chunky=True)
    return m


def taxi():
    """A traffic car: a rounded yellow hatchback with a roof sign."""
    m = Model("taxi")
    paint = m.material("TaxiPaint")
    glow = m.material("TaxiLights", (1, 1, 1, 1), (0.8, 0.75, 0.5))
    yellow, check = rgb("ffd000"), rgb("222222")

    def body_paint(p, n):
        if 0.62 < p[1] < 0.72 and abs(n[1]) < 0.6 and int((p[2] + 3) * 5) % 2 == 0:
            return check
        return yellow
    body = rounded_box((1.76, 0.62, 3.9), 0.24, yellow, 4, 5).transformed(offset=(0, 0.66, 0)).shade(body_paint)
    cabin = rounded_box((1.56, 0.56, 2.3), 0.22, GLASS, 4, 3).deformed(
        lambda p: (p[0] * (1 - 0.12 * (p[1] > 0)), p[1] + 1.2, p[2] * (1 - 0.2 * (p[1] > 0)) - 0.3))
    roof = place(rounded_box((1.3, 0.08, 1.6), 0.04, yellow), (0, 1.49, -0.3))
    sign = place(rounded_box((0.5, 0.16, 0.22), 0.05, rgb("ffffff")), (0, 1.6, -0.2))
    trim = merge(
        place(rounded_box((1.78, 0.16, 0.2), 0.07, DARK), (0, 0.42, 1.9)),
        place(rounded_box((1.78, 0.16, 0.2), 0.07, DARK), (0, 0.42, -1.9)),
    )
    lights = merge(
        place(rounded_box((0.3, 0.14, 0.06), 0.05, LIGHT), (-0.6, 0.72, 1.94)),
        place(rounded_box((0.3, 0.14, 0.06), 0.05, LIGHT), (0.6, 0.72, 1.94)),
        place(rounded_box((0.3, 0.14, 0.06), 0.05, TAIL), (-0.62, 0.78, -1.94)),
        place(rounded_box((0.3, 0.14, 0.06), 0.05, TAIL), (0.62, 0.78, -1.94)),
    )
    i = m.node("Body")
    m.nodes[i].primitives = [(merge(body, cabin, roof, sign, trim), paint), (lights, glow)]
    add_wheels(m, paint, [(-0.8, 0.34, 1.25), (0.8, 0.34, 1.25), (-0.8, 0.34, -1.25),
                          (0.8, 0.34, -1.25)], 0.34, 0.26, CHROME)
    return m


FLYER = {"name": "flyer", "body": rgb("9b4dff"), "belly": rgb("d9b8ff"), "fins": rgb("ff9d1f"),
         "lights": (0.9, 0.6, 0.3), "spikes": False}


def flyer(pal=FLYER):
    """The flying machine: a round purple helicopter with a bubble canopy, skids, stub wings
    with gun pods, a four-blade main rotor and a tail rotor."""
    m = Model(pal["name"])
    paint = m.material("FlyerPaint")
    glow = m.material("FlyerLights", (1, 1, 1, 1), pal["lights"])
    purple, lilac, orange = pal["body"], pal["belly"], pal["fins"]

    def hull_paint(p, n):
        return lilac if n[1] < -0.35 else purple
    hull = ellipsoid((0.72, 0.62, 1.15), purple, 24, 16).transformed(offset=(0, 0.02, -0.1)).shade(hull_paint)
    canopy = ellipsoid((0.58, 0.46, 0.7), pal.get("glass", GLASS), 22, 14).transformed(offset=(0, 0.16, 0.5))
    boom = along(capsule(0.24, 0.09, 2.1, purple), (0, 0.12, -0.9), (0, 0.3, -2.9))
    fin = merge(
        place(rounded_box((0.07, 0.7, 0.45), 0.03, orange), (0, 0.62, -2.95), (-15, 0, 0)),
        place(rounded_box((0.9, 0.06, 0.3), 0.03, orange), (0, 0.3, -2.7)),
    )
    mast = merge(
        place(rounded_cylinder(0.1, 0.26, 0.03, DARK), (0, 0.66, 0)),
        place(rounded_box((0.6, 0.16, 0.8), 0.08, purple), (0, 0.6, -0.25)),
    )
    skids = []
    for x in (-0.6, 0.6):
        skids.append(along(capsule(0.05, 0.05, 1.9, DARK), (x, -0.66, -0.95), (x, -0.66, 0.95)))
        skids.append(place(sphere(0.06, DARK), (x, -0.62, 1.0)))
        for z in (-0.45, 0.45):
            skids.append(along(capsule(0.035, 0.035, 0.36, DARK), (x, -0.64, z), (x * 0.6, -0.3, z)))
    wings = []
    for sx in (-1, 1):
        wings.append(place(rounded_box((0.7, 0.07, 0.34), 0.03, orange), (0.75 * sx, -0.15, 0.2)))
        wings.append(along(capsule(0.08, 0.06, 0.5, DARK), (0.95 * sx, -0.24, -0.05), (0.95 * sx, -0.24, 0.55)))
    belly = along(capsule(0.06, 0.05, 0.3, DARK), (0, -0.55, 0.5), (0, -0.55, 0.85))
    lights = merge(
        place(sphere(0.06, TAIL), (-1.1, -0.15, 0.2)),
        place(sphere(0.06, rgb("35ff6a")), (1.1, -0.15, 0.2)),
        place(sphere(0.05, LIGHT), (0, 0.95, -3.0)),
    )
    extra = spikes([(0, 0.2, 1.1), (0, -0.3, 1.05)], pal) if pal["spikes"] else []
    if pal["spikes"]:
        extra += [place(cone(0.06, 0.0, 0.28, DARK, 8), (0, y, z), (-80, 0, 0)) for y, z in ((0.6, -0.7), (0.5, -1.3), (0.45, -1.9))]
    i = m.node("Body")
    m.nodes[i].primitives = [(merge(hull, canopy, boom, fin, mast, *skids, *wings, belly, *extra), paint),
                             (lights, glow)]
    rotor = m.node("MainRotor", None, (0, 0.82, 0))
    blades = [place(rounded_cylinder(0.16, 0.12, 0.04, DARK), (0, 0, 0))]
    for k in range(4):
        blades.append(place(rounded_box((0.2, 0.035, 2.3), 0.015, rgb("3b3f4a")), (0, 0.02, 1.2), (0, 0, 0))
                      .transformed(rotation=_yaw(90 * k)))
        blades.append(place(rounded_box((0.2, 0.04, 0.2), 0.015, orange), (0, 0.025, 2.3)).transformed(rotation=_yaw(90 * k)))
    m.nodes[rotor].primitives = [(merge(*blades), paint)]
    tail = m.node("TailRotor", None, (0.2, 0.32, -2.86))
    tblades = [place(rounded_cylinder(0.06, 0.08, 0.02, DARK), (0, 0, 0), (0, 0, 90))]
    for k in range(3):
        tblades.append(place(rounded_box((0.03, 0.1, 0.5), 0.012, rgb("f2f2f2")), (0, 0, 0.25))
                       .transformed(rotation=_pitch(120 * k)))
    m.nodes[tail].primitives = [(merge(*tblades), paint)]
    return m


def _yaw(deg):
    from artkit import euler
    return euler(0, deg, 0)


def _pitch(deg):
    from artkit import euler
    return euler(deg, 0, 0)


SEDAN = {"name": "sedan", "body": rgb("3aa0ff"), "roof": rgb("f4f4f4"), "paint": None, "police": False}


def sedan(pal=SEDAN):
    """A traffic car: a sky-blue three-box saloon with a white roof."""
    m = Model(pal["name"])
    paint = m.material("SedanPaint")
    glow = m.material("SedanLights", (1, 1, 1, 1), (0.8, 0.75, 0.5))
    blue, white = pal["body"], pal["roof"]

    def body_shape(p):
        x, y, z = p
        if y > 0:
            # The bonnet and boot slope down toward the ends.
            y *= 1.0 - 0.25 * smooth((abs(z) - 1.2) / 0.9)
        return (x, y + 0.62, z)
    body = rounded_box((1.8, 0.56, 4.3), 0.2, blue, 3, 5).deformed(body_shape)
    if pal["paint"]:
        body = body.shade(pal["paint"])

    def cabin_shape(p):
        x, y, z = p
        if y > 0:
            z *= 1.0 - 0.3 * (y / 0.24)
            x *= 1.0 - 0.12 * (y / 0.24)
        return (x, y + 1.1, z - 0.15)
    cabin = rounded_box((1.6, 0.48, 2.1), 0.16, GLASS, 3, 3).deformed(cabin_shape)
    roof = place(rounded_box((1.36, 0.07, 1.4), 0.035, white), (0, 1.36, -0.15))
    pillars = merge(*[place(rounded_box((0.07, 0.44, 0.1), 0.03, white), (x, 1.1, z))
                      for x in (-0.74, 0.74) for z in (-0.15,)])
    trim = merge(
        place(rounded_box((1.84, 0.16, 0.2), 0.07, CHROME), (0, 0.44, 2.12)),
        place(rounded_box((1.84, 0.16, 0.2), 0.07, CHROME), (0, 0.44, -2.12)),
        place(rounded_box((0.6, 0.14, 0.06), 0.03, DARK), (0, 0.6, 2.16)),
        place(rounded_box((0.04, 0.06, 3.0), 0.02, CHROME), (-0.91, 0.66, 0)),
        place(rounded_box((0.04, 0.06, 3.0), 0.02, CHROME), (0.91, 0.66, 0)),
    )
    lights = merge(
        place(rounded_box((0.34, 0.12, 0.06), 0.05, LIGHT), (-0.62, 0.72, 2.14)),
        place(rounded_box((0.34, 0.12, 0.06), 0.05, LIGHT), (0.62, 0.72, 2.14)),
        place(rounded_box((0.36, 0.12, 0.06), 0.05, TAIL), (-0.6, 0.76, -2.14)),
        place(rounded_box((0.36, 0.12, 0.06), 0.05, TAIL), (0.6, 0.76, -2.14)),
    )
    extra = []
    if pal["police"]:
        # A light bar on the roof (red and blue), a push bar at the front.
        glow_bar = m.material("PoliceLights", (1, 1, 1, 1), (0.9, 0.6, 0.9))
        bar = merge(place(rounded_box((0.34, 0.1, 0.22), 0.04, rgb("ff2a2a")), (-0.2, 1.45, -0.15)),
                    place(rounded_box((0.34, 0.1, 0.22), 0.04, rgb("2a6cff")), (0.2, 1.45, -0.15)))
        extra = [place(rounded_box((0.9, 0.05, 0.26), 0.02, DARK), (0, 1.4, -0.15)),
                 place(rounded_box((1.2, 0.24, 0.08), 0.03, DARK), (0, 0.55, 2.26)),
                 place(rounded_box((0.08, 0.3, 0.08), 0.03, DARK), (-0.4, 0.55, 2.22)),
                 place(rounded_box((0.08, 0.3, 0.08), 0.03, DARK), (0.4, 0.55, 2.22))]
    i = m.node("Body")
    m.nodes[i].primitives = [(merge(body, cabin, roof, pillars, trim, *extra), paint), (lights, glow)]
    if pal["police"]:
        m.nodes[i].primitives.append((bar, glow_bar))
    add_wheels(m, paint, [(-0.82, 0.35, 1.35), (0.82, 0.35, 1.35), (-0.82, 0.35, -1.35),
                          (0.82, 0.35, -1.35)], 0.35, 0.26, CHROME)
    return m


def police():
    """A traffic car: the saloon as a police car, black and white with a light bar."""
    def livery(p, n):
        # White doors between the wheel arches, black bonnet, boot and sills.
        if abs(p[2]) < 1.0 and p[1] > 0.5 and abs(n[1]) < 0.7:
            return rgb("f4f4f4")
        return rgb("1d1f24")
    return sedan(dict(SEDAN, name="police", body=rgb("1d1f24"), roof=rgb("f4f4f4"), paint=livery,
                      police=True))


def van():
    """A traffic van: a tall orange delivery van with a white stripe and a roof rack."""
    m = Model("van")
    paint = m.material("VanPaint")
    glow = m.material("VanLights", (1, 1, 1, 1), (0.8, 0.75, 0.5))
    orange, white = rgb("ff8f1f"), rgb("fafafa")

    def body_shape(p):
        x, y, z = p
        # The nose slopes down in front of the windscreen.
        if z > 1.3:
            y = y - (y + 0.8) * 0.45 * smooth((z - 1.3) / 0.9) if y > -0.2 else y
        return (x, y + 1.22, z)

    def livery(p, n):
        return white if 0.95 < p[1] < 1.1 and abs(n[1]) < 0.6 else orange
    body = rounded_box((1.96, 1.7, 4.9), 0.22, orange, 4, 6).deformed(body_shape).shade(livery)
    windscreen = place(rounded_box((1.7, 0.5, 0.1), 0.05, GLASS), (0, 1.62, 1.98), (-30, 0, 0))
    side_windows = merge(*[place(rounded_box((0.06, 0.4, 0.7), 0.03, GLASS), (0.97 * sx, 1.62, 1.35))
                           for sx in (-1, 1)])
    rack = merge(
        *[place(rounded_cylinder(0.03, 1.8, 0.01, DARK), (0, 2.14, z), (0, 0, 90)) for z in (-1.6, -0.6, 0.4)],
        *[place(rounded_box((0.05, 0.08, 2.3), 0.02, DARK), (0.85 * sx, 2.12, -0.6)) for sx in (-1, 1)],
    )
    trim = merge(
        place(rounded_box((2.0, 0.22, 0.2), 0.07, DARK), (0, 0.45, 2.42)),
        place(rounded_box((2.0, 0.22, 0.2), 0.07, DARK), (0, 0.45, -2.42)),
        place(rounded_box((1.0, 0.18, 0.06), 0.03, DARK), (0, 0.75, 2.46)),
        place(rounded_box((0.04, 1.3, 0.04), 0.015, DARK), (0, 1.3, -2.46)),
    )
    lights = merge(
        *[place(rounded_box((0.34, 0.14, 0.06), 0.05, LIGHT), (x, 0.85, 2.44)) for x in (-0.7, 0.7)],
        *[place(rounded_box((0.16, 0.4, 0.06), 0.05, TAIL), (x, 0.95, -2.45)) for x in (-0.85, 0.85)],
    )
    i = m.node("Body")
    m.nodes[i].primitives = [(merge(body, windscreen, side_windows, rack, trim), paint), (lights, glow)]
    add_wheels(m, paint, [(-0.86, 0.38, 1.6), (0.86, 0.38, 1.6), (-0.86, 0.38, -1.55),
                          (0.86, 0.38, -1.55)], 0.38, 0.28, CHROME)
    return m


def hoverboard():
    """The robot's hover board: a rounded deck with a grip top, a glowing stripe and two
    glowing thrusters underneath; one rigid node `Board`, its top at y = 0.2 (the robot's
    feet stand there)."""
    m = Model("hoverboard")
    paint = m.material("BoardPaint")
    glow = m.material("BoardGlow", (1, 1, 1, 1), (0.3, 0.9, 1.0))
    deck_col, grip, rim = rgb("ff3b6b"), rgb("2b2f3a"), rgb("fafafa")

    def deck_shape(p):
        x, y, z = p
        # Kick-ups at both ends.
        return (x * (1 - 0.15 * smooth((abs(z) - 0.45) / 0.25)), y + 0.1 * smooth((abs(z) - 0.5) / 0.22) + 0.14, z)
    deck = rounded_box((0.5, 0.06, 1.4), 0.03, deck_col, 3, 6).deformed(deck_shape).shade(
        lambda p, n: grip if n[1] > 0.6 and abs(p[2]) < 0.55 else deck_col)
    body = merge(
        deck,
        place(rounded_box((0.54, 0.03, 0.9), 0.012, rim), (0, 0.12, 0)),
        *[place(rounded_cylinder(0.13, 0.08, 0.03, grip), (0, 0.07, z)) for z in (-0.42, 0.42)],
    )
    lights = merge(
        *[place(rounded_cylinder(0.095, 0.03, 0.01, rgb("8ff6ff")), (0, 0.025, z)) for z in (-0.42, 0.42)],
        place(rounded_box((0.04, 0.02, 0.8), 0.008, rgb("8ff6ff")), (-0.265, 0.14, 0)),
        place(rounded_box((0.04, 0.02, 0.8), 0.008, rgb("8ff6ff")), (0.265, 0.14, 0)),
    )
    i = m.node("Board")
    m.nodes[i].primitives = [(body, paint), (lights, glow)]
    return m
