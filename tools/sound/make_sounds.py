"""Writes every sound of the game into a folder (default: content/sounds):
    python3 tools/sound/make_sounds.py [folder]
16-bit mono WAV at 22050 Hz. The same script gives the same bytes on every run; the sounds are
made in parallel, each from its own seeded noise, so the order of work changes nothing."""

import os
import sys
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from effects import EFFECTS  # noqa: E402
from music import SONGS  # noqa: E402
from synth import write_wav  # noqa: E402

ALL = dict(EFFECTS)
ALL.update(SONGS)


def _make(job):
    name, folder = job
    samples, _loops = ALL[name]()
    write_wav(os.path.join(folder, name + ".wav"), samples)
    return name, len(samples)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sounds")
    os.makedirs(folder, exist_ok=True)
    only = sys.argv[2:]  # optional names, for working on one sound
    names = [n for n in ALL if not only or n in only]
    # Longest first keeps the four workers busy to the end.
    names.sort(key=lambda n: (not n.startswith("music_"), n))
    jobs = [(n, folder) for n in names]
    try:
        pool = Pool(min(4, os.cpu_count() or 1))
    except OSError:  # no process pool here (no shared memory): one after another
        pool = None
    if pool is None:
        done = map(_make, jobs)
    else:
        done = pool.imap_unordered(_make, jobs)
    for name, n in done:
        print(f"{name}.wav  {n / 22050.0:.2f} s")
    if pool is not None:
        pool.close()
        pool.join()


if __name__ == "__main__":
    main()
