"""Loudness of a sound as ITU-R BS.1770 measures it (K-weighting, 400 ms blocks, the absolute
and relative gates), in LUFS, for levelling the game's effects against each other. Mono PCM.
"""
import numpy as np


def _biquad(x, b, a):
    y = np.zeros_like(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, xi in enumerate(x):
        yi = b[0] * xi + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2
        x2, x1, y2, y1 = x1, xi, y1, yi
        y[i] = yi
    return y


def _k_weighted(samples, rate):
    # The two stages of the K filter, from the standard's analogue prototypes.
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = np.tan(np.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf_b = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    shelf_a = [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    f0, q = 38.13547087602444, 0.5003270373238773
    k = np.tan(np.pi * f0 / rate)
    high_b = [1, -2, 1]
    high_a = [1, 2 * (k * k - 1) / (1 + k / q + k * k), (1 - k / q + k * k) / (1 + k / q + k * k)]
    return _biquad(_biquad(samples, shelf_b, shelf_a), high_b, high_a)


def lufs(samples, rate):
    """Integrated loudness of float samples in -1 … 1."""
    y = _k_weighted(np.asarray(samples, dtype=float), rate)
    block, step = int(0.4 * rate), int(0.1 * rate)
    if len(y) < block:  # a sound shorter than one block is one block of itself and silence
        y = np.concatenate([y, np.zeros(block - len(y))])
    powers = np.array([np.mean(y[i:i + block] ** 2) for i in range(0, len(y) - block + 1, step)])
    loud = lambda p: -0.691 + 10 * np.log10(np.maximum(p, 1e-12))
    kept = powers[loud(powers) > -70]
    if len(kept) == 0:
        return -70.0
    relative = loud(np.mean(kept)) - 10
    kept = kept[loud(kept) > relative]
    return float(loud(np.mean(kept)))
