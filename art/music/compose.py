"""The game's music: six short looping pieces written here as chord progressions and melodies,
rendered note by note with sox's synthesiser, mixed, given a reverb whose tail is folded back onto
the start (so the loop joins without a gap in the echo) and encoded to MP3 with lame.

Everything is deterministic: melodies come from seeded random choices within each piece's scale,
and sox runs in repeatable mode (-R). Run through art/music/make_music.sh.
"""
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile

SR = 32000
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "music")

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]


def freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


# The waveform that the notes of each pitched instrument are synthesised with.
WAVES = {"pluck": "pluck", "bell": "sine", "lead": "triangle", "pad": "sine", "bass": "triangle",
         "pulse": "square"}


def sox(*args):
    subprocess.run(["sox", "-R", "-V1"] + [str(a) for a in args], check=True)


class Renderer:
    """Renders single notes to cached WAV files and joins them into voices."""

    def __init__(self, work):
        self.work = work
        self.cache = {}
        self.silences = {}

    def _path(self, key):
        return os.path.join(self.work, hashlib.sha1(repr(key).encode()).hexdigest()[:16] + ".wav")

    def rest(self, dur):
        key = ("rest", round(dur, 5))
        if key not in self.cache:
            p = self._path(key)
            sox("-n", "-r", SR, "-c", 1, p, "trim", 0, "%.5f" % dur)
            self.cache[key] = p
        return self.cache[key]

    def note(self, inst, midis, dur, vol):
        """One event of `dur` seconds: a note or chord (list of midi numbers) on an instrument."""
        key = (inst, tuple(midis), round(dur, 5), round(vol, 3))
        if key in self.cache:
            return self.cache[key]
        p = self._path(key)
        d = "%.5f" % dur
        n = len(midis)
        tones = []
        if inst in WAVES:
            for m in midis:
                tones += [WAVES[inst], "%.3f" % freq(m)]
        if inst == "pluck":
            fx = ["fade", "q", 0.004, d, "%.4f" % (dur * 0.5), "lowpass", 3200]
        elif inst == "bell":
            fx = ["fade", "l", 0.002, d, "%.4f" % (dur - 0.002)]
        elif inst == "lead":
            fx = ["fade", "h", 0.03, d, "%.4f" % min(dur * 0.5, 0.4), "lowpass", 2400]
        elif inst == "pad":
            fx = ["fade", "h", "%.4f" % min(0.4, dur * 0.3), d, "%.4f" % min(0.6, dur * 0.4),
                  "tremolo", 4.5, 18]
        elif inst == "bass":
            fx = ["fade", "h", 0.01, d, "%.4f" % (dur * 0.35), "lowpass", 700]
        elif inst == "pulse":
            fx = ["fade", "h", 0.005, d, "%.4f" % (dur * 0.6), "lowpass", 500]
        elif inst == "kick":
            hit = min(dur, 0.22)
            tones = ["sine", "130/42"]
            n = 1
            fx = ["fade", "q", 0, "%.4f" % hit, "%.4f" % (hit - 0.01), "pad", 0, "%.5f" % (dur - hit)]
            d = "%.4f" % hit
        elif inst == "hat":
            hit = min(dur, 0.05)
            tones = ["noise"]
            n = 1
            fx = ["highpass", 6500, "fade", "q", 0, "%.4f" % hit, "%.4f" % (hit - 0.004), "pad", 0,
                  "%.5f" % (dur - hit)]
            d = "%.4f" % hit
        else:
            raise ValueError(inst)
        src = ["-n", "-r", SR, "-c", n, "-b", 16, "-t", "wav"]
        tmp = p + ".multi.wav"
        sox(*(src + [tmp, "synth", d] + tones))
        sox(tmp, "-c", 1, p, "remix", "-", *fx, "vol", vol, "trim", 0, "%.5f" % dur)
        os.remove(tmp)
        self.cache[key] = p
        return p

    def join(self, files, out):
        """Concatenates a voice's events; in batches, since sox opens every input at once."""
        parts = []
        for i in range(0, len(files), 200):
            part = out + ".part%d.wav" % (i // 200)
            if len(files[i:i + 200]) == 1:
                shutil.copy(files[i], part)
            else:
                sox(*files[i:i + 200], part)
            parts.append(part)
        if len(parts) == 1:
            os.replace(parts[0], out)
        else:
            sox(*parts, out)
            for part in parts:
                os.remove(part)


class Piece:
    def __init__(self, name, bpm, meter, root, scale, progression, form, seed, voices,
                 melody_range=(0, 10), lead="pluck", lead_octave=5):
        self.name, self.bpm, self.meter, self.root, self.scale = name, bpm, meter, root, scale
        self.progression = progression  # scale degree (0-based) of each bar's chord, one phrase
        self.form = form                # list of section letters; "I" is an intro without melody
        self.rng = random.Random(seed)
        self.voices = voices
        self.melody_range = melody_range
        self.lead = lead
        self.lead_octave = lead_octave
        self.beat = 60.0 / bpm

    def pitch(self, degree, octave):
        o, d = divmod(degree, 7)
        return 12 * (octave + 1 + o) + self.root + self.scale[d]

    def chord(self, degree, octave):
        return [self.pitch(degree, octave), self.pitch(degree + 2, octave), self.pitch(degree + 4, octave)]

    def rhythms(self):
        if self.meter == 3:
            return [[1, 1, 1], [2, 1], [1.5, 0.5, 1], [1, 0.5, 0.5, 1], [3]]
        return [[1, 1, 1, 1], [1.5, 0.5, 1, 1], [2, 1, 1], [1, 0.5, 0.5, 2], [0.5, 0.5, 1, 1, 1],
                [1, 1, 2], [3, 1]]

    def phrase(self, variant):
        """A melody over one pass of the progression: stepwise, chord tones on the downbeats, the
        last bar resting on the chord's root (variant 'B' climbs higher)."""
        r = self.rng
        notes = []
        lo, hi = self.melody_range
        if variant.startswith("B"):
            lo, hi = lo + 2, hi + 3
        cur = (lo + hi) // 2
        bars = len(self.progression)
        for b, deg in enumerate(self.progression):
            tones = [deg + k for k in (0, 2, 4, 7, 9)]
            if b == bars - 1:
                target = min((t for t in tones + [t - 7 for t in tones] if lo <= t <= hi),
                             key=lambda t: abs(t - cur), default=deg)
                notes.append((target, self.meter - 1))
                notes.append((None, 1))
                cur = target
                continue
            pattern = r.choice(self.rhythms())
            for i, length in enumerate(pattern):
                if i == 0:
                    cands = [t for t in tones + [t - 7 for t in tones] if lo <= t <= hi]
                    cur = min(cands, key=lambda t: abs(t - cur) + r.random() * 1.5) if cands else cur
                else:
                    step = r.choice([-2, -1, -1, 1, 1, 2, 0])
                    cur = max(lo, min(hi, cur + step))
                notes.append((cur, length))
        return notes

    @staticmethod
    def split(notes, beats):
        """Splits a phrase at a bar line `beats` beats in (bars always hold whole patterns)."""
        t = 0
        for i, (_, length) in enumerate(notes):
            if t >= beats:
                return notes[:i], notes[i:]
            t += length
        return notes, []

    def render(self, rd, work):
        phrases = {}
        for sec in self.form:
            if sec != "I" and sec not in phrases:
                base = sec.rstrip("0123456789'")
                if sec != base and base in phrases:  # a variation: same first half, new answer
                    half = len(self.progression) // 2 * self.meter
                    phrases[sec] = (self.split(phrases[base], half)[0] +
                                    self.split(self.phrase(base), half)[1])
                else:
                    phrases[sec] = self.phrase(sec)
        voices = {name: [] for name in self.voices}
        for sec in self.form:
            for name, spec in self.voices.items():
                if sec == "I" and name == "melody":
                    voices[name].append(rd.rest(len(self.progression) * self.meter * self.beat))
                    continue
                voices[name] += self.voice_events(rd, name, spec, sec, phrases.get(sec))
        files = []
        for name, events in voices.items():
            path = os.path.join(work, "%s_%s.wav" % (self.name, name))
            rd.join(events, path)
            files.append((self.voices[name]["mix"], path))
        return files

    def voice_events(self, rd, name, spec, sec, phrase):
        beat, meter = self.beat, self.meter
        ev = []
        if name == "melody":
            for deg, length in phrase:
                d = length * beat
                if deg is None:
                    ev.append(rd.rest(d))
                else:
                    ev.append(rd.note(self.lead, [self.pitch(deg, self.lead_octave)], d, spec.get("vol", 0.8)))
            return ev
        for deg in self.progression:
            bar = meter * beat
            if name == "pad":
                ev.append(rd.note("pad", self.chord(deg, spec.get("octave", 3)), bar, spec.get("vol", 0.5)))
            elif name == "bass":
                low = self.pitch(deg, spec.get("octave", 2))
                if meter == 3:
                    ev.append(rd.note("bass", [low], beat * 2, spec.get("vol", 0.8)))
                    ev.append(rd.note("bass", [self.pitch(deg + 4, spec.get("octave", 2))], beat, 0.6))
                elif spec.get("pulse"):
                    for k in range(meter * 2):
                        ev.append(rd.note("pulse", [low if k % 4 != 3 else low + 1], beat / 2, spec.get("vol", 0.6)))
                else:
                    ev.append(rd.note("bass", [low], beat * 2, spec.get("vol", 0.8)))
                    ev.append(rd.note("bass", [self.pitch(deg + 4, spec.get("octave", 2) - 1)], beat, 0.6))
                    ev.append(rd.note("bass", [low], beat, 0.6))
            elif name == "arp":
                tones = self.chord(deg, spec.get("octave", 4))
                order = [0, 1, 2, 1] if meter == 4 else [0, 1, 2]
                steps = meter * 2
                for k in range(steps):
                    ev.append(rd.note(spec.get("inst", "pluck"), [tones[order[k % len(order)]]], beat / 2,
                                      spec.get("vol", 0.4)))
            elif name == "drums":
                for k in range(meter * 2):
                    if k == 0 or (meter == 4 and k == 4 and spec.get("two")):
                        ev.append(rd.note("kick", [0], beat / 2, spec.get("vol", 0.7)))
                    elif k % 2 == 1:
                        ev.append(rd.note("hat", [0], beat / 2, spec.get("hat", 0.25)))
                    else:
                        ev.append(rd.rest(beat / 2))
        return ev


def mixdown(piece, files, work, out_mp3):
    dry = os.path.join(work, piece.name + "_dry.wav")
    args = ["-m"]
    for w, f in files:
        args += ["-v", w, f]
    sox(*(args + [dry]))
    length = float(subprocess.run(["soxi", "-D", dry], capture_output=True, text=True, check=True).stdout)
    wet = os.path.join(work, piece.name + "_wet.wav")
    sox(dry, wet, "pad", 0, 4, "reverb", 45, 50, 80, "highpass", 40)
    # fold the echo that rings past the end back over the start, so the loop joins cleanly
    body = os.path.join(work, piece.name + "_body.wav")
    tail = os.path.join(work, piece.name + "_tail.wav")
    sox(wet, body, "trim", 0, "%.5f" % length)
    sox(wet, tail, "trim", "%.5f" % length)
    looped = os.path.join(work, piece.name + "_loop.wav")
    sox("-m", body, tail, looped, "gain", "-n", -1.5)
    os.makedirs(os.path.dirname(out_mp3), exist_ok=True)
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", "--noreplaygain", looped, out_mp3], check=True)
    return length


PIECES = [
    # a: the title theme, a lamplit waltz in D major
    Piece("a", 96, 3, 2, MAJOR, [0, 5, 3, 4, 0, 5, 1, 4], ["I", "A", "A2", "B", "A"], 11, {
        "melody": {"mix": 0.9, "vol": 0.85}, "pad": {"mix": 0.45, "octave": 3, "vol": 0.5},
        "bass": {"mix": 0.7, "octave": 2}, "arp": {"mix": 0.5, "octave": 4, "inst": "bell", "vol": 0.45}},
        melody_range=(0, 11), lead="pluck", lead_octave=4),
    # b: day in town, light and walking, F major
    Piece("b", 108, 4, 5, MAJOR, [0, 5, 3, 4, 0, 3, 1, 4], ["I", "A", "B", "A2"], 22, {
        "melody": {"mix": 0.85, "vol": 0.8}, "pad": {"mix": 0.35, "octave": 3, "vol": 0.45},
        "bass": {"mix": 0.7, "octave": 2}, "arp": {"mix": 0.3, "octave": 4, "vol": 0.35},
        "drums": {"mix": 0.5, "vol": 0.55, "hat": 0.18, "two": True}},
        melody_range=(2, 11), lead="pluck", lead_octave=4),
    # c: night, slow and quiet, A minor with bell tones
    Piece("c", 70, 4, 9, MINOR, [0, 5, 2, 6, 0, 3, 5, 4], ["I", "A", "B"], 33, {
        "melody": {"mix": 0.7, "vol": 0.6}, "pad": {"mix": 0.55, "octave": 3, "vol": 0.5},
        "bass": {"mix": 0.55, "octave": 2, "vol": 0.6}},
        melody_range=(0, 9), lead="bell"),
    # tension: a low pulse and a restless line in D minor
    Piece("tension", 124, 4, 2, MINOR, [0, 0, 5, 4, 0, 0, 1, 4], ["I", "A", "B", "A2", "B2"], 44, {
        "melody": {"mix": 0.6, "vol": 0.6}, "bass": {"mix": 0.8, "octave": 2, "pulse": True, "vol": 0.5},
        "pad": {"mix": 0.4, "octave": 3, "vol": 0.4}, "drums": {"mix": 0.45, "vol": 0.6, "hat": 0.3}},
        melody_range=(0, 8), lead="lead", lead_octave=4),
    # memory: a music box in E minor turning to G major
    Piece("memory", 66, 3, 4, MINOR, [0, 5, 2, 6, 5, 2, 3, 4], ["I", "A", "B", "A2"], 55, {
        "melody": {"mix": 0.8, "vol": 0.65}, "pad": {"mix": 0.5, "octave": 3, "vol": 0.45},
        "arp": {"mix": 0.3, "octave": 4, "inst": "bell", "vol": 0.3}},
        melody_range=(3, 12), lead="bell", lead_octave=5),
    # finale: the cases closed, warm and full, C major
    Piece("finale", 100, 4, 0, MAJOR, [0, 4, 5, 3, 0, 4, 3, 4], ["I", "A", "B", "A2"], 66, {
        "melody": {"mix": 0.85, "vol": 0.8}, "pad": {"mix": 0.5, "octave": 3, "vol": 0.5},
        "bass": {"mix": 0.7, "octave": 2}, "arp": {"mix": 0.3, "octave": 4, "vol": 0.35},
        "drums": {"mix": 0.45, "vol": 0.6, "hat": 0.2, "two": True}},
        melody_range=(2, 12), lead="lead", lead_octave=5),
]


def main(names):
    work = tempfile.mkdtemp(prefix="duskfall-music-")
    try:
        rd = Renderer(work)
        for piece in PIECES:
            if names and piece.name not in names:
                continue
            files = piece.render(rd, work)
            length = mixdown(piece, files, work, os.path.join(OUT, piece.name + ".mp3"))
            print("music/%s.mp3: %.1f s" % (piece.name, length))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main(sys.argv[1:])
