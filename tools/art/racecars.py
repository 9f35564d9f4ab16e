"""The four race cars, each its own shape and livery (the same wheel nodes as every car:
Wheel.FL, Wheel.FR, Wheel.RL, Wheel.RR, axle along X):

  race_car_0  GT        an orange wedge coupe with black twin stripes and a tall rear wing
  race_car_1  Formula   a blue open-wheel racer: nose cone, front and rear wings, a driver's helmet
  race_car_2  Rally     a white hatch in green and black with a roof scoop, lamp pod and mud flaps
  race_car_3  Muscle    a purple long-bonnet coupe with gold stripes, a chrome scoop and side pipes
"""

import math

from artkit import (Model, along, capsule, cone, ellipsoid, length, merge, place, rgb, rounded_box,
                    rounded_cylinder, smooth, sphere, sub)
from vehicles import BLACK, CHROME, DARK, GLASS, LIGHT, TAIL, add_wheels

WHITE = rgb("fafafa")


def _lights(m):
    return m.material("RaceLights", (1, 1, 1, 1), (0.85, 0.8, 0.55))


def roundel(at, facing, radius=0.2, number_color=BLACK):
    """A white number disc with a dark bar across it (a racing number at this distance), on a
    side (facing 'x') or the bonnet (facing 'y')."""
    rot = (0, 0, 90) if facing == "x" else (0, 0, 0)
    disc = place(rounded_cylinder(radius, 0.02, 0.008, WHITE, 18), at, rot)
    bar_at = (at[0] + (0.012 if facing == "x" and at[0] > 0 else -0.012 if facing == "x" else 0),
              at[1] + (0.012 if facing == "y" else 0), at[2])
    size = (0.02, radius * 1.1, radius * 0.35) if facing == "x" else (radius * 0.35, 0.02, radius * 1.1)
    return merge(disc, place(rounded_box(size, 0.008, number_color, 1, 1), bar_at))


def gt():
    m = Model("race_car_0")
    paint = m.material("RacePaint")
    orange, stripe = rgb("ff7a1a"), rgb("1b1c20")

    def shape(p):
        x, y, z = p
        if y > 0:
            y *= 1.0 - 0.6 * smooth((z - 0.2) / 1.9) + 0.08 * smooth((-z - 1.3) / 0.8)
            x *= 1.0 - 0.12 * smooth(y / 0.22)
        return (x, y + 0.56, z)

    def livery(p, n):
        if 0.12 < abs(p[0]) < 0.3 and n[1] > 0.3:
            return stripe
        return rgb("c4520c") if p[1] < 0.4 else orange
    body = rounded_box((1.92, 0.46, 4.4), 0.2, orange, 4, 6).deformed(shape).shade(livery)

    def cabin_shape(p):
        x, y, z = p
        if y > 0:
            z = z * (1.0 - 0.5 * (y / 0.2)) - 0.12 * (y / 0.2)
            x *= 1.0 - 0.22 * (y / 0.2)
        return (x, y + 0.98, z - 0.45)
    cabin = rounded_box((1.4, 0.4, 1.9), 0.15, GLASS, 4, 3).deformed(cabin_shape)
    roof = place(rounded_box((0.96, 0.05, 0.85), 0.025, orange), (0, 1.19, -0.55))
    wing = merge(
        place(rounded_box((1.9, 0.05, 0.42), 0.025, stripe), (0, 1.35, -2.0), (-10, 0, 0)),
        place(rounded_box((0.05, 0.3, 0.5), 0.02, stripe), (-0.93, 1.32, -2.0)),
        place(rounded_box((0.05, 0.3, 0.5), 0.02, stripe), (0.93, 1.32, -2.0)),
        place(rounded_box((0.07, 0.5, 0.14), 0.02, stripe), (-0.55, 1.05, -1.98)),
        place(rounded_box((0.07, 0.5, 0.14), 0.02, stripe), (0.55, 1.05, -1.98)),
    )
    trim = merge(
        place(rounded_box((1.96, 0.08, 0.3), 0.03, stripe), (0, 0.3, 2.15)),
        place(rounded_box((1.8, 0.16, 0.14), 0.05, BLACK), (0, 0.42, -2.2)),
        place(rounded_box((0.8, 0.09, 0.06), 0.03, DARK), (0, 0.5, 2.2)),
        *[place(rounded_cylinder(0.07, 0.2, 0.02, CHROME), (x, 0.38, -2.28), (90, 0, 0)) for x in (-0.3, 0.3)],
        roundel((-0.97, 0.6, 0.1), "x"), roundel((0.97, 0.6, 0.1), "x"),
    )
    lights = merge(
        *[place(rounded_box((0.38, 0.08, 0.08), 0.035, LIGHT), (x, 0.6, 2.1), (0, 0, 8 * math.copysign(1, x))) for x in (-0.62, 0.62)],
        place(rounded_box((1.5, 0.06, 0.05), 0.025, TAIL), (0, 0.74, -2.2)),
    )
    i = m.node("Body")
    m.nodes[i].primitives = [(merge(body, cabin, roof, wing, trim), paint), (lights, _lights(m))]
    add_wheels(m, paint, [(-0.86, 0.36, 1.4), (0.86, 0.36, 1.4), (-0.86, 0.36, -1.4),
                          (0.86, 0.36, -1.4)], 0.36, 0.32, BLACK)
    return m


def formula():
    m = Model("race_car_1")
    paint = m.material("RacePaint")
    blue, white, yellow = rgb("1f6bff"), WHITE, rgb("ffd21a")

    def nose(p):
        x, y, z = p
        # A tub that narrows and drops into a nose cone at the front.
        f = smooth((z - 0.2) / 1.9)
        return (x * (1.0 - 0.62 * f), y * (1.0 - 0.45 * f) + 0.5 - 0.12 * f, z)

    def livery(p, n):
        return white if abs(p[0]) < 0.08 and n[1] > 0.4 else blue
    tub = rounded_box((0.9, 0.42, 4.0), 0.16, blue, 4, 8).deformed(nose).shade(livery)
    pods = merge(*[place(rounded_box((0.42, 0.34, 1.5), 0.14, blue), (0.55 * sx, 0.44, -0.5)).shade(
        lambda p, n: white if n[1] > 0.6 else blue) for sx in (-1, 1)])
    cockpit = merge(
        place(rounded_box((0.56, 0.1, 0.8), 0.05, BLACK), (0, 0.72, 0.1)),
        place(sphere(0.17, yellow, 16, 10), (0, 0.86, 0.0)),
        place(rounded_box((0.26, 0.08, 0.05), 0.025, GLASS), (0, 0.88, 0.15)),
        place(rounded_box((0.44, 0.4, 0.5), 0.15, blue), (0, 0.86, -0.55)),
    )
    front_wing = merge(
        place(rounded_box((1.95, 0.04, 0.4), 0.02, white), (0, 0.18, 2.05)),
        place(rounded_box((0.04, 0.18, 0.44), 0.015, blue), (-0.97, 0.24, 2.05)),
        place(rounded_box((0.04, 0.18, 0.44), 0.015, blue), (0.97, 0.24, 2.05)),
    )
    rear_wing = merge(
        place(rounded_box((1.3, 0.05, 0.45), 0.02, blue), (0, 1.1, -2.0), (-12, 0, 0)),
        place(rounded_box((1.3, 0.04, 0.2), 0.02, white), (0, 1.22, -2.12), (-20, 0, 0)),
        place(rounded_box((0.04, 0.42, 0.55), 0.015, white), (-0.66, 1.0, -2.0)),
        place(rounded_box((0.04, 0.42, 0.55), 0.015, white), (0.66, 1.0, -2.0)),
        place(rounded_box((0.1, 0.5, 0.16), 0.03, BLACK), (0, 0.8, -1.9)),
    )
    arms = merge(*[along(capsule(0.025, 0.025, 0.55, BLACK, 8, 2), (0.22 * sx, 0.46, z), (0.62 * sx, 0.42, z))
                   for sx in (-1, 1) for z in (1.45, -1.5)])
    trim = merge(roundel((0, 0.64, 1.1), "y", 0.16), place(sphere(0.05, rgb("ff3b30")), (0, 0.4, -2.05)))
    lights = place(rounded_box((0.2, 0.06, 0.04), 0.02, TAIL), (0, 0.56, -2.02))
    i = m.node("Body")
    m.nodes[i].primitives = [(merge(tub, pods, cockpit, front_wing, rear_wing, arms, trim), paint),
                             (lights, _lights(m))]
    add_wheels(m, paint, [(-0.86, 0.37, 1.45), (0.86, 0.37, 1.45), (-0.86, 0.37, -1.5),
                          (0.86, 0.37, -1.5)], 0.37, 0.42, white)
    return m


def rally():
    m = Model("race_car_2")
    paint = m.material("RacePaint")
    white, green, black = rgb("f4f5f2"), rgb("1fcf6a"), rgb("1b1c20")

    def livery(p, n):
        # A green sweep along the sides, black sills.
        if p[1] < 0.5:
            return black
        if abs(n[0]) > 0.5 and p[1] < 0.62 + 0.12 * math.sin(p[2] * 1.4):
            return green
        return white
    body = rounded_box((1.8, 0.62, 3.8), 0.24, white, 4, 5).transformed(offset=(0, 0.72, 0)).shade(livery)
    cabin = rounded_box((1.6, 0.55, 2.0), 0.2, GLASS, 4, 3).deformed(
        lambda p: (p[0] * (1 - 0.12 * (p[1] > 0)), p[1] + 1.28, p[2] * (1 - 0.18 * (p[1] > 0)) - 0.35))
    roof = merge(
        place(rounded_box((1.36, 0.08, 1.5), 0.04, white), (0, 1.56, -0.38)),
        place(rounded_box((0.4, 0.14, 0.42), 0.06, green), (0, 1.66, -0.05)),
        place(rounded_box((0.3, 0.07, 0.05), 0.02, black), (0, 1.67, 0.17)),
    )
    spoiler = place(rounded_box((1.5, 0.06, 0.3), 0.03, green), (0, 1.5, -1.45), (-8, 0, 0))
    pod = merge(place(rounded_box((1.2, 0.18, 0.12), 0.05, black), (0, 1.12, 1.95)))
    flaps = merge(*[place(rounded_box((0.36, 0.26, 0.03), 0.01, rgb("e5263b")), (0.72 * sx, 0.32, z))
                    for sx in (-1, 1) for z in (0.85, -1.7)])
    trim = merge(
        place(rounded_box((1.84, 0.2, 0.2), 0.07, black), (0, 0.46, 1.88)),
        place(rounded_box((1.84, 0.2, 0.2), 0.07, black), (0, 0.46, -1.88)),
        roundel((-0.91, 0.82, 0.0), "x", 0.19), roundel((0.91, 0.82, 0.0), "x", 0.19),
    )
    lights = merge(
        *[place(rounded_cylinder(0.09, 0.06, 0.02, LIGHT), (x, 1.12, 2.02), (90, 0, 0)) for x in (-0.42, -0.14, 0.14, 0.42)],
        *[place(rounded_box((0.28, 0.12, 0.05), 0.04, LIGHT), (x, 0.78, 1.9)) for x in (-0.6, 0.6)],
        *[place(rounded_box((0.28, 0.12, 0.05), 0.04, TAIL), (x, 0.84, -1.9)) for x in (-0.6, 0.6)],
    )
    i = m.node("Body")
    m.nodes[i].primitives = [(merge(body, cabin, roof, spoiler, pod, flaps, trim), paint),
                             (lights, _lights(m))]
    add_wheels(m, paint, [(-0.8, 0.36, 1.25), (0.8, 0.36, 1.25), (-0.8, 0.36, -1.25),
                          (0.8, 0.36, -1.25)], 0.36, 0.28, rgb("ffc21a"))
    return m


def muscle():
    m = Model("race_car_3")
    paint = m.material("RacePaint")
    purple, gold = rgb("7b2cff"), rgb("ffc83a")

    def shape(p):
        x, y, z = p
        if y > 0:
            y *= 1.0 - 0.18 * smooth((z - 1.4) / 0.8) + 0.05 * smooth((-z - 1.6) / 0.6)
        return (x, y + 0.64, z)

    def livery(p, n):
        if 0.1 < abs(p[0]) < 0.24 and n[1] > 0.4:
            return gold
        return rgb("4c179f") if p[1] < 0.48 else purple
    body = rounded_box((1.9, 0.58, 4.6), 0.16, purple, 3, 6).deformed(shape).shade(livery)

    def cabin_shape(p):
        x, y, z = p
        if y > 0:
            z = z * (1.0 - 0.35 * (y / 0.21)) - 0.18 * (y / 0.21)
            x *= 1.0 - 0.1 * (y / 0.21)
        return (x, y + 1.12, z - 0.55)
    cabin = rounded_box((1.56, 0.42, 1.7), 0.12, GLASS, 3, 3).deformed(cabin_shape)
    roof = place(rounded_box((1.36, 0.06, 0.9), 0.03, purple), (0, 1.33, -0.68))
    scoop = merge(
        place(rounded_box((0.5, 0.16, 0.9), 0.06, CHROME), (0, 1.0, 1.15)),
        place(rounded_box((0.4, 0.08, 0.05), 0.02, BLACK), (0, 1.02, 1.6)),
    )
    ducktail = place(rounded_box((1.8, 0.08, 0.3), 0.03, purple), (0, 0.98, -2.2), (15, 0, 0))
    pipes = merge(*[place(rounded_cylinder(0.06, 1.6, 0.02, CHROME), (0.98 * sx, 0.32, 0.1), (90, 0, 0))
                    for sx in (-1, 1)])
    trim = merge(
        place(rounded_box((1.94, 0.16, 0.18), 0.06, CHROME), (0, 0.5, 2.3)),
        place(rounded_box((1.94, 0.16, 0.18), 0.06, CHROME), (0, 0.5, -2.3)),
        place(rounded_box((1.2, 0.16, 0.06), 0.03, BLACK), (0, 0.7, 2.31)),
        roundel((-0.96, 0.72, -0.2), "x", 0.2, purple), roundel((0.96, 0.72, -0.2), "x", 0.2, purple),
    )
    lights = merge(
        *[place(rounded_cylinder(0.09, 0.06, 0.02, LIGHT), (x, 0.72, 2.3), (90, 0, 0)) for x in (-0.75, -0.5, 0.5, 0.75)],
        *[place(rounded_box((0.5, 0.1, 0.05), 0.03, TAIL), (x, 0.8, -2.3)) for x in (-0.55, 0.55)],
    )
    i = m.node("Body")
    m.nodes[i].primitives = [(merge(body, cabin, roof, scoop, ducktail, pipes, trim), paint),
                             (lights, _lights(m))]
    add_wheels(m, paint, [(-0.86, 0.38, 1.5), (0.86, 0.38, 1.5), (-0.88, 0.38, -1.45),
                          (0.88, 0.38, -1.45)], 0.38, 0.36, CHROME)
    return m
