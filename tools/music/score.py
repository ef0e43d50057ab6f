"""The written-out music: two loops in old church modes, a melody over a drone and plucked chords.

Melody lines are 'NOTE:BEATS' tokens ('-' is a rest). Chords are spelled low to high; the
accompaniment pattern picks chord tones by index, indices past the last tone climb an octave.
"""

NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
OFFSETS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def _midi(name):
    letter, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + OFFSETS[letter] + shift


def _name(midi):
    return "%s%d" % (NAMES[midi % 12], midi // 12 - 1)


def harmony(line, scale, degrees):
    """A second voice that follows the line a number of scale steps away (negative: below)."""
    pcs = [_midi(n + "4") % 12 for n in scale]
    out = []
    for token in line.split():
        note, beats = token.split(":")
        if note == "-":
            out.append(token)
            continue
        m = _midi(note)
        if m % 12 in pcs:
            i = pcs.index(m % 12)
            k = (i + degrees) % len(pcs)
            m = m - (pcs[i] - pcs[k]) % 12 if degrees < 0 else m + (pcs[k] - pcs[i]) % 12
        else:
            m += -4 if degrees < 0 else 4
        out.append("%s:%s" % (_name(m), beats))
    return " ".join(out)


DORIAN_D = ["D", "E", "F", "G", "A", "B", "C"]
AEOLIAN_A = ["A", "B", "C", "D", "E", "F", "G"]

# --- "Banners over the Keep": a marching tune in D dorian -------------------------------

KEEP_A = (
    "D5:1 F5:1 A5:1.5 G5:0.5 "
    "E5:1 G5:1 E5:1 C5:1 "
    "D5:1 E5:0.5 F5:0.5 G5:1 A5:1 "
    "E5:3 -:1 "
    "A5:1 C6:1 A5:1 G5:1 "
    "F5:1 E5:1 G5:2 "
    "G5:1 F5:0.5 E5:0.5 D5:1 E5:1 "
    "D5:3 -:1"
)
KEEP_B = (
    "A5:1.5 C6:0.5 A5:1 F5:1 "
    "G5:1.5 E5:0.5 C5:2 "
    "D5:1 G5:1 B5:1 A5:1 "
    "A5:2 F5:1 D5:1 "
    "C6:1 A5:1 F5:1 A5:1 "
    "G5:1 E5:1 C5:1 E5:1 "
    "E5:1 A5:1 G5:1 E5:1 "
    "E5:2 -:2"
)
KEEP_CHORDS = {
    "Dm": "D3-A3-D4-F4", "C": "C3-G3-C4-E4", "Am": "A2-E3-A3-C4", "G": "G2-D3-G3-B3",
    "F": "F2-C3-F3-A3", "A": "A2-E3-A3-C#4",
}


def keep_chords(names):
    return [KEEP_CHORDS[n] for n in names.split()]


KEEP_DRUMS = {"step": 0.5, "hits": "B..tB.tt"}
KEEP_DRUMS_LIGHT = {"step": 0.5, "hits": "B...B..."}

BANNERS = {
    "file": "banners_over_the_keep",
    "title": "Banners over the Keep",
    "seed": 11,
    "bpm": 104,
    "beats_per_bar": 4,
    "quality": 2,
    "lute_gain": 0.22,
    "drone_gain": 0.07,
    "pad_gain": 0.05,
    "drum_gain": 0.45,
    "pattern": {"step": 0.5, "notes": [0, 1, 2, 3, 4, 2, 3, 1], "ring": 1.2,
                "brightness": 0.6, "decay": 0.996, "accent": 1.3},
    "sections": [
        {"bars": 4, "chords": keep_chords("Dm C Dm Am"), "drone": ["D2", "A2"],
         "drums": KEEP_DRUMS_LIGHT},
        {"bars": 8, "chords": keep_chords("Dm C Dm Am Dm C G Dm"), "drone": ["D2", "A2"],
         "drums": KEEP_DRUMS,
         "voices": [{"instrument": "recorder", "line": KEEP_A, "gain": 0.34, "pan": 0.1}]},
        {"bars": 8, "chords": keep_chords("F C G Dm F C Am A"), "drone": ["D2", "A2"],
         "drums": KEEP_DRUMS, "pad": True,
         "voices": [{"instrument": "shawm", "line": KEEP_B, "gain": 0.2, "pan": -0.1,
                     "transpose": -12},
                    {"instrument": "recorder", "line": KEEP_B, "gain": 0.16, "pan": 0.2}]},
        {"bars": 8, "chords": keep_chords("Dm C Dm Am Dm C G Dm"), "drone": ["D2", "A2"],
         "drums": KEEP_DRUMS,
         "voices": [{"instrument": "recorder", "line": KEEP_A, "gain": 0.32, "pan": 0.15},
                    {"instrument": "shawm", "line": harmony(KEEP_A, DORIAN_D, -2),
                     "gain": 0.12, "pan": -0.2}]},
        {"bars": 4, "chords": keep_chords("Dm C G Am"), "drone": ["D2", "A2"],
         "drums": KEEP_DRUMS_LIGHT},
    ],
}

# --- "Evening Watch": a slow waltz in A aeolian -----------------------------------------

WATCH_A = (
    "E5:1.5 D5:0.5 C5:1 "
    "A4:2 C5:1 "
    "B4:1 D5:1 G5:1 "
    "E5:3 "
    "A5:1.5 G5:0.5 E5:1 "
    "F5:1 E5:1 D5:1 "
    "E5:1 D5:0.5 C5:0.5 B4:1 "
    "A4:3"
)
WATCH_B = (
    "C5:1 F5:1 A5:1 "
    "G5:2 E5:1 "
    "D5:1 G5:1 B5:1 "
    "A5:2 E5:1 "
    "F5:1.5 E5:0.5 D5:1 "
    "C5:1 E5:1 A5:1 "
    "B5:1 G#5:1 E5:1 "
    "E5:3"
)
WATCH_CHORDS = {
    "Am": "A2-E3-A3-C4", "F": "F2-C3-F3-A3", "G": "G2-D3-G3-B3", "Em": "E2-B2-E3-G3",
    "Dm": "D3-A3-D4-F4", "E": "E2-B2-E3-G#3", "C": "C3-G3-C4-E4",
}


def watch_chords(names):
    return [WATCH_CHORDS[n] for n in names.split()]


WATCH_DRUM = {"step": 0.5, "hits": "B....."}

EVENING = {
    "file": "evening_watch",
    "title": "Evening Watch",
    "seed": 23,
    "bpm": 88,
    "beats_per_bar": 3,
    "quality": 2,
    "lute_gain": 0.24,
    "drone_gain": 0.06,
    "pad_gain": 0.05,
    "drum_gain": 0.3,
    "pattern": {"step": 0.5, "notes": [0, 1, 2, 3, 4, 2], "ring": 2.0,
                "brightness": 0.75, "decay": 0.998, "accent": 1.2},
    "sections": [
        {"bars": 4, "chords": watch_chords("Am F G E"), "drone": ["A2"], "pad": True},
        {"bars": 8, "chords": watch_chords("Am F G Em Am Dm E Am"), "drone": ["A2", "E3"],
         "voices": [{"instrument": "recorder", "line": WATCH_A, "gain": 0.34, "pan": 0.1}]},
        {"bars": 8, "chords": watch_chords("F C G Am Dm Am E E"), "drone": ["A2", "E3"],
         "pad": True, "drums": WATCH_DRUM,
         "voices": [{"instrument": "recorder", "line": WATCH_B, "gain": 0.32, "pan": 0.1}]},
        {"bars": 8, "chords": watch_chords("Am F G Em Am Dm E Am"), "drone": ["A2", "E3"],
         "drums": WATCH_DRUM,
         "voices": [{"instrument": "recorder", "line": WATCH_A, "gain": 0.3, "pan": 0.15},
                    {"instrument": "recorder", "line": harmony(WATCH_A, AEOLIAN_A, -2),
                     "gain": 0.18, "pan": -0.25}]},
        {"bars": 4, "chords": watch_chords("Am F G E"), "drone": ["A2"], "pad": True},
        {"bars": 8, "chords": watch_chords("Am F G Em Am Dm E Am"), "drone": ["A2", "E3"],
         "pad": True,
         "voices": [{"instrument": "shawm", "line": WATCH_A, "gain": 0.16, "pan": -0.1,
                     "transpose": -12},
                    {"instrument": "recorder", "line": harmony(WATCH_A, AEOLIAN_A, 2),
                     "gain": 0.14, "pan": 0.25}]},
    ],
}

TRACKS = [BANNERS, EVENING]
