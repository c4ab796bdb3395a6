#!/usr/bin/env python3
"""Lawnguard's battle scene art: the backdrop, the lawn and the scene's small pieces.

Writes into assets/scenes/art/, each picture with its ".meta" file (256 pixels per unit: one lawn
cell's height is 256 units of art):

  BattleBackdrop.svg   x -7.1..7.1, y -3..3 of the battle's world (the house and its porch, whose
                       front edge is the house line x -5.1, the stone path where the mowers wait,
                       the hedge above the lawn, the flower bed below it, the yard at the right)
  Lawn.svg             the 5 x 9 cells in two shades, x -4.5..2.7, y 2.3..-2.7
  RowSelect.svg, ColSelect.svg   the drag highlights (pivots set so that the battle controller's
                       positions, y = 1.75 - row and x = 0.8 col - 4.08, cover the cell's row and
                       column exactly)
  ShovelSlot.svg, Shovel.svg (pivot at the blade's tip), HpToggle.svg, SunCounter.svg,
  DefeatBanner.svg     the top bar's pieces and the defeat banner; their words are set by the game

    python3 tools/art/battle_scene.py            # write every file (only changed ones are touched)
    python3 tools/art/battle_scene.py --check    # exit 1 when a written file is out of date

Only the SVG subset of assets/ART_STYLE.md is used. The random layout (pebbles, blossoms, stones)
comes from fixed seeds, so the output is the same on every run.
"""

import argparse
import math
import os
import random
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "scenes", "art")
O = "#2B2233"  # the outline colour


def backdrop():
    random.seed(7)
    W, H = 3636, 1536

    def X(x):
        return (x + 7.1) * 256

    def Y(y):
        return (3.0 - y) * 256

    out = []
    a = out.append
    a(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">')
    a('''  <defs>
    <linearGradient id="garden" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="1536">
      <stop offset="0%" stop-color="#6CC04A"/>
      <stop offset="100%" stop-color="#3E8E41"/>
    </linearGradient>
    <linearGradient id="hedge" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="190">
      <stop offset="0%" stop-color="#A8E063"/>
      <stop offset="55%" stop-color="#6CC04A"/>
      <stop offset="100%" stop-color="#3E8E41"/>
    </linearGradient>
    <linearGradient id="wall" gradientUnits="userSpaceOnUse" x1="70" y1="0" x2="300" y2="0">
      <stop offset="0%" stop-color="#FFF8E6"/>
      <stop offset="100%" stop-color="#F2E6C8"/>
    </linearGradient>
    <linearGradient id="roof" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="96" y2="0">
      <stop offset="0%" stop-color="#EF5B5B"/>
      <stop offset="100%" stop-color="#C62E40"/>
    </linearGradient>
    <linearGradient id="deck" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="1536">
      <stop offset="0%" stop-color="#D9A066"/>
      <stop offset="100%" stop-color="#A8733F"/>
    </linearGradient>
    <linearGradient id="yard" gradientUnits="userSpaceOnUse" x1="2500" y1="0" x2="3636" y2="1536">
      <stop offset="0%" stop-color="#D9A066"/>
      <stop offset="100%" stop-color="#B98550"/>
    </linearGradient>
    <linearGradient id="path" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="1536">
      <stop offset="0%" stop-color="#C9CDD2"/>
      <stop offset="100%" stop-color="#9AA0A6"/>
    </linearGradient>
    <linearGradient id="soil" gradientUnits="userSpaceOnUse" x1="0" y1="1450" x2="0" y2="1536">
      <stop offset="0%" stop-color="#A8733F"/>
      <stop offset="100%" stop-color="#7A4E2D"/>
    </linearGradient>
    <radialGradient id="doorGlass" gradientUnits="userSpaceOnUse" cx="215" cy="770" r="30">
      <stop offset="0%" stop-color="#FFFFFF"/>
      <stop offset="50%" stop-color="#BDE8FF"/>
      <stop offset="100%" stop-color="#62B6F0"/>
    </radialGradient>
  </defs>''')
    # Ground everywhere (the lawn sprite covers its own part).
    a(f'  <rect x="0" y="0" width="{W}" height="{H}" fill="url(#garden)"/>')

    # --- the yard at the right, where the line-up stands ---
    yx = X(2.7)
    a(f'  <rect x="{yx:.0f}" y="0" width="{W-yx:.0f}" height="{H}" fill="url(#yard)"/>')
    # worn patches and pebbles, kept off the middle band where the zombies stand
    for i in range(9):
        cx = random.uniform(yx + 60, W - 60); cy = random.choice([random.uniform(200, 420), random.uniform(1150, 1420)])
        a(f'  <ellipse cx="{cx:.0f}" cy="{cy:.0f}" rx="{random.uniform(70,140):.0f}" ry="{random.uniform(24,44):.0f}" fill="#A8733F" opacity="0.35"/>')
    for i in range(26):
        cx = random.uniform(yx + 50, W - 30); cy = random.uniform(190, 1440)
        if 520 < cy < 1100 and random.random() < 0.7: continue
        rx = random.uniform(10, 22); ry = rx * random.uniform(0.6, 0.8)
        a(f'  <ellipse cx="{cx:.0f}" cy="{cy:.0f}" rx="{rx:.0f}" ry="{ry:.0f}" fill="#9AA0A6" stroke="{O}" stroke-width="4"/>')
        a(f'  <ellipse cx="{cx-rx*0.3:.0f}" cy="{cy-ry*0.35:.0f}" rx="{rx*0.35:.0f}" ry="{ry*0.25:.0f}" fill="#FFFFFF" opacity="0.5"/>')
    # weed tufts
    def tuft(cx, cy, s=1.0, col="#6CC04A"):
        a(f'  <path d="M{cx-18*s:.0f} {cy:.0f} Q{cx-14*s:.0f} {cy-30*s:.0f} {cx-26*s:.0f} {cy-48*s:.0f} M{cx:.0f} {cy:.0f} Q{cx+2*s:.0f} {cy-40*s:.0f} {cx-4*s:.0f} {cy-62*s:.0f} M{cx+16*s:.0f} {cy:.0f} Q{cx+16*s:.0f} {cy-30*s:.0f} {cx+30*s:.0f} {cy-46*s:.0f}" fill="none" stroke="{O}" stroke-width="{16*s:.0f}" stroke-linecap="round"/>')
        a(f'  <path d="M{cx-18*s:.0f} {cy:.0f} Q{cx-14*s:.0f} {cy-30*s:.0f} {cx-26*s:.0f} {cy-48*s:.0f} M{cx:.0f} {cy:.0f} Q{cx+2*s:.0f} {cy-40*s:.0f} {cx-4*s:.0f} {cy-62*s:.0f} M{cx+16*s:.0f} {cy:.0f} Q{cx+16*s:.0f} {cy-30*s:.0f} {cx+30*s:.0f} {cy-46*s:.0f}" fill="none" stroke="{col}" stroke-width="{7*s:.0f}" stroke-linecap="round"/>')
    for (cx, cy) in [(2700, 330), (3050, 260), (3420, 390), (2820, 1300), (3200, 1390), (3530, 1220), (2630, 1080)]:
        tuft(cx, cy, random.uniform(0.8, 1.1), random.choice(["#6CC04A", "#A8E063"]))
    # a weathered picket fence along the top and bottom of the yard, a few pickets missing or leaning
    def picket(x, ytop, ybot, lean=0):
        w = 46
        a(f'  <g transform="rotate({lean} {x+w/2:.0f} {ybot:.0f})">')
        a(f'    <path d="M{x:.0f} {ybot:.0f} L{x:.0f} {ytop+22:.0f} L{x+w/2:.0f} {ytop:.0f} L{x+w:.0f} {ytop+22:.0f} L{x+w:.0f} {ybot:.0f} Z" fill="#C9CDD2" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>')
        a(f'    <path d="M{x+10:.0f} {ytop+30:.0f} L{x+10:.0f} {ybot-12:.0f}" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.5"/>')
        a('  </g>')
    for row, (ytop, ybot) in enumerate([(14, 176), (1440, 1530)]):
        rail_y = ytop + (ybot - ytop) * 0.55
        a(f'  <rect x="{yx+40:.0f}" y="{rail_y-12:.0f}" width="{W-yx-40:.0f}" height="24" rx="8" fill="#A8733F" stroke="{O}" stroke-width="6"/>')
        x = yx + 56
        k = 0
        while x < W - 20:
            k += 1
            if (k + row) % 7 == 4:  # a missing picket
                x += 70; continue
            lean = [0, 0, -6, 0, 5, 0, 0][(k + row) % 7]
            picket(x, ytop, ybot, lean)
            x += 70
    # a bare, crooked bush at the top right and a signpost at the bottom right
    a(f'  <path d="M3480 300 C3470 250 3440 230 3400 210 M3476 270 C3500 240 3530 232 3560 236 M3480 300 L3484 380" fill="none" stroke="{O}" stroke-width="20" stroke-linecap="round"/>')
    a(f'  <path d="M3480 300 C3470 250 3440 230 3400 210 M3476 270 C3500 240 3530 232 3560 236 M3480 300 L3484 380" fill="none" stroke="#7A4E2D" stroke-width="8" stroke-linecap="round"/>')
    a(f'  <ellipse cx="3484" cy="384" rx="40" ry="10" fill="{O}" opacity="0.2"/>')
    a(f'  <rect x="3378" y="1250" width="18" height="150" fill="#A8733F" stroke="{O}" stroke-width="6"/>')
    a(f'  <path d="M3300 1240 L3470 1226 L3498 1262 L3470 1296 L3300 1304 Z" fill="#D9A066" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>')
    a(f'  <path d="M3330 1262 L3450 1254 M3330 1280 L3430 1274" stroke="#7A4E2D" stroke-width="5" stroke-linecap="round" opacity="0.7"/>')
    a(f'  <ellipse cx="3388" cy="1402" rx="44" ry="10" fill="{O}" opacity="0.2"/>')
    # the lawn's right edging: a column of rounded stones
    for i in range(int((Y(-2.7) - Y(2.3)) / 52) + 1):
        cy = Y(2.3) + 26 + i * 52
        a(f'  <rect x="{yx-4:.0f}" y="{cy-22:.0f}" width="40" height="44" rx="14" fill="#C9CDD2" stroke="{O}" stroke-width="5"/>')

    # --- hedge above the lawn and a flower bed below it ---
    hx0, hx1 = X(-5.1), yx
    a(f'  <rect x="{hx0:.0f}" y="0" width="{hx1-hx0:.0f}" height="186" fill="#3E8E41"/>')
    x = hx0 - 20
    while x < hx1:
        r = random.uniform(58, 76)
        cy = random.uniform(92, 112)
        a(f'  <circle cx="{x:.0f}" cy="{cy:.0f}" r="{r:.0f}" fill="url(#hedge)" stroke="{O}" stroke-width="6"/>')
        a(f'  <ellipse cx="{x-r*0.35:.0f}" cy="{cy-r*0.45:.0f}" rx="{r*0.32:.0f}" ry="{r*0.16:.0f}" fill="#FFFFFF" opacity="0.45" transform="rotate(-30 {x-r*0.35:.0f} {cy-r*0.45:.0f})"/>')
        x += r * 1.35
    # blossoms on the hedge
    for i in range(18):
        cx = random.uniform(hx0 + 30, hx1 - 30); cy = random.uniform(50, 150)
        col = random.choice(["#FFFFFF", "#FF9E9E", "#FFF3B0"])
        for k in range(5):
            ang = k * 2 * math.pi / 5
            a(f'  <circle cx="{cx+10*math.cos(ang):.0f}" cy="{cy+10*math.sin(ang):.0f}" r="8" fill="{col}" stroke="{O}" stroke-width="3"/>')
        a(f'  <circle cx="{cx:.0f}" cy="{cy:.0f}" r="6" fill="#F6B317"/>')
    # the hedge's shadow on the ground line
    a(f'  <rect x="{hx0:.0f}" y="170" width="{hx1-hx0:.0f}" height="16" fill="{O}" opacity="0.18"/>')
    by = Y(-2.7)
    a(f'  <rect x="{hx0:.0f}" y="{by:.0f}" width="{hx1-hx0:.0f}" height="{H-by:.0f}" fill="url(#soil)"/>')
    a(f'  <path d="M{hx0:.0f} {by:.0f} L{hx1:.0f} {by:.0f}" stroke="{O}" stroke-width="6"/>')
    x = hx0 + 40
    while x < hx1 - 20:
        col = random.choice(["#EF5B5B", "#FFD93D", "#FFFFFF", "#9B7BD4", "#FF922B"])
        cy = by + random.uniform(32, 50)
        a(f'  <path d="M{x:.0f} {cy+24:.0f} L{x:.0f} {cy:.0f}" stroke="#3E8E41" stroke-width="6" stroke-linecap="round"/>')
        a(f'  <circle cx="{x:.0f}" cy="{cy:.0f}" r="13" fill="{col}" stroke="{O}" stroke-width="4"/>')
        a(f'  <circle cx="{x:.0f}" cy="{cy:.0f}" r="5" fill="#F6B317"/>')
        x += random.uniform(70, 110)

    # --- the path before the house, where the mowers wait ---
    px0, px1 = X(-5.1), X(-4.5)
    a(f'  <rect x="{px0:.0f}" y="{Y(2.3):.0f}" width="{px1-px0:.0f}" height="{Y(-2.7)-Y(2.3):.0f}" fill="url(#path)"/>')
    y = Y(2.3) + 6
    i = 0
    while y < Y(-2.7) - 30:
        h = random.uniform(90, 130)
        if Y(-2.7) - (y + h) < 40: h = Y(-2.7) - y - 6
        off = 8 if i % 2 else 0
        a(f'  <rect x="{px0+10+off:.0f}" y="{y:.0f}" width="{px1-px0-26:.0f}" height="{h:.0f}" rx="26" fill="#C9CDD2" stroke="{O}" stroke-width="5"/>')
        a(f'  <ellipse cx="{px0+46+off:.0f}" cy="{y+22:.0f}" rx="26" ry="9" fill="#FFFFFF" opacity="0.45" transform="rotate(-20 {px0+46+off:.0f} {y+22:.0f})"/>')
        y += h + 10
        i += 1

    # --- the house: roof, wall with door and windows, and its porch ---
    a(f'  <rect x="0" y="0" width="512" height="{H}" fill="url(#deck)"/>')
    # porch planks, running along the wall
    for i, x in enumerate(range(300, 512, 42)):
        a(f'  <rect x="{x}" y="-10" width="42" height="{H+20}" fill="{"#D9A066" if i % 2 else "#C8904F"}" stroke="{O}" stroke-width="4"/>')
        for k in range(3):
            ny = random.uniform(80, 1450)
            a(f'  <circle cx="{x+21}" cy="{ny:.0f}" r="4" fill="{O}" opacity="0.55"/>')
    # porch posts and a railing at the top and bottom
    for (py0, py1) in [(0, 150), (1400, 1536)]:
        a(f'  <rect x="300" y="{py0+ (40 if py0==0 else 30)}" width="212" height="22" rx="8" fill="#FFF8E6" stroke="{O}" stroke-width="5"/>')
        for px in (318, 470):
            a(f'  <rect x="{px}" y="{py0+6}" width="36" height="{py1-py0-12}" rx="8" fill="#FFF8E6" stroke="{O}" stroke-width="6"/>')
    # the house line: the porch's front edge, a dark lip and its shadow on the path
    a(f'  <rect x="496" y="0" width="20" height="{H}" fill="#7A4E2D" stroke="{O}" stroke-width="6"/>')
    a(f'  <rect x="519" y="0" width="14" height="{H}" fill="{O}" opacity="0.22"/>')
    # a doormat before the door
    a(f'  <rect x="318" y="{Y(0.3):.0f}" width="120" height="{Y(-0.7)-Y(0.3):.0f}" rx="18" fill="#B5651D" stroke="{O}" stroke-width="6"/>')
    a(f'  <rect x="334" y="{Y(0.3)+16:.0f}" width="88" height="{Y(-0.7)-Y(0.3)-32:.0f}" rx="10" fill="none" stroke="#FFD93D" stroke-width="5" stroke-dasharray="14 10"/>')
    # flower pots on the porch
    for (cx, cy, col) in [(420, 300, "#EF5B5B"), (410, 1210, "#FFD93D")]:
        a(f'  <ellipse cx="{cx}" cy="{cy+48}" rx="46" ry="12" fill="{O}" opacity="0.2"/>')
        a(f'  <path d="M{cx-40} {cy} L{cx+40} {cy} L{cx+30} {cy+48} L{cx-30} {cy+48} Z" fill="#B5651D" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>')
        for k, dx in enumerate((-24, 0, 24)):
            a(f'  <circle cx="{cx+dx}" cy="{cy-22-(10 if k==1 else 0)}" r="22" fill="#6CC04A" stroke="{O}" stroke-width="5"/>')
        for dx in (-18, 12):
            a(f'  <circle cx="{cx+dx}" cy="{cy-30}" r="10" fill="{col}" stroke="{O}" stroke-width="4"/>')
    # the wall
    a(f'  <rect x="70" y="-10" width="230" height="{H+20}" fill="url(#wall)" stroke="{O}" stroke-width="6"/>')
    for yy in range(40, H, 64):
        a(f'  <path d="M76 {yy} L296 {yy}" stroke="#D9C7A0" stroke-width="5"/>')
    # windows with shutters, and the door
    def window(cy):
        a(f'  <rect x="96" y="{cy-96}" width="40" height="192" rx="8" fill="#3E8E41" stroke="{O}" stroke-width="6"/>')
        a(f'  <rect x="258" y="{cy-96}" width="32" height="192" rx="8" fill="#3E8E41" stroke="{O}" stroke-width="6"/>')
        a(f'  <rect x="140" y="{cy-90}" width="114" height="180" rx="10" fill="#BDE8FF" stroke="{O}" stroke-width="6"/>')
        a(f'  <path d="M197 {cy-90} L197 {cy+90} M140 {cy} L254 {cy}" stroke="#FFF8E6" stroke-width="10"/>')
        a(f'  <path d="M160 {cy-60} L180 {cy-76} M160 {cy-30} L190 {cy-56}" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>')
        a(f'  <rect x="134" y="{cy+88}" width="126" height="16" rx="6" fill="#FFF8E6" stroke="{O}" stroke-width="5"/>')
    window(round(Y(1.3)))
    window(round(Y(-1.7)))
    dy0, dy1 = round(Y(0.5)), round(Y(-0.9))
    a(f'  <path d="M150 {dy1} L150 {dy0+70} Q150 {dy0} 220 {dy0} Q290 {dy0} 290 {dy0+70} L290 {dy1} Z" fill="#5B6C8F" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>')
    a(f'  <path d="M170 {dy1-20} L170 {dy0+80} Q170 {dy0+22} 220 {dy0+22} Q270 {dy0+22} 270 {dy0+80} L270 {dy1-20} Z" fill="none" stroke="#3F4A66" stroke-width="5"/>')
    a(f'  <circle cx="215" cy="{dy0+80}" r="30" fill="url(#doorGlass)" stroke="{O}" stroke-width="5"/>')
    a(f'  <circle cx="270" cy="{(dy0+dy1)//2+20}" r="9" fill="#FFD93D" stroke="{O}" stroke-width="4"/>')
    a(f'  <rect x="290" y="{dy0-10}" width="14" height="{dy1-dy0+20}" fill="#FFF8E6" stroke="{O}" stroke-width="5"/>')
    # a lamp beside the door
    a(f'  <rect x="104" y="{dy0+20}" width="30" height="48" rx="8" fill="#FFF3B0" stroke="{O}" stroke-width="5"/>')
    a(f'  <path d="M104 {dy0+20} L134 {dy0+20} L126 {dy0+8} L112 {dy0+8} Z" fill="#2B2233"/>')
    # the roof's edge: shingles seen from above
    a(f'  <rect x="-10" y="-10" width="96" height="{H+20}" fill="url(#roof)" stroke="{O}" stroke-width="6"/>')
    for yy in range(0, H, 56):
        a(f'  <path d="M0 {yy} Q22 {yy+28} 44 {yy} Q66 {yy+28} 88 {yy}" fill="none" stroke="#C62E40" stroke-width="6"/>')
    a(f'  <rect x="80" y="-10" width="18" height="{H+20}" fill="#FFF8E6" stroke="{O}" stroke-width="5"/>')
    a(f'  <ellipse cx="30" cy="300" rx="12" ry="80" fill="#FFFFFF" opacity="0.3"/>')
    a('</svg>')
    return '\n'.join(out) + '\n'



def lawn():
    random.seed(11)
    CW, CH = 204.8, 256
    W, H = 1843, 1280
    out = []
    a = out.append
    a(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">')
    a('''  <defs>
    <linearGradient id="topShade" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="60">
      <stop offset="0%" stop-color="#2B2233" stop-opacity="0.28"/>
      <stop offset="100%" stop-color="#2B2233" stop-opacity="0"/>
    </linearGradient>
    <linearGradient id="leftShade" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="40" y2="0">
      <stop offset="0%" stop-color="#2B2233" stop-opacity="0.22"/>
      <stop offset="100%" stop-color="#2B2233" stop-opacity="0"/>
    </linearGradient>
  </defs>''')
    light, dark = "#8ED65C", "#67BA45"
    for r in range(5):
        for c in range(9):
            x = c * CW; y = r * CH
            col = light if (r + c) % 2 == 0 else dark
            a(f'  <rect x="{x:.1f}" y="{y:.0f}" width="{CW+0.6:.1f}" height="{CH+0.6:.0f}" fill="{col}"/>')

    # grass blades near the cells' corners, clear of the middle where plants stand
    def blades(x, y, col):
        a(f'  <path d="M{x-8:.0f} {y:.0f} l-6 -22 M{x:.0f} {y:.0f} l1 -28 M{x+8:.0f} {y:.0f} l7 -20" stroke="{col}" stroke-width="5" stroke-linecap="round" fill="none" opacity="0.55"/>')
    for r in range(5):
        for c in range(9):
            x = c * CW; y = r * CH
            col = "#4F9E38" if (r + c) % 2 == 0 else "#A8E063"
            for (fx, fy) in [(0.16, 0.9), (0.84, 0.2)]:
                blades(x + CW * fx + random.uniform(-8, 8), y + CH * fy + random.uniform(-6, 6), col)
    a(f'  <rect x="0" y="0" width="{W}" height="60" fill="url(#topShade)"/>')
    a(f'  <rect x="0" y="0" width="40" height="{H}" fill="url(#leftShade)"/>')
    a(f'  <rect x="3" y="3" width="{W-6}" height="{H-6}" fill="none" stroke="{O}" stroke-width="6" opacity="0.35"/>')
    a('</svg>')
    return '\n'.join(out) + '\n'



SMALL = {
    "RowSelect": """<svg xmlns="http://www.w3.org/2000/svg" width="1843" height="256" viewBox="0 0 1843 256">
  <rect x="6" y="8" width="1831" height="240" rx="40" fill="#FFF8E6" fill-opacity="0.28" stroke="#FFFFFF" stroke-opacity="0.75" stroke-width="8"/>
</svg>
""",
    "ColSelect": """<svg xmlns="http://www.w3.org/2000/svg" width="205" height="1280" viewBox="0 0 205 1280">
  <rect x="8" y="6" width="189" height="1268" rx="40" fill="#FFF8E6" fill-opacity="0.28" stroke="#FFFFFF" stroke-opacity="0.75" stroke-width="8"/>
</svg>
""",
    "ShovelSlot": """<svg xmlns="http://www.w3.org/2000/svg" width="232" height="206" viewBox="0 0 232 206">
  <defs>
    <linearGradient id="wood" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="206">
      <stop offset="0%" stop-color="#D9A066"/>
      <stop offset="100%" stop-color="#A8733F"/>
    </linearGradient>
    <linearGradient id="well" gradientUnits="userSpaceOnUse" x1="0" y1="24" x2="0" y2="182">
      <stop offset="0%" stop-color="#7A4E2D"/>
      <stop offset="100%" stop-color="#A8733F"/>
    </linearGradient>
  </defs>
  <ellipse cx="116" cy="196" rx="100" ry="9" fill="{O}" opacity="0.22"/>
  <rect x="6" y="6" width="220" height="186" rx="30" fill="url(#wood)" stroke="{O}" stroke-width="6"/>
  <rect x="24" y="24" width="184" height="150" rx="20" fill="url(#well)" stroke="{O}" stroke-width="5"/>
  <path d="M40 36 L120 36" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" opacity="0.35"/>
  <circle cx="20" cy="20" r="6" fill="#C9CDD2" stroke="{O}" stroke-width="3"/>
  <circle cx="212" cy="20" r="6" fill="#C9CDD2" stroke="{O}" stroke-width="3"/>
  <circle cx="20" cy="178" r="6" fill="#C9CDD2" stroke="{O}" stroke-width="3"/>
  <circle cx="212" cy="178" r="6" fill="#C9CDD2" stroke="{O}" stroke-width="3"/>
</svg>
""",
    "Shovel": """<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="blade" gradientUnits="userSpaceOnUse" x1="20" y1="150" x2="110" y2="240">
      <stop offset="0%" stop-color="#C9CDD2"/>
      <stop offset="55%" stop-color="#9AA0A6"/>
      <stop offset="100%" stop-color="#6B6F7A"/>
    </linearGradient>
    <linearGradient id="shaft" gradientUnits="userSpaceOnUse" x1="100" y1="100" x2="130" y2="130">
      <stop offset="0%" stop-color="#D9A066"/>
      <stop offset="100%" stop-color="#A8733F"/>
    </linearGradient>
  </defs>
  <path d="M96 160 L204 52" stroke="{O}" stroke-width="30" stroke-linecap="round"/>
  <path d="M96 160 L204 52" stroke="url(#shaft)" stroke-width="18" stroke-linecap="round"/>
  <path d="M110 140 L186 64" stroke="#FFF3B0" stroke-width="5" stroke-linecap="round" opacity="0.5"/>
  <path d="M184 36 L236 36 Q246 36 246 46 L246 58 Q246 68 236 68 L222 68 L200 90 L176 66 L198 44 Z" fill="#5B6C8F" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M194 46 L232 46" stroke="#8A9AC0" stroke-width="6" stroke-linecap="round"/>
  <path d="M92 132 L124 164 L112 176 L80 144 Z" fill="#6B6F7A" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M84 140 Q118 166 118 176 L78 232 Q62 250 36 246 L14 244 Q10 220 24 200 L70 142 Q76 134 84 140 Z" fill="url(#blade)" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M70 160 Q44 190 34 218" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" fill="none" opacity="0.55"/>
</svg>
""",
    "HpToggle": """<svg xmlns="http://www.w3.org/2000/svg" width="308" height="108" viewBox="0 0 308 108">
  <defs>
    <linearGradient id="cloth" gradientUnits="userSpaceOnUse" x1="0" y1="6" x2="0" y2="92">
      <stop offset="0%" stop-color="#8A9AC0"/>
      <stop offset="45%" stop-color="#5B6C8F"/>
      <stop offset="100%" stop-color="#3F4A66"/>
    </linearGradient>
  </defs>
  <rect x="6" y="14" width="296" height="86" rx="40" fill="#3F4A66" stroke="{O}" stroke-width="6"/>
  <rect x="6" y="6" width="296" height="86" rx="40" fill="url(#cloth)" stroke="{O}" stroke-width="6"/>
  <path d="M40 24 L150 24" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" opacity="0.45"/>
</svg>
""",
    "SunCounter": """<svg xmlns="http://www.w3.org/2000/svg" width="330" height="140" viewBox="0 0 330 140">
  <defs>
    <linearGradient id="plate" gradientUnits="userSpaceOnUse" x1="0" y1="24" x2="0" y2="120">
      <stop offset="0%" stop-color="#FFF8E6"/>
      <stop offset="100%" stop-color="#D9C7A0"/>
    </linearGradient>
    <radialGradient id="disk" gradientUnits="userSpaceOnUse" cx="56" cy="56" r="52">
      <stop offset="0%" stop-color="#FFF3B0"/>
      <stop offset="50%" stop-color="#FFD93D"/>
      <stop offset="100%" stop-color="#F6B317"/>
    </radialGradient>
  </defs>
  <rect x="52" y="30" width="270" height="84" rx="42" fill="url(#plate)" stroke="{O}" stroke-width="6"/>
  <rect x="124" y="44" width="184" height="56" rx="28" fill="#7A4E2D" stroke="{O}" stroke-width="5"/>
  <g stroke="{O}" stroke-width="5" stroke-linejoin="round" fill="#FFD93D">
    <path d="M70 4 L80 24 L60 24 Z"/><path d="M70 136 L80 116 L60 116 Z"/>
    <path d="M4 70 L24 60 L24 80 Z"/><path d="M136 70 L116 60 L116 80 Z"/>
    <path d="M23 23 L42 32 L32 42 Z"/><path d="M117 23 L108 42 L98 32 Z"/>
    <path d="M23 117 L32 98 L42 108 Z"/><path d="M117 117 L98 108 L108 98 Z"/>
  </g>
  <circle cx="70" cy="70" r="44" fill="url(#disk)" stroke="{O}" stroke-width="6"/>
  <ellipse cx="56" cy="52" rx="14" ry="8" fill="#FFFFFF" opacity="0.55" transform="rotate(-30 56 52)"/>
  <ellipse cx="58" cy="68" rx="5" ry="8" fill="{O}"/><ellipse cx="82" cy="68" rx="5" ry="8" fill="{O}"/>
  <circle cx="56" cy="65" r="2.5" fill="#FFFFFF"/><circle cx="80" cy="65" r="2.5" fill="#FFFFFF"/>
  <path d="M60 84 Q70 92 80 84" stroke="{O}" stroke-width="5" fill="none" stroke-linecap="round"/>
</svg>
""",
    "DefeatBanner": """<svg xmlns="http://www.w3.org/2000/svg" width="1408" height="460" viewBox="0 0 1408 460">
  <defs>
    <linearGradient id="ribbon" gradientUnits="userSpaceOnUse" x1="0" y1="90" x2="0" y2="370">
      <stop offset="0%" stop-color="#FF9E9E"/>
      <stop offset="35%" stop-color="#EF5B5B"/>
      <stop offset="100%" stop-color="#C62E40"/>
    </linearGradient>
    <linearGradient id="tail" gradientUnits="userSpaceOnUse" x1="0" y1="150" x2="0" y2="420">
      <stop offset="0%" stop-color="#C62E40"/>
      <stop offset="100%" stop-color="#8A4B1E"/>
    </linearGradient>
  </defs>
  <ellipse cx="704" cy="430" rx="560" ry="22" fill="{O}" opacity="0.25"/>
  <path d="M20 170 L200 150 L200 400 L20 420 L90 295 Z" fill="url(#tail)" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>
  <path d="M1388 170 L1208 150 L1208 400 L1388 420 L1318 295 Z" fill="url(#tail)" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>
  <path d="M150 96 Q704 50 1258 96 L1258 356 Q704 310 150 356 Z" fill="url(#ribbon)" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>
  <path d="M210 150 Q704 104 1198 150 L1198 304 Q704 260 210 304 Z" fill="{O}" opacity="0.55"/>
  <path d="M230 118 Q520 88 760 90" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round" fill="none" opacity="0.5"/>
</svg>
""",
}

# Pivots other than the middle.
PIVOTS = {"RowSelect": "0.5 0.45", "ColSelect": "0.525 0.5", "Shovel": "0.055 0.047"}


def files():
    out = {"BattleBackdrop": backdrop(), "Lawn": lawn()}
    for name, svg in SMALL.items():
        out[name] = svg.replace("{O}", O)
    result = {}
    for name, svg in out.items():
        result[name + ".svg"] = svg
        pivot = PIVOTS.get(name)
        meta = '<sprite pixelsPerUnit="256"' + (f' pivot="{pivot}"' if pivot else "") + "/>\n"
        result[name + ".svg.meta"] = meta
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when a file is out of date")
    args = parser.parse_args()
    stale = []
    os.makedirs(OUT, exist_ok=True)
    for name, text in files().items():
        path = os.path.join(OUT, name)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(name)
        if not args.check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check and stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
