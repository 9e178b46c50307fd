"""A review sheet of the written pictures: the face as the editor composes
it, the about panel with its version line, and frames 0, 30 and 60 (every
frame of the short strips) of each strip in each column, at full size."""

from PIL import Image, ImageDraw

from face import FACE_HEIGHT, FACE_WIDTH, WIDGET_TABLE, VERSION_LINE_AREAS

SHEET_BACKGROUND = (58, 60, 64)
CAPTION = (220, 222, 226)
MARGIN = 24
VERSION_TEXT = "VERSION 3.0.0 BUILD 332"

# The frame each widget shows in the composed face: a plausible mid-session state.
FACE_FRAMES = {"Tune": (26, 0), "Power": (1, 0), "Led": (48, 0), "Filter": (3, 0),
               "Attack": (38, 0), "Sustain": (22, 1), "Mix": (44, 0)}


def frame_of(strip, frames, columns, index, column):
    width, height = strip.width // columns, strip.height // frames
    return strip.crop((column * width, index * height, (column + 1) * width, (index + 1) * height))


def checker(size, cell=8):
    image = Image.new("RGBA", size, (70, 72, 76, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, size[1], cell):
        for x in range((y // cell % 2) * cell, size[0], 2 * cell):
            draw.rectangle((x, y, x + cell - 1, y + cell - 1), fill=(84, 86, 90, 255))
    return image


def composed_face(product_dir):
    face = Image.open(product_dir / "Background.png").convert("RGBA").resize(
        (FACE_WIDTH, FACE_HEIGHT), Image.Resampling.LANCZOS)
    for name, widget in WIDGET_TABLE.items():
        strip = Image.open(product_dir / widget.image).convert("RGBA")
        index, column = FACE_FRAMES[name]
        frame = frame_of(strip, widget.frames, widget.columns, index, column)
        b = widget.bounds
        face.alpha_composite(frame.resize((b.width, b.height), Image.Resampling.LANCZOS), (b.x, b.y))
    return face


def about_with_version(product_dir, font):
    about = Image.open(product_dir / "About.png").convert("RGBA").resize(
        (FACE_WIDTH, FACE_HEIGHT), Image.Resampling.LANCZOS)
    draw = ImageDraw.Draw(about)
    for area in VERSION_LINE_AREAS:
        draw.text((area.x, area.y), VERSION_TEXT, fill=(255, 255, 255), font=font)
    return about


def strip_cells(framework_dir, product_dir):
    cells = []
    for name, widget in WIDGET_TABLE.items():
        strip = Image.open(product_dir / widget.image).convert("RGBA")
        indices = range(widget.frames) if widget.frames <= 4 else (0, 30, 60)
        for column in range(widget.columns):
            for index in indices:
                cells.append((f"{name} {index}/{column}",
                              frame_of(strip, widget.frames, widget.columns, index, column)))
    for name in ("banner", "settings"):
        strip = Image.open(framework_dir / f"{name}.png").convert("RGBA")
        for index in range(2):
            cells.append((f"{name} {index}", frame_of(strip, 2, 1, index, 0)))
    return cells


def write(framework_dir, product_dir, path, font):
    face = composed_face(product_dir)
    about = about_with_version(product_dir, font)
    cells = strip_cells(framework_dir, product_dir)

    width = 2 * FACE_WIDTH + 3 * MARGIN
    rows, x, y, row_height = [], MARGIN, 0, 0
    for caption, image in cells:
        if x + image.width + MARGIN > width:
            x, y, row_height = MARGIN, y + row_height + 30, 0
        rows.append((caption, image, x, y))
        x += image.width + MARGIN
        row_height = max(row_height, image.height)
    top = FACE_HEIGHT + 2 * MARGIN + 20
    height = top + y + row_height + 30 + MARGIN

    sheet = Image.new("RGBA", (width, height), SHEET_BACKGROUND + (255,))
    draw = ImageDraw.Draw(sheet)
    sheet.alpha_composite(face, (MARGIN, MARGIN + 20))
    sheet.alpha_composite(about, (2 * MARGIN + FACE_WIDTH, MARGIN + 20))
    draw.text((MARGIN, MARGIN - 4), "face (half size, as the editor draws it)", fill=CAPTION, font=font)
    draw.text((2 * MARGIN + FACE_WIDTH, MARGIN - 4), "about panel with its version line", fill=CAPTION,
              font=font)
    for caption, image, cx, cy in rows:
        tile = checker(image.size)
        tile.alpha_composite(image)
        sheet.alpha_composite(tile, (cx, top + cy + 22))
        draw.text((cx, top + cy + 2), caption, fill=CAPTION, font=font)
    sheet.convert("RGB").save(path, optimize=True)
