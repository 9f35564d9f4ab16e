"""Small synthesis kit for the game's sounds: oscillators, envelopes, filters, a reverb and the
WAV writer. Plain Python 3 (standard library only); signals are lists of floats at RATE.

Everything is deterministic: noise comes from a seeded random.Random, so the same script always
writes the same bytes.
"""

import math
import random
import struct
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi


def n_samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * n_samples(seconds)


def note_hz(name):
    """'A4' -> 440.0, 'C#3', 'Eb5'."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semitone = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semitone
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# ---- oscillators (frequency: a number or a per-sample list) ----------------------------------


def _freqs(freq, n):
    if isinstance(freq, (int, float)):
        return None, float(freq)
    return freq, 0.0


def _blep(t, dt):
    # Polynomial band-limited step: takes the worst aliasing off saw and pulse edges.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(kind, freq, seconds=None, n=None, phase=0.0, duty=0.5):
    """kind: sine, saw, square (pulse with duty), triangle."""
    if n is None:
        n = n_samples(seconds)
    flist, fconst = _freqs(freq, n)
    out = [0.0] * n
    p = phase % 1.0
    sin = math.sin
    for i in range(n):
        f = flist[i] if flist is not None else fconst
        dt = f / RATE
        if kind == "sine":
            v = sin(TWO_PI * p)
        elif kind == "saw":
            v = 2.0 * p - 1.0 - _blep(p, dt)
        elif kind == "square":
            v = (1.0 if p < duty else -1.0) + _blep(p, dt) - _blep((p - duty) % 1.0, dt)
        else:  # triangle
            v = 4.0 * abs(p - 0.5) - 1.0
        out[i] = v
        p += dt
        if p >= 1.0:
            p -= math.floor(p)
    return out


def sweep(start, end, seconds, curve="exp"):
    """Per-sample frequencies from start to end (exponential or linear)."""
    n = n_samples(seconds)
    if n <= 1:
        return [float(start)] * n
    if curve == "exp":
        r = math.log(end / start)
        return [start * math.exp(r * i / (n - 1)) for i in range(n)]
    return [start + (end - start) * i / (n - 1) for i in range(n)]


def noise(seconds, rng, n=None):
    if n is None:
        n = n_samples(seconds)
    u = rng.uniform
    return [u(-1.0, 1.0) for _ in range(n)]


def brown(seconds, rng):
    out = []
    v = 0.0
    u = rng.uniform
    for _ in range(n_samples(seconds)):
        v = (v + 0.02 * u(-1.0, 1.0)) * 0.998
        out.append(v * 8.0)
    return out


# ---- envelopes -------------------------------------------------------------------------------


def decay(n, tau, attack=0.002):
    """Exponential decay with time constant tau (s) after a short linear attack."""
    a = max(1, n_samples(attack))
    k = math.exp(-1.0 / (tau * RATE))
    out = [0.0] * n
    v = 1.0
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = v
            v *= k
    return out


def adsr(n, a, d, s, r, gate):
    """gate: seconds held before release; n covers gate + release."""
    out = [0.0] * n
    na, nd, ng, nr = n_samples(a), n_samples(d), n_samples(gate), max(1, n_samples(r))
    level = 0.0
    for i in range(n):
        if i < ng:
            if i < na:
                level = i / max(1, na)
            elif i < na + nd:
                level = 1.0 - (1.0 - s) * (i - na) / max(1, nd)
            else:
                level = s
            out[i] = level
            held = level
        else:
            j = i - ng
            out[i] = held * max(0.0, 1.0 - j / nr) if ng > 0 else 0.0
    return out


def shape(points, n):
    """Piecewise-linear envelope from (seconds, value) points, held after the last."""
    out = [0.0] * n
    k = 0
    for i in range(n):
        t = i / RATE
        while k + 1 < len(points) and points[k + 1][0] <= t:
            k += 1
        if k + 1 < len(points):
            t0, v0 = points[k]
            t1, v1 = points[k + 1]
            out[i] = v0 + (v1 - v0) * (t - t0) / (t1 - t0) if t1 > t0 else v1
        else:
            out[i] = points[-1][1]
    return out


# ---- filters (cutoff: a number or a per-sample list, in Hz) ----------------------------------


def lowpass(x, cutoff, state=0.0):
    out = [0.0] * len(x)
    y = state
    clist = None if isinstance(cutoff, (int, float)) else cutoff
    a = 1.0 - math.exp(-TWO_PI * cutoff / RATE) if clist is None else 0.0
    exp = math.exp
    for i, v in enumerate(x):
        if clist is not None:
            a = 1.0 - exp(-TWO_PI * clist[i] / RATE)
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def svf(x, cutoff, q=0.7, mode="band"):
    """Chamberlin state-variable filter: band, low or high; q below 1 rings."""
    out = [0.0] * len(x)
    low = band = 0.0
    clist = None if isinstance(cutoff, (int, float)) else cutoff
    damp = 1.0 / max(q, 0.05)
    sin = math.sin
    f = 2.0 * sin(math.pi * min(cutoff, RATE / 6.0) / RATE) if clist is None else 0.0
    for i, v in enumerate(x):
        if clist is not None:
            f = 2.0 * sin(math.pi * min(clist[i], RATE / 6.0) / RATE)
        low += f * band
        high = v - low - damp * band
        band += f * high
        out[i] = band if mode == "band" else (low if mode == "low" else high)
    return out


# ---- mixing ----------------------------------------------------------------------------------


def mul(x, y):
    return [a * b for a, b in zip(x, y)]


def gain(x, g):
    return [a * g for a in x]


def add_into(dst, src, at=0, g=1.0):
    """Adds src into dst starting at sample `at`, growing dst when needed."""
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[at + i] += v * g
    return dst


def mix(*parts):
    out = []
    for p, g in parts:
        add_into(out, p, 0, g)
    return out


def softclip(x, drive=1.0):
    t = math.tanh
    if drive <= 0:
        return list(x)
    k = t(drive)
    return [t(v * drive) / k for v in x]


def normalize(x, peak=0.8):
    m = max((abs(v) for v in x), default=0.0)
    if m <= 0.0:
        return list(x)
    return gain(x, peak / m)


def fade(x, fade_in=0.0, fade_out=0.0):
    x = list(x)
    n = len(x)
    fi, fo = min(n, n_samples(fade_in)), min(n, n_samples(fade_out))
    for i in range(fi):
        x[i] *= i / fi
    for i in range(fo):
        x[n - 1 - i] *= i / fo
    return x


# ---- reverb ----------------------------------------------------------------------------------

_COMBS = (1116, 1188, 1277, 1356, 1422, 1491)
_ALLPASSES = (556, 441, 341)


def reverb(x, room=0.8, damp=0.3, wet=0.3, dry=1.0, tail=1.5, width_ms=0.0):
    """A Schroeder-style room (parallel damped combs into allpasses), delays scaled to RATE.
    The result is longer than x by `tail` seconds so the reverb rings out."""
    scale = RATE / 44100.0
    n = len(x) + n_samples(tail)
    src = list(x) + [0.0] * (n - len(x))
    acc = [0.0] * n
    for d0 in _COMBS:
        d = max(1, int(d0 * scale + width_ms))
        buf = [0.0] * d
        idx = 0
        store = 0.0
        fb = room
        dm = damp
        for i in range(n):
            y = buf[idx]
            store = y * (1.0 - dm) + store * dm
            buf[idx] = src[i] + store * fb
            acc[i] += y
            idx += 1
            if idx == d:
                idx = 0
    for d0 in _ALLPASSES:
        d = max(1, int(d0 * scale))
        buf = [0.0] * d
        idx = 0
        for i in range(n):
            b = buf[idx]
            v = acc[i]
            buf[idx] = v + b * 0.5
            acc[i] = b - v
            idx += 1
            if idx == d:
                idx = 0
    g = wet / len(_COMBS)
    return [src[i] * dry + acc[i] * g for i in range(n)]


# ---- loops -----------------------------------------------------------------------------------


def fold_loop(x, length):
    """A loop of `length` samples from a render that rings past its end: what sounds after the
    end is added to the start, as it would be when the loop plays again, so the seam is exact."""
    out = list(x[:length]) + [0.0] * max(0, length - len(x))
    for i in range(length, len(x)):
        out[i % length] += x[i]
    return out


def crossfade_loop(x, overlap):
    """A loop from an aperiodic render: its last `overlap` samples fade into its start."""
    n = len(x) - overlap
    out = list(x[:n])
    for i in range(overlap):
        w = i / overlap
        out[i] = out[i] * w + x[n + i] * (1.0 - w)
    return out


# ---- output ----------------------------------------------------------------------------------


def write_wav(path, x):
    frames = bytearray()
    pack = struct.pack
    for v in x:
        if v != v:
            v = 0.0
        s = int(round(max(-1.0, min(1.0, v)) * 32767.0))
        frames += pack("<h", s)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.setcomptype("NONE", "not compressed")
        w.writeframes(bytes(frames))


def rng(seed):
    return random.Random(seed)
