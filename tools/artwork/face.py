"""Geometry of the editor's 800 x 400 face, in editor pixels.

The pictures are drawn at SCALE times these sizes. The bounds are those at
which the editor places each widget; the background's labels are laid out
around them.
"""

from dataclasses import dataclass

SCALE = 2
FACE_WIDTH = 800
FACE_HEIGHT = 400

# The Filter knob's frames, in the order of the parameter's choices.
FILTER_TYPES = ("Low Pass", "Band Pass", "High Pass", "Scoop")

# Tune spans 96 semitones.
TUNE_OCTAVES = 8


@dataclass(frozen=True)
class Bounds:
    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    @property
    def centre(self):
        return self.x + self.width / 2.0, self.y + self.height / 2.0


@dataclass(frozen=True)
class Widget:
    image: str
    bounds: Bounds
    frames: int
    columns: int


WIDGET_TABLE = {
    "Tune": Widget("KnobTune.png", Bounds(42, 54, 200, 192), 61, 1),
    "Power": Widget("Power.png", Bounds(213, 46, 52, 56), 2, 1),
    "Led": Widget("Led.png", Bounds(213, 208, 44, 44), 61, 1),
    "Filter": Widget("KnobFilter.png", Bounds(304, 104, 100, 100), 4, 2),
    "Attack": Widget("KnobAttack.png", Bounds(414, 104, 100, 100), 61, 2),
    "Sustain": Widget("KnobSustain.png", Bounds(524, 104, 100, 100), 61, 2),
    "Mix": Widget("KnobMix.png", Bounds(634, 104, 100, 100), 61, 2),
}

WIDGETS = {name: widget.bounds for name, widget in WIDGET_TABLE.items()}
WIDGETS["AboutHotspot"] = Bounds(105, 300, 90, 90)

# Where the about panel's version line can stand: the product's place at the
# left edge, 50 pixels above the bottom of the 429-pixel window, and the
# framework's default 115 pixels in from the top right.
VERSION_LINE_AREAS = (Bounds(0, 379, 190, 14), Bounds(500, 115, 185, 14))
