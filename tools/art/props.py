"""Small things the bosses' powers use: the rock a boss throws or whirls (one rigid node `Rock`,
about 1.2 m across, resting on y = 0) and the reward orb a defeated boss releases (one node
`Orb`, centred on its origin, a glowing core inside two rings)."""

import math

from artkit import Model, lathe, merge, place, rgb, sphere


def _noise(x, y, z):
    # A smooth, repeatable lumpiness from a few sines (no random module: the bytes stay put).
    return (math.sin(3.1 * x + 1.7 * y) * 0.5 + math.sin(2.3 * z - 2.9 * x + 0.4) * 0.35 +
            math.sin(4.7 * y + 3.3 * z + 1.1) * 0.2)


def rock():
    m = Model("rock")
    paint = m.material("RockPaint")
    stone, dark, moss = rgb("8a8378"), rgb("5f5a52"), rgb("6f8a3a")

    def lump(p):
        x, y, z = p
        r = 1.0 + 0.16 * _noise(x, y, z)
        # Flatter underneath, so it sits.
        return (x * r * 0.62, max(-0.42, y * r * 0.48), z * r * 0.55)

    def colour(p, n):
        if n[1] > 0.75:
            return moss
        return dark if _noise(p[2] * 2, p[0] * 2, p[1] * 2) > 0.35 else stone
    body = sphere(1.0, stone, 20, 14).deformed(lump).shade(colour)
    low = min(p[1] for p in body.pos)
    i = m.node("Rock")
    m.nodes[i].primitives = [(place(body, (0, -low, 0)), paint)]
    return m


def torus(radius, tube, color, segments=40, sides=10):
    """A ring about +Y: a circle of radius `tube` swept round at `radius`."""
    profile = [(radius + tube * math.cos(2 * math.pi * k / sides), tube * math.sin(2 * math.pi * k / sides))
               for k in range(sides + 1)]
    return lathe(profile, segments, color)


def power_orb():
    m = Model("power_orb")
    paint = m.material("OrbRings")
    glow = m.material("OrbGlow", (1, 1, 1, 1), (1.0, 0.8, 0.3))
    gold, core = rgb("ffc83a"), rgb("fff2b0")
    rings = merge(place(torus(0.55, 0.045, gold), (0, 0, 0), (70, 0, 0)),
                  place(torus(0.55, 0.045, gold), (0, 0, 0), (70, 0, 90)))
    i = m.node("Orb")
    m.nodes[i].primitives = [(rings, paint), (sphere(0.36, core, 20, 14), glow)]
    return m
