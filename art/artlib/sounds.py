"""Music loops and sound effects, synthesised (mono, 22050 Hz, 16-bit WAV).

Loops are rendered on a circular buffer: a note that rings past the end of the loop continues
at its start, so the join is seamless.
"""

import io
import os
import shutil
import subprocess
import tempfile
import wave

import numpy as np

RATE = 22050


def wav_bytes(x):
    x = np.clip(x, -1.0, 1.0)
    pcm = (x * 32767.0).astype("<i2")
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return buf.getvalue()


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


def env_adsr(n, a, d, s, r_len):
    a_n = max(1, int(a * RATE))
    d_n = max(1, int(d * RATE))
    r_n = max(1, int(r_len * RATE))
    e = np.full(n + r_n, s, dtype=np.float64)
    e[:a_n] = np.linspace(0, 1, a_n)
    e[a_n:a_n + d_n] = np.linspace(1, s, d_n)[: max(0, min(d_n, n - a_n))] if n > a_n else e[a_n:a_n + d_n]
    e[n:] = np.linspace(s, 0, r_n) * (e[n - 1] if n > 0 else s) / (s if s else 1)
    return e


class Loop:
    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.buf = np.zeros(self.n)

    def add(self, start_s, signal):
        i0 = int(round(start_s * RATE)) % self.n
        idx = (np.arange(len(signal)) + i0) % self.n
        np.add.at(self.buf, idx, signal)


def bell(freq, dur, amp=0.3):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    e = np.exp(-t * 3.2)
    x = (np.sin(2 * np.pi * freq * t) + 0.35 * np.sin(2 * np.pi * 2 * freq * t) * np.exp(-t * 5)
         + 0.12 * np.sin(2 * np.pi * 3.01 * freq * t) * np.exp(-t * 8))
    attack = np.minimum(1, t / 0.004)
    return amp * x * e * attack


def pluck(freq, dur, amp=0.25):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    tri = 2 * np.abs(2 * ((freq * t) % 1) - 1) - 1
    e = np.exp(-t * 4.5) * np.minimum(1, t / 0.006)
    return amp * tri * e


def pad(freqs, dur, amp=0.08):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    x = np.zeros(n)
    for f in freqs:
        x += np.sin(2 * np.pi * f * t) + 0.2 * np.sin(2 * np.pi * 2 * f * t + 0.3)
    a = np.minimum(1, t / 0.25)
    r = np.minimum(1, (dur - t) / 0.35)
    return amp * x * np.clip(np.minimum(a, r), 0, 1) / max(1, len(freqs))


def shaker(dur=0.06, amp=0.05, seed=0):
    rng = np.random.default_rng(seed)
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    x = rng.standard_normal(n)
    x = np.diff(np.concatenate([[0], x]))  # brighter
    return amp * x * np.exp(-t * 60)


def kick(amp=0.35):
    n = int(0.18 * RATE)
    t = np.arange(n) / RATE
    f = 120 * np.exp(-t * 18) + 45
    ph = 2 * np.pi * np.cumsum(f) / RATE
    return amp * np.sin(ph) * np.exp(-t * 14)


CHORDS = {  # root-position triads as MIDI notes
    "C": (60, 64, 67), "Am": (57, 60, 64), "F": (53, 57, 60), "G": (55, 59, 62), "Dm": (50, 53, 57),
    "Bb": (58, 62, 65), "Em": (52, 55, 59), "E7": (52, 56, 62),
}


def render_song(bpm, progression, melody, beats_per_bar=4, drums=True, seed=1, bell_amp=0.22):
    beat = 60.0 / bpm
    bars = len(progression)
    loop = Loop(bars * beats_per_bar * beat)
    for b, name in enumerate(progression):
        notes = CHORDS[name]
        t0 = b * beats_per_bar * beat
        loop.add(t0, pad([midi_hz(m) for m in notes], beats_per_bar * beat + 0.3))
        root = notes[0] - 24 if notes[0] >= 55 else notes[0] - 12
        for k in range(0, beats_per_bar, 2):
            loop.add(t0 + k * beat, pluck(midi_hz(root), beat * 1.8, 0.22))
        for k in range(beats_per_bar):
            arp = notes[(k + b) % 3] + 12
            loop.add(t0 + (k + 0.5) * beat, pluck(midi_hz(arp), beat * 0.9, 0.07))
        if drums:
            for k in range(beats_per_bar):
                if k % 2 == 0:
                    loop.add(t0 + k * beat, kick(0.22))
                loop.add(t0 + (k + 0.5) * beat, shaker(amp=0.045, seed=seed + b * 8 + k))
    bells = Loop(bars * beats_per_bar * beat)
    for (start, dur, m) in melody:
        bells.add(start * beat, bell(midi_hz(m), max(0.4, dur * beat + 0.6), bell_amp))
    # a soft echo of the melody, three eighths later, wrapped round the loop like everything else
    d = int(round(0.75 * beat * RATE))
    x = loop.buf + bells.buf + 0.3 * np.roll(bells.buf, d) + 0.12 * np.roll(bells.buf, 2 * d)
    x = np.tanh(x * 1.2) / np.tanh(1.2)
    return 0.8 * x / np.max(np.abs(x))


def seq(notes, start=0.0):
    """[(midi or None, beats), ...] -> [(start beat, beats, midi)]"""
    out = []
    t = start
    for m, d in notes:
        if m is not None:
            out.append((t, d, m))
        t += d
    return out


def menu_music():
    prog = ["F", "Dm", "Bb", "C"] * 3
    a = [(72, 1), (74, 0.5), (72, 0.5), (69, 1), (65, 1), (74, 1.5), (72, 0.5), (69, 2), (70, 1), (74, 1), (77, 1), (74, 1), (72, 3), (None, 1)]
    b = [(77, 1), (76, 0.5), (74, 0.5), (72, 1), (69, 1), (74, 1), (72, 1), (69, 2), (70, 1.5), (69, 0.5), (67, 1), (65, 1), (67, 3), (None, 1)]
    c = [(72, 1), (74, 0.5), (72, 0.5), (69, 1), (65, 1), (74, 1.5), (76, 0.5), (77, 2), (74, 1), (72, 1), (70, 1), (67, 1), (65, 3), (None, 1)]
    mel = seq(a, 0) + seq(b, 16) + seq(c, 32)
    return render_song(100, prog, mel, drums=False, seed=3)


def play_music():
    prog = ["C", "Am", "F", "G"] * 4
    p1 = [(72, 0.5), (76, 0.5), (79, 1), (76, 0.5), (72, 0.5), (74, 1), (76, 0.5), (77, 0.5), (76, 0.5), (74, 0.5), (72, 2),
          (69, 0.5), (72, 0.5), (77, 1), (76, 0.5), (74, 0.5), (74, 1), (71, 0.5), (74, 0.5), (79, 1), (None, 1)]
    p2 = [(79, 0.5), (77, 0.5), (76, 1), (72, 1), (74, 0.5), (76, 0.5), (72, 1), (69, 1), (76, 0.5), (77, 0.5),
          (81, 1), (77, 1), (74, 0.5), (76, 0.5), (74, 1), (72, 2), (None, 1)]
    mel = seq(p1, 0) + seq(p2, 16) + seq(p1, 32) + seq(p2, 48)
    return render_song(112, prog, mel, drums=True, seed=5)


def end_music():
    # the bridal chorus (Wagner, 1850) as a gentle music-box waltz-free version in 4/4
    prog = ["C", "G", "C", "F", "C", "G", "C", "C", "F", "C", "G", "C"]
    theme = [(67, 1), (72, 1.5), (72, 0.5), (72, 2), (67, 1), (74, 1), (71, 1), (72, 4), (None, 1),
             (67, 1), (72, 1.5), (72, 0.5), (72, 2), (67, 1), (77, 1), (76, 0.5), (74, 0.5), (72, 1), (71, 1), (72, 3)]
    second = [(77, 1), (76, 1), (74, 1), (72, 1), (72, 2), (74, 1), (76, 1), (79, 2), (74, 2), (72, 4)]
    mel = seq(theme, 0) + seq(second, 32)
    return render_song(92, prog, mel, drums=False, seed=7, bell_amp=0.26)


# ------------------------------------------------------------------------------ effects
def _t(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def click():
    t = _t(0.09)
    f = 1400 * np.exp(-t * 25) + 500
    x = np.sin(2 * np.pi * (np.cumsum(f) - f[0]) / RATE) * np.exp(-t * 55) * np.minimum(1, t / 0.002)
    return 0.8 * x


def button_click():
    out = np.zeros(int(0.22 * RATE))
    for i, (f, t0) in enumerate(((660, 0.0), (990, 0.07))):
        x = bell(f, 0.15, 0.5)
        s = int(t0 * RATE)
        out[s:s + len(x)] += x[: len(out) - s]
    return 0.9 * out / np.max(np.abs(out))


def _filtered_noise(n, lo, hi, seed):
    """Band-limited noise made on a circular buffer (so it loops without a seam)."""
    rng = np.random.default_rng(seed)
    spectrum = np.fft.rfft(rng.standard_normal(n))
    freqs = np.fft.rfftfreq(n, 1.0 / RATE)
    mask = ((freqs >= lo) & (freqs <= hi)).astype(float)
    edge = 0.15 * (hi - lo)
    mask = np.clip(np.minimum((freqs - lo + edge) / edge, (hi + edge - freqs) / edge), 0, 1)
    x = np.fft.irfft(spectrum * mask, n)
    return x / np.max(np.abs(x))


def shower():
    n = int(2.6 * RATE)
    x = _filtered_noise(n, 1500, 9000, 11) * 0.5 + _filtered_noise(n, 300, 1500, 12) * 0.25
    rng = np.random.default_rng(13)
    drops = np.zeros(n)
    for _ in range(90):
        s = rng.integers(0, n - 800)
        f = rng.uniform(1800, 4200)
        tt = np.arange(700) / RATE
        drops[s:s + 700] += 0.12 * np.sin(2 * np.pi * f * tt * (1 + 8 * tt)) * np.exp(-tt * 90)
    t = np.arange(n) / RATE
    fade = np.minimum(1, t / 0.12) * np.minimum(1, (t[-1] - t) / 0.4)
    return 0.7 * (x + drops) * fade


def steam():
    n = int(4.5 * RATE)
    t = np.arange(n) / RATE
    x = _filtered_noise(n, 2500, 10000, 21)
    swell = np.minimum(1, t / 0.5) * np.minimum(1, (t[-1] - t) / 1.2) * (0.85 + 0.15 * np.sin(2 * np.pi * 0.7 * t))
    return 0.5 * x * swell


def mask_brush_loop():
    n = int(1.6 * RATE)
    t = np.arange(n) / RATE
    x = _filtered_noise(n, 800, 5000, 31)
    strokes = 0.35 + 0.65 * np.sin(np.pi * (t * 2.5 % 1.0)) ** 2   # 4 strokes, period divides the loop
    return 0.45 * x * strokes


def cream_loop():
    n = int(2.0 * RATE)
    t = np.arange(n) / RATE
    x = _filtered_noise(n, 150, 1200, 41) * (0.4 + 0.6 * np.sin(np.pi * (t * 2 % 1.0)) ** 2)
    out = 0.35 * x
    rng = np.random.default_rng(42)
    loop = Loop(2.0)
    loop.buf = out
    for k in range(10):
        f0 = rng.uniform(300, 700)
        tt = np.arange(int(0.09 * RATE)) / RATE
        blip = 0.18 * np.sin(2 * np.pi * np.cumsum(f0 * (1 + 3 * tt / 0.09)) / RATE) * np.sin(np.pi * tt / 0.09)
        loop.add(k * 0.2 + rng.uniform(0, 0.05), blip)
    return loop.buf


def pimple_suck():
    t = _t(0.5)
    n = len(t)
    suck = _filtered_noise(n, 400, 3000, 51) * np.minimum(1, t / 0.25) * (t < 0.32)
    f = 300 + 1200 * (t / 0.32)
    whistle = 0.3 * np.sin(2 * np.pi * np.cumsum(f) / RATE) * (t < 0.32) * np.minimum(1, t / 0.3)
    pop = np.zeros(n)
    p0 = int(0.33 * RATE)
    tt = np.arange(n - p0) / RATE
    pop[p0:] = 0.9 * np.sin(2 * np.pi * (900 * np.exp(-tt * 30) + 200) * tt) * np.exp(-tt * 40)
    return 0.7 * (0.4 * suck + whistle + pop)


def celebration():
    dur = 3.2
    n = int(dur * RATE)
    out = np.zeros(n)
    notes = [(0.0, 72), (0.12, 76), (0.24, 79), (0.36, 84), (0.6, 79), (0.72, 84), (0.84, 88)]
    for t0, m in notes:
        x = bell(midi_hz(m), 1.6, 0.35) + pluck(midi_hz(m - 12), 1.6, 0.12)
        s = int(t0 * RATE)
        out[s:s + len(x)] += x[: n - s]
    chord = bell(midi_hz(72), 2.2, 0.2) + bell(midi_hz(76), 2.2, 0.2) + bell(midi_hz(79), 2.2, 0.2)
    s = int(1.0 * RATE)
    out[s:s + len(chord)] += chord[: n - s]
    rng = np.random.default_rng(61)
    for _ in range(40):   # twinkles
        t0 = rng.uniform(1.0, 2.8)
        x = bell(rng.uniform(2000, 4200), 0.4, 0.05)
        s = int(t0 * RATE)
        out[s:s + len(x)] += x[: n - s]
    t = np.arange(n) / RATE
    cheer = _filtered_noise(n, 600, 4000, 62) * 0.12 * np.minimum(1, np.maximum(0, t - 0.9) / 0.3) * np.minimum(1, (dur - t) / 1.0)
    out += cheer
    return 0.85 * out / np.max(np.abs(out))


def speech(text_):
    """Spoken line (espeak-ng), brought to the common format by sox."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        out = os.path.join(tmp, "out.wav")
        subprocess.run(["espeak-ng", "-v", "en-us+f4", "-s", "145", "-p", "75", "-a", "180", "-w", raw, text_], check=True)
        subprocess.run(["sox", "-R", "-D", raw, "-r", str(RATE), "-c", "1", "-b", "16", out, "pitch", "250", "reverb", "12", "50", "40", "norm", "-2"],
                       check=True, capture_output=True)
        with open(out, "rb") as f:
            return f.read()


def register(reg):
    reg.file("Sounds/Menu.wav", wav_bytes(menu_music()))
    reg.file("Sounds/BGM_Game_Play.wav", wav_bytes(play_music()))
    reg.file("Sounds/BGM_END.wav", wav_bytes(end_music()))
    reg.file("Sounds/CeleBration.wav", wav_bytes(celebration()))
    reg.file("Sounds/I_Am_Ready_Now.wav", speech("I am ready now!"))
    reg.file("Sounds/SFX/Mask_Brush.wav", wav_bytes(mask_brush_loop()))
    reg.file("Sounds/SFX/Cream_Blob_Loop.wav", wav_bytes(cream_loop()))
    reg.file("Sounds/SFX/Shower.wav", wav_bytes(shower()))
    reg.file("Sounds/SFX/Steam.wav", wav_bytes(steam()))
    reg.file("Sounds/SFX/Pimple suck.wav", wav_bytes(pimple_suck()))
    reg.file("Sounds/btn_click.wav", wav_bytes(button_click()))
    reg.file("Sounds/Click.wav", wav_bytes(click()))
