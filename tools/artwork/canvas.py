"""Anti-aliased drawing on float RGBA layers.

A layer is a numpy array of shape (height, width, 4) holding straight
(not premultiplied) colour in 0..1 and alpha in 0..1. Shapes are described by
signed distance fields in pixels (negative inside), which gives exact
one-pixel anti-aliasing at any size without supersampling.
"""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont


def hex_colour(text):
    """'#rrggbb' as an array of three floats in 0..1."""
    text = text.lstrip("#")
    return np.array([int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])


def mix(a, b, t):
    return a + (b - a) * t


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


class Layer:
    """An RGBA float image with a pixel-centre coordinate grid."""

    def __init__(self, width, height, colour=None, alpha=0.0):
        self.width = width
        self.height = height
        self.rgba = np.zeros((height, width, 4))
        if colour is not None:
            self.rgba[..., :3] = colour
            self.rgba[..., 3] = alpha
        ys, xs = np.mgrid[0:height, 0:width]
        self.x = xs + 0.5
        self.y = ys + 0.5

    def over(self, colour, coverage):
        """Composites colour (an rgb triple or an (h, w, 3) array) through
        coverage (a scalar or an (h, w) array of 0..1) over this layer."""
        coverage = np.clip(coverage, 0.0, 1.0)
        src = np.broadcast_to(np.asarray(colour, dtype=float), self.rgba[..., :3].shape)
        dst_a = self.rgba[..., 3]
        out_a = coverage + dst_a * (1.0 - coverage)
        safe = np.where(out_a > 0.0, out_a, 1.0)
        for c in range(3):
            self.rgba[..., c] = (src[..., c] * coverage
                                 + self.rgba[..., c] * dst_a * (1.0 - coverage)) / safe
        self.rgba[..., 3] = out_a

    def composite(self, other, opacity=1.0):
        """Composites another layer of the same size over this one."""
        self.over(other.rgba[..., :3], other.rgba[..., 3] * opacity)

    def to_image(self):
        data = np.clip(self.rgba * 255.0 + 0.5, 0, 255).astype(np.uint8)
        return Image.fromarray(data, "RGBA")


def fill(sdf):
    """Coverage of the inside of a signed distance field."""
    return np.clip(0.5 - sdf, 0.0, 1.0)


def circle(layer, cx, cy, r):
    return np.hypot(layer.x - cx, layer.y - cy) - r


def ring(layer, cx, cy, r, width):
    return np.abs(np.hypot(layer.x - cx, layer.y - cy) - r) - width / 2.0


def rounded_rect(layer, x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius
    qx = np.abs(layer.x - cx) - hx
    qy = np.abs(layer.y - cy) - hy
    outside = np.hypot(np.maximum(qx, 0.0), np.maximum(qy, 0.0))
    inside = np.minimum(np.maximum(qx, qy), 0.0)
    return outside + inside - radius


def segment(layer, x0, y0, x1, y1, width):
    """A capsule: the line from (x0, y0) to (x1, y1) with round ends."""
    px, py = layer.x - x0, layer.y - y0
    dx, dy = x1 - x0, y1 - y0
    t = np.clip((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0)
    return np.hypot(px - t * dx, py - t * dy) - width / 2.0


def dial_angle(layer, cx, cy):
    """Angle of every pixel around a centre, in degrees clockwise from the top."""
    return np.degrees(np.arctan2(layer.x - cx, cy - layer.y))


def polar(cx, cy, radius, degrees):
    a = math.radians(degrees)
    return cx + radius * math.sin(a), cy - radius * math.cos(a)


def arc(layer, cx, cy, r, width, start, end):
    """A ring segment from start to end degrees (clockwise from the top) with
    round caps."""
    if end - start <= 0.0:
        return np.full(layer.x.shape, np.inf)
    angle = dial_angle(layer, cx, cy)
    inside = (angle >= start) & (angle <= end)
    body = ring(layer, cx, cy, r, width)
    caps = []
    for degrees in (start, end):
        px, py = polar(cx, cy, r, degrees)
        caps.append(np.hypot(layer.x - px, layer.y - py) - width / 2.0)
    return np.where(inside, body, np.minimum(caps[0], caps[1]))


def blur(values, radius):
    """Approximately Gaussian blur (three box passes) of a 2-D array."""
    if radius < 1:
        return values
    size = max(1, int(radius))
    out = values
    for axis in (0, 1):
        for _ in range(3):
            padded = np.pad(out, [(size, size) if a == axis else (0, 0) for a in range(2)],
                            mode="edge")
            cumulative = np.cumsum(padded, axis=axis)
            cumulative = np.insert(cumulative, 0, 0.0, axis=axis)
            n = out.shape[axis]
            upper = np.take(cumulative, np.arange(2 * size + 1, 2 * size + 1 + n), axis=axis)
            lower = np.take(cumulative, np.arange(0, n), axis=axis)
            out = (upper - lower) / (2 * size + 1)
    return out


def glow(layer, colour, coverage, radius, strength):
    """Soft light around a shape."""
    layer.over(colour, np.clip(blur(coverage, radius) * strength, 0.0, 1.0))


def text_mask(width, height, text, font, x, y, anchor="mm", tracking=0.0):
    """Coverage of text drawn with a PIL font, letter-spaced by tracking
    pixels. (x, y) is the anchor point of the whole line."""
    image = Image.new("L", (width, height), 0)
    draw = ImageDraw.Draw(image)
    if tracking == 0.0:
        draw.text((x, y), text, fill=255, font=font, anchor=anchor)
    else:
        advances = [font.getlength(c) for c in text]
        total = sum(advances) + tracking * (len(text) - 1)
        if anchor[0] == "m":
            pen = x - total / 2.0
        elif anchor[0] == "r":
            pen = x - total
        else:
            pen = x
        for c, advance in zip(text, advances):
            draw.text((pen, y), c, fill=255, font=font, anchor="l" + anchor[1])
            pen += advance + tracking
    return np.asarray(image, dtype=float) / 255.0


def text_width(text, font, tracking=0.0):
    return sum(font.getlength(c) for c in text) + tracking * (len(text) - 1)


def load_font(path, size):
    return ImageFont.truetype(str(path), size=size)
