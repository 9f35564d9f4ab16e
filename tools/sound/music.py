"""The music loops: a small tracker (drums, bass, chords, melody) over the synthesis kit. Each
song is a whole number of bars; whatever rings past the last bar (release, reverb) is folded
back onto the start, so the loop repeats with no seam."""

import math

from synth import (RATE, add_into, adsr, decay, fold_loop, highpass, lowpass, mix, mul,
                   n_samples, noise, normalize, note_hz, osc, reverb, rng, shape, softclip,
                   sweep, svf)

_NAMES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]


def _midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def _midi(name):
    return int(round(69 + 12 * math.log2(note_hz(name) / 440.0)))


CHORDS = {"m": (0, 3, 7), "": (0, 4, 7), "sus": (0, 5, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
          "maj7": (0, 4, 7, 11), "5": (0, 7, 12)}


def chord(name, octave=3):
    """'Am' -> MIDI notes of A minor from octave `octave`."""
    root = name[0]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += rest[0]
        rest = rest[1:]
    base = _midi(root + str(octave))
    return [base + i for i in CHORDS[rest]]


def seq(text):
    """'E5:1 G5:.5 -:.5 A5:2' -> [(start_beat, midi, beats)]; '-' is a rest."""
    out = []
    beat = 0.0
    for tok in text.split():
        name, length = tok.split(":")
        length = float(length)
        if name != "-":
            out.append((beat, _midi(name), length))
        beat += length
    return out


# ---- instruments (each returns samples starting at the note's onset) -------------------------


class Kit:
    def __init__(self, seed):
        self.r = rng(seed)
        self.cache = {}

    def kick(self, vel=1.0, punch=1.0):
        key = ("kick", punch)
        if key not in self.cache:
            secs = 0.42
            n = n_samples(secs)
            body = mul(osc("sine", sweep(160.0 * punch, 44.0, 0.12) + [44.0] * (n - n_samples(0.12)), n=n),
                       decay(n, 0.12, attack=0.001))
            click = mul(noise(0, self.r, n_samples(0.006)), decay(n_samples(0.006), 0.002))
            self.cache[key] = softclip(add_into(body, click, 0, 0.3), 1.5)
        return [v * vel for v in self.cache[key]]

    def snare(self, vel=1.0):
        if "snare" not in self.cache:
            secs = 0.3
            n = n_samples(secs)
            rattle = mul(svf(noise(0, self.r, n), 2400.0, q=0.6), decay(n, 0.07, attack=0.0005))
            tone = mul(osc("sine", sweep(240.0, 180.0, secs), n=n), decay(n, 0.04, attack=0.0005))
            self.cache["snare"] = mix((rattle, 1.0), (tone, 0.6))
        return [v * vel for v in self.cache["snare"]]

    def clap(self, vel=1.0):
        if "clap" not in self.cache:
            n = n_samples(0.25)
            src = svf(noise(0, self.r, n), 1500.0, q=1.2)
            env = [0.0] * n
            for k, at in enumerate((0.0, 0.011, 0.022)):
                a = n_samples(at)
                for i in range(a, n):
                    env[i] = max(env[i], math.exp(-(i - a) / (RATE * (0.006 if k < 2 else 0.06))))
            self.cache["clap"] = mul(src, env)
        return [v * vel for v in self.cache["clap"]]

    def hat(self, vel=1.0, open_=False):
        key = ("hat", open_)
        if key not in self.cache:
            secs = 0.25 if open_ else 0.06
            n = n_samples(secs)
            metal = mix(*[(osc("square", f, n=n), 0.2) for f in (3140.0, 4560.0, 5870.0, 7320.0)])
            src = mix((highpass(noise(0, self.r, n), 6000.0), 1.0), (highpass(metal, 5000.0), 0.5))
            self.cache[key] = mul(src, decay(n, 0.08 if open_ else 0.014, attack=0.0005))
        return [v * vel for v in self.cache[key]]

    def tom(self, m, vel=1.0):
        key = ("tom", m)
        if key not in self.cache:
            secs = 0.45
            n = n_samples(secs)
            f = _midi_hz(m)
            body = mul(osc("sine", sweep(f * 1.6, f, 0.08) + [f] * (n - n_samples(0.08)), n=n), decay(n, 0.12))
            skin = mul(lowpass(noise(0, self.r, n), 1200.0), decay(n, 0.02))
            self.cache[key] = mix((body, 1.0), (skin, 0.3))
        return [v * vel for v in self.cache[key]]

    def shaker(self, vel=1.0):
        if "shaker" not in self.cache:
            n = n_samples(0.09)
            env = shape([(0, 0), (0.03, 1.0), (0.09, 0.0)], n)
            self.cache["shaker"] = mul(highpass(noise(0, self.r, n), 4500.0), env)
        return [v * vel for v in self.cache["shaker"]]


def bass(m, secs, vel=1.0, bright=900.0, drive=1.2):
    n = n_samples(secs + 0.08)
    f = _midi_hz(m)
    src = mix((osc("saw", f, n=n), 0.7), (osc("square", f * 0.5, n=n, duty=0.5), 0.45))
    cut = [180.0 + bright * math.exp(-i / (0.09 * RATE)) for i in range(n)]
    x = lowpass(lowpass(src, cut), cut)
    x = mul(x, adsr(n, 0.004, 0.15, 0.7, 0.06, secs))
    return [v * vel for v in softclip(x, drive)]


def lead(m, secs, vel=1.0, kind="pulse", bright=3200.0, vibrato=0.012):
    n = n_samples(secs + 0.25)
    f = _midi_hz(m)
    vib = [f * (1.0 + vibrato * min(1.0, max(0.0, (i / RATE - 0.12) * 4.0)) * math.sin(math.tau * 5.5 * i / RATE))
           for i in range(n)]
    if kind == "pulse":
        src = mix((osc("square", vib, n=n, duty=0.32), 0.6), (osc("saw", [v * 1.004 for v in vib], n=n), 0.4))
    elif kind == "flute":
        src = mix((osc("triangle", vib, n=n), 0.9), (osc("sine", [v * 2 for v in vib], n=n), 0.2))
    else:
        src = mix((osc("saw", vib, n=n), 0.6), (osc("saw", [v * 0.996 for v in vib], n=n), 0.5))
    x = lowpass(src, bright)
    return [v * vel for v in mul(x, adsr(n, 0.012, 0.2, 0.75, 0.2, secs))]


def pad(notes, secs, vel=1.0, bright=1400.0):
    n = n_samples(secs + 0.7)
    out = [0.0] * n
    for k, m in enumerate(notes):
        f = _midi_hz(m)
        for det in (0.996, 1.0045):
            add_into(out, osc("saw", f * det, n=n, phase=0.13 * k + det), 0, 0.3)
    x = lowpass(lowpass(out, bright), bright * 1.5)
    return [v * vel for v in mul(x, adsr(n, 0.35, 0.4, 0.8, 0.7, secs))]


def pluck(m, secs, vel=1.0, r=None, damping=0.996, bright=0.5):
    """Karplus-Strong string: a noise burst in a delay line that damps itself."""
    n = n_samples(secs + 0.4)
    f = _midi_hz(m)
    d = max(2, int(round(RATE / f)))
    buf = [r.uniform(-1.0, 1.0) for _ in range(d)]
    # soften the excitation for a rounder tone
    for i in range(1, d):
        buf[i] = buf[i] * bright + buf[i - 1] * (1.0 - bright)
    out = [0.0] * n
    idx = 0
    prev = 0.0
    for i in range(n):
        v = buf[idx]
        out[i] = v
        nv = damping * 0.5 * (v + prev)
        prev = v
        buf[idx] = nv
        idx += 1
        if idx == d:
            idx = 0
    env = adsr(n, 0.001, 0.0, 1.0, 0.3, secs + 0.1)
    return [v * vel for v in mul(out, env)]


def bell(m, secs, vel=1.0):
    n = n_samples(secs + 1.0)
    f = _midi_hz(m)
    mod = osc("sine", f * 3.5, n=n)
    idx = decay(n, 0.3)
    fm = [f * (1.0 + 0.02 * a * b) for a, b in zip(mod, idx)]
    x = mix((osc("sine", fm, n=n), 1.0), (osc("sine", f * 2.0, n=n), 0.15))
    return [v * vel for v in mul(x, decay(n, 0.6, attack=0.002))]


def stab(notes, secs, vel=1.0):
    n = n_samples(secs + 0.15)
    out = [0.0] * n
    for m in notes:
        f = _midi_hz(m)
        add_into(out, osc("saw", f, n=n), 0, 0.35)
        add_into(out, osc("saw", f * 1.006, n=n), 0, 0.3)
    cut = [400.0 + 3600.0 * math.exp(-i / (0.06 * RATE)) for i in range(n)]
    x = lowpass(out, cut)
    return [v * vel for v in mul(x, adsr(n, 0.003, 0.1, 0.5, 0.1, secs))]


# ---- the song builder ------------------------------------------------------------------------


class Song:
    def __init__(self, bpm, bars, beats_per_bar=4, seed=1):
        self.bpm = bpm
        self.bars = bars
        self.bpb = beats_per_bar
        self.beat = 60.0 / bpm
        self.length = int(round(bars * beats_per_bar * self.beat * RATE))
        self.dry = []
        self.wet = []
        self.kit = Kit(seed)
        self.r = rng(seed + 1000)

    def at(self, beat):
        return int(round(beat * self.beat * RATE))

    def put(self, samples, beat, g=1.0, send=0.0):
        add_into(self.dry, samples, self.at(beat), g)
        if send > 0.0:
            add_into(self.wet, samples, self.at(beat), g * send)

    def drums(self, bar_from, bar_to, pattern, g=1.0, send=0.1, swing=0.0):
        """pattern: {voice: 16-step string}; 'x' full, 'o' soft, '.' rest; steps are 16ths."""
        for bar in range(bar_from, bar_to):
            for voice, steps in pattern.items():
                per = len(steps) / self.bpb
                for s, ch in enumerate(steps):
                    if ch == ".":
                        continue
                    vel = 1.0 if ch == "x" else 0.5
                    beat = bar * self.bpb + s / per
                    if swing and s % 2 == 1:
                        beat += swing / per
                    hit = self.voice(voice, vel)
                    self.put(hit, beat, g, send)

    def voice(self, voice, vel):
        k = self.kit
        if voice == "kick":
            return k.kick(vel)
        if voice == "snare":
            return k.snare(vel)
        if voice == "clap":
            return k.clap(vel)
        if voice == "hat":
            return k.hat(vel * 0.6)
        if voice == "ohat":
            return k.hat(vel * 0.5, open_=True)
        if voice == "shaker":
            return k.shaker(vel * 0.5)
        if voice.startswith("tom"):
            return k.tom(_midi(voice[3:]), vel)
        raise ValueError(voice)

    def render(self, peak=0.8, room=0.84, damp=0.35):
        wet = reverb(self.wet, room=room, damp=damp, wet=1.0, dry=0.0, tail=2.5) if self.wet else []
        out = mix((self.dry, 1.0), (wet, 0.6))
        loop = fold_loop(out, self.length)
        loop = softclip(loop, 0.9)
        return normalize(loop, peak)


def _melody(song, text, inst, g, send, offset_beats=0.0, **kw):
    for beat, m, length in seq(text):
        song.put(inst(m, length * song.beat, **kw), beat + offset_beats, g, send)


# ---- the songs -------------------------------------------------------------------------------


def music_menu():
    """Relaxed and bright, 100 bpm: pad, plucked arpeggios, bell melody, soft beat."""
    s = Song(100, 8, seed=3)
    prog = ["Am7", "Fmaj7", "C", "G", "Am7", "Fmaj7", "G", "Esus"]
    for bar, name in enumerate(prog):
        notes = chord(name, 3)
        s.put(pad(notes + [notes[0] + 12], 4 * s.beat, bright=1200.0), bar * 4, 0.22, 0.5)
        for k in range(8):  # eighth-note arpeggio up and down
            order = [0, 1, 2, 3, 2, 1, 2, 3] if len(notes) > 3 else [0, 1, 2, 1, 0, 1, 2, 1]
            m = notes[order[k] % len(notes)] + 12
            s.put(pluck(m, 0.5 * s.beat, r=s.r, damping=0.994, bright=0.4), bar * 4 + 0.5 * k, 0.28, 0.35)
        root = notes[0] - 12
        for beat, length in ((0, 1.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)):
            s.put(bass(root, length * s.beat, bright=500.0, drive=1.0), bar * 4 + beat, 0.38)
    mel = ("E5:1.5 D5:.5 C5:1 A4:1  C5:1.5 D5:.5 E5:2  G5:1.5 E5:.5 D5:1 C5:1  D5:3 -:1 "
           "E5:1.5 D5:.5 C5:1 E5:1  A5:1.5 G5:.5 E5:2  D5:1 E5:1 G5:1 E5:1  E5:3 -:1")
    _melody(s, mel, bell, 0.3, 0.45)
    s.drums(0, 8, {"kick": "x.......x.o.....", "snare": "....o.......o...", "shaker": "o.o.o.o.o.o.o.oo"},
            g=0.55, send=0.08)
    return s.render(0.75), True


def music_city():
    """Upbeat action, 120 bpm in E minor, two halves so the level does not hear one phrase over
    and over: A (pumping bass, stabs, the hook) and B (a lifted chorus over half-time drums
    that build back into A)."""
    s = Song(120, 16, seed=5)
    prog = ["Em", "C", "G", "D", "Em", "C", "Am", "B", "C", "D", "Bm", "Em", "C", "D", "Am", "B"]
    for bar, name in enumerate(prog):
        notes = chord(name, 3)
        root = notes[0] - 12
        for k in range(8):
            m = root + (12 if k in (3, 7) else 0)
            s.put(bass(m, 0.45 * s.beat, bright=1100.0), bar * 4 + 0.5 * k, 0.42)
        if bar < 8:
            for beat in (0.5, 1.5, 2.75, 3.5):
                s.put(stab([n + 12 for n in notes], 0.25 * s.beat), bar * 4 + beat, 0.16, 0.35)
            s.put(pad(notes, 4 * s.beat, bright=900.0), bar * 4, 0.1, 0.5)
        else:
            s.put(pad(notes + [notes[0] + 12], 4 * s.beat, bright=1500.0), bar * 4, 0.16, 0.6)
            arp = [notes[0] + 12, notes[1] + 12, notes[2] + 12, notes[1] + 12]
            for k in range(8):
                s.put(pluck(arp[k % 4] + 12, 0.5 * s.beat, r=s.r, damping=0.993, bright=0.5),
                      bar * 4 + 0.5 * k, 0.1, 0.35)
    mel = ("B4:.5 E5:.5 G5:.5 E5:.5 F#5:1 E5:.5 D5:.5  E5:.5 G5:.5 C6:.5 B5:.5 G5:1 -:1 "
           "D5:.5 G5:.5 B5:.5 A5:.5 G5:1 F#5:.5 E5:.5  F#5:1.5 D5:.5 A5:2 "
           "B4:.5 E5:.5 G5:.5 E5:.5 F#5:1 E5:.5 D5:.5  E5:.5 G5:.5 C6:.5 B5:.5 G5:1 E5:1 "
           "C5:.5 E5:.5 A5:.5 G5:.5 E5:1 C5:1  D#5:1 F#5:1 B5:2 "
           "G5:1.5 E5:.5 G5:1 C6:1  A5:1.5 F#5:.5 A5:1 D6:1  B5:1.5 F#5:.5 D6:1 B5:1  G5:3 E5:1 "
           "E5:1 G5:1 C6:1.5 B5:.5  A5:1 D6:1 C6:1 A5:1  C6:1 B5:1 A5:1 E5:1  F#5:2 D#5:2")
    _melody(s, mel, lead, 0.22, 0.3)
    beat = {"kick": "x.....x...x.....", "snare": "....x.......x..o", "hat": "x.x.x.x.x.x.x.x.",
            "ohat": "..............x."}
    fill = {"kick": "x.....x...x.x...", "snare": "....x.....xoxoxx", "hat": "x.x.x.x.x.x.x.x."}
    half = {"kick": "x.........x.....", "snare": "........x.......", "hat": "x...x...x...x...",
            "shaker": "o.o.o.o.o.o.o.o."}
    s.drums(0, 7, beat, g=0.6, send=0.08)
    s.drums(7, 8, fill, g=0.6, send=0.08)
    s.drums(8, 12, half, g=0.6, send=0.1)
    s.drums(12, 15, beat, g=0.6, send=0.08)
    s.drums(15, 16, {"kick": "x...x...x...x...", "snare": "..x.x.x.xxxxxxxx", "hat": "x.x.x.x.x.x.x.x."},
            g=0.6, send=0.1)
    return s.render(0.78), True


def music_race():
    """Driving, 140 bpm in D minor: four on the floor, octave bass, sixteenth arpeggio."""
    s = Song(140, 8, seed=7)
    prog = ["Dm", "Bb", "C", "Am", "Dm", "Bb", "C", "A"]
    for bar, name in enumerate(prog):
        notes = chord(name, 3)
        root = notes[0] - 12
        for k in range(8):
            s.put(bass(root + (12 if k % 2 else 0), 0.45 * s.beat, bright=1400.0, drive=1.6),
                  bar * 4 + 0.5 * k, 0.4)
        arp = [notes[0] + 12, notes[1] + 12, notes[2] + 12, notes[0] + 24]
        for k in range(16):
            s.put(pluck(arp[k % 4], 0.25 * s.beat, r=s.r, damping=0.99, bright=0.7), bar * 4 + 0.25 * k,
                  0.13, 0.25)
        s.put(pad(notes, 4 * s.beat, bright=1000.0), bar * 4, 0.1, 0.4)
    mel = ("D5:1.5 F5:.5 A5:1 G5:1  F5:1.5 D5:.5 F5:1 G5:1  E5:1.5 G5:.5 C6:1 A5:1  A5:3 -:1 "
           "D5:1.5 F5:.5 A5:1 D6:1  C6:1.5 A5:.5 F5:1 D5:1  E5:1 G5:1 C6:1 E6:1  C#6:2 A5:2")
    _melody(s, mel, lead, 0.2, 0.3, kind="saws", bright=4000.0)
    beat = {"kick": "x...x...x...x...", "clap": "....x.......x...", "hat": "..x...x...x...x.",
            "shaker": "oooooooooooooooo"}
    s.drums(0, 7, beat, g=0.6, send=0.06)
    s.drums(7, 8, {"kick": "x...x...x...x.x.", "clap": "....x...x.x.xxxx", "hat": "..x...x...x...x."},
            g=0.6, send=0.06)
    return s.render(0.78), True


def music_desert():
    """Wide and mysterious, 84 bpm in D harmonic minor: drone-free pad, plucked oud line,
    frame-drum toms and a flute answer."""
    s = Song(84, 8, seed=9)
    prog = ["Dm", "Eb", "Dm", "C", "Bb", "A", "Dm", "A"]
    for bar, name in enumerate(prog):
        notes = chord(name, 3)
        s.put(pad(notes, 4 * s.beat, bright=800.0), bar * 4, 0.2, 0.7)
        s.put(bass(notes[0] - 12, 1.8 * s.beat, bright=350.0, drive=1.0), bar * 4, 0.42, 0.1)
        s.put(bass(notes[0] - 12, 0.9 * s.beat, bright=350.0, drive=1.0), bar * 4 + 2.5, 0.3, 0.1)
    oud = ("D4:.5 Eb4:.5 F#4:.5 G4:.5 A4:1 G4:.5 F#4:.5  G4:.5 F#4:.5 Eb4:.5 D4:.5 Eb4:2 "
           "D4:.5 Eb4:.5 F#4:.5 G4:.5 A4:.5 Bb4:.5 A4:1  G4:.5 A4:.5 G4:.5 F4:.5 E4:2 "
           "F4:.5 G4:.5 A4:.5 Bb4:.5 A4:1 G4:1  C#4:.5 E4:.5 G4:.5 F4:.5 E4:2 "
           "D4:.5 F4:.5 A4:.5 D5:.5 C#5:.5 Bb4:.5 A4:1  G4:.5 F4:.5 E4:.5 C#4:.5 D4:1 -:1")
    _melody(s, oud, pluck, 0.34, 0.4, r=s.r, damping=0.997, bright=0.6)
    flute = "-:16 D5:2 Eb5:1 D5:1 C#5:3 -:1 -:8 F5:2 E5:1 D5:1 C#5:2 A4:2"
    _melody(s, flute, lead, 0.13, 0.6, kind="flute", bright=2500.0, vibrato=0.02)
    s.drums(0, 8, {"tomD3": "x.....o...o.....", "tomA2": "........x.......", "shaker": "..o...o...o...oo"},
            g=0.5, send=0.25)
    return s.render(0.72, room=0.88), True


def music_boss():
    """Menacing, 150 bpm in C minor: driven bass, heavy kick pattern, toms, minor stabs."""
    s = Song(150, 8, seed=11)
    prog = ["Cm", "Cm", "Ab", "Bb", "Cm", "Cm", "Ab", "G"]
    for bar, name in enumerate(prog):
        notes = chord(name, 3)
        root = notes[0] - 12
        pattern = (0, 0.5, 1.5, 2, 2.5, 3.5)
        for beat in pattern:
            s.put(bass(root, 0.4 * s.beat, bright=1600.0, drive=2.6), bar * 4 + beat, 0.4)
        s.put(bass(root + 12, 0.4 * s.beat, bright=1600.0, drive=2.6), bar * 4 + 3, 0.3)
        for beat in (0, 0.75, 1.5):
            s.put(stab([n + 12 for n in notes], 0.3 * s.beat), bar * 4 + beat, 0.14, 0.3)
        s.put(pad(notes + [notes[0] + 12], 4 * s.beat, bright=1100.0), bar * 4, 0.09, 0.5)
    mel = ("C5:1 Eb5:1 G5:1.5 F5:.5  Eb5:1 D5:1 C5:2  Ab5:1 G5:1 F5:1 Eb5:1  F5:2 D5:2 "
           "C5:1 Eb5:1 G5:1.5 C6:.5  Bb5:1 G5:1 Eb5:2  Ab5:1 G5:1 F5:1 D5:1  B4:2 D5:2")
    _melody(s, mel, lead, 0.2, 0.3, kind="saws", bright=3000.0)
    beat = {"kick": "x..x..x.x..x....", "snare": "....x.......x...", "hat": "x.x.x.x.x.x.x.x."}
    s.drums(0, 7, beat, g=0.62, send=0.08)
    s.drums(7, 8, {"kick": "x..x..x.x.......", "snare": "....x...........",
                   "tomG3": "........x.x.....", "tomD3": "............x.x.", "tomA2": "..............xx"},
            g=0.62, send=0.12)
    return s.render(0.8), True


SONGS = {
    "music_menu": music_menu,
    "music_city": music_city,
    "music_race": music_race,
    "music_desert": music_desert,
    "music_boss": music_boss,
}
