#!/usr/bin/python3
"""Draws the tutorial's placeholder art (Pillow): the battle's pointing hand, a glove with its
fingertip at the picture's top left quarter, so the hand points at what it stands on.
Run from the repository root:  scripts/make-guide-art.py  (uses Debian's python3-pil)
Writes content/Art/Battle/guide_hand.png. Re-running gives the same file.
"""
import os

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "Art", "Battle", "guide_hand.png")

SIZE = 240
SKIN = (255, 214, 150, 255)
CUFF = (236, 112, 36, 255)
LINE = (60, 32, 16, 255)


def hand():
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    w = 10  # outline width
    # The pointing finger, up and to the left from the palm, its tip near the middle of the top.
    d.rounded_rectangle((92, 16, 142, 132), radius=25, fill=SKIN, outline=LINE, width=w)
    # The palm with the folded fingers.
    d.rounded_rectangle((76, 100, 206, 196), radius=34, fill=SKIN, outline=LINE, width=w)
    for x in (130, 160):
        d.line((x, 112, x, 150), fill=LINE, width=6)
    # The thumb along the palm's left side.
    d.rounded_rectangle((50, 118, 104, 164), radius=22, fill=SKIN, outline=LINE, width=w)
    # The cuff.
    d.rounded_rectangle((88, 188, 200, 232), radius=12, fill=CUFF, outline=LINE, width=w)
    # Redraw the finger's inner part over the palm's outline so the finger reads as one piece.
    d.rounded_rectangle((102, 96, 132, 124), radius=8, fill=SKIN)
    return img


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    hand().quantize(colors=32, method=Image.Quantize.FASTOCTREE).save(OUT, optimize=True)
    print(OUT)


if __name__ == "__main__":
    main()
