# art_scene.py -- procedural ship and scene textures (hulls, girders, domes, trees, rock, planet, fire)
#
# Every texture tiles where the game repeats it (hull panels, girders, rock,
# the planet's longitude, the comet tail along its flow). Arrays are built
# with row 0 at the TOP (image order) and returned as PIL images.
#
# Index of this file:
# [SECTION] noise and image helpers
# [SECTION] ship textures
# [SECTION] region textures: rock, comet, planet
# [SECTION] sprite atlases and fire
# [SECTION] the whole set
import numpy as np
from PIL import Image

RNG_SEED = 20261212


# [SECTION] noise and image helpers -----------------------------------------------


def rng(k):
    return np.random.default_rng(RNG_SEED + k)


def fnoise(h, w, beta, seed, lo_cut=1.0):
    """Tileable noise by spectral synthesis: power ~ 1/f^beta, normalised to 0..1."""
    r = rng(seed)
    fy = np.fft.fftfreq(h)[:, None] * h
    fx = np.fft.rfftfreq(w)[None, :] * w
    f = np.sqrt(fx * fx + fy * fy)
    f[0, 0] = 1
    amp = 1.0 / np.maximum(f, lo_cut) ** beta
    amp[0, 0] = 0
    phase = r.uniform(0, 2 * np.pi, amp.shape)
    spectrum = amp * np.exp(1j * phase)
    n = np.fft.irfft2(spectrum, s=(h, w))
    n -= n.min()
    return n / (n.max() or 1)


def to_img(rgb, alpha=None):
    rgb = np.clip(np.round(rgb), 0, 255).astype(np.uint8)
    if alpha is None:
        return Image.fromarray(rgb, 'RGB')
    a = np.clip(np.round(alpha * 255), 0, 255).astype(np.uint8)
    return Image.fromarray(np.dstack([rgb, a]), 'RGBA')


def mix(a, b, t):
    t = np.asarray(t, float)
    if t.ndim == 2:
        t = t[..., None]
    return np.asarray(a, float) * (1 - t) + np.asarray(b, float) * t


def grid(h, w):
    y, x = np.mgrid[0:h, 0:w]
    return (x + 0.5) / w, (y + 0.5) / h


def smooth(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


# [SECTION] ship textures ---------------------------------------------------------


def hull_panel(size=256, base=(150, 158, 170), seed=1, seams=4, accent=None):
    """Metal hull plating: panels with seams, rivets, soot and a few vents."""
    h = w = size
    x, y = grid(h, w)
    n = fnoise(h, w, 1.6, seed)
    fine = fnoise(h, w, 0.8, seed + 1)
    col = np.ones((h, w, 3)) * np.array(base, float)
    col *= (0.82 + 0.3 * n)[..., None]
    col *= (0.95 + 0.08 * fine)[..., None]
    r = rng(seed)
    # panels: uneven rectangles on a coarse grid, each slightly different in tone
    cells = seams
    px = np.floor(x * cells).astype(int)
    py = np.floor(y * cells).astype(int)
    tone = r.uniform(0.88, 1.1, (cells, cells))
    col *= tone[py, px][..., None]
    fx = x * cells - px
    fy = y * cells - py
    seam = np.minimum(np.minimum(fx, 1 - fx), np.minimum(fy, 1 - fy)) * size / cells
    col *= (0.55 + 0.45 * smooth(0.5, 2.0, seam))[..., None]
    col += (10 * (1 - smooth(1.5, 3.5, seam)) * (fy > 0.5))[..., None]   # light catching one edge
    # rivets along the seams
    riv_pitch = size / cells / 8
    rx = (x * size) % riv_pitch - riv_pitch / 2
    ry = (y * size) % riv_pitch - riv_pitch / 2
    near_v = (np.minimum(fx, 1 - fx) * size / cells > 3) & (np.minimum(fx, 1 - fx) * size / cells < 6)
    near_h = (np.minimum(fy, 1 - fy) * size / cells > 3) & (np.minimum(fy, 1 - fy) * size / cells < 6)
    dotv = np.hypot(((np.minimum(fx, 1 - fx) * size / cells) - 4.5), ry) < 1.2
    doth = np.hypot(((np.minimum(fy, 1 - fy) * size / cells) - 4.5), rx) < 1.2
    col = np.where(((dotv & near_v) | (doth & near_h))[..., None], col * 1.25 + 10, col)
    # vents on a few panels
    for _ in range(3):
        cx, cy = r.integers(0, cells, 2)
        x0 = (cx + 0.25) / cells
        y0 = (cy + 0.3) / cells
        inside = (x > x0) & (x < x0 + 0.5 / cells) & (y > y0) & (y < y0 + 0.35 / cells)
        slat = ((y * size) % 4) < 2
        col = np.where((inside & slat)[..., None], col * 0.45, col)
    if accent is not None:
        band = (y > 0.44) & (y < 0.56)
        col = np.where(band[..., None], mix(col, accent, 0.7 * (0.8 + 0.2 * n[..., None])), col)
    soot = fnoise(h, w, 2.2, seed + 7)
    col *= (1 - 0.25 * smooth(0.6, 0.95, soot))[..., None]
    return to_img(col)


def body_end():
    h = w = 256
    img = np.asarray(hull_panel(256, (132, 140, 154), 11, 2), float)
    x, y = grid(h, w)
    d = np.hypot(x - 0.5, y - 0.5)
    ring = np.abs(d - 0.32) < 0.012
    img = np.where(ring[..., None], img * 0.6, img)
    hatch = (d < 0.18)
    img = np.where(hatch[..., None], mix(img, (80, 88, 100), 0.6), img)
    spokes = hatch & (np.abs(((np.arctan2(y - 0.5, x - 0.5) / np.pi * 4) % 1) - 0.5) < 0.06)
    img = np.where(spokes[..., None], img * 0.7, img)
    warn = (np.abs(d - 0.22) < 0.025) & ((((x + y) * 24) % 2) < 1)
    img = np.where(warn[..., None], mix(img, (230, 170, 40), 0.85), img)
    # End caps map -1..1 across the face, so the tile's corner lands on the
    # cap's centre: move the hatch there.
    img = np.roll(img, (h // 2, w // 2), axis=(0, 1))
    return to_img(img)


def bridge():
    h = w = 256
    x, y = grid(h, w)
    base = np.asarray(hull_panel(256, (160, 168, 182), 21, 2), float)
    d = np.hypot(x - 0.5, y - 0.5)
    a = np.arctan2(y - 0.5, x - 0.5)
    col = base.copy()
    # a ring of lit windows round the face, a dark glass dome in the middle
    win = (np.abs(d - 0.34) < 0.05) & ((((a / (2 * np.pi)) * 16) % 1) < 0.62)
    glow = mix((255, 214, 140), (255, 240, 200), smooth(0.05, 0.0, np.abs(d - 0.34))[..., None])
    col = np.where(win[..., None], glow, col)
    frame = (np.abs(d - 0.34) < 0.058) & ~win
    col = np.where(frame[..., None], col * 0.5, col)
    dome = d < 0.2
    glass = mix((20, 40, 70), (90, 160, 220), smooth(0.2, 0.0, d)[..., None] * 0.6)
    shine = np.exp(-((x - 0.44) ** 2 + (y - 0.44) ** 2) / 0.002)[..., None] * 160
    col = np.where(dome[..., None], glass + shine, col)
    col = np.where((np.abs(d - 0.2) < 0.01)[..., None], (60, 66, 76), col)
    return to_img(col)


def girder():
    """Open truss: two rails and diagonal bracing. The gaps are transparent, and
    near-black underneath for the plain (RGB) load the ship drawing uses."""
    h = w = 256
    x, y = grid(h, w)
    n = fnoise(h, w, 1.2, 31)
    metal = np.ones((h, w, 3)) * np.array((212, 206, 190), float) * (0.85 + 0.3 * n)[..., None]
    rails = (np.minimum(y, 1 - y) < 0.09)
    u = (x * 2) % 1
    diag1 = np.abs(y - u) < 0.055
    diag2 = np.abs(y - (1 - u)) < 0.055
    post = np.minimum(u, 1 - u) < 0.04
    solid = rails | diag1 | diag2 | post
    edge = (np.abs(np.minimum(y, 1 - y) - 0.09) < 0.012)
    bg = np.ones((h, w, 3)) * np.array((14, 16, 20), float) * (0.8 + 0.4 * n)[..., None]
    col = np.where(solid[..., None], metal, bg)
    col = np.where(edge[..., None], col * 0.55, col)
    bolts = (np.hypot((u - 0.5) % 1 - 0.5, np.minimum(y, 1 - y) - 0.045) < 0.018) | \
        (np.hypot(np.minimum(u, 1 - u), np.minimum(y, 1 - y) - 0.045) < 0.018)
    col = np.where(bolts[..., None], col * 1.3, col)
    return to_img(col, solid.astype(float))


def tunnel():
    """Glass tube panel: faint blue glass between opaque ribs."""
    h = w = 256
    x, y = grid(h, w)
    n = fnoise(h, w, 1.0, 41)
    col = np.ones((h, w, 3)) * np.array((120, 180, 230), float)
    alpha = 0.22 + 0.08 * n
    rib = np.minimum(x, 1 - x) < 0.06
    long_edge = np.minimum(y, 1 - y) < 0.04
    frame = rib | long_edge
    col = np.where(frame[..., None], np.array((150, 158, 172), float) * (0.8 + 0.3 * n)[..., None], col)
    alpha = np.where(frame, 1.0, alpha)
    lights = (np.hypot(x - 0.5, np.minimum(y, 1 - y) - 0.02) < 0.02)
    col = np.where(lights[..., None], (255, 230, 160), col)
    alpha = np.where(lights, 1.0, alpha)
    streak = np.exp(-((x - y * 0.3 - 0.35) ** 2) / 0.004) * 0.35
    col = col + streak[..., None] * 200
    alpha = np.clip(alpha + streak * 0.4, 0, 1)
    return to_img(col, alpha)


def biodome():
    """Dome glass with a triangulated frame."""
    h = w = 256
    x, y = grid(h, w)
    col = np.ones((h, w, 3)) * np.array((150, 200, 235), float)
    alpha = np.full((h, w), 0.16)
    k = 4
    u = (x * k) % 1
    v = (y * k) % 1
    frame = (np.minimum(u, 1 - u) < 0.035) | (np.minimum(v, 1 - v) < 0.035) | (np.abs(u - v) < 0.03)
    col = np.where(frame[..., None], (205, 212, 222), col)
    alpha = np.where(frame, 0.95, alpha)
    shine = np.exp(-((x + y - 0.8) ** 2) / 0.01) * 0.25
    alpha = np.clip(alpha + shine, 0, 1)
    col = col + shine[..., None] * 150
    return to_img(col, alpha)


def biofloor():
    """Fields and orchards seen from inside the dome: a patchwork with paths."""
    h = w = 256
    x, y = grid(h, w)
    n = fnoise(h, w, 1.8, 51)
    fine = fnoise(h, w, 0.6, 52)
    r = rng(53)
    k = 6
    cx = np.floor(x * k).astype(int)
    cy = np.floor(y * k).astype(int)
    kinds = r.integers(0, 4, (k, k))
    palette = np.array([(70, 130, 50), (104, 150, 60), (150, 140, 70), (60, 110, 70)], float)
    col = palette[kinds[cy, cx]] * (0.8 + 0.3 * n)[..., None] * (0.9 + 0.2 * fine)[..., None]
    rows = ((y * 96) % 1 < 0.35) & (kinds[cy, cx] == 2)
    col = np.where(rows[..., None], col * 0.8, col)
    fx = (x * k) % 1
    fy = (y * k) % 1
    path = (np.minimum(fx, 1 - fx) < 0.04) | (np.minimum(fy, 1 - fy) < 0.04)
    col = np.where(path[..., None], np.array((176, 160, 128), float) * (0.9 + 0.2 * fine)[..., None], col)
    water = (np.hypot(x - 0.5, y - 0.5) < 0.06)
    col = np.where(water[..., None], (60, 120, 170), col)
    return to_img(col)


def fueltank():
    h = w = 256
    x, y = grid(h, w)
    n = fnoise(h, w, 1.4, 61)
    col = np.ones((h, w, 3)) * np.array((222, 224, 226), float) * (0.86 + 0.18 * n)[..., None]
    band = (np.abs(x - 0.5) < 0.07)
    col = np.where(band[..., None], np.array((220, 110, 40), float) * (0.9 + 0.15 * n)[..., None], col)
    hazard = (np.abs(x - 0.5) > 0.07) & (np.abs(x - 0.5) < 0.1) & ((((x + y) * 24) % 1) < 0.5)
    col = np.where(hazard[..., None], (30, 30, 34), col)
    welds = (np.abs((x * 4) % 1 - 0.5) > 0.485)
    col = np.where(welds[..., None], col * 0.6, col)
    seam = np.minimum(y, 1 - y) < 0.02
    col = np.where(seam[..., None], col * 0.75, col)
    soot = smooth(0.65, 0.95, fnoise(h, w, 2.0, 62))
    col *= (1 - 0.2 * soot)[..., None]
    return to_img(col)


def nozzle():
    h = w = 256
    x, y = grid(h, w)
    n = fnoise(h, w, 1.2, 71)
    # outer cone, s 0 (exit) .. 0.5 (throat): heat tint rising towards the throat
    heat = smooth(0.0, 0.5, x)
    metal = mix((120, 124, 132), (150, 118, 170), heat[..., None] * 0.6)
    metal = mix(metal, (210, 170, 90), smooth(0.35, 0.5, x)[..., None] * 0.5)
    rings = ((x * 20) % 1) < 0.12
    metal = np.where(rings[..., None], metal * 0.7, metal)
    metal *= (0.85 + 0.25 * n)[..., None]
    # inside disc centred at (0.75, 0.5): dark wall to a glowing throat
    d = np.hypot((x - 0.75) / 0.25, (y - 0.5) / 0.5)
    inner = mix((255, 230, 170), (40, 36, 40), smooth(0.0, 0.45, d)[..., None])
    inner = mix(inner, (20, 20, 24), smooth(0.6, 1.0, d)[..., None])
    ring_lines = (np.abs((d * 6) % 1 - 0.5) > 0.46) & (d > 0.45)
    inner = np.where(ring_lines[..., None], inner * 0.6, inner)
    col = np.where((x >= 0.5)[..., None], inner, metal)
    return to_img(col)


# [SECTION] region textures: rock, comet, planet ----------------------------------


def asteroid():
    """Rock grain. The rock mesh repeats this texture once per mesh cell, so
    anything a player could recognise (a crater, a dark blotch) would show up
    in every cell as a regular pattern: only fine, even grain at a low
    contrast, with no large features; the mesh's own lighting gives the shape."""
    h = w = 256
    fine = fnoise(h, w, 1.6, 81, lo_cut=12.0)
    grit = fnoise(h, w, 0.6, 82, lo_cut=40.0)
    t = np.clip((fine - 0.5) * 1.4 + 0.5, 0, 1) * 0.75 + grit * 0.25
    col = mix((92, 84, 76), (138, 128, 116), t[..., None])
    return to_img(col)


def comet_tail():
    """Streamers that flow along s; tileable in s and t."""
    h, w = 128, 256
    x, y = grid(h, w)
    streaks = np.zeros((h, w))
    r = rng(91)
    for _ in range(24):
        ky = r.integers(1, 6)
        ph = r.uniform(0, 2 * np.pi)
        amp = r.uniform(0.3, 1)
        streaks += amp * np.cos(2 * np.pi * ky * y + ph + 0.6 * np.sin(2 * np.pi * x + ph)) ** 8
    streaks /= streaks.max()
    n = fnoise(h, w, 1.5, 92)
    alpha = np.clip(0.15 + 0.7 * streaks * (0.6 + 0.6 * n), 0, 1)
    col = mix((150, 200, 255), (240, 250, 255), streaks[..., None])
    return to_img(col, alpha)


def planet():
    """Oceans, continents and ice caps, tiling in longitude. From orbit one
    texel covers tens of kilometres, so the coast is a soft blend over a few
    texels (a hard land/sea mask is magnified into staircases) and the
    detail comes from noise, not from pixel edges."""
    h, w = 512, 1024
    x, y = grid(h, w)
    lat = (y - 0.5) * np.pi      # top row first: y small = north
    n = fnoise(h, w, 2.2, 101, lo_cut=2.0)
    d = fnoise(h, w, 1.3, 102, lo_cut=8.0)
    elev = n * 0.85 + d * 0.15
    sea = np.quantile(elev, 0.62)
    span = elev.max() - elev.min()
    coast = smooth(sea - 0.012 * span, sea + 0.008 * span, elev)       # 0 sea .. 1 land, over a few texels
    height = np.clip((elev - sea) / (elev.max() - sea), 0, 1)
    depth = np.clip((sea - elev) / (sea - elev.min()), 0, 1)
    ocean = mix((22, 72, 150), (6, 20, 70), smooth(0.0, 0.6, depth)[..., None])
    ocean = mix(ocean, (36, 120, 170), smooth(0.06, 0.0, depth)[..., None] * 0.6)
    moist = fnoise(h, w, 1.8, 103, lo_cut=3.0)
    dry = np.clip(moist - 0.25 * np.cos(lat * 2.2), 0, 1)   # deserts in the subtropics
    forest = mix((40, 96, 44), (70, 120, 58), fnoise(h, w, 2.0, 106, lo_cut=8.0)[..., None])
    lowland = mix(forest, (196, 172, 122), smooth(0.45, 0.7, dry)[..., None])
    ground = mix(lowland, (118, 106, 96), smooth(0.35, 0.7, height)[..., None])
    ground = mix(ground, (240, 240, 244), smooth(0.8, 0.95, height)[..., None])
    col = mix(ocean, ground, coast[..., None])
    ice = smooth(0.92, 0.97, np.abs(np.sin(lat)) + 0.05 * (d - 0.5))
    col = mix(col, (236, 242, 250), ice[..., None])
    clouds = fnoise(h, w, 1.6, 104, lo_cut=6.0)
    swirl = fnoise(h, w, 0.9, 105, lo_cut=4.0)
    c = smooth(0.58, 0.85, clouds * 0.75 + swirl * 0.25)
    col = mix(col, (250, 252, 255), c[..., None] * 0.75)
    # Texel-to-texel jumps are what a player sees magnified from orbit as
    # squares: soften them (wrapping round in longitude, clamped at the poles).
    for _ in range(2):
        p = np.pad(col, ((1, 1), (0, 0), (0, 0)), mode='edge')
        p = np.concatenate([p[:, -1:], p, p[:, :1]], axis=1)
        col = sum(p[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] for dy in (-1, 0, 1) for dx in (-1, 0, 1)) / 9.0
    return to_img(col)


# [SECTION] sprite atlases and fire -----------------------------------------------


def tree_atlas():
    """64 trees in an 8 x 8 atlas; each stands on the bottom of its cell and uses 0.12 of its height."""
    size = 512
    cell = 64
    img = np.zeros((size, size, 3))
    alpha = np.zeros((size, size))
    r = rng(111)
    for idx in range(64):
        col_i, row_i = idx % 8, idx // 8
        # atlas rows count from the bottom of the texture
        y0 = size - (row_i + 1) * cell
        x0 = col_i * cell
        hh = 61
        yy, xx = np.mgrid[0:cell, 0:cell]
        u = (xx + 0.5 - cell / 2) / (cell / 2)          # -1..1 across
        v = ((cell - 1 - yy) + 0.5) / hh                 # 0 at the foot, 1 at the top of the used part
        kind = idx % 7
        leaf_n = fnoise(cell, cell, 0.9, 200 + idx)
        hue = r.uniform(-0.1, 0.1)
        if kind == 0:     # conifer
            width = 0.85 * (1 - v) * (v > 0.1)
            layers = (1 - 0.25 * ((v * 6) % 1))
            canopy = np.abs(u) < width * layers
            cc = np.array((34, 90 + 30 * hue, 48))
        elif kind == 1:   # round broadleaf
            canopy = np.hypot(u / 0.8, (v - 0.6) / 0.38) < 1 + 0.12 * (leaf_n - 0.5)
            cc = np.array((60, 130 + 40 * hue, 50))
        elif kind == 2:   # tall poplar
            canopy = np.hypot(u / 0.32, (v - 0.58) / 0.42) < 1
            cc = np.array((70, 120, 40))
        elif kind == 3:   # palm
            canopy = np.zeros_like(u, bool)
            for a in np.linspace(0.2, np.pi - 0.2, 6):
                px = np.cos(a) * 0.8
                py = 0.85 + np.sin(a) * 0.1 - 0.25 * np.abs(np.cos(a))
                t = np.clip((u * px + (v - 0.85) * (py - 0.85)) / (px * px + (py - 0.85) ** 2), 0, 1)
                dd = np.hypot(u - t * px, v - (0.85 + t * (py - 0.85)))
                canopy |= dd < 0.06 * (1 - t * 0.6)
            cc = np.array((50, 140, 60))
        elif kind == 4:   # autumn
            canopy = np.hypot(u / 0.75, (v - 0.58) / 0.36) < 1 + 0.15 * (leaf_n - 0.5)
            cc = np.array((200, 110 + 40 * hue, 40))
        elif kind == 5:   # flowering
            canopy = np.hypot(u / 0.7, (v - 0.6) / 0.33) < 1 + 0.1 * (leaf_n - 0.5)
            cc = np.array((220, 150, 190))
        else:             # bush
            canopy = np.hypot(u / 0.9, (v - 0.28) / 0.28) < 1 + 0.15 * (leaf_n - 0.5)
            cc = np.array((50, 110, 46))
        trunk_w = 0.06 if kind != 3 else 0.05
        trunk_top = 0.85 if kind == 3 else 0.55
        trunk = (np.abs(u - (0.08 * v * v if kind == 3 else 0)) < trunk_w) & (v >= 0) & (v < trunk_top)
        shade = (0.7 + 0.45 * leaf_n + 0.2 * (-u)) * (0.8 + 0.3 * v)
        leaves = np.clip(cc[None, None, :] * shade[..., None], 0, 255)
        trunk_col = np.array((90, 64, 40)) * (0.8 + 0.3 * (-u))[..., None]
        tile = np.where(canopy[..., None], leaves, np.where(trunk[..., None], trunk_col, 0))
        a = (canopy | trunk) & (v >= 0) & (v <= 1)
        img[y0:y0 + cell, x0:x0 + cell] = tile
        alpha[y0:y0 + cell, x0:x0 + cell] = a
    return to_img(img, alpha)


def torpedo_atlas():
    """2 x 2 cells (t counted from the bottom): torpedo glow bottom left, torpedo blast bottom right,
    explosion puff top right, ship destruction top left."""
    size = 256
    half = size // 2
    img = np.zeros((size, size, 3))
    alpha = np.zeros((size, size))
    yy, xx = np.mgrid[0:half, 0:half]
    u = (xx + 0.5) / half * 2 - 1
    v = (yy + 0.5) / half * 2 - 1
    d = np.hypot(u, v)
    ang = np.arctan2(v, u)

    def cell(rgb, a, top, left):
        y0 = 0 if top else half
        x0 = 0 if left else half
        img[y0:y0 + half, x0:x0 + half] = rgb
        alpha[y0:y0 + half, x0:x0 + half] = np.clip(a, 0, 1)

    # torpedo glow: white-hot core, cyan halo, four-point flare
    core = np.exp(-(d / 0.12) ** 2)
    halo = np.exp(-(d / 0.45) ** 2) * 0.7
    flare = (np.exp(-(u / 0.03) ** 2) + np.exp(-(v / 0.03) ** 2)) * np.exp(-(d / 0.7) ** 2) * 0.6
    a = np.clip(core + halo + flare, 0, 1) * smooth(1.0, 0.9, d)
    rgb = mix((80, 180, 255), (255, 255, 255), np.clip(core + flare * 0.5, 0, 1)[..., None])
    cell(rgb, a, top=False, left=True)

    n = fnoise(half, half, 1.3, 121)
    # torpedo blast: blue-white shock ring with a hot centre
    ring = np.exp(-((d - 0.62) / 0.12) ** 2) * (0.75 + 0.4 * n)
    centre = np.exp(-(d / 0.35) ** 2)
    a = np.clip(ring + centre, 0, 1) * smooth(1.0, 0.92, d)
    rgb = mix((120, 170, 255), (255, 255, 255), np.clip(centre * 1.2, 0, 1)[..., None])
    cell(rgb, a, top=False, left=False)

    # explosion puff: billowing fire into smoke
    n2 = fnoise(half, half, 1.7, 122)
    edge = 0.75 + 0.25 * (n2 - 0.5) + 0.06 * np.sin(7 * ang)
    body = smooth(edge, edge - 0.35, d)
    heat = smooth(0.7, 0.0, d) * (0.6 + 0.6 * n2)
    rgb = mix((90, 70, 60), (255, 150, 40), np.clip(heat * 1.4, 0, 1)[..., None])
    rgb = mix(rgb, (255, 240, 190), np.clip(heat - 0.6, 0, 1)[..., None] * 2)
    cell(rgb, body * (0.7 + 0.3 * n2), top=True, left=False)

    # ship destruction: large fireball with debris streaks
    n3 = fnoise(half, half, 1.5, 123)
    edge = 0.82 + 0.18 * (n3 - 0.5)
    body = smooth(edge, edge - 0.3, d)
    streaks = np.clip(np.cos(ang * 9 + 3 * n3) ** 16 * smooth(0.98, 0.3, d), 0, 1)
    heat = smooth(0.8, 0.0, d) * (0.7 + 0.5 * n3)
    rgb = mix((120, 50, 30), (255, 120, 30), np.clip(heat * 1.3, 0, 1)[..., None])
    rgb = mix(rgb, (255, 250, 220), np.clip(heat - 0.5, 0, 1)[..., None] * 2)
    rgb = mix(rgb, (255, 210, 150), streaks[..., None])
    cell(rgb, np.clip(body + streaks * 0.8, 0, 1), top=True, left=True)
    return to_img(img, alpha)


def flame():
    """Exhaust: s from the nozzle (0) to the tip (1), t round the plume."""
    h, w = 128, 256
    x, y = grid(h, w)
    n = fnoise(h, w, 1.1, 131)
    streak = 0.75 + 0.25 * np.cos(2 * np.pi * 6 * y + 2 * n) ** 2
    core = smooth(0.5, 0.0, x)
    col = mix((255, 120, 30), (255, 220, 150), core[..., None])
    col = mix(col, (210, 230, 255), smooth(0.15, 0.0, x)[..., None])
    alpha = smooth(1.0, 0.05, x) * streak * (0.7 + 0.3 * n)
    return to_img(col, np.clip(alpha, 0, 1))


def planet_detail():
    """Ground detail laid over the planet near the surface, drawn as
    2 x texel x ground: mid grey leaves the ground as it is. Its mean is
    mid grey, so its mipmaps (2 x 2 means) fade to no change with distance
    and the detail shows only where the ground is near."""
    h = w = 256
    broad = fnoise(h, w, 1.6, 121, lo_cut=2.0)
    fine = fnoise(h, w, 1.0, 122, lo_cut=8.0)
    n = 0.65 * broad + 0.35 * fine
    # Nothing broader than a sixteenth of the tile: the small mipmaps must
    # come out grey, and a broad blotch repeated round the planet would show
    # as a pattern from afar.
    spectrum = np.fft.rfft2(n)
    fy = np.fft.fftfreq(h)[:, None] * h
    fx = np.fft.rfftfreq(w)[None, :] * w
    spectrum[np.sqrt(fx * fx + fy * fy) < 16] = 0
    n = np.fft.irfft2(spectrum, s=(h, w))
    n = n / (np.abs(n).max() or 1)
    grey = 128 + 70 * n
    grey += 128 - grey.mean()
    return to_img(np.repeat(grey[..., None], 3, axis=2))


# [SECTION] the whole set ---------------------------------------------------------


def all_textures():
    """(path relative to the bitmaps folder, image) for every scene texture."""
    return [
        ('ship/body_side.png', hull_panel(256, (150, 158, 172), 1, 4)),
        ('ship/body_end.png', body_end()),
        ('ship/bridge.png', bridge()),
        ('ship/girder.png', girder()),
        ('ship/tunnel.png', tunnel()),
        ('ship/biodome.png', biodome()),
        ('ship/biofloor.png', biofloor()),
        ('ship/fueltank.png', fueltank()),
        ('ship/nozzle.png', nozzle()),
        ('ship/tree.png', tree_atlas()),
        ('universe/asteroid.png', asteroid()),
        ('universe/comet tail.png', comet_tail()),
        ('universe/planet.png', planet()),
        ('universe/planet detail.png', planet_detail()),
        ('fire/torpedo.png', torpedo_atlas()),
        ('fire/flame.png', flame()),
    ]
