#!/usr/bin/python3
"""Draws Quillet's editor pictures and writes them into resources/.

Every picture is drawn at twice the size at which the editor shows it. The
film strips stack their frames vertically; the two-column knob strips hold the
normal look on the left and the greyed look (companion switch on) on the
right. The product's pictures are saved as 8-bit palette PNGs, the two
bottom-bar buttons as RGBA PNGs. Text uses the fonts that the framework
catalogue embeds, found where scripts/setup.d/20-fonts.sh installs them.

    tools/artwork/generate_artwork.py [--contact-sheet PATH]

Needs python3-pil and python3-numpy. The output is deterministic.
"""

import argparse
import pathlib
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import canvas as cv  # noqa: E402
import contact_sheet  # noqa: E402
from face import (FACE_HEIGHT, FACE_WIDTH, SCALE, WIDGETS, FILTER_TYPES,  # noqa: E402
                  TUNE_OCTAVES)

ROOT = pathlib.Path(__file__).resolve().parents[2]
FRAMEWORK_DIR = ROOT / "resources" / "framework"
PRODUCT_DIR = ROOT / "resources" / "product"

FONT_FILES = {
    "bold": [pathlib.Path("/usr/share/fonts/opentype/cantarell/Cantarell-Bold.otf")],
    "regular": [pathlib.Path("/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf")],
    "sans": [ROOT / "build-deps/fonts/node_modules/source-sans-pro/OTF/SourceSansPro-Regular.otf"],
}

KNOB_FRAMES = 61
ARC_START = -135.0
ARC_END = 135.0

INK = cv.hex_colour("#d3d6db")
INK_DIM = cv.hex_colour("#80858d")
AMBER = cv.hex_colour("#ff9a2a")
AMBER_HOT = cv.hex_colour("#ffc46b")
CREAM = cv.hex_colour("#f3e7d3")
BLACK = np.zeros(3)

# One warm family across the row, so each knob reads as its own control.
KNOB_ACCENTS = {
    "KnobAttack": cv.hex_colour("#ff7438"),
    "KnobSustain": cv.hex_colour("#ffb23a"),
    "KnobMix": cv.hex_colour("#f2d27f"),
}
WHITE = np.ones(3)


def font(kind, size):
    for path in FONT_FILES[kind]:
        if path.exists():
            return cv.load_font(path, size)
    sys.exit(f"artwork: font '{kind}' missing ({FONT_FILES[kind][0]}); run scripts/setup.sh")


def frame_angle(index, count):
    return ARC_START + (ARC_END - ARC_START) * index / (count - 1)


def greyed(layer):
    """The look of a control whose companion switch is on: desaturated and
    darker, keeping its alpha."""
    rgb = layer.rgba[..., :3]
    luminance = rgb @ np.array([0.299, 0.587, 0.114])
    layer.rgba[..., :3] = cv.mix(rgb, luminance[..., None], 0.9) * 0.62


class KnobDrawing:
    """One knob: radii scale with `unit` (1 for the 200-pixel small knobs)."""

    def __init__(self, width, height, unit, accent=AMBER):
        self.accent = accent
        self.width = width
        self.height = height
        self.unit = unit
        self.cx = width / 2.0
        self.cy = height / 2.0
        self.arc_radius = 84.0 * unit
        self.skirt_radius = 64.0 * unit
        self.cap_radius = 52.0 * unit
        self.static = self._static_parts()

    def _static_parts(self):
        u = self.unit
        layer = cv.Layer(self.width, self.height)

        shadow = cv.fill(cv.circle(layer, self.cx, self.cy + 5 * u, self.skirt_radius + 1 * u))
        layer.over(BLACK, cv.blur(shadow, 7 * u) * 0.75)

        track = cv.arc(layer, self.cx, self.cy, self.arc_radius, 8 * u, ARC_START, ARC_END)
        layer.over(cv.hex_colour("#0b0c0e"), cv.fill(track))
        lip = cv.arc(layer, self.cx, self.cy + 0.8 * u, self.arc_radius, 8 * u, ARC_START, ARC_END)
        layer.over(cv.hex_colour("#34373d"), cv.fill(lip) * (1.0 - cv.fill(track)) * 0.8)
        return layer

    def body(self, rotation):
        """Skirt with grip ridges (they turn with the knob), then the machined
        cap, whose sheen stays put under the fixed light."""
        u = self.unit
        layer = cv.Layer(self.width, self.height)
        r = np.hypot(layer.x - self.cx, layer.y - self.cy)
        theta = np.radians(cv.dial_angle(layer, self.cx, self.cy))
        light = 0.5 + 0.5 * np.cos(theta)

        ridges = 0.5 + 0.5 * np.cos(36 * (theta - np.radians(rotation)))
        ridges = cv.smoothstep(0.2, 0.8, ridges)
        skirt = cv.mix(cv.hex_colour("#17191c"), cv.hex_colour("#3b3f46"),
                       (0.25 + 0.55 * light)[..., None])
        skirt = skirt * (0.78 + 0.32 * ridges)[..., None]
        layer.over(skirt, cv.fill(cv.circle(layer, self.cx, self.cy, self.skirt_radius)))
        rim = cv.ring(layer, self.cx, self.cy, self.skirt_radius - 0.8 * u, 1.4 * u)
        layer.over(cv.hex_colour("#5a5f68"), cv.fill(rim) * light * 0.8)

        cap_shadow = cv.fill(cv.circle(layer, self.cx, self.cy + 2.5 * u, self.cap_radius + 1 * u))
        layer.over(BLACK, cv.blur(cap_shadow, 3 * u) * 0.6)

        sheen = (0.5 + 0.5 * np.cos(2 * (theta - np.radians(25)))) ** 6
        radial = np.clip(r / self.cap_radius, 0.0, 1.0)
        base = cv.mix(cv.hex_colour("#4a4f57"), cv.hex_colour("#2b2e33"),
                      ((1.0 - light) * 0.8 + radial * 0.2)[..., None])
        cap = base + (sheen * 0.22 * (0.4 + 0.6 * radial))[..., None]
        layer.over(np.clip(cap, 0.0, 1.0), cv.fill(cv.circle(layer, self.cx, self.cy, self.cap_radius)))
        bevel = cv.ring(layer, self.cx, self.cy, self.cap_radius - 0.9 * u, 1.6 * u)
        layer.over(cv.hex_colour("#8c929b"), cv.fill(bevel) * light ** 2 * 0.9)
        layer.over(cv.hex_colour("#101114"), cv.fill(bevel) * (1.0 - light) ** 2 * 0.7)
        return layer

    def indicator(self, layer, rotation, colour, lit):
        u = self.unit
        x0, y0 = cv.polar(self.cx, self.cy, self.cap_radius * 0.30, rotation)
        x1, y1 = cv.polar(self.cx, self.cy, self.cap_radius * 0.84, rotation)
        groove = cv.segment(layer, x0, y0 + 0.8 * u, x1, y1 + 0.8 * u, 6.0 * u)
        layer.over(cv.hex_colour("#111215"), cv.fill(groove) * 0.8)
        line = cv.fill(cv.segment(layer, x0, y0, x1, y1, 4.6 * u))
        if lit:
            cv.glow(layer, self.accent, line, 3 * u, 0.6)
        layer.over(colour, line)

    def value_arc(self, layer, rotation):
        u = self.unit
        lit = cv.fill(cv.arc(layer, self.cx, self.cy, self.arc_radius, 5 * u, ARC_START, rotation))
        cv.glow(layer, self.accent, lit, 5 * u, 0.9)
        layer.over(self.accent, lit)
        core = cv.fill(cv.arc(layer, self.cx, self.cy, self.arc_radius, 1.8 * u, ARC_START, rotation))
        layer.over(cv.mix(self.accent, WHITE, 0.45), core * 0.8)

    def position_dots(self, layer, selected, count, dim):
        u = self.unit
        for index in range(count):
            x, y = cv.polar(self.cx, self.cy, self.arc_radius, frame_angle(index, count))
            dot = cv.fill(cv.circle(layer, x, y, 3.6 * u))
            if index == selected and not dim:
                cv.glow(layer, AMBER, dot, 5 * u, 1.2)
                layer.over(AMBER_HOT, dot)
            else:
                layer.over(cv.hex_colour("#3a3d43"), dot)

    def frame(self, rotation, dim, value_arc=True):
        layer = cv.Layer(self.width, self.height)
        layer.composite(self.static)
        body = self.body(rotation)
        if dim:
            greyed(body)
        layer.composite(body)
        if value_arc and not dim:
            self.value_arc(layer, rotation)
        self.indicator(layer, rotation, cv.hex_colour("#7d8087") if dim else CREAM, not dim)
        return layer


def stack(frames, columns):
    """Film strip: frames[column][index] stacked vertically, columns side by side."""
    width = frames[0][0].width
    height = frames[0][0].height
    strip = Image.new("RGBA", (width * columns, height * len(frames[0])))
    for column, column_frames in enumerate(frames):
        for index, frame in enumerate(column_frames):
            strip.paste(frame.to_image(), (column * width, index * height))
    return strip


def save_palette(image, path):
    """8-bit palette PNG; transparency survives as the palette's alpha."""
    quantised = image.quantize(colors=256, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.NONE)
    quantised.save(path, optimize=True)


def save_rgba(image, path):
    image.save(path, optimize=True)


def knob_strip(columns, accent):
    drawing = KnobDrawing(200, 200, 1.0, accent)
    return stack([[drawing.frame(frame_angle(i, KNOB_FRAMES), dim=column == 1)
                   for i in range(KNOB_FRAMES)] for column in range(columns)], columns)


def tune_strip():
    drawing = KnobDrawing(400, 384, 1.75)
    return stack([[drawing.frame(frame_angle(i, KNOB_FRAMES), dim=False)
                   for i in range(KNOB_FRAMES)]], 1)


def filter_strip():
    drawing = KnobDrawing(200, 200, 1.0)
    label_font = font("bold", 17)
    count = len(FILTER_TYPES)
    columns = []
    for column in range(2):
        frames = []
        for index, name in enumerate(FILTER_TYPES):
            dim = column == 1
            layer = drawing.frame(frame_angle(index, count), dim=dim, value_arc=False)
            drawing.position_dots(layer, index, count, dim)
            mask = cv.text_mask(200, 200, name.upper(), label_font, 100, 186, tracking=1.5)
            layer.over(INK_DIM if dim else AMBER_HOT, mask)
            frames.append(layer)
        columns.append(frames)
    return stack(columns, 2)


def led_strip():
    frames = []
    for index in range(KNOB_FRAMES):
        level = index / (KNOB_FRAMES - 1)
        layer = cv.Layer(88, 88)
        cx = cy = 44.0
        layer.over(BLACK, cv.blur(cv.fill(cv.circle(layer, cx, cy + 2, 31)), 3) * 0.7)
        theta = np.radians(cv.dial_angle(layer, cx, cy))
        light = 0.5 + 0.5 * np.cos(theta)
        bezel = cv.mix(cv.hex_colour("#1a1c1f"), cv.hex_colour("#4d525a"), light[..., None])
        layer.over(bezel, cv.fill(cv.circle(layer, cx, cy, 30)))
        layer.over(cv.hex_colour("#0a0a0b"), cv.fill(cv.circle(layer, cx, cy, 25)))

        brightness = level ** 1.8
        hot = cv.smoothstep(0.9, 1.0, level)
        colour = cv.mix(AMBER, cv.hex_colour("#ff4a26"), hot)
        r = np.hypot(layer.x - cx, layer.y - cy)
        centre = np.clip(1.0 - r / 23.0, 0.0, 1.0)[..., None]
        unlit = cv.hex_colour("#2c1a0d") * (0.7 + 0.5 * centre)
        lens = cv.mix(unlit, np.clip(colour * (0.75 + 0.5 * centre) + centre * brightness * 0.35, 0, 1),
                      brightness)
        lens_cover = cv.fill(cv.circle(layer, cx, cy, 23))
        cv.glow(layer, colour, lens_cover, 8, 0.9 * brightness)
        layer.over(lens, lens_cover)
        highlight = cv.fill(cv.circle(layer, cx - 7, cy - 8, 8))
        layer.over(WHITE, cv.blur(highlight, 3) * 0.28 * lens_cover)
        frames.append(layer)
    return stack([frames], 1)


def power_strip():
    frames = []
    for lit in (False, True):
        layer = cv.Layer(104, 112)
        cx, cy = 52.0, 56.0
        layer.over(BLACK, cv.blur(cv.fill(cv.circle(layer, cx, cy + 4, 41)), 5) * 0.75)
        theta = np.radians(cv.dial_angle(layer, cx, cy))
        light = (0.5 + 0.5 * np.cos(theta))[..., None]
        layer.over(cv.mix(cv.hex_colour("#15171a"), cv.hex_colour("#484c54"), light),
                   cv.fill(cv.circle(layer, cx, cy, 40)))
        halo = cv.fill(cv.ring(layer, cx, cy, 36.5, 2.5))
        if lit:
            cv.glow(layer, AMBER, halo, 4, 1.0)
            layer.over(AMBER, halo)
        else:
            layer.over(cv.hex_colour("#0e0f11"), halo)
        cap = cv.mix(cv.hex_colour("#2c2f35"), cv.hex_colour("#3f434a"), light)
        layer.over(cap, cv.fill(cv.circle(layer, cx, cy, 34)))
        # The power symbol: a ring open at the top (two arcs meeting at the
        # bottom, where the dial angle wraps) and a bar through the gap.
        icon = np.maximum.reduce([cv.fill(cv.arc(layer, cx, cy, 14, 5, 40, 180)),
                                  cv.fill(cv.arc(layer, cx, cy, 14, 5, -180, -40)),
                                  cv.fill(cv.segment(layer, cx, cy - 21, cx, cy - 7, 5))])
        if lit:
            cv.glow(layer, AMBER, icon, 4, 1.1)
            layer.over(AMBER_HOT, icon)
        else:
            layer.over(cv.hex_colour("#5f636b"), icon)
        frames.append(layer)
    return stack([frames], 1)


def settings_strip():
    frames = []
    for pressed in (False, True):
        layer = cv.Layer(46, 54)
        cx, cy = 23.0, 27.0
        theta = np.radians(cv.dial_angle(layer, cx, cy))
        r = np.hypot(layer.x - cx, layer.y - cy)
        teeth = cv.smoothstep(-0.25, 0.25, np.cos(8 * theta))
        outline = r - (12.0 + 4.0 * teeth)
        gear = cv.fill(outline) * (1.0 - cv.fill(cv.circle(layer, cx, cy, 5.5)))
        layer.over(AMBER if pressed else cv.hex_colour("#a6abb3"), gear)
        frames.append(layer)
    return stack([frames], 1)


def banner_strip():
    wordmark = font("bold", 30)
    frames = []
    for pressed in (False, True):
        layer = cv.Layer(342, 54)
        shift = 1.0 if pressed else 0.0
        mark = cv.fill(cv.circle(layer, 24, 27 + shift, 12)) * (1.0 - cv.fill(cv.circle(layer, 24, 27 + shift, 6)))
        layer.over(AMBER_HOT if pressed else AMBER, mark)
        text = cv.text_mask(342, 54, "TAMBERLO", wordmark, 48, 28 + shift, anchor="lm", tracking=5)
        layer.over(INK if pressed else cv.hex_colour("#b8bcc3"), text)
        frames.append(layer)
    return stack([frames], 1)


def panel(layer, x0, y0, x1, y1):
    s = SCALE
    radius = 10 * s
    layer.over(BLACK, cv.blur(cv.fill(cv.rounded_rect(layer, x0 * s, y0 * s + 3 * s, x1 * s, y1 * s + 3 * s, radius)),
                              6 * s) * 0.5)
    edge = cv.rounded_rect(layer, x0 * s, y0 * s, x1 * s, y1 * s, radius)
    layer.over(cv.hex_colour("#30343a"), cv.fill(edge))
    inner = cv.rounded_rect(layer, x0 * s + 2, y0 * s + 2, x1 * s - 2, y1 * s - 2, radius - 2)
    shade = cv.smoothstep(y0 * s, y1 * s, layer.y)[..., None]
    layer.over(cv.mix(cv.hex_colour("#24272c"), cv.hex_colour("#1b1d21"), shade), cv.fill(inner))


def label(layer, text, x, y, size=11, colour=INK, kind="bold", tracking=2.0, anchor="mm"):
    s = SCALE
    mask = cv.text_mask(layer.width, layer.height, text, font(kind, size * s), x * s, y * s,
                        anchor=anchor, tracking=tracking * s)
    layer.over(colour, mask)


def base_plate():
    s = SCALE
    layer = cv.Layer(FACE_WIDTH * s, FACE_HEIGHT * s, cv.hex_colour("#1a1c20"), 1.0)
    top = cv.smoothstep(FACE_HEIGHT * s, 0.0, layer.y)[..., None]
    vignette = np.hypot((layer.x / layer.width - 0.5) * 1.4, layer.y / layer.height - 0.45)
    plate = cv.mix(cv.hex_colour("#15171a"), cv.hex_colour("#292c31"), top * 0.8)
    layer.over(plate * (1.0 - 0.35 * np.clip(vignette, 0, 1))[..., None], 1.0)
    return layer


def emblem(layer, cx, cy, radius, scale=SCALE):
    s = scale
    ring = cv.fill(cv.ring(layer, cx * s, cy * s, radius * s, 2.2 * s))
    cv.glow(layer, AMBER, ring, 4 * s, 0.35)
    layer.over(AMBER, ring)
    inner = cv.fill(cv.circle(layer, cx * s, cy * s, (radius - 3.5) * s))
    layer.over(cv.hex_colour("#1d1f23"), inner)
    q = cv.text_mask(layer.width, layer.height, "Q", font("bold", int(radius * 1.25 * s)),
                     cx * s, cy * s - 1 * s, anchor="mm")
    layer.over(INK, q)


def background():
    s = SCALE
    layer = base_plate()
    tune, power, led = WIDGETS["Tune"], WIDGETS["Power"], WIDGETS["Led"]
    small = [WIDGETS[name] for name in ("Filter", "Attack", "Sustain", "Mix")]

    panel(layer, 18, 22, 284, 288)
    panel(layer, small[0].x - 14, 68, small[-1].right + 14, 232)

    cx, cy = tune.centre
    for octave in range(TUNE_OCTAVES + 1):
        angle = frame_angle(octave, TUNE_OCTAVES + 1)
        x0, y0 = cv.polar(cx * s, cy * s, 79 * s, angle)
        x1, y1 = cv.polar(cx * s, cy * s, 84 * s, angle)
        layer.over(INK_DIM, cv.fill(cv.segment(layer, x0, y0, x1, y1, 1.6 * s)))
        if octave % 2 == 0:
            nx, ny = cv.polar(cx, cy, 92, angle)
            label(layer, str(octave), nx, ny, size=9, colour=INK_DIM, kind="regular", tracking=0)
        if octave < TUNE_OCTAVES:
            mx0, my0 = cv.polar(cx * s, cy * s, 79 * s, angle + 270.0 / TUNE_OCTAVES / 2)
            mx1, my1 = cv.polar(cx * s, cy * s, 81.5 * s, angle + 270.0 / TUNE_OCTAVES / 2)
            layer.over(INK_DIM, cv.fill(cv.segment(layer, mx0, my0, mx1, my1, 1.2 * s)) * 0.7)
    label(layer, "TUNE", cx, tune.bottom - 10, size=13, tracking=3)
    label(layer, "OCT", cx, tune.bottom + 4, size=8, colour=INK_DIM, kind="regular", tracking=1.5)

    label(layer, "POWER", power.centre[0], power.y - 7, size=9)
    label(layer, "OUTPUT", led.centre[0], led.bottom + 9, size=9)

    for widget, name in zip(small, ("FILTER", "ATTACK", "SUSTAIN", "MIX")):
        label(layer, name, widget.centre[0], widget.y - 12, size=11, tracking=2.5)
    for widget in small[1:]:
        x, y = widget.centre
        label(layer, "0", *cv.polar(x, y, 51, ARC_START - 17), size=8, colour=INK_DIM, kind="regular", tracking=0)
        label(layer, "100", *cv.polar(x, y, 51, ARC_END + 17), size=8, colour=INK_DIM, kind="regular", tracking=0)

    about = WIDGETS["AboutHotspot"]
    emblem(layer, about.centre[0], about.centre[1], 30)

    left = small[0].x - 4
    label(layer, "QUILLET", left, 318, size=54, colour=INK, tracking=9, anchor="ls")
    rule = cv.fill(cv.rounded_rect(layer, left * s, 332 * s, (left + 56) * s, 334.5 * s, 1.2 * s))
    layer.over(AMBER, rule)
    label(layer, "TRANSIENT + BODY DRUM ENHANCER", left + 66, 333, size=10, colour=INK_DIM,
          kind="regular", tracking=3, anchor="lm")
    label(layer, "TAMBERLO", small[-1].right + 10, 38, size=10, colour=INK_DIM, tracking=4, anchor="rm")
    return layer


def about_picture():
    s = SCALE
    layer = base_plate()
    layer.over(BLACK, 0.25)
    emblem(layer, 200, 190, 78)
    label(layer, "QUILLET", 320, 200, size=64, colour=INK, tracking=11, anchor="ls")
    layer.over(AMBER, cv.fill(cv.rounded_rect(layer, 322 * s, 216 * s, 392 * s, 219 * s, 1.5 * s)))
    label(layer, "DRUM ENHANCER", 404, 218, size=13, colour=INK_DIM, kind="regular", tracking=4,
          anchor="lm")
    label(layer, "by TAMBERLO", 322, 250, size=16, colour=INK, kind="sans", tracking=1, anchor="lm")
    credits = [
        "Transient attack, tuned body, filter and mix in one move.",
        "Right-click Filter, Attack, Sustain or Mix to bypass or mute it.",
        "Typefaces: Cantarell, Source Sans Pro, Liberation Mono (SIL Open Font License 1.1).",
    ]
    for row, line in enumerate(credits):
        label(layer, line, 322, 290 + row * 18, size=11, colour=INK_DIM, kind="sans", tracking=0.3,
              anchor="lm")
    return layer


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--contact-sheet", type=pathlib.Path,
                        default=ROOT / "build-artwork" / "contact-sheet.png",
                        help="where the review sheet goes (default: %(default)s)")
    args = parser.parse_args()

    FRAMEWORK_DIR.mkdir(parents=True, exist_ok=True)
    PRODUCT_DIR.mkdir(parents=True, exist_ok=True)

    save_rgba(banner_strip(), FRAMEWORK_DIR / "banner.png")
    save_rgba(settings_strip(), FRAMEWORK_DIR / "settings.png")

    opaque = lambda layer: layer.to_image().convert("RGB")  # noqa: E731
    save_palette(opaque(background()), PRODUCT_DIR / "Background.png")
    save_palette(opaque(about_picture()), PRODUCT_DIR / "About.png")
    save_palette(tune_strip(), PRODUCT_DIR / "KnobTune.png")
    save_palette(filter_strip(), PRODUCT_DIR / "KnobFilter.png")
    for name, accent in KNOB_ACCENTS.items():
        save_palette(knob_strip(2, accent), PRODUCT_DIR / f"{name}.png")
    save_palette(led_strip(), PRODUCT_DIR / "Led.png")
    save_palette(power_strip(), PRODUCT_DIR / "Power.png")

    args.contact_sheet.parent.mkdir(parents=True, exist_ok=True)
    contact_sheet.write(FRAMEWORK_DIR, PRODUCT_DIR, args.contact_sheet, font("bold", 14))
    print(f"artwork: pictures written; contact sheet at {args.contact_sheet}")


if __name__ == "__main__":
    main()
