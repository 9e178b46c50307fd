#!/usr/bin/python3
"""Designs the drum enhancer's oscillator wave table and writes
source/product/QuilletWaveTable.cpp.

The table is one period of a sampled drum-body cycle of 1385 points. Its
outline is fixed by a handful of measured figures: twelve low harmonics, a few
exact points, the mean, level, extremes, sign changes, the share of the mean
square above the low harmonics, how far the sharp features stray from the
low-harmonic outline and how rough the cycle is (its average step). This script
builds a waveform with those figures: the low-harmonic outline plus sharp
features (the onset edge at the wrap, a cusped attack peak, the ring after it,
finer detail and sample-level grain), fitted to the exact points and bounds by
a smoothness-weighted least-squares projection, tuned by Newton steps on the
feature levels and finally rounded to ten decimals.

It is deterministic and needs nothing but python3 and numpy. Run it from
anywhere; it prints a report of every figure and fails when one is missed.
"""

import math
import pathlib
import sys

import numpy as np

TABLE_SIZE = 1385
DECIMALS = 10
QUANTUM = 1e-10

# Amplitude a_k and phase phi_k of harmonics 1 to 12, in the form
# mean + sum a_k cos(2 pi k n / TABLE_SIZE + phi_k).
HARMONICS = (
    (0.2372, -1.5416),
    (0.4205, -1.5728),
    (0.2964, 0.5352),
    (0.2064, -1.1930),
    (0.3492, -2.6036),
    (0.0522, -2.3809),
    (0.0387, 2.3976),
    (0.0455, -0.8023),
    (0.1151, -0.8004),
    (0.0222, 2.1935),
    (0.0419, 2.6707),
    (0.0197, -1.1692),
)
LOW_HARMONICS = len(HARMONICS)
WIDE_HARMONICS = 39

MEAN = -0.014062731809458483

FIXED_POINTS = {
    0: 0.0128895501,
    1: 0.0392673202,
    2: 0.0637706071,
    3: 0.0873704255,
    103: 0.8752683997,
    1140: -0.9390335083,
    1382: -0.0925485119,
    1383: -0.0726647973,
    1384: -0.0526368953,
}
PEAK_POINT = 103
TROUGH_POINT = 1140

# The sign changes between point n and point n + 1 (the last one across the wrap).
SIGN_CHANGES = (201, 206, 209, 293, 486, 681, 990, 1384)

# Figures given to a few places, and the range their rounding allows.
RMS = (0.5069, 4)
LOW_SHARE_PERCENT = (98.9, 1)
WIDE_SHARE_PERCENT = (99.6, 1)
MAX_DEVIATION = (0.20, 2)
WRAP_STEP = (0.0655, 4)
AVERAGE_STEP = (0.0140, 4)

# Design points inside those ranges. The level is the middle of the range that
# the level and the low-harmonic share leave together; the average step sits
# where both ways of taking it (with and without the wrap) round to 0.0140.
DESIGN_RMS = 0.50689
DESIGN_WIDE_SHARE = 0.9960
DESIGN_MAX_DEVIATION = 0.2000
DESIGN_AVERAGE_STEP = 0.01398

# Margins that keep the bounds clear of rounding: no value comes nearer to zero
# than SIGN_MARGIN, and no other value comes nearer to the extremes than
# EXTREME_MARGIN. A value that would is pinned a little further inside.
SIGN_MARGIN = 0.002
SIGN_PIN = 0.004
EXTREME_MARGIN = 0.002
EXTREME_PIN = 0.004

# Weight of the curvature penalty in the projection; it spreads every
# correction over a few neighbours instead of moving single points.
SMOOTHNESS = 40.0

# Limits of the iterations; the design settles well inside them.
MAX_PIN_ROUNDS = 100
MAX_NEWTON_STEPS = 40
MAX_BALANCING_PASSES = 4

# Newton steps: the starting feature levels (ring, body detail, fine detail,
# grain), the finite-difference step and the relative accuracy asked of the
# figures.
INITIAL_LEVELS = (0.25, 0.05, 0.02, 0.02)
NEWTON_NUDGE = 1e-4
NEWTON_TOLERANCE = 1e-6

OUTPUT = pathlib.Path(__file__).resolve().parents[2] / "source" / "product" / "QuilletWaveTable.cpp"
VALUES_PER_LINE = 5

n = np.arange(TABLE_SIZE)


def low_harmonic_outline():
    """The mean plus harmonics 1 to 12: the waveform's smooth outline."""
    outline = np.full(TABLE_SIZE, MEAN)
    for k, (amplitude, phase) in enumerate(HARMONICS, start=1):
        outline += amplitude * np.cos(2.0 * math.pi * k * n / TABLE_SIZE + phase)
    return outline


def harmonics_of(values):
    """Amplitude and phase of every harmonic of one period."""
    spectrum = np.fft.rfft(values)
    return 2.0 * np.abs(spectrum) / TABLE_SIZE, np.angle(spectrum)


def band_power(values, first, last):
    """Mean square carried by harmonics first to last (Parseval, one-sided)."""
    spectrum = np.fft.rfft(values)
    power = 2.0 * np.abs(spectrum) ** 2 / TABLE_SIZE ** 2
    power[0] /= 2.0
    return power[first:last + 1].sum()


def band_texture(first, last, slope, seed):
    """Unit-power detail in harmonics first to last with a falling spectrum.

    The phases come from a fixed quadratic sequence, so the detail is the
    same on every run."""
    spectrum = np.zeros(TABLE_SIZE // 2 + 1, complex)
    golden = (math.sqrt(5.0) - 1.0) / 2.0
    for k in range(first, last + 1):
        phase = 2.0 * math.pi * ((seed * k + golden * k * k) % 1.0)
        spectrum[k] = k ** -slope * np.exp(1j * phase)
    texture = np.fft.irfft(spectrum, TABLE_SIZE)
    return texture / math.sqrt(np.mean(texture ** 2))


def wrap_distance(centre):
    d = (n - centre) % TABLE_SIZE
    return np.minimum(d, TABLE_SIZE - d)


def sign_pattern():
    """+1 or -1 for every point: positive from point 0 to the first change."""
    signs = np.empty(TABLE_SIZE)
    sign, start = 1.0, 0
    for change in SIGN_CHANGES:
        signs[start:change + 1] = sign
        sign, start = -sign, change + 1
    return signs


class Projection:
    """Nearest waveform to a sketch that keeps the outline's mean and low
    harmonics and passes through given points.

    Nearness is measured with a curvature penalty, so a pinned point pulls its
    neighbours along smoothly: the result minimises (x - s)' Q (x - s) with
    Q = I + SMOOTHNESS D'D (D the circular second difference) subject to the
    linear conditions, solved in closed form."""

    def __init__(self, outline):
        omega = 2.0 * math.pi * n / TABLE_SIZE
        response = 1.0 / (1.0 + SMOOTHNESS * (2.0 - 2.0 * np.cos(omega)) ** 2)
        kernel = np.fft.ifft(response).real
        self.spread = np.stack([np.roll(kernel, j) for j in range(TABLE_SIZE)], axis=1)

        rows = [np.ones(TABLE_SIZE)]
        for k in range(1, LOW_HARMONICS + 1):
            rows.append(np.cos(k * omega))
            rows.append(np.sin(k * omega))
        self.rows = np.array(rows)
        self.row_targets = self.rows @ outline
        self.row_targets[0] = MEAN * TABLE_SIZE
        self.spread_rows = self.spread @ self.rows.T

    def fit(self, sketch, pins):
        points = np.array(sorted(pins), dtype=int)
        values = np.array([pins[p] for p in points])
        conditions = np.vstack([self.rows, np.eye(TABLE_SIZE)[points]])
        spread = np.hstack([self.spread_rows, self.spread[:, points]])
        targets = np.concatenate([self.row_targets, values])
        gram = conditions @ spread
        weights = np.linalg.solve(gram, targets - conditions @ sketch)
        return sketch + spread @ weights


def runs(indices):
    """Splits sorted point indices into runs of neighbours, joined across the wrap."""
    groups = []
    for i in indices:
        if groups and i == groups[-1][-1] + 1:
            groups[-1].append(i)
        else:
            groups.append([i])
    if len(groups) > 1 and groups[0][0] == 0 and groups[-1][-1] == TABLE_SIZE - 1:
        groups[0] = groups.pop() + groups[0]
    return groups


def bound_violations(values, pins, signs):
    """One new pin for every run of points that is too near zero or an extreme."""
    peak, trough = FIXED_POINTS[PEAK_POINT], FIXED_POINTS[TROUGH_POINT]
    excess = np.stack([
        SIGN_MARGIN - signs * values,
        values - (peak - EXTREME_MARGIN),
        (trough + EXTREME_MARGIN) - values,
    ])
    excess[1, PEAK_POINT] = -1.0
    excess[2, TROUGH_POINT] = -1.0
    excess[:, sorted(pins)] = -1.0
    # Each pin sits between one and two pin distances inside its bound, by a
    # fixed sequence over the points, so pinned points carry no tell-tale
    # repeated value.
    inside = 1.0 + (n * (math.sqrt(5.0) - 1.0) / 2.0) % 1.0
    pin_values = (signs * SIGN_PIN * inside, peak - EXTREME_PIN * inside, trough + EXTREME_PIN * inside)
    new_pins = {}
    for kind in range(3):
        for run in runs(np.flatnonzero(excess[kind] > 0.0)):
            worst = max(run, key=lambda i: excess[kind, i])
            new_pins[worst] = pin_values[kind][worst]
    return new_pins


def fit_within_bounds(projection, sketch, pins, signs):
    """Projects the sketch, pinning points until every bound holds."""
    pins = dict(pins)
    for _ in range(MAX_PIN_ROUNDS):
        values = projection.fit(sketch, pins)
        new_pins = bound_violations(values, pins, signs)
        if not new_pins:
            return values, pins
        pins.update(new_pins)
    sys.exit("design: the bounds could not be met")


def average_step(values):
    """Mean |t[n + 1] - t[n]| over the 1384 pairs of neighbours inside the period."""
    return np.abs(np.diff(values)).mean()


def average_step_with_wrap(values):
    """Mean |t[n + 1] - t[n]| over all 1385 pairs, the wrap from the last point included."""
    return np.abs(np.diff(values, append=values[0])).mean()


class Design:
    """The sketch of the waveform as a function of four feature levels, and the
    figures those levels control."""

    WRAP_EDGE = 0.05
    CUSP_WIDTH = 8.0
    RING_DECAY = 20.0
    RING_PERIOD = 22.0
    RING_LENGTH = 200
    GRAIN_CLEARANCE = 0.05

    def __init__(self):
        self.outline = low_harmonic_outline()
        self.projection = Projection(self.outline)
        self.signs = sign_pattern()

        # Sharp features of fixed size: the jump up at the onset (a periodic
        # sawtooth with its edge at the wrap) and the cusp of the attack peak.
        sawtooth = 0.5 - (n + 0.5) / TABLE_SIZE
        cusp = np.exp(-wrap_distance(PEAK_POINT) / self.CUSP_WIDTH)
        self.fixed = (self.WRAP_EDGE * sawtooth
                      + (FIXED_POINTS[PEAK_POINT] - self.outline[PEAK_POINT]) * cusp)

        # Features whose levels are tuned: the decaying ring after the attack
        # peak, body detail in harmonics 13 to 39, finer detail in 40 to 119
        # and sample-level grain, faded out where the outline crosses zero so
        # it adds no sign changes.
        since_peak = (n - PEAK_POINT) % TABLE_SIZE
        ring = -np.exp(-since_peak / self.RING_DECAY) * np.sin(2.0 * math.pi * since_peak / self.RING_PERIOD)
        grain_envelope = 1.0 - np.exp(-(self.outline / self.GRAIN_CLEARANCE) ** 2)
        self.tuned = np.stack([
            np.where(since_peak < self.RING_LENGTH, ring, 0.0),
            band_texture(LOW_HARMONICS + 1, WIDE_HARMONICS, 1.0, 0.37),
            band_texture(WIDE_HARMONICS + 1, 119, 1.0, 0.71),
            band_texture(120, 320, 0.5, 0.13) * grain_envelope,
        ])

        low_power = band_power(self.outline, 1, LOW_HARMONICS)
        ac_power = DESIGN_RMS ** 2 - MEAN ** 2
        self.targets = np.array([
            DESIGN_MAX_DEVIATION,
            DESIGN_WIDE_SHARE * ac_power - low_power,
            (1.0 - DESIGN_WIDE_SHARE) * ac_power,
            DESIGN_AVERAGE_STEP,
        ])

    def sketch(self, levels):
        return self.outline + self.fixed + levels @ self.tuned

    def figures(self, values):
        return np.array([
            np.abs(values - self.outline).max(),
            band_power(values, LOW_HARMONICS + 1, WIDE_HARMONICS),
            band_power(values, WIDE_HARMONICS + 1, TABLE_SIZE // 2),
            average_step(values),
        ])


def tune(design):
    """Newton steps on the feature levels until the figures meet their targets.

    Pins found on the way are kept, so the figures are smooth in the levels
    while the Jacobian is taken with the pins of the current step."""
    levels = np.array(INITIAL_LEVELS)
    pins = dict(FIXED_POINTS)
    for _ in range(MAX_NEWTON_STEPS):
        values, pins = fit_within_bounds(design.projection, design.sketch(levels), pins, design.signs)
        error = design.figures(values) - design.targets
        if np.all(np.abs(error) <= NEWTON_TOLERANCE * design.targets):
            return values
        jacobian = np.empty((4, 4))
        for j in range(4):
            nudged = levels.copy()
            nudged[j] += NEWTON_NUDGE
            trial = design.projection.fit(design.sketch(nudged), pins)
            jacobian[:, j] = (design.figures(trial) - design.figures(values)) / NEWTON_NUDGE
        levels = levels - np.linalg.solve(jacobian, error)
    sys.exit("design: the feature levels did not settle")


def decimal_text(units):
    """The value units * 1e-10 written with exactly ten decimals, from the
    integer, so the text carries no binary rounding."""
    sign = "-" if units < 0 else ""
    whole, fraction = divmod(abs(int(units)), 10 ** DECIMALS)
    return f"{sign}{whole}.{fraction:0{DECIMALS}d}"


def plain_mean(values):
    """The mean as a C++ loop computes it: a running double sum, then / 1385."""
    total = 0.0
    for value in values:
        total += value
    return total / TABLE_SIZE


def quantise(values):
    """Rounds to ten decimals and settles the sum.

    Ten-decimal values add up to a whole number of units of 1e-10; the unit
    count is set to the one whose value divided by 1385 gives the mean, moving
    the points that lie nearest to a rounding boundary by one unit. The running
    double sum then still differs from that value by the rounding of every
    addition, which depends on the low bits of each value; neighbouring points
    are moved by a few units up and down (keeping the exact sum) until the
    running sum lands on the double that gives the mean."""
    units = np.rint(values / QUANTUM).astype(np.int64)
    for point, value in FIXED_POINTS.items():
        units[point] = round(value / QUANTUM)
    movable = [p for p in range(TABLE_SIZE) if p not in FIXED_POINTS]

    wanted = round(MEAN * TABLE_SIZE / QUANTUM)
    shortfall = wanted - int(units.sum())
    leftover = values[movable] / QUANTUM - units[movable]
    order = np.argsort(-np.sign(shortfall) * leftover, kind="stable")
    for i in order[:abs(shortfall)]:
        units[movable[i]] += int(np.sign(shortfall))

    wanted_sum = float(decimal_text(wanted))
    table = [float(decimal_text(u)) for u in units]

    def sum_error():
        total = 0.0
        for value in table:
            total += value
        return total - wanted_sum

    def move(point, units_moved):
        units[point] += units_moved
        table[point] = float(decimal_text(units[point]))

    error = sum_error()
    pairs = [(p, p + 1) for p in movable if p + 1 in movable]
    for _ in range(MAX_BALANCING_PASSES):
        for up, down in pairs:
            if error == 0.0:
                return units
            for units_moved in (1, -1, 2, -2, 3, -3):
                move(up, units_moved)
                move(down, -units_moved)
                trial = sum_error()
                if abs(trial) < abs(error):
                    error = trial
                    break
                move(up, -units_moved)
                move(down, units_moved)
    sys.exit("design: no rounding gives the mean")


def rounds_to(value, stated, places):
    return f"{value:.{places}f}" == f"{stated:.{places}f}"


def phase_difference(a, b):
    return abs((a - b + math.pi) % (2.0 * math.pi) - math.pi)


def check(table):
    """Every figure of the finished table: (figure, wanted, achieved, met)."""
    rows = []

    def add(figure, wanted, achieved, met):
        rows.append((figure, wanted, achieved, bool(met)))

    scaled = table / QUANTUM
    add("at most ten decimals", "all points", f"max off a unit {np.abs(scaled - np.rint(scaled)).max():.1e}",
        np.all(np.abs(scaled - np.rint(scaled)) < 1e-3))
    for point, value in FIXED_POINTS.items():
        add(f"point {point}", f"{value:.10f}", f"{table[point]:.10f}", table[point] == value)

    mean = plain_mean(table)
    add("mean (running sum / 1385)", repr(MEAN), repr(mean), mean == MEAN)

    rms = math.sqrt(np.mean(table ** 2))
    add("root-mean-square", f"{RMS[0]:.{RMS[1]}f}", f"{rms:.6f}", rounds_to(rms, *RMS))

    others = np.delete(table, PEAK_POINT)
    add(f"largest value, at point {PEAK_POINT} only", f"{FIXED_POINTS[PEAK_POINT]:.10f}",
        f"{table.max():.10f} at {int(table.argmax())}, next {others.max():.10f}",
        table.argmax() == PEAK_POINT and others.max() < table[PEAK_POINT])
    others = np.delete(table, TROUGH_POINT)
    add(f"smallest value, at point {TROUGH_POINT} only", f"{FIXED_POINTS[TROUGH_POINT]:.10f}",
        f"{table.min():.10f} at {int(table.argmin())}, next {others.min():.10f}",
        table.argmin() == TROUGH_POINT and others.min() > table[TROUGH_POINT])

    signs = np.sign(table)
    changes = tuple(int(p) for p in np.flatnonzero(signs != np.roll(signs, -1)))
    add("sign changes after points", str(SIGN_CHANGES), str(changes),
        changes == SIGN_CHANGES and np.all(signs != 0.0))
    add("smallest |value|", "not zero", f"{np.abs(table).min():.10f}", np.abs(table).min() > 0.0)

    amplitudes, phases = harmonics_of(table)
    for k, (amplitude, phase) in enumerate(HARMONICS, start=1):
        add(f"harmonic {k} amplitude", f"{amplitude:.4f}", f"{amplitudes[k]:.8f}",
            abs(amplitudes[k] - amplitude) < 0.00005)
        add(f"harmonic {k} phase", f"{phase:.4f}", f"{phases[k]:.8f}",
            phase_difference(phases[k], phase) < 0.00005)

    # The shares are of the mean square about the mean, i.e. the power of
    # harmonics 1 and up. Taken of the mean square with the mean included, no
    # table of this level could reach the low share: the twelve harmonics'
    # power over 0.50685 squared is at most 98.84 %, even with every amplitude
    # at the edge of its rounding.
    ac_power = np.mean((table - np.mean(table)) ** 2)
    low_share = 100.0 * band_power(table, 1, LOW_HARMONICS) / ac_power
    wide_share = 100.0 * band_power(table, 1, WIDE_HARMONICS) / ac_power
    add(f"share of harmonics 1-{LOW_HARMONICS} (%)", f"{LOW_SHARE_PERCENT[0]:.1f}", f"{low_share:.4f}",
        rounds_to(low_share, *LOW_SHARE_PERCENT))
    add(f"share of harmonics 1-{WIDE_HARMONICS} (%)", f"{WIDE_SHARE_PERCENT[0]:.1f}", f"{wide_share:.4f}",
        rounds_to(wide_share, *WIDE_SHARE_PERCENT))

    deviation = np.abs(table - low_harmonic_outline()).max()
    add(f"largest |table - mean - harmonics 1-{LOW_HARMONICS}|", f"{MAX_DEVIATION[0]:.2f}", f"{deviation:.6f}",
        rounds_to(deviation, *MAX_DEVIATION))

    wrap = abs(table[0] - table[-1])
    add("wrap step |t[0] - t[1384]|", f"{WRAP_STEP[0]:.4f}", f"{wrap:.10f}", rounds_to(wrap, *WRAP_STEP))
    add("average step, 1384 pairs", f"{AVERAGE_STEP[0]:.4f}", f"{average_step(table):.8f}",
        rounds_to(average_step(table), *AVERAGE_STEP))
    add("average step, 1385 pairs with the wrap", f"{AVERAGE_STEP[0]:.4f}",
        f"{average_step_with_wrap(table):.8f}", rounds_to(average_step_with_wrap(table), *AVERAGE_STEP))
    return rows


def print_report(rows):
    width = max(len(r[0]) for r in rows)
    wanted_width = max(len(r[1]) for r in rows)
    for figure, wanted, achieved, met in rows:
        print(f"{figure:<{width}}  {wanted:<{wanted_width}}  {achieved}  {'ok' if met else 'MISSED'}")


def write_source(units):
    texts = [decimal_text(u) for u in units]
    width = max(len(t) for t in texts)
    lines = []
    for start in range(0, TABLE_SIZE, VALUES_PER_LINE):
        chunk = texts[start:start + VALUES_PER_LINE]
        lines.append("    " + " ".join(f"{t + ',':>{width + 1}}" for t in chunk).rstrip())
    OUTPUT.write_text(
        '#include "QuilletDsp.h"\n'
        "\n"
        "namespace TMB\n"
        "{\n"
        "\n"
        "// One period of the body oscillator's waveform, point 0 first. Written by\n"
        "// tools/wavetable/design_wavetable.py; change the script, not the numbers.\n"
        "const double QuilletDsp::waveTable[QuilletDsp::waveTableSize] {\n"
        + "\n".join(lines) + "\n"
        "};\n"
        "\n"
        "} // namespace TMB\n")


def main():
    design = Design()
    units = quantise(tune(design))
    table = np.array([float(decimal_text(u)) for u in units])
    rows = check(table)
    print_report(rows)
    if not all(met for *_, met in rows):
        sys.exit("design: a figure was missed; the table was not written")
    write_source(units)
    print(f"wrote {OUTPUT}")


if __name__ == "__main__":
    main()
