#!/usr/bin/python3
"""Draws the client's placeholder art and tones: our own shapes, gradients and names (Pillow),
and sine tones written as 16-bit WAV. Nothing is taken from anywhere else.

Run from the repository root:  scripts/make-placeholder-art.py  (uses Debian's python3-pil)
Writes content/Art/... (PNG) and content/Audio/... (WAV). Re-running gives the same files.
"""
import math
import os
import struct
import sys
import wave

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "content", "Art")
AUDIO = os.path.join(ROOT, "content", "Audio")
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
DIGIT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

QUALITIES = [  # name, frame colour, gem colour
    ("common", (150, 150, 150), (220, 220, 220)),
    ("rare", (50, 115, 230), (150, 200, 255)),
    ("epic", (150, 65, 215), (220, 160, 255)),
    ("legendary", (240, 155, 25), (255, 225, 120)),
    ("mythic", (230, 40, 75), (255, 160, 170)),
]


def font(size):
    try:
        return ImageFont.truetype(FONT, size)
    except OSError:
        return ImageFont.load_default()


def digit_font(size):
    try:
        return ImageFont.truetype(DIGIT_FONT, size)
    except OSError:
        return font(size)


def save(img, *parts, colors=64):
    path = os.path.join(ART, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Palette images keep the files small; flat shapes survive the reduction (big gradients ask
    # for more colours so they do not band).
    if colors:
        img = img.quantize(colors=colors, method=Image.Quantize.FASTOCTREE)
    img.save(path, optimize=True)
    return path


def gradient(w, h, top, bottom):
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        d.line([(0, y), (w, y)], fill=c)
    return img


def rounded(w, h, radius, fill, outline=None, width=0):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(img).rounded_rectangle([0, 0, w - 1, h - 1], radius, fill=fill,
                                          outline=outline, width=width)
    return img


def label(img, text, size, fill=(255, 255, 255, 255), y=None):
    d = ImageDraw.Draw(img)
    f = font(size)
    box = d.textbbox((0, 0), text, font=f)
    x = (img.width - (box[2] - box[0])) // 2 - box[0]
    yy = (img.height - (box[3] - box[1])) // 2 - box[1] if y is None else y
    d.text((x, yy), text, font=f, fill=fill)


def backgrounds():
    # Small pictures stretched over the screen: a dusk sky with hills for login, a hall for home.
    bg = gradient(270, 480, (30, 35, 80), (200, 110, 90))
    d = ImageDraw.Draw(bg)
    d.ellipse([170, 250, 230, 310], fill=(255, 210, 140, 255))
    d.polygon([(0, 400), (90, 330), (180, 380), (270, 320), (270, 480), (0, 480)],
              fill=(40, 30, 60, 255))
    save(bg, "Backgrounds", "login_background.png")
    home = gradient(270, 480, (20, 40, 60), (60, 90, 110))
    d = ImageDraw.Draw(home)
    for i in range(5):
        x = 20 + i * 55
        d.rectangle([x, 120, x + 24, 480], fill=(35, 55, 75, 255))
    save(home, "Backgrounds", "home_background.png")


def panels():
    save(rounded(96, 96, 24, (205, 185, 140, 255), (90, 64, 38, 255), 6), "Panels", "panel.png")
    save(rounded(96, 96, 24, (30, 30, 40, 220), (200, 170, 90, 255), 4), "Panels", "panel_dark.png")
    save(rounded(96, 48, 12, (0, 0, 0, 150)), "Panels", "tip_bar.png")


def buttons():
    for name, colour, edge in [("start", (40, 160, 80), (20, 90, 40)),
                               ("blue", (50, 110, 200), (25, 55, 110)),
                               ("grey", (120, 120, 120), (70, 70, 70))]:
        save(rounded(96, 64, 20, colour + (255,), edge + (255,), 5), "Buttons",
             "button_%s.png" % name)
    box = rounded(48, 48, 8, (240, 240, 240, 255), (90, 90, 90, 255), 3)
    save(box, "Buttons", "toggle_box.png")
    check = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    ImageDraw.Draw(check).line([(8, 26), (20, 38), (40, 10)], fill=(230, 50, 25, 255), width=7)
    save(check, "Buttons", "toggle_check.png")


def cards():
    for name, frame, gem in QUALITIES:
        img = rounded(120, 168, 14, (35, 30, 40, 255), frame + (255,), 8)
        d = ImageDraw.Draw(img)
        d.rectangle([16, 16, 103, 110], fill=tuple(c // 3 for c in frame) + (255,))
        d.polygon([(60, 122), (70, 134), (60, 146), (50, 134)], fill=gem + (255,))
        save(img, "Cards", "frame_%s.png" % name)


def icons():
    coin = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    d = ImageDraw.Draw(coin)
    d.ellipse([4, 4, 59, 59], fill=(250, 200, 40, 255), outline=(160, 110, 10, 255), width=4)
    label(coin, "$", 30, (160, 110, 10, 255))
    save(coin, "Icons", "icon_coin.png")
    gem = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    ImageDraw.Draw(gem).polygon([(32, 4), (58, 26), (32, 60), (6, 26)], fill=(80, 200, 240, 255),
                                outline=(20, 90, 140, 255))
    save(gem, "Icons", "icon_diamond.png")
    for name, colour in [("mail", (230, 230, 230)), ("shop", (240, 140, 60)),
                         ("task", (120, 200, 90)), ("settings", (170, 170, 190))]:
        img = rounded(64, 64, 14, colour + (255,), (40, 40, 40, 255), 3)
        label(img, name[0].upper(), 34, (40, 40, 40, 255))
        save(img, "Icons", "icon_%s.png" % name)
    # The red point of the lobby's attention marks: a round red dot with a light rim.
    dot = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    ImageDraw.Draw(dot).ellipse([2, 2, 45, 45], fill=(226, 40, 40, 255),
                                outline=(255, 236, 220, 255), width=4)
    save(dot, "Icons", "red_point.png")


def windows():
    # What the login and home windows show besides panels and buttons.
    age = rounded(96, 120, 10, (30, 150, 70, 255), (255, 255, 255, 255), 4)
    label(age, "12+", 36)
    save(age, "Login", "age_rating.png")
    avatar = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(avatar)
    d.ellipse([2, 2, 93, 93], fill=(70, 90, 130, 255), outline=(230, 200, 120, 255), width=4)
    d.ellipse([30, 18, 66, 54], fill=(230, 210, 190, 255))
    d.pieslice([16, 52, 80, 116], 180, 360, fill=(230, 210, 190, 255))
    save(avatar, "Home", "avatar.png")
    save(rounded(200, 72, 16, (60, 60, 90, 230), (200, 170, 90, 255), 3), "Home", "tab.png")


def vertical_gradient(img, box, top, bottom):
    """Fills `box` of `img` with a top-to-bottom gradient of RGBA colours."""
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        d.line([(x0, y), (x1 - 1, y)], fill=tuple(int(top[i] + (bottom[i] - top[i]) * t)
                                                   for i in range(4)))


def outlined(img, xy, text, size, fill, outline, width):
    d = ImageDraw.Draw(img)
    d.text(xy, text, font=font(size), fill=fill, stroke_width=width, stroke_fill=outline)


def centred_x(img, text, size, width=0):
    d = ImageDraw.Draw(img)
    box = d.textbbox((0, 0), text, font=font(size), stroke_width=width)
    return (img.width - (box[2] - box[0])) // 2 - box[0]


def login():
    """The login window: a dusk scene with a castle, the game's logo, a dark panel with a gold
    frame, the server bar, the agreement check boxes, the start button, the notice and age
    buttons, the content-update bar and the notice sheet (all under content/Art/Login)."""
    # Background at the design size (1080 x 1920), so a frame at that size copies it unscaled;
    # drawn on a 540 x 960 grid, each unit two pixels.
    k = 2
    bg = gradient(540 * k, 960 * k, (18, 20, 58), (235, 130, 90))
    d = ImageDraw.Draw(bg)

    def at(points):
        return [(x * k, y * k) for x, y in points]

    def box(x0, y0, x1, y1):
        return [x0 * k, y0 * k, x1 * k, y1 * k]

    for i in range(70):  # stars in the upper sky, placed by a fixed rule (same file every run)
        x, y = (i * 131) % 540, (i * 197) % 420
        r = 1 + (i % 3 == 0)
        d.ellipse(box(x, y, x + r, y + r), fill=(255, 250, 220, 255))
    d.ellipse(box(372, 112, 468, 208), fill=(90, 80, 120, 255))  # the moon and its halo
    d.ellipse(box(384, 124, 456, 196), fill=(255, 236, 190, 255))
    d.polygon(at([(0, 700), (120, 560), (230, 660), (330, 540), (450, 650), (540, 590),
                  (540, 960), (0, 960)]), fill=(70, 45, 85, 255))
    # The castle on the far hill: a keep between two towers.
    castle = (40, 28, 58, 255)
    d.rectangle(box(200, 560, 340, 640), fill=castle)
    d.rectangle(box(245, 500, 295, 560), fill=castle)
    d.polygon(at([(238, 502), (270, 450), (302, 502)]), fill=castle)
    for x in (185, 325):
        d.rectangle(box(x, 520, x + 30, 640), fill=castle)
        d.polygon(at([(x - 5, 522), (x + 15, 485), (x + 35, 522)]), fill=castle)
    for x, y in ((262, 540), (196, 560), (336, 560)):
        d.rectangle(box(x, y, x + 8, y + 14), fill=(255, 200, 110, 255))
    d.polygon(at([(0, 780), (160, 700), (300, 760), (420, 690), (540, 740), (540, 960),
                  (0, 960)]), fill=(38, 24, 48, 255))
    # Opaque: no alpha channel to blend.
    bg = bg.convert("RGB")
    save(bg, "Login", "login_background.png", colors=None)

    # The logo: the game's name on a banner.
    logo = Image.new("RGBA", (800, 300), (0, 0, 0, 0))
    d = ImageDraw.Draw(logo)
    d.polygon([(40, 170), (760, 170), (720, 215), (760, 260), (40, 260), (80, 215)],
              fill=(120, 30, 40, 255), outline=(250, 210, 120, 255))
    outlined(logo, (centred_x(logo, "暮光对决", 120, 6), 40), "暮光对决", 120,
             (255, 235, 180, 255), (90, 30, 20, 255), 6)
    outlined(logo, (centred_x(logo, "DUSKLINE", 40, 2), 188), "DUSKLINE", 40,
             (255, 230, 170, 255), (60, 20, 20, 255), 2)
    save(logo, "Login", "logo.png")

    # The login panel (sliced on 32 px): dark glass with a gold frame.
    panel = rounded(128, 128, 28, (22, 20, 40, 215), (230, 190, 100, 255), 5)
    ImageDraw.Draw(panel).rounded_rectangle([10, 10, 117, 117], 20, outline=(120, 95, 50, 255),
                                            width=2)
    save(panel, "Login", "panel.png")
    # The notice sheet (sliced on 32 px): parchment with a brown frame.
    sheet = rounded(128, 128, 24, (240, 225, 190, 255), (120, 80, 40, 255), 6)
    save(sheet, "Login", "notice_panel.png")

    # The server bar (sliced on 24 px) and its status light.
    save(rounded(96, 72, 24, (10, 10, 20, 200), (150, 125, 70, 255), 3), "Login",
         "server_bar.png")
    dot = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
    d = ImageDraw.Draw(dot)
    d.ellipse([2, 2, 37, 37], fill=(40, 120, 40, 255))
    d.ellipse([8, 8, 31, 31], fill=(90, 230, 90, 255))
    save(dot, "Login", "server_status.png")

    # The agreement check box and its mark.
    box = rounded(64, 64, 12, (250, 245, 230, 255), (200, 160, 80, 255), 4)
    save(box, "Login", "toggle_box.png")
    check = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    ImageDraw.Draw(check).line([(12, 34), (27, 49), (54, 14)], fill=(40, 170, 70, 255), width=9,
                               joint="curve")
    save(check, "Login", "toggle_check.png")

    # The start button (sliced on 36 px): warm gold to orange with a dark rim.
    start = Image.new("RGBA", (160, 96), (0, 0, 0, 0))
    mask = rounded(160, 96, 36, (255, 255, 255, 255))
    fill = Image.new("RGBA", (160, 96), (0, 0, 0, 0))
    vertical_gradient(fill, (0, 0, 160, 96), (255, 215, 110, 255), (225, 110, 30, 255))
    start.paste(fill, (0, 0), mask)
    ImageDraw.Draw(start).rounded_rectangle([0, 0, 159, 95], 36, outline=(110, 50, 15, 255),
                                            width=5)
    ImageDraw.Draw(start).line([(36, 14), (124, 14)], fill=(255, 245, 200, 255), width=4)
    save(start, "Login", "button_start.png")
    # A small round button (notice, close) and the notice icon.
    save(rounded(96, 96, 30, (60, 45, 80, 230), (230, 190, 100, 255), 4), "Login",
         "button_round.png")
    notice = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    d = ImageDraw.Draw(notice)
    d.rectangle([12, 8, 52, 56], fill=(245, 230, 190, 255), outline=(120, 80, 40, 255), width=3)
    for y in (20, 30, 40):
        d.line([(20, y), (44, y)], fill=(120, 80, 40, 255), width=3)
    save(notice, "Login", "icon_notice.png")
    close = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    d = ImageDraw.Draw(close)
    d.line([(16, 16), (48, 48)], fill=(250, 235, 200, 255), width=8)
    d.line([(48, 16), (16, 48)], fill=(250, 235, 200, 255), width=8)
    save(close, "Login", "icon_close.png")

    # The content-update bar: a dark track and a green fill (both sliced on 16 px).
    save(rounded(64, 32, 14, (15, 15, 25, 230), (150, 125, 70, 255), 2), "Login",
         "progress_track.png")
    save(rounded(64, 32, 14, (90, 210, 110, 255)), "Login", "progress_fill.png")


def tone(path, notes, seconds_each, volume=0.35, rate=22050):
    """Sine notes one after the other with a short fade at each end (no clicks)."""
    frames = bytearray()
    fade = int(rate * 0.01)
    for freq in notes:
        n = int(rate * seconds_each)
        for i in range(n):
            env = min(1.0, i / fade, (n - 1 - i) / fade) if fade else 1.0
            v = volume * env * math.sin(2 * math.pi * freq * i / rate)
            frames += struct.pack("<h", int(v * 32767))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def sounds():
    tone(os.path.join(AUDIO, "Music", "login_theme.wav"), [220, 277, 330, 277], 0.5, 0.25)
    tone(os.path.join(AUDIO, "Music", "home_theme.wav"), [262, 330, 392, 330], 0.5, 0.25)
    tone(os.path.join(AUDIO, "Effects", "click.wav"), [880], 0.06)
    tone(os.path.join(AUDIO, "Effects", "confirm.wav"), [660, 990], 0.08)
    tone(os.path.join(AUDIO, "Effects", "card_flip.wav"), [520, 440, 370], 0.05)


FACTIONS = {  # card art colours by the art name's second word
    "ember": ((120, 30, 20), (240, 120, 50)),
    "grove": ((20, 80, 35), (120, 200, 90)),
    "iron": ((50, 55, 65), (170, 175, 190)),
    "tide": ((15, 45, 110), (80, 170, 230)),
}


def card_arts():
    # One picture per card art name of the card table, 140 x 190 (1.4 x 1.9 world units).
    table = os.path.join(ROOT, "content", "Config", "\u5361\u724c\u6a21\u677f\u8868CardTemplate.csv")
    with open(table, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f]
    column = rows[0].index("ArtResource")
    names = sorted({r[column] for r in rows[1:] if len(r) > column and r[column]})
    for name in names:
        parts = name.split("_")
        dark, light = FACTIONS.get(parts[1], ((60, 60, 60), (200, 200, 200)))
        img = rounded(140, 190, 12, (25, 22, 30, 255), light + (255,), 5)
        inner = gradient(118, 150, light, dark)
        img.alpha_composite(inner, (11, 11))
        d = ImageDraw.Draw(img)
        # An emblem per card kind, drawn from the kind's name so each looks different.
        seed = sum(ord(c) for c in parts[2])
        # The emblem sits high: the lower part of the card is the name's dark band, tall
        # enough for a name on two lines.
        cx, cy, r = 70, 54, 27
        sides = 3 + seed % 4
        points = [(cx + r * math.cos(2 * math.pi * k / sides - math.pi / 2),
                   cy + r * math.sin(2 * math.pi * k / sides - math.pi / 2)) for k in range(sides)]
        d.polygon(points, fill=(255, 255, 255, 200), outline=dark + (255,))
        label(img, parts[-1][-1:].upper() if parts[-1].isdigit() else parts[-1][:1].upper(), 26,
              dark + (255,), y=38)
        d.rectangle([11, 88, 128, 178], fill=(20, 18, 24, 230))
        save(img, "Cards", "Battle", name + ".png")
    back = rounded(140, 190, 12, (40, 30, 70, 255), (200, 170, 90, 255), 6)
    d = ImageDraw.Draw(back)
    for k in range(5):
        d.ellipse([30 + k * 4, 55 + k * 4, 110 - k * 4, 135 - k * 4], outline=(200, 170, 90, 255),
                  width=2)
    save(back, "Battle", "card_back.png")
    loading = rounded(140, 190, 12, (60, 60, 70, 255), (150, 150, 160, 255), 4)
    label(loading, "...", 40, (200, 200, 210, 255))
    save(loading, "Battle", "card_loading.png")


def battle():
    # Digits 0-9 and the minus sign, 38 x 52: white with a dark rim so they read on any art.
    # A number lays its digit pictures 38 pixels apart (centre to centre), so each digit fills
    # its picture's width: a bold face whose figures are about that wide, the figure's own
    # advance centred (a "1" keeps its foot and its place). Narrow figures centred by their ink
    # left wide gaps, and a two-digit score read as two numbers ("1 2").
    f = digit_font(48)
    for k, text in enumerate([str(i) for i in range(10)] + ["-"]):
        img = Image.new("RGBA", (38, 52), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        box = d.textbbox((0, 0), text, font=f)
        x = round((38 - f.getlength(text)) / 2)
        y = (52 - (box[3] - box[1])) // 2 - box[1]
        d.text((x, y), text, font=f, fill=(255, 255, 255, 255), stroke_width=3,
               stroke_fill=(20, 20, 30, 255))
        save(img, "Battle", "digit_%s.png" % ("minus" if text == "-" else text))
    for name, colour in [("power", (230, 120, 30)), ("cost", (40, 110, 220))]:
        img = Image.new("RGBA", (56, 56), (0, 0, 0, 0))
        ImageDraw.Draw(img).ellipse([2, 2, 53, 53], fill=colour + (255,),
                                    outline=(250, 240, 220, 255), width=3)
        save(img, "Battle", "number_bg_%s.png" % name)
    save(rounded(150, 200, 14, (255, 255, 255, 40), (255, 255, 255, 90), 2), "Battle",
         "slot_mark.png")
    save(rounded(150, 200, 14, (0, 0, 0, 110)), "Battle", "slot_shadow.png")
    dust = Image.new("RGBA", (150, 60), (0, 0, 0, 0))
    ImageDraw.Draw(dust).ellipse([5, 10, 145, 55], fill=(220, 200, 160, 120))
    save(dust, "Battle", "slot_dust.png")
    save(rounded(460, 1160, 30, (255, 240, 150, 60), (255, 230, 120, 220), 8), "Battle",
         "zone_tips.png")
    frame = rounded(460, 1160, 30, (20, 25, 40, 150), (120, 140, 190, 255), 5)
    save(frame, "Battle", "zone_frame.png")
    panel = rounded(440, 200, 24, (35, 30, 50, 235), (200, 170, 90, 255), 4)
    save(panel, "Battle", "zone_panel.png")
    destroyed = rounded(440, 200, 24, (60, 20, 20, 235), (140, 60, 60, 255), 4)
    label(destroyed, "X", 80, (200, 80, 80, 255))
    save(destroyed, "Battle", "zone_destroyed.png")
    # Faint light lines laid over the gradient (drawn straight onto it they would punch
    # see-through pixels that show as black streaks), kept unreduced so it does not band.
    board = gradient(390, 693, (25, 30, 55), (55, 35, 45))
    lines = Image.new("RGBA", board.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(lines)
    for k in range(0, 693, 40):
        d.line([(0, k), (390, k + 60)], fill=(255, 255, 255, 12), width=2)
    save(Image.alpha_composite(board, lines).convert("RGB"), "Battle", "board.png", colors=0)
    # The default battle background ("Battlefield/<name>/<name>.png", named by the client's
    # root's defaultBattleBGPNG): the board itself, for maps with their own music.
    save_missing(Image.alpha_composite(board, lines).convert("RGB"),
                 "Battlefield/battle_board/battle_board.png")
    # The result words in the language of the rest of the client.
    for name, text, colour in [("win", "胜利", (250, 210, 80)), ("lose", "失败", (200, 80, 80)),
                               ("draw", "平局", (200, 200, 210)),
                               ("escape", "撤退", (150, 160, 200))]:
        img = rounded(800, 260, 40, (20, 20, 30, 230), colour + (255,), 8)
        label(img, text, 120, colour + (255,))
        save(img, "Battle", "result_%s.png" % name)
    save(Image.new("RGBA", (16, 16), (0, 0, 0, 150)), "Battle", "result_dim.png")


# ---- art the tables name ------------------------------------------------------------------------
# Written under content/ at the addresses the tables derive (folder + name + ".png"), only where no
# file is there yet, so drawn art that replaces a placeholder is never overwritten.

CONTENT = os.path.dirname(ART)
ELEMENTS = [("ember", (200, 70, 40)), ("tide", (40, 110, 200)), ("grove", (60, 150, 70)),
            ("iron", (120, 125, 135))]


def table_rows(name):
    import csv
    with open(os.path.join(CONTENT, "Config", name), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def element_colour(name):
    for element, colour in ELEMENTS:
        if element in name:
            return colour
    return (150, 120, 80)


def save_missing(img, address):
    path = os.path.join(CONTENT, address)
    if os.path.exists(path):
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.quantize(colors=64, method=Image.Quantize.FASTOCTREE).save(path, optimize=True)


def zone_picture(name):
    # A zone's panel once revealed: the panel's own shape and size (so the panel does not jump
    # to a square), tinted by the zone's element; the zone's name and effect are drawn over it.
    c = element_colour(name)
    return rounded(440, 200, 24, tuple(v * 2 // 5 for v in c) + (240,),
                   tuple(min(255, v + 90) for v in c) + (255,), 5)


def portrait(w, h, name):
    # A round portrait with the figure's initial: the art name written across a small disc
    # cannot be read and looks like a fault.
    c = element_colour(name)
    img = rounded(w, h, w // 2, c + (255,), tuple(min(255, v + 80) for v in c) + (255,), 6)
    parts = [p for p in name.split("_") if p not in ("combat", "hand", "king", "cover")]
    label(img, (parts[0][:1] if parts else "?").upper(), w // 2)
    return img


def named_tile(w, h, name, radius=16, title=None):
    c = element_colour(name)
    img = rounded(w, h, radius, c + (255,), tuple(min(255, v + 80) for v in c) + (255,), 4)
    if title:
        label(img, title, max(16, w // 5))
    else:
        label(img, name.replace("_", " "), max(12, w // 12))
    return img


def head_icon(name):
    # A face on a disc of the head's own colour: no text (the item's internal name written over
    # the face reads as a fault on the profile and in the head editor); the colour tells heads apart.
    c = element_colour(name)
    skin, ink = (235, 215, 190, 255), (60, 45, 40, 255)
    img = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([4, 4, 155, 155], fill=c + (255,), outline=(240, 230, 200, 255), width=5)
    d.pieslice([28, 96, 132, 200], 180, 360, fill=tuple(v // 2 for v in c) + (255,))  # shoulders
    d.ellipse([48, 26, 112, 94], fill=skin)                                           # face
    d.chord([46, 20, 114, 66], 180, 360, fill=tuple(v // 3 for v in c) + (255,))     # hair
    d.ellipse([64, 54, 72, 62], fill=ink)                                             # eyes
    d.ellipse([88, 54, 96, 62], fill=ink)
    d.arc([66, 60, 94, 82], 30, 150, fill=ink, width=3)                               # smile
    return img


def head_frame(name, colour):
    # A ring in the quality's colour, open in the middle (the head shows through), no text.
    img = Image.new("RGBA", (176, 176), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([3, 3, 172, 172], 28, outline=colour + (255,), width=12)
    d.rounded_rectangle([14, 14, 161, 161], 22, outline=tuple(min(255, v + 70) for v in colour)
                        + (255,), width=3)
    return img


def king_figure(name):
    """A king's standing figure for the lobby (home, profile, king pages): a lit arch in the
    element's colour and a crowned silhouette, never a bare block (the views write the name)."""
    c = element_colour(name)
    img = gradient(400, 600, tuple(min(255, v + 60) for v in c), tuple(v // 4 for v in c))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([20, 20, 379, 579], 40, outline=(240, 215, 150, 255), width=6)
    d.ellipse([90, 60, 310, 280], fill=tuple(min(255, v + 110) for v in c) + (255,))
    figure = (35, 30, 45, 255)
    d.ellipse([150, 130, 250, 230], fill=figure)                              # head
    d.polygon([(150, 135), (165, 95), (185, 125), (200, 85), (215, 125), (235, 95), (250, 135)],
              fill=(250, 200, 60, 255))                                       # crown
    d.polygon([(120, 520), (145, 250), (255, 250), (280, 520)], fill=figure)  # robe
    d.polygon([(145, 260), (90, 420), (120, 430), (165, 300)], fill=figure)   # arms
    d.polygon([(255, 260), (310, 420), (280, 430), (235, 300)], fill=figure)
    return img


def king_folder(art):
    # A king's folder is its art name after the last underscore (as the king table derives it).
    return art.rsplit("_", 1)[-1]


RANK_TIERS = [  # the rank tiers' logo colours and glyphs (rank_icon_1 ... rank_icon_5)
    ((184, 115, 64), "铜"), ((190, 199, 210), "银"), ((242, 199, 51), "金"),
    ((115, 205, 242), "钻"), ((191, 90, 230), "王")]


def rank_logo(colour, glyph):
    """A tier's logo: a shield in the tier's colour with a light rim, a star above the tier's
    glyph; drawn at twice its shown size so that it stays crisp at 1080 x 1920."""
    w = h = 220
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    shield = [(20, 30), (110, 8), (200, 30), (196, 120), (110, 212), (24, 120)]
    d.polygon(shield, fill=tuple(v // 3 for v in colour) + (255,))
    inner = [(36, 42), (110, 24), (184, 42), (180, 116), (110, 192), (40, 116)]
    d.polygon(inner, fill=colour + (255,))
    d.line(shield + [shield[0]], fill=(250, 240, 210, 255), width=6)
    star = [(110 + 26 * math.cos(math.radians(a)) * (1 if i % 2 == 0 else 0.45),
             56 + 26 * math.sin(math.radians(a)) * (1 if i % 2 == 0 else 0.45))
            for i, a in enumerate(range(-90, 270, 36))]
    d.polygon(star, fill=(255, 250, 230, 255))
    f = font(84)
    box = d.textbbox((0, 0), glyph, font=f)
    d.text(((w - (box[2] - box[0])) / 2 - box[0], 128 - (box[3] - box[1]) / 2 - box[1]), glyph,
           font=f, fill=(30, 24, 36, 255))
    return img


def table_art():
    for tier, (colour, glyph) in enumerate(RANK_TIERS, start=1):
        save_missing(rank_logo(colour, glyph), "Art/Ranks/rank_icon_%d.png" % tier)
    for row in table_rows("战区模板表WarZoneTemplate.csv"):
        if row["ArtResource"]:
            save_missing(zone_picture(row["ArtResource"]),
                         "WarZoneInfoPic/%s.png" % row["ArtResource"])
    kings = table_rows("君主模板表KingTemplate.csv")
    grounds = {r["BattleSceneBg"] for r in table_rows("地图模板表MapTemplate.csv") + kings}
    for ground in sorted(g for g in grounds if g):
        board = gradient(390, 693, element_colour(ground), (30, 30, 40))
        label(board, ground.replace("_", " "), 36, (255, 255, 255, 90))
        save_missing(board, "Battlefield/%s.png" % ground)
    for row in kings:
        for column in ("PictureCombat", "PictureHandcards"):
            if row[column]:
                save_missing(portrait(256, 256, row[column]),
                             "Atalas/KingBattle/%s.png" % row[column])
        if row["RoleInfoSpineCover"]:
            # The cover page's cell: the king's figure, small (its name is the cell's text).
            save_missing(king_figure(row["ArtResource"]).resize((160, 240)),
                         "Atalas/KingBattle/%s/%s.png"
                         % (king_folder(row["ArtResource"]), row["RoleInfoSpineCover"]))
    for row in kings:
        if row["ArtResource"]:
            save_missing(king_figure(row["ArtResource"]), "Art/Kings/%s.png" % row["ArtResource"])
    races = {r["Race"] for r in kings + table_rows("卡牌模板表CardTemplate.csv")}
    for race in sorted(r for r in races if r):
        colour = ELEMENTS[(int(race) - 1) % len(ELEMENTS)][1] if race.isdigit() else (150, 150, 150)
        icon = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
        ImageDraw.Draw(icon).ellipse([2, 2, 61, 61], fill=colour + (255,),
                                     outline=(255, 255, 255, 255), width=3)
        label(icon, race, 30)
        save_missing(icon, "Atalas/Common/General/race_icon_%s.png" % race)
    # Heads (item type 601) and frames (602): a face on a disc of the item's colour, and a ring
    # with its quality's colour; neither writes the item's internal name.
    for row in table_rows("物品模板表ItemTemplate.csv"):
        if row["Type1"] == "601" and row["Icon"]:
            save_missing(head_icon(row["Icon"]), "Atalas/RoleHeadIcon/%s.png" % row["Icon"])
        elif row["Type1"] == "602" and row["Icon"]:
            quality = QUALITIES[min(len(QUALITIES), max(1, int(row["Quality"] or 1))) - 1]
            save_missing(head_frame(row["Icon"], quality[1]),
                         "Atalas/RoleHeadFrame/%s.png" % row["Icon"])
    # The frame shown when a player has none picked: a plain ring too (it was a filled plate that
    # veiled the head under it).
    save_missing(head_frame("default", QUALITIES[0][1]),
                 "Atalas/RoleHeadFrame/role_head_frame_default.png")
    # Item icons carry the item's own name (the language table's), not the icon's file name.
    words = {r["Key"]: r["Text"] for r in table_rows("语言中文简体表LanguageZhCN.csv")}
    names = {}
    for r in table_rows("物品模板表ItemTemplate.csv"):
        if r["Icon"]:
            names.setdefault(r["Icon"], words.get(r["Name"], r["Icon"]))
    icons = set(names) | {r.get("AwardBoxIcon", "") for r in
                          table_rows("活动-日常宝箱表ActivityDailyBox.csv")}
    for icon in sorted(i for i in icons if i):
        tile = named_tile(128, 128, icon, 24, names.get(icon, "宝箱"))
        save_missing(tile, "Atalas/ItemIcon_L/%s.png" % icon)
    # The shop's charge offers.
    for row in table_rows("充值模板表ChargeTemplate.csv"):
        if row.get("Icon"):
            save_missing(named_tile(200, 200, row["Icon"], 24), "Atalas/Home/Shop/%s.png" % row["Icon"])
    # The item cell's quality frame and glow, one per quality (1 common ... 5 mythic).
    for quality, (_, frame, gem) in enumerate(QUALITIES, start=1):
        save_missing(rounded(128, 128, 20, (0, 0, 0, 0), frame + (255,), 8),
                     "Atalas/Common/General/Quality_%d.png" % quality)
        glow = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
        d = ImageDraw.Draw(glow)
        for r in range(60, 0, -6):
            d.ellipse([64 - r, 64 - r, 64 + r, 64 + r], fill=gem + (int(120 * (1 - r / 64)),))
        save_missing(glow, "Atalas/Common/General/Quality_Item_CircleLight_%d.png" % quality)


def main():
    table_art()
    card_arts()
    battle()
    backgrounds()
    panels()
    buttons()
    cards()
    icons()
    windows()
    login()
    sounds()
    total = 0
    for base in (ART, AUDIO):
        for dirpath, _, files in os.walk(base):
            total += sum(os.path.getsize(os.path.join(dirpath, f)) for f in files)
    print("placeholder art and sound written under content/Art and content/Audio (%d KB)"
          % (total // 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())
