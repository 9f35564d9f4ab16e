"""Keyed poses for any skeleton: joint names with Euler angles (engine degrees) and optional
translation offsets, blended over time. Joint keywords may write ".L"/".R" as "_L"/"_R"
("Hip_L1" is the joint "Hip.L1")."""

import math

from artkit import euler, smooth


def joint_name(key):
    return key.replace("_L", ".L").replace("_R", ".R")


def split(value):
    """euler tuple, or (euler tuple, move) -> (euler, move or None)."""
    if value is None:
        return (0.0, 0.0, 0.0), None
    if isinstance(value[0], tuple):
        return value[0], value[1]
    return value, None


def frozen(names, pose):
    """{joint: euler or (euler, move)} -> the clip key format, every joint in `names` keyed
    (unlisted ones hold the bind pose)."""
    out = {}
    for key, value in pose.items():
        rot, move = split(value)
        out[joint_name(key)] = (euler(*rot), move)
    for name in names:
        out.setdefault(name, (euler(), None))
    return out


def timeline(names, frames):
    """frames: [(time, pose)] with smooth steps between; a joint missing from a frame holds the
    bind pose there. Returns keys(t)."""
    def keys(t):
        for i in range(len(frames) - 1):
            t0, a = frames[i]
            t1, b = frames[i + 1]
            if t0 <= t <= t1:
                u = smooth((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
                break
        else:
            a = b = frames[-1][1]
            u = 0.0
        mixed = {}
        for key in set(a) | set(b):
            ra, ma = split(a.get(key))
            rb, mb = split(b.get(key))
            rot = tuple(x + (y - x) * u for x, y in zip(ra, rb))
            if ma or mb:
                ma, mb = ma or (0, 0, 0), mb or (0, 0, 0)
                mixed[key] = (rot, tuple(x + (y - x) * u for x, y in zip(ma, mb)))
            else:
                mixed[key] = rot
        return frozen(names, mixed)
    return keys


def cycle(names, period, fn):
    """A looping clip: fn(phase in radians, t) -> pose."""
    def keys(t):
        return frozen(names, fn(2 * math.pi * t / period, t))
    return keys


def layered(names, base, extra):
    """base keys(t) with extra(t) -> pose added on top (angles add, moves add)."""
    def keys(t):
        k = base(t)
        for key, value in extra(t).items():
            rot, move = split(value)
            name = joint_name(key)
            q0, m0 = k.get(name, (euler(), None))
            from artkit import qmul
            q = qmul(q0, euler(*rot))
            if move or m0:
                m0, mv = m0 or (0, 0, 0), move or (0, 0, 0)
                move = (m0[0] + mv[0], m0[1] + mv[1], m0[2] + mv[2])
            k[name] = (q, move)
        return k
    return keys


def scaled_moves(keys, s):
    """The same keys with every translation offset times s (a clip made for one size played by
    a bigger body)."""
    def out(t):
        k = keys(t)
        return {n: (q, None if m is None else (m[0] * s, m[1] * s, m[2] * s)) for n, (q, m) in k.items()}
    return out


class ClipRecorder:
    """Stands in for a Model to collect another model's clip definitions."""

    def __init__(self):
        self.clips = {}

    def clip(self, name, length_, keys, events=(), loop=False, fps=30):
        self.clips[name] = (length_, keys, list(events), loop)
