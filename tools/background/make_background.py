#!/usr/bin/python3
"""Draws the editor's background picture, resources/background.png.

The picture is 620 x 720, the editor's design size; its last 43 rows are the
footer strip that the editor pins to the window's bottom edge. The recesses and
captions sit where the editor lays out its controls at that size, so keep them
in step with EditorLayout when the layout moves.

Run with Debian's Python and Pillow (package python3-pil):
    /usr/bin/python3 tools/background/make_background.py
"""

import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

WIDTH, HEIGHT = 620, 720
FOOTER = 43
SS = 3  # drawn at three times the size, then reduced, for smooth edges

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "background.png")


def font(size, bold=True):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(os.path.join(FONT_DIR, name), int(size * SS))


def sc(*values):
    return [v * SS for v in values]


def vertical_gradient(w, h, stops):
    """An RGB image whose rows run through the (position, colour) stops."""
    img = Image.new("RGB", (w, h))
    px = img.load()
    for y in range(h):
        t = y / max(1, h - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                f = (t - p0) / max(1e-9, p1 - p0)
                col = tuple(int(c0[i] + (c1[i] - c0[i]) * f) for i in range(3))
                break
        for x in range(w):
            px[x, y] = col
    return img


def blurred_mask(size, draw_fn, radius):
    mask = Image.new("L", size, 0)
    draw_fn(ImageDraw.Draw(mask))
    return mask.filter(ImageFilter.GaussianBlur(radius * SS))


def paste_colour(base, colour, mask):
    base.paste(Image.new("RGB", base.size, colour), (0, 0), mask)


def recess_rounded(base, box, radius, depth=1.0, fill=(12, 12, 13)):
    """A panel sunk into the surface: dark fill, inner shadow at the top, a
    faint light lip at the bottom edge."""
    x0, y0, x1, y1 = sc(*box)
    r = radius * SS
    size = base.size
    # soft outer shadow so the edge reads as cut into the surface
    paste_colour(base, (0, 0, 0), blurred_mask(size, lambda d: d.rounded_rectangle((x0 - SS, y0 - SS, x1 + SS, y1 + 2 * SS), r + SS, fill=int(90 * depth)), 2.0))
    d = ImageDraw.Draw(base)
    d.rounded_rectangle((x0, y0, x1, y1), r, fill=fill)
    inner = Image.new("L", size, 0)
    di = ImageDraw.Draw(inner)
    di.rounded_rectangle((x0, y0, x1, y1), r, fill=255)
    di.rounded_rectangle((x0, y0 + 5 * SS, x1, y1 + 6 * SS), r, fill=0)
    inner = ImageChops.multiply(inner.filter(ImageFilter.GaussianBlur(3 * SS)), blurred_mask(size, lambda dd: dd.rounded_rectangle((x0, y0, x1, y1), r, fill=int(200 * depth)), 0.3))
    paste_colour(base, (0, 0, 0), inner)
    d.rounded_rectangle((x0, y0, x1, y1), r, outline=(46, 48, 50), width=SS)
    d.rounded_rectangle((x0 + SS, y0 + SS, x1 - SS, y1 - SS), max(1, r - SS), outline=(4, 4, 5), width=SS)


def well_circle(base, cx, cy, radius):
    """A round socket for a knob: a shadowed hole with a thin bright rim."""
    size = base.size
    cx, cy, r = cx * SS, cy * SS, radius * SS
    paste_colour(base, (0, 0, 0), blurred_mask(size, lambda d: d.ellipse((cx - r - 2 * SS, cy - r, cx + r + 2 * SS, cy + r + 4 * SS), fill=150), 3.0))
    d = ImageDraw.Draw(base)
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(9, 9, 10))
    d.ellipse((cx - r, cy - r, cx + r, cy + r), outline=(52, 54, 57), width=SS)
    # upper edge darker: light comes from above
    d.arc((cx - r + SS, cy - r + SS, cx + r - SS, cy + r - SS), 200, 340, fill=(0, 0, 0), width=2 * SS)


def tick_ring(base, cx, cy, radius, count, start_deg=-150, end_deg=150, length=4, colour=(70, 74, 78)):
    import math

    d = ImageDraw.Draw(base)
    for k in range(count):
        a = math.radians(start_deg + (end_deg - start_deg) * k / (count - 1))
        r0, r1 = radius, radius + (length if k in (0, count - 1, count // 2) else length * 0.6)
        x0, y0 = cx + r0 * math.sin(a), cy - r0 * math.cos(a)
        x1, y1 = cx + r1 * math.sin(a), cy - r1 * math.cos(a)
        d.line(sc(x0, y0, x1, y1), fill=colour, width=max(1, int(1.2 * SS)))


def caption(base, text, cx, y, size=9, colour=(150, 156, 160), spacing=1.6):
    """A centred caption in spaced capitals, with a dark engraved shadow."""
    d = ImageDraw.Draw(base)
    f = font(size)
    widths = [d.textlength(ch, font=f) for ch in text]
    total = sum(widths) + spacing * SS * (len(text) - 1)
    x = cx * SS - total / 2
    for ch, w in zip(text, widths):
        d.text((x, y * SS + SS), ch, font=f, fill=(0, 0, 0))
        d.text((x, y * SS), ch, font=f, fill=colour)
        x += w + spacing * SS


def main():
    random.seed(620720)
    W, H = WIDTH * SS, HEIGHT * SS
    body_h = HEIGHT - FOOTER

    # Surface: charcoal, a little lighter towards the top, with a faint vertical brush.
    base = vertical_gradient(W, H, [(0.0, (38, 40, 43)), (0.35, (27, 28, 31)), (1.0, (18, 19, 21))])
    brush = Image.effect_noise((W // 6, 8), 22).resize((W, H), Image.BILINEAR)
    base = Image.blend(base, Image.merge("RGB", (brush, brush, brush)), 0.035)

    d = ImageDraw.Draw(base)

    # Title bar (rows 0..35): darker band with the name on the left and a cyan rule.
    d.rectangle(sc(0, 0, WIDTH, 36), fill=(16, 17, 19))
    d.line(sc(0, 36, WIDTH, 36), fill=(0, 0, 0), width=SS)
    d.line(sc(0, 37, WIDTH, 37), fill=(52, 55, 58), width=SS)
    d.text(sc(18, 7), "TANDRO", font=font(17), fill=(0, 0, 0))
    d.text(sc(18, 6), "TANDRO", font=font(17), fill=(230, 236, 238))
    tw = d.textlength("TANDRO", font=font(17)) / SS
    d.text(sc(18 + tw + 10, 12), "LOW-END PHASE ALIGNMENT", font=font(8.5, bold=False), fill=(0, 150, 160))
    d.line(sc(18, 31, 18 + tw, 31), fill=(0, 200, 210), width=max(1, int(1.5 * SS)))

    # Control row strip behind the tooltips, A/B, undo/redo, menu and preset controls.
    recess_rounded(base, (8, 45, 612, 67), 5, depth=0.7, fill=(15, 16, 18))
    d = ImageDraw.Draw(base)

    # Main panel holding the knobs and buttons.
    recess_rounded(base, (8, 72, 612, 238), 10, depth=0.5, fill=(23, 24, 27))

    # Knob sockets: frequency (centre 310, 136), threshold and width (centres 182/430, 174).
    well_circle(base, 310, 136, 63)
    well_circle(base, 182, 174, 35)
    well_circle(base, 430, 174, 35)
    tick_ring(base, 310, 136, 65, 11, length=5)
    tick_ring(base, 182, 174, 37, 11, length=4)
    tick_ring(base, 430, 174, 37, 11, length=4)

    caption(base, "FREQUENCY", 310, 204, size=8.5)
    caption(base, "THRESHOLD", 182, 213, size=7.5)
    caption(base, "WIDTH", 430, 213, size=7.5)
    caption(base, "CHANNEL", 69, 129, size=7.5)
    caption(base, "LISTEN", 551, 93, size=7.5)
    caption(base, "MONITOR", 551, 168, size=7.5)

    # Button beds: the buttons glow onto a slightly darker plate.
    for box in ((24, 139, 114, 193), (506, 102, 596, 152), (506, 177, 596, 227)):
        recess_rounded(base, box, 8, depth=0.45, fill=(19, 20, 22))

    # Power button slot below the frequency knob.
    recess_rounded(base, (264, 222, 356, 257), 17, depth=0.8, fill=(12, 12, 13))

    # Correlation display bay, below the display's top edge (268): the display
    # covers it, and the window folded to 317 rows shows plain surface above
    # the footer instead of a cut-off panel.
    recess_rounded(base, (10, 282, 610, 667), 8, depth=1.0, fill=(11, 11, 12))
    d = ImageDraw.Draw(base)
    for k in range(1, 8):
        y = 282 + 385 * k / 8
        d.line(sc(16, y, 604, y), fill=(20, 21, 23), width=SS)
    for k in range(1, 12):
        x = 10 + 600 * k / 12
        d.line(sc(x, 286, x, 663), fill=(17, 18, 20), width=SS)

    # Footer strip (the last 43 rows): its own band, pinned to the bottom by the editor.
    fy = body_h
    footer = vertical_gradient(W, FOOTER * SS, [(0.0, (22, 23, 25)), (1.0, (10, 10, 11))])
    base.paste(footer, (0, fy * SS))
    d = ImageDraw.Draw(base)
    d.line(sc(0, fy, WIDTH, fy), fill=(0, 0, 0), width=SS)
    d.line(sc(0, fy + 1, WIDTH, fy + 1), fill=(48, 50, 53), width=SS)
    d.text(sc(18, fy + 15), "MEROVANE", font=font(10), fill=(120, 126, 130))
    d.text(sc(WIDTH - 120, fy + 16), "TANDRO  2.1.0", font=font(8.5, bold=False), fill=(90, 96, 100))
    d.ellipse(sc(WIDTH / 2 - 3, fy + 19, WIDTH / 2 + 3, fy + 25), fill=(0, 130, 140))

    out = base.resize((WIDTH, HEIGHT), Image.LANCZOS)
    out = out.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).convert("RGB")
    out.save(os.path.abspath(OUT), optimize=True)
    print("wrote", os.path.abspath(OUT), os.path.getsize(OUT), "bytes")


if __name__ == "__main__":
    main()
