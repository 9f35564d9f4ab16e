"""The game's sound effects. Each function returns (samples, loops); loops are built so that
the last sample runs on into the first without a click."""

import math

from synth import (RATE, add_into, brown, crossfade_loop, decay, fade, fold_loop, gain,
                   highpass, lowpass, mix, mul, n_samples, noise, normalize, note_hz, osc,
                   reverb, rng, shape, softclip, sweep, svf)


def _twice(fn, loop):
    """Runs a filter over a loop twice and keeps the second pass: the filter's state at the
    seam is then the state it has at the loop's end."""
    return fn(loop + loop)[len(loop):]


# ---- vehicles --------------------------------------------------------------------------------


def _engine(seconds, f0, seed, rough, bright):
    """Firing pulses at f0: each cycle a decaying resonant knock plus a little noise, with small
    per-cycle variation. A whole number of cycles fits the loop, so it repeats seamlessly; the
    game raises the pitch with speed."""
    r = rng(seed)
    period = RATE / f0
    cycles = int(round(seconds * f0))
    n = int(round(cycles * period))
    out = [0.0] * n
    k_body = math.exp(-1.0 / (0.012 * RATE))
    for c in range(cycles):
        start = int(round(c * period))
        amp = 1.0 + rough * r.uniform(-1.0, 1.0)
        length = int(period * 2.2)
        v = amp
        f_res = 2.2 * f0 * (1.0 + 0.03 * r.uniform(-1.0, 1.0))
        for i in range(length):
            t = i / RATE
            s = v * (math.sin(math.tau * f0 * 0.5 * t) * 0.6 + math.sin(math.tau * f_res * t) * 0.4)
            s += v * rough * 0.6 * r.uniform(-1.0, 1.0)
            out[(start + i) % n] += s
            v *= k_body
    low = _twice(lambda x: lowpass(x, bright), out)
    hum = osc("saw", f0 * 0.5, n=n)
    hum = _twice(lambda x: lowpass(x, 240.0), hum)
    body = mix((low, 1.0), (hum, 0.35))
    return normalize(softclip(body, 1.6), 0.7), True


def engine_loop():
    return _engine(1.0, 50.0, 11, 0.12, 1400.0)


def truck_engine_loop():
    return _engine(1.0, 34.0, 12, 0.3, 900.0)


def tyre_skid():
    r = rng(21)
    secs = 1.5
    n = n_samples(secs + 0.25)
    wobble = [1.0 + 0.25 * math.sin(math.tau * 5.3 * i / RATE) + 0.1 * math.sin(math.tau * 13.1 * i / RATE)
              for i in range(n)]
    squeal_f = [880.0 * w for w in wobble]
    squeal = osc("triangle", squeal_f, n=n)
    squeal2 = osc("sine", [f * 2.01 for f in squeal_f], n=n)
    hiss = svf(noise(0, r, n), 2200.0, q=1.5)
    rumble = lowpass(noise(0, r, n), 300.0)
    x = mix((squeal, 0.35), (squeal2, 0.12), (hiss, 0.5), (rumble, 0.6))
    return normalize(crossfade_loop(x, n_samples(0.25)), 0.6), True


def car_horn():
    """Two reeds a major third apart, slightly detuned, through a small horn's resonance."""
    secs = 0.55
    n = n_samples(secs)
    x = []
    for f, g in ((410.0, 1.0), (516.0, 0.8), (413.0, 0.4)):
        add_into(x, osc("square", f, n=n, duty=0.4), 0, g)
    x = svf(x, 1100.0, q=1.2, mode="band")
    x = lowpass(x, 3000.0)
    x = mul(x, shape([(0, 0), (0.02, 1.0), (0.45, 0.9), (secs, 0.0)], n))
    x = softclip(x, 1.5)
    x = reverb(x, room=0.7, damp=0.3, wet=0.2, tail=0.3)
    return normalize(fade(x, 0, 0.05), 0.6), False


def nitro():
    """The boost lighting up: a jet's roar rising through a sweep, over a low thump."""
    r = rng(25)
    secs = 1.3
    n = n_samples(secs)
    cut = shape([(0, 400.0), (0.25, 2800.0), (secs, 1200.0)], n)
    jet = svf(noise(0, r, n), cut, q=1.1)
    jet = mul(jet, shape([(0, 0), (0.06, 1.0), (0.5, 0.7), (secs, 0.0)], n))
    rumble = lowpass(lowpass(noise(0, r, n), 180.0), 180.0)
    rumble = mul(rumble, shape([(0, 0), (0.05, 1.0), (secs, 0.0)], n))
    thump_n = n_samples(0.3)
    thump = mul(osc("sine", sweep(120.0, 50.0, 0.3), n=thump_n), decay(thump_n, 0.07))
    x = mix((jet, 1.0), (rumble, 3.0), (thump, 0.8))
    x = softclip(x, 1.5)
    x = reverb(x, room=0.75, damp=0.35, wet=0.25, tail=0.4)
    return normalize(fade(x, 0, 0.1), 0.75), False


def rotor_loop():
    """Blade slap twelve times a second over a turbine whine; 2 s, a whole number of slaps."""
    r = rng(31)
    secs = 2.0
    n = n_samples(secs)
    out = [0.0] * n
    slaps = 24
    for k in range(slaps):
        at = int(round(k * n / slaps))
        burst = noise(0.09, r)
        env = decay(len(burst), 0.018, attack=0.004)
        burst = mul(burst, env)
        thump = mul(osc("sine", sweep(95.0, 55.0, 0.09), n=len(burst)), decay(len(burst), 0.03))
        for i in range(len(burst)):
            out[(at + i) % n] += burst[i] * 0.6 + thump[i] * 0.9
    slap = _twice(lambda x: svf(x, 520.0, q=0.9, mode="band"), out)
    low = _twice(lambda x: lowpass(x, 160.0), out)
    whine = osc("sine", 1650.0, n=n)
    whine2 = osc("sine", 2475.0, n=n)
    hum = osc("saw", 48.0, n=n)
    hum = _twice(lambda x: lowpass(x, 200.0), hum)
    x = mix((slap, 1.6), (low, 0.8), (whine, 0.025), (whine2, 0.012), (hum, 0.2))
    return normalize(x, 0.7), True


# ---- impacts and explosions ------------------------------------------------------------------


def _ring(partials, seconds, tau):
    n = n_samples(seconds)
    out = [0.0] * n
    for f, a in partials:
        tone = osc("sine", f, n=n)
        env = decay(n, tau * (1.0 - f / 12000.0), attack=0.001)
        add_into(out, mul(tone, env), 0, a)
    return out


def impact_light():
    r = rng(41)
    secs = 0.45
    n = n_samples(secs)
    thud = mul(osc("sine", sweep(170.0, 70.0, secs), n=n), decay(n, 0.05, attack=0.001))
    crack = mul(lowpass(noise(0, r, n), 3200.0), decay(n, 0.012, attack=0.0005))
    ring = _ring([(430.0, 1.0), (1130.0, 0.6), (1870.0, 0.35), (2730.0, 0.2)], secs, 0.07)
    x = mix((thud, 1.0), (crack, 0.8), (ring, 0.22))
    x = reverb(x, room=0.7, damp=0.4, wet=0.25, tail=0.3)
    return normalize(fade(x, 0, 0.05), 0.75), False


def impact_heavy():
    r = rng(42)
    secs = 1.3
    n = n_samples(secs)
    boom = mul(osc("sine", sweep(110.0, 38.0, 0.5), n=n_samples(0.5)), decay(n_samples(0.5), 0.14))
    crunch_cut = [3500.0 * math.exp(-i / (0.08 * RATE)) + 250.0 for i in range(n)]
    crunch = mul(lowpass(noise(0, r, n), crunch_cut), decay(n, 0.1, attack=0.001))
    x = mix((boom, 1.0), (crunch, 0.9))
    # Debris: small knocks scattered after the hit, quieter as they go.
    for k in range(14):
        at = n_samples(0.08 + r.random() * 0.9)
        f = 600.0 + r.random() * 1800.0
        length = n_samples(0.05)
        knock = mul(osc("sine", f, n=length), decay(length, 0.012, attack=0.0005))
        knock = add_into(knock, mul(noise(0, r, length), decay(length, 0.006)), 0, 0.5)
        add_into(x, knock, at, 0.25 * (1.0 - at / n))
    x = softclip(x, 1.4)
    x = reverb(x, room=0.82, damp=0.35, wet=0.35, tail=0.8)
    return normalize(fade(x, 0, 0.1), 0.85), False


def explosion():
    r = rng(51)
    secs = 2.6
    n = n_samples(secs)
    crack = mul(noise(0, r, n_samples(0.03)), decay(n_samples(0.03), 0.008, attack=0.0005))
    boom_n = n_samples(1.2)
    boom = mul(osc("sine", sweep(85.0, 28.0, 1.2), n=boom_n), decay(boom_n, 0.35, attack=0.003))
    cut = [2600.0 * math.exp(-i / (0.35 * RATE)) + 120.0 for i in range(n)]
    rumble = lowpass(lowpass(noise(0, r, n), cut), cut)
    rumble = mul(rumble, shape([(0, 0), (0.01, 1.0), (0.4, 0.7), (secs, 0.0)], n))
    deep = mul(brown(secs, r), shape([(0, 0), (0.02, 1.0), (1.0, 0.5), (secs, 0.0)], n))
    deep = lowpass(deep, 180.0)
    x = mix((crack, 0.9), (boom, 1.2), (rumble, 2.2), (deep, 0.8))
    for k in range(26):  # burning crackles
        at = n_samples(0.15 + r.random() * 1.9)
        length = n_samples(0.02)
        c = mul(highpass(noise(0, r, length), 1500.0), decay(length, 0.004, attack=0.0003))
        add_into(x, c, at, 0.35 * (1.0 - at / n))
    x = softclip(x, 2.0)
    x = reverb(x, room=0.86, damp=0.45, wet=0.45, tail=1.2)
    return normalize(fade(x, 0, 0.3), 0.9), False


# ---- weapons ---------------------------------------------------------------------------------


def arm_gun():
    r = rng(61)
    secs = 0.22
    n = n_samples(secs)
    click = mul(noise(0, r, n), decay(n, 0.003, attack=0.0002))
    blast = mul(svf(noise(0, r, n), sweep(3200.0, 900.0, secs), q=0.8), decay(n, 0.03, attack=0.0005))
    thump = mul(osc("sine", sweep(220.0, 90.0, secs), n=n), decay(n, 0.035, attack=0.0005))
    mech = mul(osc("square", 2400.0, n=n, duty=0.3), decay(n, 0.01))
    x = mix((click, 0.7), (blast, 1.4), (thump, 0.9), (mech, 0.08))
    x = softclip(x, 1.8)
    x = reverb(x, room=0.6, damp=0.5, wet=0.22, tail=0.25)
    return normalize(fade(x, 0, 0.04), 0.7), False


def laser_charge():
    secs = 1.0
    n = n_samples(secs)
    f = sweep(180.0, 1500.0, secs)
    a = osc("saw", f, n=n)
    b = osc("sine", [v * 1.505 for v in f], n=n)
    trem = [0.6 + 0.4 * math.sin(math.tau * (6.0 * t + 14.0 * t * t)) for t in (i / RATE for i in range(n))]
    body = lowpass(mix((a, 0.5), (b, 0.6)), [400.0 + 3000.0 * i / n for i in range(n)])
    env = shape([(0, 0), (0.1, 0.4), (0.9, 1.0), (1.0, 0.9)], n)
    x = mul(mul(body, trem), env)
    x = reverb(x, room=0.7, damp=0.3, wet=0.25, tail=0.3)
    return normalize(fade(x, 0.005, 0.08), 0.6), False


def laser_fire():
    r = rng(71)
    secs = 0.5
    n = n_samples(secs)
    f = sweep(2200.0, 300.0, secs)
    mod = osc("sine", [v * 0.5 for v in f], n=n)
    fm = [v * (1.0 + 0.4 * m) for v, m in zip(f, mod)]
    zap = osc("saw", fm, n=n)
    zap = lowpass(zap, 5000.0)
    sizzle = mul(highpass(noise(0, r, n), 3000.0), decay(n, 0.08))
    env = decay(n, 0.12, attack=0.002)
    x = mix((mul(zap, env), 0.8), (sizzle, 0.3))
    x = reverb(x, room=0.78, damp=0.25, wet=0.35, tail=0.5)
    return normalize(fade(x, 0, 0.1), 0.65), False


# ---- creatures -------------------------------------------------------------------------------


def dino_roar():
    r = rng(81)
    secs = 2.0
    n = n_samples(secs)
    pitch = shape([(0, 70.0), (0.25, 118.0), (0.9, 104.0), (1.5, 84.0), (secs, 58.0)], n)
    growl = [1.0 + 0.12 * math.sin(math.tau * 27.0 * i / RATE) for i in range(n)]
    f = [p * g for p, g in zip(pitch, growl)]
    src = mix((osc("saw", f, n=n), 1.0), (osc("square", [v * 0.5 for v in f], n=n, duty=0.4), 0.4))
    # A rough, breathy throat: noise shaped by the voice's own loudness, and a sub-octave growl.
    breath = mul(noise(0, r, n), [0.5 + 0.5 * abs(v) for v in src])
    src = add_into(src, breath, 0, 0.15)
    src = add_into(src, osc("sine", [v * 0.5 for v in f], n=n), 0, 0.5)
    # Formants of a large throat: three resonances, the upper ones opening as it roars.
    open_ = shape([(0, 0.6), (0.3, 1.0), (1.4, 0.9), (secs, 0.5)], n)
    f1 = svf(src, [380.0 * o for o in open_], q=3.0)
    f2 = svf(src, [900.0 * o for o in open_], q=4.0)
    f3 = svf(src, 2300.0, q=5.0)
    x = mix((f1, 1.0), (f2, 0.7), (f3, 0.25), (lowpass(src, 250.0), 0.6))
    env = shape([(0, 0), (0.08, 0.7), (0.3, 1.0), (1.3, 0.85), (secs, 0.0)], n)
    x = softclip(mul(x, env), 2.2)
    x = reverb(x, room=0.85, damp=0.4, wet=0.4, tail=1.0)
    return normalize(fade(x, 0, 0.2), 0.85), False


def fire_breath():
    r = rng(91)
    secs = 2.0
    n = n_samples(secs + 0.3)
    roar = lowpass(noise(0, r, n), 900.0)
    flutter = [0.7 + 0.3 * math.sin(math.tau * 7.0 * i / RATE + 1.3 * math.sin(math.tau * 0.7 * i / RATE))
               for i in range(n)]
    roar = mul(roar, flutter)
    hiss = svf(noise(0, r, n), 3000.0, q=0.6)
    low = lowpass(lowpass(noise(0, r, n), 140.0), 140.0)
    x = mix((roar, 1.0), (hiss, 0.18), (low, 2.5))
    for k in range(40):
        at = r.randrange(0, n - 200)
        length = n_samples(0.008)
        c = mul(noise(0, r, length), decay(length, 0.002, attack=0.0002))
        add_into(x, c, at, 0.5)
    return normalize(crossfade_loop(x, n_samples(0.3)), 0.65), True


def fireball():
    """A gob of fire leaving the jaws: a roaring burst that opens and dies away, crackling."""
    r = rng(95)
    secs = 0.7
    n = n_samples(secs)
    cut = shape([(0, 500.0), (0.08, 2600.0), (secs, 400.0)], n)
    body = lowpass(lowpass(noise(0, r, n), cut), cut)
    body = mul(body, shape([(0, 0), (0.03, 1.0), (0.2, 0.6), (secs, 0.0)], n))
    thump = mul(osc("sine", sweep(130.0, 60.0, 0.25), n=n_samples(0.25)), decay(n_samples(0.25), 0.06))
    x = mix((body, 2.0), (thump, 0.8))
    for k in range(12):
        at = n_samples(0.05 + r.random() * 0.45)
        length = n_samples(0.01)
        add_into(x, mul(highpass(noise(0, r, length), 2000.0), decay(length, 0.002)), at, 0.3)
    x = softclip(x, 1.6)
    x = reverb(x, room=0.7, damp=0.4, wet=0.25, tail=0.3)
    return normalize(fade(x, 0, 0.08), 0.75), False


def _metal_step(seed, base):
    r = rng(seed)
    secs = 0.42
    n = n_samples(secs)
    thump = mul(osc("sine", sweep(base, base * 0.5, 0.12), n=n_samples(0.12)), decay(n_samples(0.12), 0.03))
    clank = _ring([(base * 3.1, 1.0), (base * 7.3, 0.7), (base * 12.9, 0.45), (base * 19.7, 0.25)], secs, 0.06)
    grit = mul(svf(noise(0, r, n), 1800.0, q=0.7), decay(n, 0.01))
    servo_n = n_samples(0.1)
    servo = mul(osc("square", sweep(300.0, 520.0, 0.1), n=servo_n, duty=0.25), shape([(0, 0), (0.02, 1), (0.1, 0)], servo_n))
    x = mix((thump, 1.0), (clank, 0.3), (grit, 0.45))
    add_into(x, lowpass(servo, 1500.0), n_samples(0.05), 0.05)
    x = reverb(x, room=0.65, damp=0.45, wet=0.2, tail=0.2)
    return normalize(fade(x, 0, 0.05), 0.7), False


def step_robot_1():
    return _metal_step(101, 120.0)


def step_robot_2():
    return _metal_step(102, 132.0)


def step_dino():
    r = rng(111)
    secs = 0.7
    n = n_samples(secs)
    boom = mul(osc("sine", sweep(62.0, 30.0, secs), n=n), decay(n, 0.13, attack=0.004))
    dirt = mul(lowpass(noise(0, r, n), [1800.0 * math.exp(-i / (0.05 * RATE)) + 200 for i in range(n)]),
               decay(n, 0.07, attack=0.002))
    x = mix((boom, 1.0), (dirt, 0.9))
    x = softclip(x, 1.5)
    x = reverb(x, room=0.7, damp=0.5, wet=0.2, tail=0.3)
    return normalize(fade(x, 0, 0.08), 0.85), False


# ---- transformation --------------------------------------------------------------------------


def transform_whoosh():
    r = rng(121)
    secs = 1.2
    n = n_samples(secs)
    cut = shape([(0, 300.0), (0.55, 3200.0), (secs, 700.0)], n)
    air = svf(noise(0, r, n), cut, q=1.6)
    air = mul(air, shape([(0, 0), (0.5, 1.0), (0.8, 0.6), (secs, 0.0)], n))
    servo = osc("square", shape([(0, 180.0), (0.7, 900.0), (secs, 700.0)], n), n=n, duty=0.3)
    servo = mul(lowpass(servo, 2000.0), shape([(0, 0), (0.1, 0.3), (0.7, 0.5), (0.9, 0.0), (secs, 0.0)], n))
    x = mix((air, 1.0), (servo, 0.12))
    for k, at in enumerate((0.15, 0.3, 0.42, 0.58, 0.7)):  # parts locking into place
        length = n_samples(0.05)
        c = mul(osc("sine", 1400.0 + 400.0 * k, n=length), decay(length, 0.008, attack=0.0003))
        add_into(x, c, n_samples(at), 0.25)
    clunk_n = n_samples(0.3)
    clunk = mul(osc("sine", sweep(140.0, 60.0, 0.3), n=clunk_n), decay(clunk_n, 0.06))
    clunk = add_into(clunk, _ring([(520.0, 1.0), (1310.0, 0.5)], 0.3, 0.05), 0, 0.3)
    add_into(x, clunk, n_samples(0.85), 0.8)
    x = reverb(x, room=0.78, damp=0.35, wet=0.3, tail=0.5)
    return normalize(fade(x, 0.01, 0.1), 0.75), False


# ---- interface -------------------------------------------------------------------------------


def _blip(freq, secs, kind="sine", tau=0.05):
    n = n_samples(secs)
    tone = osc(kind, freq, n=n)
    over = osc("sine", freq * 2.0, n=n)
    return mul(mix((tone, 1.0), (over, 0.25)), decay(n, tau, attack=0.001))


def ui_click():
    r = rng(131)
    n = n_samples(0.06)
    tick = mul(osc("sine", 1500.0, n=n), decay(n, 0.01, attack=0.0005))
    snap = mul(highpass(noise(0, r, n), 2500.0), decay(n, 0.003, attack=0.0002))
    x = mix((tick, 1.0), (snap, 0.4))
    return normalize(fade(x, 0, 0.01), 0.55), False


def ui_confirm():
    x = _blip(note_hz("E6"), 0.12, "triangle", 0.05)
    add_into(x, _blip(note_hz("B6"), 0.25, "triangle", 0.09), n_samples(0.07))
    x = reverb(x, room=0.6, damp=0.4, wet=0.2, tail=0.2)
    return normalize(fade(x, 0, 0.05), 0.55), False


def ui_back():
    x = _blip(note_hz("A5"), 0.1, "triangle", 0.04)
    add_into(x, _blip(note_hz("E5"), 0.2, "triangle", 0.06), n_samples(0.06))
    x = reverb(x, room=0.55, damp=0.5, wet=0.15, tail=0.15)
    return normalize(fade(x, 0, 0.05), 0.45), False


def _bell(freq, secs, tau):
    n = n_samples(secs)
    env = decay(n, tau, attack=0.001)
    mod = osc("sine", freq * 3.5, n=n)
    fm = [freq * (1.0 + 0.012 * m) for m in mod]
    return mul(mix((osc("sine", fm, n=n), 1.0), (osc("sine", freq * 2.76, n=n), 0.25),
                   (osc("square", freq, n=n, duty=0.25), 0.12)), env)


def coin():
    x = _bell(note_hz("B5"), 0.1, 0.05)
    add_into(x, _bell(note_hz("E6"), 0.45, 0.12), n_samples(0.08))
    x = reverb(x, room=0.7, damp=0.3, wet=0.25, tail=0.3)
    return normalize(fade(x, 0, 0.05), 0.6), False


def reward_jingle():
    r = rng(141)
    x = []
    for k, name in enumerate(("C6", "E6", "G6", "C7")):
        add_into(x, _bell(note_hz(name), 0.5 if k < 3 else 0.9, 0.12 if k < 3 else 0.3), n_samples(0.09 * k))
    add_into(x, _bell(note_hz("E7"), 0.8, 0.25), n_samples(0.36), 0.5)
    sparkle = []
    for k in range(18):
        at = n_samples(0.3 + 0.04 * k + 0.02 * r.random())
        add_into(sparkle, _blip(2500.0 + r.random() * 3000.0, 0.06, "sine", 0.012), at, 0.12 * (1 - k / 18))
    add_into(x, sparkle, 0)
    x = reverb(x, room=0.8, damp=0.3, wet=0.35, tail=0.6)
    return normalize(fade(x, 0, 0.1), 0.65), False


EFFECTS = {
    "engine_loop": engine_loop,
    "truck_engine_loop": truck_engine_loop,
    "tyre_skid": tyre_skid,
    "car_horn": car_horn,
    "nitro": nitro,
    "rotor_loop": rotor_loop,
    "impact_light": impact_light,
    "impact_heavy": impact_heavy,
    "explosion": explosion,
    "arm_gun": arm_gun,
    "laser_charge": laser_charge,
    "laser_fire": laser_fire,
    "dino_roar": dino_roar,
    "fire_breath": fire_breath,
    "fireball": fireball,
    "step_robot_1": step_robot_1,
    "step_robot_2": step_robot_2,
    "step_dino": step_dino,
    "transform_whoosh": transform_whoosh,
    "ui_click": ui_click,
    "ui_confirm": ui_confirm,
    "ui_back": ui_back,
    "coin": coin,
    "reward_jingle": reward_jingle,
}
