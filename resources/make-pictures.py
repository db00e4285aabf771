#!/usr/bin/env python3
"""Draws the start window's picture and the program icon with ImageMagick.

Run from anywhere; writes splash.jpg (416 x 293 baseline JPEG, three
components) and aobing.ico (one 64 x 64 image, 32 bits per pixel) beside
this script. Needs ImageMagick's convert and fonts-wqy-microhei.
"""
import os
import random
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# The real ImageMagick; a wrapper of the same name may come first on PATH.
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def run(*args):
    subprocess.run([CONVERT, *args], check=True)


def stars(count, width, height, seed):
    # A fixed seed keeps the picture the same on every run.
    rng = random.Random(seed)
    draws = []
    for _ in range(count):
        x, y = rng.randrange(width), rng.randrange(int(height * 0.62))
        r = rng.choice([0.6, 0.8, 1.0, 1.0, 1.4, 1.8])
        shade = rng.choice(["#ffffff", "#dff3ff", "#fff2c8", "#bfe6ff"])
        draws += ["-fill", shade, "-draw", f"circle {x},{y} {x + r:.1f},{y}"]
    return draws


def snowflake(cx, cy, radius, colour, stroke):
    # Six arms with two pairs of barbs each: an ice crystal of simple lines.
    import math
    lines = []
    for k in range(6):
        a = math.radians(60 * k + 90)
        ex, ey = cx + radius * math.cos(a), cy - radius * math.sin(a)
        lines.append(f"line {cx},{cy} {ex:.1f},{ey:.1f}")
        for t, barb in ((0.55, 0.32), (0.8, 0.2)):
            bx, by = cx + radius * t * math.cos(a), cy - radius * t * math.sin(a)
            for side in (-1, 1):
                b = a + side * math.radians(40)
                lines.append(
                    f"line {bx:.1f},{by:.1f} {bx + radius * barb * math.cos(b):.1f},"
                    f"{by - radius * barb * math.sin(b):.1f}")
    return ["-stroke", colour, "-strokewidth", str(stroke), "-fill", "none",
            "-draw", " ".join(lines), "-stroke", "none"]


def splash(path):
    w, h = 416, 293
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "splash.png")
        run("-size", f"{w}x{h}", "gradient:#050a24-#1d5f8f",
            # aurora band
            "(", "-size", f"{w}x{h}", "xc:none", "-fill", "#4fe0c855",
            "-draw", "ellipse 120,120 260,26 190,350", "-blur", "0x18", ")",
            "-composite",
            # moon with its shadow cut out
            "-fill", "#fff4d0", "-draw", "circle 352,52 352,80",
            "-fill", "#0a1636", "-draw", "circle 364,46 364,72",
            *stars(90, w, h, 300),
            # ice mountains, back and front
            "-fill", "#2b6e9c", "-draw", "polygon 0,230 60,170 110,205 170,150 240,210 300,165 360,200 416,175 416,293 0,293",
            "-fill", "#9fd8f5", "-draw", "polygon 0,250 50,215 95,240 150,200 205,245 265,215 320,248 380,222 416,240 416,293 0,293",
            "-fill", "#e9f8ff", "-draw", "polygon 150,200 165,212 158,214 172,226 150,214 136,212",
            "-fill", "#e9f8ff", "-draw", "polygon 265,215 278,225 270,226 282,236 263,226 252,224",
            # gold horizon line
            "-fill", "#d9a93a", "-draw", "rectangle 0,262 416,265",
            "-fill", "#0b2244", "-draw", "rectangle 0,266 416,293",
            *snowflake(60, 70, 34, "#cdefff", 3),
            *snowflake(60, 70, 34, "#ffffff", 1),
            # title, gold with a dark edge
            "-font", FONT, "-gravity", "north",
            "-pointsize", "34", "-fill", "#1a1405", "-annotate", "+2+106", "岚川300英雄 奥冰脚本",
            "-fill", "#ffd24a", "-stroke", "#7a5310", "-strokewidth", "1",
            "-annotate", "+0+104", "岚川300英雄 奥冰脚本", "-stroke", "none",
            "-pointsize", "15", "-fill", "#cdefff", "-annotate", "+0+152", "冰雪之夜 · 自动挂机 · Ver 1.0",
            "-pointsize", "12", "-fill", "#f0d890", "-gravity", "south", "-annotate", "+0+8",
            "正在启动，请稍候……",
            png)
        run(png, "-colorspace", "sRGB", "-type", "TrueColor", "-interlace", "none",
            "-strip", "-quality", "92", "-sampling-factor", "2x2,1x1,1x1", f"jpeg:{path}")


def icon(path):
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "icon.png")
        run("-size", "64x64", "xc:none",
            "-fill", "#0b2a5a", "-stroke", "#d9a93a", "-strokewidth", "3",
            "-draw", "roundrectangle 2,2 61,61 12,12", "-stroke", "none",
            *snowflake(32, 32, 22, "#8fdcff", 5),
            *snowflake(32, 32, 22, "#ffffff", 2),
            "-fill", "#ffd24a", "-draw", "circle 32,32 32,37",
            png)
        run(png, "-define", "icon:auto-resize=64", "-type", "TrueColorAlpha",
            "-depth", "8", f"ico:{path}")


if __name__ == "__main__":
    splash(os.path.join(HERE, "splash.jpg"))
    icon(os.path.join(HERE, "aobing.ico"))
