#!/usr/bin/env python3
"""Writes the transition cover's art as SVG, one set per version, and renders each to
../../files/transition/<version>/<part>.png. Sets that borrow a part (see the cover's alias table) skip it."""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "files", "transition")

PALETTES = {
    "normal": ("#0B1030", "#5F1AF5", "#15A1C4"),
    "clear": ("#0C1428", "#FFE14D", "#7CF05A"),
    "failed": ("#170A1A", "#FF6B6B", "#FF9731"),
    "cv": ("#140A24", "#E58CFF", "#5F1AF5"),
}
SKIP = {("clear", "bg"), ("clear", "bgover"), ("normal", "lazer")}


def bg(base, a, b):
    lines = "".join(f'<line x1="{x}" y1="0" x2="{x}" y2="720" />' for x in range(0, 1281, 64))
    lines += "".join(f'<line x1="0" y1="{y}" x2="1280" y2="{y}" />' for y in range(0, 721, 64))
    return (1280, 720, f'''
<defs>
 <radialGradient id="h1" cx="0.25" cy="0.3" r="0.7"><stop offset="0" stop-color="{a}" stop-opacity="0.55"/><stop offset="1" stop-color="{a}" stop-opacity="0"/></radialGradient>
 <radialGradient id="h2" cx="0.8" cy="0.75" r="0.6"><stop offset="0" stop-color="{b}" stop-opacity="0.45"/><stop offset="1" stop-color="{b}" stop-opacity="0"/></radialGradient>
</defs>
<rect width="1280" height="720" fill="{base}"/>
<rect width="1280" height="720" fill="url(#h1)"/>
<rect width="1280" height="720" fill="url(#h2)"/>
<g stroke="#2C3866" stroke-opacity="0.35" stroke-width="1">{lines}</g>''')


def bgover(base, a, b):
    streaks = "".join(
        f'<polygon points="{x},0 {x + 40},0 {x - 320},720 {x - 360},720" fill="{a if i % 2 else b}" fill-opacity="{0.05 + 0.03 * (i % 3)}"/>'
        for i, x in enumerate(range(200, 1700, 170)))
    dots = "".join(f'<circle cx="{(i * 397) % 1280}" cy="{(i * 211) % 720}" r="{1 + i % 3}" fill="#F4F6FF" fill-opacity="0.5"/>'
                   for i in range(60))
    return (1280, 720, streaks + dots)


def mask(base, a, b, mirror):
    body = f'''
<defs>
 <linearGradient id="m" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#1A2346"/><stop offset="1" stop-color="{base}"/></linearGradient>
</defs>
<polygon points="0,0 720,0 600,720 0,720" fill="url(#m)"/>
<polyline points="720,0 600,720" stroke="{a}" stroke-width="6" fill="none"/>
<polyline points="690,0 570,720" stroke="{b}" stroke-opacity="0.6" stroke-width="2" fill="none"/>
<g fill="{a}" fill-opacity="0.25">{"".join(f'<rect x="{60 + i * 26}" y="640" width="14" height="40"/>' for i in range(12))}</g>
<rect x="60" y="60" width="220" height="8" fill="{b}"/>
<rect x="60" y="80" width="120" height="4" fill="{a}"/>'''
    if mirror:
        body = f'<g transform="translate(720,0) scale(-1,1)">{body}</g>'
    return (720, 720, body)


def label(base, a, b):
    # The game's mark: a hexagon holding a Z of three strokes, between two bars.
    hexagon = "520,10 630,70 630,190 520,250 410,190 410,70"
    return (1040, 260, f'''
<defs><linearGradient id="l" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="{a}"/><stop offset="1" stop-color="{b}"/></linearGradient></defs>
<rect x="40" y="120" width="330" height="14" fill="url(#l)"/><rect x="670" y="120" width="330" height="14" fill="url(#l)"/>
<rect x="140" y="146" width="230" height="5" fill="{a}" fill-opacity="0.6"/><rect x="670" y="146" width="230" height="5" fill="{b}" fill-opacity="0.6"/>
<polygon points="{hexagon}" fill="{base}" stroke="url(#l)" stroke-width="10"/>
<polyline points="470,80 570,80 470,180 570,180" fill="none" stroke="#F4F6FF" stroke-width="16" stroke-linejoin="miter"/>''')


def chip(base, a, b):
    return (360, 96, f'''
<polygon points="16,0 360,0 360,80 344,96 0,96 0,16" fill="{base}" stroke="{a}" stroke-width="4"/>
<circle cx="48" cy="48" r="12" fill="{a}"/><rect x="84" y="40" width="160" height="16" fill="{b}"/><rect x="256" y="40" width="64" height="16" fill="{a}" fill-opacity="0.6"/>''')


def lazer(base, a, b):
    return (80, 720, f'''
<defs><linearGradient id="z" x1="0" y1="0" x2="1" y2="0">
 <stop offset="0" stop-color="{a}" stop-opacity="0"/><stop offset="0.38" stop-color="{a}" stop-opacity="0.7"/>
 <stop offset="0.5" stop-color="#FFFFFF"/><stop offset="0.62" stop-color="{b}" stop-opacity="0.7"/><stop offset="1" stop-color="{b}" stop-opacity="0"/>
</linearGradient></defs>
<rect width="80" height="720" fill="url(#z)"/>''')


PARTS = {
    "bg": bg,
    "bgover": bgover,
    "maskleft": lambda *c: mask(*c, False),
    "maskright": lambda *c: mask(*c, True),
    "label": label,
    "chip": chip,
    "lazer": lazer,
}

for version, colours in PALETTES.items():
    os.makedirs(os.path.join(OUT, version), exist_ok=True)
    for part, draw in PARTS.items():
        if (version, part) in SKIP:
            continue
        width, height, body = draw(*colours)
        svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">{body}</svg>'
        source = os.path.join(HERE, f"{version}_{part}.svg")
        with open(source, "w") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", source, "-o", os.path.join(OUT, version, part + ".png")], check=True)
