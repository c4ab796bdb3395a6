#!/usr/bin/env python3
"""Lawnguard's battle art of the plants: every plant's poses, the bullets and the effects.

Each picture is drawn here as SVG by a function of its own, from the shapes of the plant's icon in
assets/bundles/icon/ (so a plant on the lawn is the character of its card), and written with a
".meta" file (256 pixels per unit: one lawn cell's height is 256 units of art, as in the icons):

  assets/bundles/prefab/plants/art/      <Plant>.svg (idle), <Plant>Blink.svg, <Plant>Attack.svg
                                          and the few extra poses and glows some plants have
  assets/bundles/prefab/component/art/   the bullets (with their spin frames), the impact effects,
                                          the put effect, the mine's blast and the label plate

    python3 tools/art/battle_plants.py            # write everything
    python3 tools/art/battle_plants.py --list     # the files it writes
    python3 tools/art/battle_plants.py --check    # exit 1 when a written file is out of date

Plant canvases are 256 x 256 with the sprite's pivot in the middle: the ground shadow line at
y = 228 lies 0.39 units below the plant's position, so a plant drawn like its icon stands in its
cell. A bullet leaves a shooter at the template's `bulletOffset` from that position; the mouths
below are drawn where those offsets land (offset (0.35, 0.15) is the point (217.6, 89.6)).

Only the SVG subset of assets/ART_STYLE.md is used: paths, basic shapes, gradients in user space,
strokes, opacity and transforms.
"""

import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PLANT_DIR = os.path.join(ROOT, "assets", "bundles", "prefab", "plants", "art")
COMPONENT_DIR = os.path.join(ROOT, "assets", "bundles", "prefab", "component", "art")
PLANT_ANIM_DIR = os.path.join(ROOT, "assets", "bundles", "prefab", "plants", "anim")
COMPONENT_ANIM_DIR = os.path.join(ROOT, "assets", "bundles", "prefab", "component", "anim")

INK = "#2B2233"
WHITE = "#FFFFFF"
LEAF = ("#3E8E41", "#6CC04A", "#A8E063")
BERRY = ("#C62E40", "#EF5B5B", "#FF9E9E")
SUN = ("#F6B317", "#FFD93D", "#FFF3B0")
FLAME = ("#E8590C", "#FF922B", "#FFD93D")
FROST = ("#2F7FD0", "#62B6F0", "#BDE8FF")
EARTH = ("#7A4E2D", "#A8733F", "#D9A066")
BARK_DEEP = "#5A3820"
STONE = ("#6B6F7A", "#9AA0A6", "#C9CDD2")
NIGHT = ("#6A4C93", "#9B7BD4")

PIXELS_PER_UNIT = 256


# --- 1. The picture ------------------------------------------------------------------------------


class Svg:
    """One picture: gradients in <defs>, then the shapes in drawing order."""

    def __init__(self, width=256, height=256, zoom=1.0):
        self.width = width
        self.height = height
        self.zoom = zoom  # the drawing is made at width x height and written this much larger
        self.defs = []
        self.body = []

    def add(self, *elements):
        self.body.extend(elements)

    def radial(self, gid, cx, cy, r, stops):
        self.defs.append(
            f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{fmt(cx)}" '
            f'cy="{fmt(cy)}" r="{fmt(r)}">' + stop_list(stops) + "</radialGradient>")
        return f"url(#{gid})"

    def linear(self, gid, x1, y1, x2, y2, stops):
        self.defs.append(
            f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{fmt(x1)}" '
            f'y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}">' + stop_list(stops) +
            "</linearGradient>")
        return f"url(#{gid})"

    def vertical(self, gid, y1, y2, stops):
        return self.linear(gid, 0, y1, 0, y2, stops)

    def text(self):
        w, h = round(self.width * self.zoom), round(self.height * self.zoom)
        lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                 f'viewBox="0 0 {w} {h}">']
        if self.defs:
            lines.append("  <defs>")
            lines.extend("    " + d for d in self.defs)
            lines.append("  </defs>")
        if self.zoom != 1.0:
            lines.append(f'  <g transform="scale({fmt(self.zoom, 4)})">')
        lines.extend("  " + b for b in self.body)
        if self.zoom != 1.0:
            lines.append("  </g>")
        lines.append("</svg>")
        return "\n".join(lines) + "\n"


def fmt(v, places=2):
    """A number as short as it can be written (to `places` decimals)."""
    if isinstance(v, str):
        return v
    r = round(v, places)
    return str(int(r)) if r == int(r) else str(r)


def num(v):
    """A number of an animation key, to four decimals."""
    return fmt(v, 4)


def stop_list(stops):
    out = []
    for stop in stops:
        offset, colour = stop[0], stop[1]
        opacity = f' stop-opacity="{fmt(stop[2])}"' if len(stop) > 2 else ""
        out.append(f'<stop offset="{offset}%" stop-color="{colour}"{opacity}/>')
    return "".join(out)


def attrs(**kw):
    parts = []
    for key, value in kw.items():
        if value is None:
            continue
        parts.append(f'{key.rstrip("_").replace("_", "-")}="{fmt(value)}"')
    return " ".join(parts)


def path(d, fill="none", **kw):
    return f'<path d="{d}" {attrs(fill=fill, **kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle {attrs(cx=cx, cy=cy, r=r, **kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, **kw)}/>'


def group(children, **kw):
    head = f"<g {attrs(**kw)}>" if kw else "<g>"
    return head + "".join(children) + "</g>"


def outlined(d, fill, width=6, **kw):
    """A filled shape with the plum outline and round joins."""
    return path(d, fill=fill, stroke=INK, stroke_width=width, stroke_linejoin="round", **kw)


def stroke_pair(d, colour, outer=18, inner=7):
    """A stem or branch: a thick outline stroke with a thinner colour stroke on top."""
    return [path(d, stroke=INK, stroke_width=outer, stroke_linecap="round"),
            path(d, stroke=colour, stroke_width=inner, stroke_linecap="round")]


def shadow(cx=128, cy=228, rx=64, ry=11, opacity=0.2):
    return ellipse(cx, cy, rx, ry, fill=INK, opacity=opacity)


def highlight(cx, cy, rx, ry, angle=-30, opacity=0.55):
    return ellipse(cx, cy, rx, ry, fill=WHITE, opacity=opacity,
                   transform=f"rotate({fmt(angle)} {fmt(cx)} {fmt(cy)})")


def rotated(angle, cx, cy):
    return f"rotate({fmt(angle)} {fmt(cx)} {fmt(cy)})"


# --- 2. Faces ------------------------------------------------------------------------------------


def eyes(centres, rx, ry, pose, glint=3.5):
    """Two dark ovals with a glint; closed arcs when blinking; narrowed while attacking."""
    out = []
    for cx, cy in centres:
        if pose == "blink":
            out.append(path(f"M{fmt(cx - rx - 1)} {fmt(cy)} C{fmt(cx - rx / 2)} {fmt(cy + ry * 0.55)} "
                            f"{fmt(cx + rx / 2)} {fmt(cy + ry * 0.55)} {fmt(cx + rx + 1)} {fmt(cy)}",
                            stroke=INK, stroke_width=5, stroke_linecap="round"))
            continue
        h = ry * 0.78 if pose == "attack" else ry
        out.append(ellipse(cx, cy + (ry - h) * 0.5, rx, h, fill=INK))
        out.append(circle(cx - rx * 0.35, cy - h * 0.38, glint, fill=WHITE))
    return out


def brows(segments, pose, width=6):
    """Short eyebrow strokes; while attacking they dip towards the nose."""
    out = []
    for (x1, y1), (x2, y2) in segments:
        if pose == "attack":
            y2 += 3
        out.append(path(f"M{fmt(x1)} {fmt(y1)} L{fmt(x2)} {fmt(y2)}", stroke=INK,
                        stroke_width=width, stroke_linecap="round"))
    return out


def smile(x1, y, x2, depth=7, width=5):
    mid = (x1 + x2) / 2
    return path(f"M{fmt(x1)} {fmt(y)} C{fmt(x1 + (mid - x1) * 0.6)} {fmt(y + depth)} "
                f"{fmt(x2 - (x2 - mid) * 0.6)} {fmt(y + depth)} {fmt(x2)} {fmt(y)}",
                stroke=INK, stroke_width=width, stroke_linecap="round")


def firm_mouth(x1, y, x2, rise=4, width=5):
    mid = (x1 + x2) / 2
    return path(f"M{fmt(x1)} {fmt(y)} C{fmt(x1 + (mid - x1) * 0.6)} {fmt(y - rise)} "
                f"{fmt(x2 - (x2 - mid) * 0.6)} {fmt(y - rise)} {fmt(x2)} {fmt(y)}",
                stroke=INK, stroke_width=width, stroke_linecap="round")


def cheeks(points, rx=7, ry=4.5):
    return [ellipse(x, y, rx, ry, fill=BERRY[1], opacity=0.42) for x, y in points]


def spit_mouth(cx, cy, pose, rx=15, ry=13, lip=BERRY[0]):
    """The puckered ring a spitter shoots from; it opens wider at the shot."""
    grow = 3 if pose == "attack" else 0
    return [ellipse(cx, cy, rx + grow, ry + grow, fill=lip, stroke=INK, stroke_width=6),
            ellipse(cx + 3, cy, rx * 0.45 + grow, ry * 0.5 + grow, fill=INK)]


def muzzle_puff(cx, cy, scale=1.0, tint=WHITE, rim=INK):
    """The puff of air at a mouth the moment a bullet leaves it."""
    blobs = [(cx - 4, cy, 11), (cx + 6, cy - 10, 8), (cx + 7, cy + 10, 7.5), (cx + 12, cy, 6)]
    out = [circle(x if scale == 1 else cx + (x - cx) * scale,
                  y if scale == 1 else cy + (y - cy) * scale, r * scale,
                  fill=tint, stroke=rim, stroke_width=2.5, opacity=0.8)
           for x, y, r in blobs]
    for dy in (-16, 16):
        out.append(path(f"M{fmt(cx + 6)} {fmt(cy + dy * scale)} L{fmt(cx + 18)} "
                        f"{fmt(cy + dy * scale * 1.25)}", stroke=rim, stroke_width=3.5,
                        stroke_linecap="round", opacity=0.4))
    return out


def seeds(points, colour=SUN[2], opacity=0.85):
    return group([ellipse(x, y, 3.2, 4.6, transform=rotated(a, x, y)) for x, y, a in points],
                 fill=colour, opacity=opacity)


def crown_leaves(cx, top, fill, width=6, scale=1.0, turn=0.0, pivot=None):
    """The berry's leafy crown (the icon's shape) centred on cx, its top at `top`, scaled about
    that point and turned by `turn` degrees about `pivot` (the head's centre)."""
    def x(v):
        return fmt(cx + (v - 128) * scale)

    def y(v):
        return fmt(top + (v - 36) * scale)
    d = (f"M{x(128)} {y(56)} C{x(112)} {y(36)} {x(88)} {y(40)} {x(80)} {y(52)} "
         f"C{x(96)} {y(54)} {x(108)} {y(60)} {x(118)} {y(66)} "
         f"C{x(104)} {y(66)} {x(92)} {y(76)} {x(90)} {y(86)} "
         f"C{x(106)} {y(80)} {x(118)} {y(76)} {x(128)} {y(70)} "
         f"C{x(138)} {y(76)} {x(150)} {y(80)} {x(166)} {y(86)} "
         f"C{x(164)} {y(76)} {x(152)} {y(66)} {x(138)} {y(66)} "
         f"C{x(148)} {y(60)} {x(160)} {y(54)} {x(176)} {y(52)} "
         f"C{x(168)} {y(40)} {x(144)} {y(36)} {x(128)} {y(56)} Z")
    if turn and pivot:
        return outlined(d, fill, width, transform=rotated(turn, *pivot))
    return outlined(d, fill, width)


def leaf_blade(d, fill, vein=None, width=6):
    out = [outlined(d, fill, width)]
    if vein:
        out.append(path(vein, stroke=LEAF[0], stroke_width=4, stroke_linecap="round"))
    return out


def berry_gradient(svg, gid, cx, cy, r):
    return svg.radial(gid, cx, cy, r, [(0, BERRY[2]), (45, BERRY[1]), (100, BERRY[0])])


def leaf_gradient(svg, gid, y1, y2):
    return svg.vertical(gid, y1, y2, [(0, LEAF[2]), (100, LEAF[0])])


def soft_glow(cx, cy, r, stops):
    """A glow that fades to nothing at radius r: drawn behind a plant by a child of its own,
    whose animation pulses it."""
    s = Svg()
    s.add(circle(cx, cy, r, fill=s.radial("glow", cx, cy, r, stops)))
    return s


# --- 3. Plants -----------------------------------------------------------------------------------
# Each plant function takes a pose ("idle", "blink", "attack", or a plant's own) and returns an
# Svg. POSES below lists which poses each plant has.


def berry_spitter(pose):
    s = Svg()
    berry = berry_gradient(s, "berry", 94, 72, 96)
    leaf = leaf_gradient(s, "leaf", 140, 224)
    crown = s.vertical("crown", 28, 70, [(0, LEAF[2]), (100, LEAF[1])])
    s.add(shadow(rx=64))
    s.add(*stroke_pair("M128 226 C120 200 138 182 122 156", leaf, 20, 9))
    s.add(*stroke_pair("M124 204 C96 206 78 190 84 174 C88 162 104 164 102 176", LEAF[1], 11, 4))
    s.add(*leaf_blade("M130 214 C150 190 186 186 204 196 C190 214 158 226 130 214 Z", leaf,
                      "M138 212 C158 202 178 198 196 198"))
    s.add(circle(118, 100, 60, fill=berry, stroke=INK, stroke_width=6))
    s.add(seeds([(82, 112, -20), (98, 138, -10), (128, 146, 10), (78, 86, -30), (100, 64, -15),
                 (92, 94, -20), (114, 122, 0), (150, 136, 25)]))
    s.add(crown_leaves(118, 30, crown))
    s.add(*eyes([(126, 82), (152, 82)], 9, 13, pose))
    s.add(*spit_mouth(182, 102, pose))
    s.add(highlight(88, 76, 18, 10, -35))
    if pose == "attack":
        s.add(*muzzle_puff(206, 98, 1.2))
    return s


def sun_daisy(pose):
    s = Svg()
    disk = s.radial("disk", 114, 88, 56, [(0, SUN[2]), (50, SUN[1]), (100, SUN[0])])
    petal = s.vertical("petal", 20, 100, [(0, WHITE), (100, SUN[2])])
    leaf = leaf_gradient(s, "leaf", 150, 222)
    s.add(shadow(rx=58))
    s.add(*stroke_pair("M128 226 L128 150", leaf, 18, 7))
    s.add(*leaf_blade("M126 206 C104 182 70 184 54 196 C70 214 102 220 126 206 Z", leaf,
                      "M118 204 C100 196 84 194 66 196"))
    s.add(*leaf_blade("M130 192 C152 168 186 170 202 182 C186 200 154 206 130 192 Z", leaf,
                      "M138 190 C156 182 172 180 190 182"))
    petal_d = "M128 100 C114 74 116 40 128 24 C140 40 142 74 128 100 Z"
    s.add(group([path(petal_d, fill=None, transform=rotated(a, 128, 100)) for a in range(0, 360, 30)],
                fill=petal, stroke=INK, stroke_width=5, stroke_linejoin="round"))
    s.add(circle(128, 100, 42, fill=disk, stroke=INK, stroke_width=6))
    s.add(*eyes([(116, 96), (144, 96)], 7, 10, pose, glint=3))
    s.add(smile(116, 114, 144, 8))
    s.add(*cheeks([(104, 110), (156, 110)]))
    s.add(highlight(110, 76, 12, 6, -30, 0.6))
    return s


def stone_gourd(pose):
    s = Svg()
    skin = s.radial("skin", 100, 96, 150, [(0, STONE[2]), (50, STONE[1]), (100, STONE[0])])
    leaf = leaf_gradient(s, "leaf", 20, 60)
    collar = s.vertical("collar", 50, 82, [(0, LEAF[2]), (100, LEAF[1])])
    s.add(shadow(rx=76, ry=12, opacity=0.22))
    s.add(*stroke_pair("M128 58 C126 46 130 36 140 30", EARTH[0], 16, 6))
    s.add(outlined("M136 40 C150 22 176 20 188 30 C176 46 152 50 136 40 Z", leaf))
    s.add(outlined("M128 54 C160 54 170 82 162 104 C158 114 200 124 202 168 C204 206 170 226 128 "
                   "226 C86 226 52 206 54 168 C56 124 98 114 94 104 C86 82 96 54 128 54 Z", skin))
    s.add(outlined("M128 50 C140 58 156 56 162 66 C150 70 140 66 132 64 C134 72 130 78 128 82 C126 "
                   "78 122 72 124 64 C116 66 106 70 94 66 C100 56 116 58 128 50 Z", collar, 5))
    s.add(group([
        path("M72 170 C70 156 84 148 96 152 C104 156 104 170 94 176 C84 180 74 178 72 170 Z",
             fill=STONE[2]),
        path("M160 184 C160 172 174 166 184 172 C192 178 188 192 176 196 C166 198 160 192 160 "
             "184 Z", fill=STONE[0]),
        path("M104 202 C106 194 118 192 124 198 C128 204 122 212 112 212 C106 212 102 208 104 "
             "202 Z", fill=STONE[1]),
        path("M148 74 C150 68 158 68 160 74 C162 80 156 86 150 84 C146 82 146 78 148 74 Z",
             fill=STONE[0]),
        path("M172 140 C174 134 182 134 186 140 C188 146 182 152 176 150 C172 148 170 144 172 "
             "140 Z", fill=STONE[2]),
    ], stroke=INK, stroke_width=4, stroke_linejoin="round"))
    s.add(*brows([((96, 128), (122, 136)), ((166, 128), (140, 136))], pose, 7))
    s.add(*eyes([(114, 150), (150, 150)], 9, 12, pose))
    s.add(firm_mouth(118, 180, 146))
    s.add(highlight(110, 76, 11, 6, -40, 0.6))
    s.add(highlight(80, 138, 14, 7, -50, 0.5))
    return s


def thunder_taro(pose):
    """The mine: "buried" (asleep under a mound, only the crown of the corm showing) and two
    "armed" frames (awake, the lightning sprout up and sparking)."""
    s = Svg()
    soil = s.vertical("soil", 170, 230, [(0, EARTH[1]), (100, EARTH[0])])
    corm = s.radial("corm", 110, 128, 80, [(0, EARTH[2]), (55, EARTH[1]), (100, EARTH[0])])
    bolt = s.vertical("bolt", 20, 110, [(0, SUN[2]), (60, SUN[1]), (100, SUN[0])])
    leaf = leaf_gradient(s, "leaf", 40, 120)
    armed = pose.startswith("armed")
    sink = 0 if armed else 26  # asleep, the corm sits this much deeper, its closed eyes just out
    s.add(shadow(cy=230, rx=84, ry=10))
    if armed:
        s.add(outlined("M170 104 C156 86 150 60 164 44 C176 32 194 40 196 54 C204 42 224 44 226 62 "
                       "C228 82 200 96 170 104 Z", leaf))
        s.add(path("M172 100 C182 80 192 66 196 56", stroke=LEAF[0], stroke_width=4,
                   stroke_linecap="round"))
    else:
        # a small folded leaf: the taro is still growing
        s.add(outlined("M150 148 C150 130 160 118 176 116 C176 132 166 144 150 148 Z", leaf))
    body = [
        outlined("M62 178 C56 128 88 92 128 92 C168 92 200 128 194 178 Z", corm),
        group([path("M76 140 C96 130 160 130 180 140"), path("M68 164 C94 154 162 154 188 164"),
               path("M90 116 C110 108 146 108 166 116")],
              fill="none", stroke=EARTH[0], stroke_width=4, stroke_linecap="round", opacity=0.9),
    ]
    if armed:
        body.append(outlined("M126 96 L108 62 L128 62 L114 22 L150 70 L130 70 L144 96 Z", bolt))
    else:
        body.append(outlined("M124 96 L118 80 L128 80 L124 66 L138 84 L130 84 L134 96 Z", bolt, 5))
    if armed:
        body.extend(brows([((96, 114), (114, 120)), ((160, 114), (142, 120))], "idle", 5))
        body.extend(eyes([(110, 134), (146, 134)], 9, 12, "idle"))
        body.append(smile(116, 156, 140, 7))
    else:
        body.extend(eyes([(110, 134), (146, 134)], 9, 12, "blink"))
        body.append(ellipse(128, 156, 5, 4, fill=INK, opacity=0.8))
    body.append(highlight(98, 112, 12, 6, -30, 0.5))
    s.add(group(body, transform=f"translate(0 {sink})") if sink else group(body))
    s.add(outlined("M30 226 C38 186 78 170 104 178 C118 168 140 168 154 178 C180 168 220 184 228 "
                   "226 Z", soil))
    s.add(group([circle(70, 206, 4), circle(120, 200, 3), circle(176, 208, 4), circle(150, 214, 2.5)],
                fill=EARTH[2], opacity=0.8))
    if armed:
        sparks = ([("M82 60 L92 70"), ("M70 84 L84 86"), ("M92 40 L98 54"), ("M164 24 L172 14")]
                  if pose == "armed" else
                  [("M78 66 L90 72"), ("M66 92 L80 90"), ("M100 34 L102 48"), ("M170 34 L182 28")])
        s.add(group([path(d) for d in sparks], stroke=SUN[0], stroke_width=5, stroke_linecap="round"))
        if pose == "armedSpark":
            s.add(outlined("M208 118 L218 108 L216 120 L228 116 L214 132 L216 122 Z", SUN[1], 3.5))
    else:
        # sleeping marks above the mound, drawn as strokes
        zz = group([path("M174 96 L188 96 L174 110 L188 110"),
                    path("M194 70 L204 70 L194 80 L204 80")],
                   stroke=INK, stroke_width=4, stroke_linecap="round", stroke_linejoin="round",
                   opacity=0.6)
        s.add(zz)
    return s


def dew_moss(pose):
    s = Svg()
    moss = s.vertical("moss", 120, 224, [(0, LEAF[2]), (55, LEAF[1]), (100, LEAF[0])])
    sundew = s.radial("sundew", 150, 72, 30, [(0, SUN[2]), (60, SUN[1]), (100, SUN[0])])
    drop = s.radial("drop", 104, 110, 22, [(0, WHITE), (100, FROST[1])])
    drop2 = s.radial("drop2", 200, 110, 18, [(0, WHITE), (100, FROST[1])])
    s.add(shadow(cy=226, rx=96))
    sprouts = ["M96 150 C94 130 100 120 108 112", "M150 146 C150 124 146 110 150 98",
               "M184 158 C188 142 196 134 204 130"]
    s.add(group([path(d) for d in sprouts], stroke=INK, stroke_width=12, stroke_linecap="round",
                fill="none"))
    s.add(group([path(d) for d in sprouts], stroke=LEAF[1], stroke_width=4, stroke_linecap="round",
                fill="none"))
    s.add(outlined("M110 94 C118 106 126 114 126 124 C126 134 118 140 110 140 C102 140 94 134 94 124 "
                   "C94 114 102 106 110 94 Z", drop, 5))
    s.add(circle(150, 76, 24, fill=sundew, stroke=INK, stroke_width=5))
    rays = (["M150 40 L150 30", "M182 56 L190 50", "M118 56 L110 50", "M186 84 L196 86",
             "M114 84 L104 86"] if pose != "shine" else
            ["M150 38 L150 26", "M184 54 L194 46", "M116 54 L106 46", "M188 84 L200 86",
             "M112 84 L100 86", "M168 42 L173 34", "M132 42 L127 34"])
    s.add(group([path(d) for d in rays], stroke=SUN[0], stroke_width=5, stroke_linecap="round"))
    s.add(outlined("M204 96 C210 104 216 110 216 118 C216 126 210 130 204 130 C198 130 192 126 192 "
                   "118 C192 110 198 104 204 96 Z", drop2, 5))
    s.add(outlined("M34 214 C28 184 44 164 62 164 C66 148 86 140 100 148 C110 134 134 132 146 144 "
                   "C160 134 184 138 190 154 C208 150 226 168 222 190 C230 200 228 214 222 216 Z",
                   moss))
    s.add(group([circle(60, 200, 5), circle(84, 184, 4), circle(196, 196, 5), circle(176, 208, 3.5),
                 circle(118, 208, 4)], fill=LEAF[0], opacity=0.55))
    # content face: closed, smiling eyes (its icon's look); "blink" squeezes them a little
    squeeze = 2 if pose == "blink" else 0
    s.add(path(f"M102 {182 + squeeze} C108 {174 + squeeze * 2} 116 {174 + squeeze * 2} 122 "
               f"{182 + squeeze}", stroke=INK, stroke_width=6, stroke_linecap="round"))
    s.add(path(f"M140 {182 + squeeze} C146 {174 + squeeze * 2} 154 {174 + squeeze * 2} 160 "
               f"{182 + squeeze}", stroke=INK, stroke_width=6, stroke_linecap="round"))
    s.add(smile(120, 196, 142, 7))
    s.add(*cheeks([(96, 196), (166, 196)], 7, 4.5))
    s.add(highlight(72, 170, 14, 6, -25, 0.5))
    s.add(circle(142, 68, 6, fill=WHITE, opacity=0.7))
    s.add(circle(104, 110, 4, fill=WHITE, opacity=0.8))
    s.add(circle(200, 108, 3.5, fill=WHITE, opacity=0.8))
    return s


def twin_berry(pose):
    """Two heads on one twisted vine; the upper mouth fires first (offset (0.35, 0.3)), the
    lower one 0.2 s later (offset (0.35, 0.05)). Poses "attack" (upper shot) and "attack2"."""
    s = Svg()
    berry_a = berry_gradient(s, "berryA", 138, 34, 62)
    berry_b = berry_gradient(s, "berryB", 106, 110, 68)
    leaf = leaf_gradient(s, "leaf", 180, 224)
    s.add(shadow(rx=68))
    upper_vine, lower_vine = "M126 226 C120 196 160 160 154 86", "M126 226 C132 204 104 196 118 166"
    s.add(path(upper_vine, stroke=INK, stroke_width=18, stroke_linecap="round"))
    s.add(path(lower_vine, stroke=INK, stroke_width=18, stroke_linecap="round"))
    s.add(path(upper_vine, stroke=LEAF[1], stroke_width=7, stroke_linecap="round"))
    s.add(path(lower_vine, stroke=LEAF[0], stroke_width=7, stroke_linecap="round"))
    s.add(*leaf_blade("M120 214 C98 210 72 216 58 202 C74 186 106 192 120 214 Z", leaf))
    s.add(*leaf_blade("M134 216 C158 208 186 214 200 200 C182 186 152 194 134 216 Z", leaf))
    # upper head, behind
    s.add(circle(154, 54, 36, fill=berry_a, stroke=INK, stroke_width=6))
    s.add(crown_leaves(150, 10, LEAF[1], 5, 0.62))
    s.add(seeds([(132, 66, -20), (148, 80, 0), (170, 78, 20)]))
    s.add(*eyes([(160, 48), (178, 48)], 6.5, 9.5, pose if pose != "attack2" else "idle", 3))
    s.add(*spit_mouth(191, 60, "attack" if pose == "attack" else "idle", 11, 10))
    s.add(highlight(134, 40, 9, 5, -35))
    # lower head, in front, its crown swept back to keep clear of the upper face
    s.add(circle(128, 130, 42, fill=berry_b, stroke=INK, stroke_width=6))
    s.add(crown_leaves(128, 80, LEAF[1], 5, 0.7, -40, (128, 130)))
    s.add(seeds([(98, 144, -20), (118, 160, 0), (144, 156, 20), (96, 120, -30)]))
    s.add(*eyes([(136, 118), (156, 118)], 7, 10, pose if pose != "attack" else "idle", 3))
    s.add(*spit_mouth(176, 126, "attack" if pose == "attack2" else "idle", 12, 11))
    s.add(highlight(104, 112, 11, 6, -35))
    if pose == "attack":
        s.add(*muzzle_puff(206, 54, 0.85))
    if pose == "attack2":
        s.add(*muzzle_puff(200, 120, 0.9))
    return s


def frost_bell(pose):
    """A bell on an arching stem, swung up so its mouth aims right and a little down; the ice
    clapper shows in the mouth, and a frost bullet leaves from there."""
    s = Svg()
    bell = s.linear("bell", -24, 0, 24, 66, [(0, WHITE), (30, FROST[2]), (100, FROST[1])])
    small = s.vertical("small", 80, 150, [(0, WHITE), (45, FROST[2]), (100, FROST[1])])
    leaf = leaf_gradient(s, "leaf", 90, 226)
    s.add(shadow(124, rx=70))
    s.add(*leaf_blade("M98 224 C62 196 56 138 74 100 C98 130 108 180 98 224 Z", leaf,
                      "M96 214 C82 180 78 146 78 116"))
    s.add(*stroke_pair("M112 226 C104 150 110 80 138 58", LEAF[1], 16, 6))
    s.add(group([
        path("M118 128 L118 138"),
        path("M110 142 C110 136 114 132 118 132 C122 132 126 136 126 142 C126 150 130 154 136 158 "
             "C132 164 126 162 122 160 C120 164 116 164 114 160 C110 162 104 164 100 158 C106 154 "
             "110 150 110 142 Z", fill=small),
    ], stroke=INK, stroke_width=5, stroke_linejoin="round"))
    # the big bell: drawn mouth-down about (0, 0), then turned to aim right
    clapper = [
        group([path("M0 64 L0 90"), path("M-12 70 L12 84"), path("M-12 84 L12 70")],
              stroke=INK, stroke_width=10, stroke_linecap="round"),
        group([path("M0 64 L0 90"), path("M-12 70 L12 84"), path("M-12 84 L12 70")],
              stroke=FROST[2] if pose != "attack" else WHITE, stroke_width=4,
              stroke_linecap="round"),
    ]
    shell = [
        outlined("M0 -2 C20 -2 30 14 30 34 C30 48 36 58 42 64 L-42 64 C-36 58 -30 48 -30 34 "
                 "C-30 14 -20 -2 0 -2 Z", bell),
        ellipse(0, 64, 42, 9, fill=FROST[0], stroke=INK, stroke_width=6),
        highlight(-14, 16, 8, 4.5, -60, 0.85),
    ]
    s.add(path("M138 58 L146 66", stroke=INK, stroke_width=6, stroke_linecap="round"))
    s.add(group(clapper + shell, transform="translate(145 64) rotate(-60)"))
    # the face stays upright on the bell's dome
    s.add(*eyes([(158, 76), (176, 76)], 6.5, 9.5, pose, 2.8))
    s.add(smile(161, 94, 174, 5, 4))
    s.add(group([circle(150, 190, 4), circle(236, 146, 3.5), circle(132, 170, 3)], fill=FROST[1]))
    if pose == "attack":
        s.add(*muzzle_puff(214, 90, 0.95, FROST[2], FROST[0]))
        s.add(group([path("M230 70 L230 82 M224 76 L236 76"), path("M236 108 L236 118 M231 113 L241 113")],
                    stroke=FROST[0], stroke_width=3.5, stroke_linecap="round"))
    return s


def cone_sling(pose):
    """A little pine with a slingshot branch. Idle: a cone waits in the band; "windup": the band
    drawn back; "attack": the band snapped forward, empty, with a puff where the cone left
    (offset (0.3, 0.1), the point (204.8, 102.4))."""
    s = Svg()
    pine = s.vertical("pine", 20, 200, [(0, LEAF[1]), (100, LEAF[0])])
    bark = s.vertical("bark", 170, 226, [(0, EARTH[1]), (100, EARTH[0])])
    cone = s.radial("cone", 196, 92, 26, [(0, EARTH[2]), (100, EARTH[0])])
    s.add(shadow(118, rx=70))
    s.add(outlined("M102 226 L106 176 L130 176 L134 226 Z", bark))
    s.add(outlined("M118 18 L160 78 L142 78 L172 122 L150 122 L184 176 L52 176 L86 122 L64 122 "
                   "L94 78 L76 78 Z", pine))
    s.add(group([path("M96 78 L140 78"), path("M88 122 L148 122")], stroke=LEAF[0], stroke_width=4,
                stroke_linecap="round"))
    s.add(*brows([((96, 126), (110, 130)), ((140, 126), (126, 130))], pose, 5))
    s.add(*eyes([(104, 140), (132, 140)], 8, 11, pose))
    s.add(smile(106, 160, 130, 6) if pose != "windup" else firm_mouth(108, 162, 128, 3))
    s.add(highlight(100, 58, 10, 5, -50, 0.5))
    # the fork: a handle from the tree and two prongs, tips at (178, 84) and (222, 112)
    s.add(path("M140 156 C166 154 186 146 194 134", stroke=INK, stroke_width=20, stroke_linecap="round"))
    s.add(path("M194 134 L178 84 M194 134 L222 112", stroke=INK, stroke_width=18,
               stroke_linecap="round"))
    s.add(path("M140 156 C166 154 186 146 194 134", stroke=EARTH[1], stroke_width=8,
               stroke_linecap="round"))
    s.add(path("M194 134 L178 84 M194 134 L222 112", stroke=EARTH[1], stroke_width=7,
               stroke_linecap="round"))
    pouch = {"idle": (200, 100), "blink": (200, 100), "windup": (184, 116), "attack": (206, 96)}[pose]
    band = f"M178 84 L{pouch[0]} {pouch[1]} L222 112"
    s.add(path(band, stroke=INK, stroke_width=9, stroke_linecap="round", stroke_linejoin="round"))
    s.add(path(band, stroke=BERRY[1], stroke_width=4, stroke_linecap="round",
               stroke_linejoin="round"))
    if pose == "attack":
        s.add(*muzzle_puff(210, 100, 0.85, WHITE))
    else:
        cx, cy = pouch[0] + 2, pouch[1] - 2
        s.add(group([
            ellipse(cx, cy, 13, 17, fill=cone, stroke=INK, stroke_width=5),
            group([path(f"M{cx - 10} {cy - 6} C{cx - 4} {cy - 3} {cx + 4} {cy - 3} {cx + 10} {cy - 6}"),
                   path(f"M{cx - 11} {cy + 3} C{cx - 4} {cy + 7} {cx + 4} {cy + 7} {cx + 11} {cy + 3}")],
                  stroke=INK, stroke_width=3, stroke_linecap="round"),
        ], transform=rotated(60, cx, cy)))
    return s


def lantern_pepper(pose):
    """A pepper with a lantern flame inside; two flame shapes ("idle" and "flicker") and a
    blink. It converts berries passing through it, so it has no attack pose."""
    s = Svg()
    pepper = s.radial("pepper", 104, 96, 120, [(0, FLAME[1]), (45, BERRY[1]), (100, BERRY[0])])
    glow = s.radial("glow", 128, 166, 52, [(0, SUN[2], 0.95), (60, SUN[1], 0.6), (100, FLAME[1], 0)])
    flame = s.vertical("flame", 128, 200, [(0, FLAME[2]), (100, FLAME[0])])
    stem = leaf_gradient(s, "stem", 24, 70)
    s.add(shadow(cy=230, rx=70, ry=10))
    s.add(outlined("M128 66 C150 56 184 60 196 86 C210 116 206 170 186 200 C176 216 160 224 148 214 "
                   "C140 224 116 224 108 214 C96 224 80 216 70 200 C50 170 46 116 60 86 C72 60 106 56 "
                   "128 66 Z", pepper))
    s.add(group([path("M104 80 C92 120 96 176 108 212"), path("M152 80 C164 120 160 176 148 212")],
                stroke=BERRY[0], stroke_width=5, stroke_linecap="round", opacity=0.9))
    flick = pose == "flicker"
    s.add(ellipse(128, 164, 50 if flick else 48, 48 if flick else 46, fill=glow))
    if flick:
        outer = ("M128 200 C106 200 100 178 112 164 C114 174 120 174 122 170 C116 152 128 134 142 126 "
                 "C138 144 154 152 150 174 C156 170 158 162 158 158 C166 176 154 200 128 200 Z")
        inner = "M128 194 C118 192 116 182 122 176 C126 182 136 178 136 168 C142 178 140 192 128 194 Z"
    else:
        outer = ("M128 200 C108 200 102 180 112 166 C116 176 120 176 122 172 C118 156 126 140 138 130 "
                 "C136 146 150 154 148 176 C152 172 154 166 154 162 C162 178 152 200 128 200 Z")
        inner = "M128 194 C118 192 116 182 122 176 C126 182 134 180 134 172 C140 180 140 192 128 194 Z"
    s.add(outlined(outer, flame, 5))
    s.add(path(inner, fill=SUN[2]))
    s.add(outlined("M92 70 C104 56 118 60 128 64 C138 60 152 56 164 70 C150 76 140 74 128 72 C116 74 "
                   "106 76 92 70 Z", stem, 5))
    s.add(*stroke_pair("M128 66 C126 50 132 36 146 28", LEAF[1], 16, 6))
    s.add(*eyes([(110, 104), (146, 104)], 8, 11, pose if pose == "blink" else "idle"))
    s.add(smile(118, 122, 138, 6))
    s.add(highlight(80, 104, 9, 20, 15, 0.5))
    embers = ([(214, 112, 6), (226, 144, 4.5), (40, 138, 4.5)] if not flick else
              [(218, 100, 5), (230, 132, 4), (36, 124, 5)])
    s.add(group([circle(x, y, r) for x, y, r in embers], fill=FLAME[1], stroke=INK, stroke_width=3))
    return s


def thorn_reed(pose):
    s = Svg()
    reed = s.vertical("reed", 30, 226, [(0, LEAF[2]), (100, LEAF[0])])
    head = s.linear("head", 96, 30, 160, 130, [(0, EARTH[2]), (100, EARTH[0])])
    s.add(shadow(118, rx=60, ry=10))
    s.add(outlined("M84 226 C80 180 72 140 58 100 C78 130 92 176 96 226 Z", reed))
    s.add(outlined("M146 226 C150 186 162 160 180 140 C172 170 160 196 158 226 Z", reed))
    s.add(outlined("M106 226 L114 124 L132 124 L126 226 Z", reed))
    s.add(path("M108 194 L126 194 M110 160 L128 160", stroke=INK, stroke_width=5, stroke_linecap="round"))
    s.add(outlined("M94 82 C94 52 110 28 126 28 C144 28 160 50 162 80 C162 108 144 128 126 128 "
                   "C106 128 94 110 94 82 Z", head))
    s.add(group([path("M106 50 L116 60"), path("M142 46 L134 58"), path("M102 106 L112 100")],
                stroke=EARTH[0], stroke_width=4, stroke_linecap="round"))
    s.add(*brows([((114, 62), (128, 66)), ((152, 62), (140, 66))], pose, 5))
    s.add(*eyes([(122, 76), (144, 76)], 7, 10, pose, 3))
    # the barrel mouth, muzzle at (184, 92)
    s.add(outlined("M158 84 L184 78 L184 106 L158 100 Z", EARTH[1], 5))
    s.add(ellipse(184, 92, 6 if pose != "attack" else 7, 14 if pose != "attack" else 16, fill=INK))
    s.add(highlight(110, 46, 10, 5, -55, 0.55))
    if pose == "attack":
        s.add(*muzzle_puff(196, 92, 0.8))
    return s


def firefly(svg, gid, cx, cy, scale=1.0):
    """A firefly: its glow, an amber body and a wing."""
    glow = svg.radial(gid, cx, cy, 22 * scale, [(0, SUN[2]), (45, SUN[1], 0.8), (100, LEAF[2], 0)])
    return [circle(cx, cy, 22 * scale, fill=glow),
            ellipse(cx, cy, 9 * scale, 6.8 * scale, fill=SUN[1], stroke=INK, stroke_width=4),
            ellipse(cx - 4 * scale, cy - 7 * scale, 5.5 * scale, 3 * scale, fill=WHITE, stroke=INK,
                    stroke_width=2.5, opacity=0.9,
                    transform=rotated(-30, cx - 4 * scale, cy - 7 * scale))]


def firefly_grass(pose):
    """A tuft with a round face where the blades meet and fireflies about its tips. The firefly
    at (212, 90) is the one that flies off at the shot (offset (0.35, 0.15))."""
    s = Svg()
    grass = s.vertical("grass", 60, 226, [(0, LEAF[2]), (100, LEAF[0])])
    s.add(shadow(rx=72))
    blades = group([
        path("M70 226 C64 190 48 160 28 140 C60 150 84 186 90 226 Z", fill=None),
        path("M164 226 C168 186 192 156 222 146 C200 170 186 196 184 226 Z", fill=None),
        path("M94 226 C90 166 96 110 118 72 C116 122 118 176 120 226 Z", fill=None),
        path("M134 226 C136 172 148 126 176 92 C162 138 154 182 156 226 Z", fill=None),
    ], stroke=INK, stroke_width=6, stroke_linejoin="round", fill=grass)
    s.add(blades)
    s.add(ellipse(126, 184, 48, 38, fill=grass, stroke=INK, stroke_width=6))
    s.add(*eyes([(118, 176), (146, 176)], 7.5, 10.5, pose, 3))
    s.add(smile(122, 196, 142, 6))
    s.add(*cheeks([(104, 194), (160, 194)], 6, 4))
    s.add(highlight(98, 164, 11, 5.5, -30, 0.5))
    bob = -4 if pose == "bob" else 0
    flies = [(64, 64 + bob, 1.25), (170, 38 - bob, 1.15)]
    if pose != "attack":
        flies.append((212, 90 + bob, 1.25))
    s.add(group([path("M118 78 C100 66 86 70 74 66"), path("M170 96 C176 70 172 56 170 50")],
                stroke=SUN[1], stroke_width=3, stroke_linecap="round", stroke_dasharray="2 8",
                opacity=0.9))
    for i, (x, y, k) in enumerate(flies):
        s.add(*firefly(s, f"fly{i}", x, y, k))
    if pose == "attack":
        s.radial("trail", 206, 90, 26, [(0, SUN[2], 0.9), (60, SUN[1], 0.45), (100, SUN[1], 0)])
        s.add(circle(206, 90, 26, fill="url(#trail)"))
        s.add(path("M176 100 C188 96 196 92 204 90", stroke=SUN[1], stroke_width=3,
                   stroke_linecap="round", stroke_dasharray="2 7", opacity=0.9))
    return s


def ironwood_stump(pose):
    s = Svg()
    bark = s.linear("bark", 30, 0, 226, 0, [(0, STONE[1]), (30, EARTH[0]), (100, BARK_DEEP)])
    top = s.radial("top", 112, 66, 96, [(0, SUN[2]), (60, EARTH[2]), (100, EARTH[1])])
    leaf = leaf_gradient(s, "leaf", 26, 64)
    s.add(shadow(cy=230, rx=104, ry=11, opacity=0.22))
    s.add(outlined("M50 132 L22 118 C16 116 12 124 16 130 L46 156 Z", bark))
    s.add(ellipse(19, 123, 6, 8, fill=EARTH[2], stroke=INK, stroke_width=4,
                  transform=rotated(30, 19, 123)))
    s.add(outlined("M46 78 C46 120 50 170 40 196 C30 212 14 218 12 226 L76 226 C80 216 90 212 98 226 "
                   "L158 226 C166 212 176 216 180 226 L244 226 C242 218 226 212 216 196 C206 170 210 "
                   "120 210 78 Z", bark))
    s.add(group([path("M72 100 C70 130 74 160 66 196"), path("M184 104 C186 136 182 166 190 200"),
                 path("M128 196 L128 220"), path("M92 112 L90 136"), path("M166 176 L168 200")],
                stroke=INK, stroke_width=4, stroke_linecap="round", opacity=0.45))
    s.add(path("M58 96 C56 130 58 160 52 186", stroke=STONE[2], stroke_width=6, stroke_linecap="round",
               opacity=0.8))
    s.add(ellipse(128, 78, 84, 30, fill=top, stroke=INK, stroke_width=6))
    s.add(group([ellipse(124, 78, 62, 21), ellipse(122, 78, 40, 13.5), ellipse(120, 78, 18, 6)],
                fill="none", stroke=EARTH[1], stroke_width=3.5))
    s.add(path("M150 62 L166 70", stroke=EARTH[0], stroke_width=4, stroke_linecap="round"))
    s.add(*stroke_pair("M170 80 C170 64 176 54 186 48", LEAF[1], 12, 4))
    s.add(outlined("M182 52 C192 36 212 34 222 42 C212 56 196 60 182 52 Z", leaf, 5))
    s.add(*brows([((90, 134), (116, 142)), ((174, 134), (148, 142))], pose, 7))
    s.add(*eyes([(108, 154), (156, 154)], 8, 10, pose, 3))
    s.add(firm_mouth(118, 182, 146))
    s.add(highlight(84, 70, 16, 6, -12, 0.5))
    return s


def frost_flame_thistle(pose):
    """A spiny bulb under a crown half of ice and half of flame. Both its bullets (frost, then
    ember) leave the spitting mouth at (188, 100): offset (0.35, 0.11). Poses "attack" (ice
    breath) and "attack2" (fire breath)."""
    s = Svg()
    bulb = s.vertical("bulb", 70, 166, [(0, LEAF[2]), (100, LEAF[0])])
    ice = s.vertical("ice", 8, 92, [(0, WHITE), (50, FROST[2]), (100, FROST[1])])
    fire = s.vertical("fire", 8, 92, [(0, FLAME[2]), (55, FLAME[1]), (100, FLAME[0])])
    leaf = leaf_gradient(s, "leaf", 176, 224)
    s.add(shadow(rx=66))
    s.add(*stroke_pair("M128 226 L128 156", LEAF[1], 18, 7))
    s.add(outlined("M124 214 L104 210 L100 200 L84 202 L80 192 L62 194 C74 180 106 182 124 202 Z",
                   leaf, 5))
    s.add(outlined("M132 210 L152 206 L156 196 L172 198 L176 188 L194 190 C182 176 150 178 132 198 Z",
                   leaf, 5))
    up = -18  # the crown and bulb sit higher than on the icon, over a longer stem
    crown = [
        outlined("M128 110 L122 58 L108 82 L96 36 L88 84 L66 56 L70 102 L50 92 L66 118 Z", ice, 5),
        outlined("M128 110 C126 86 136 70 142 54 C146 70 150 76 156 80 C158 62 164 46 176 34 C176 58 "
                 "186 70 188 86 C194 78 200 74 208 72 C202 90 204 104 190 118 Z", fire, 5),
        path("M146 108 C144 96 150 86 156 80 C158 92 170 96 168 108 Z", fill=SUN[2], opacity=0.9),
    ]
    s.add(group(crown, transform=f"translate(0 {up})"))
    s.add(outlined("M66 126 C68 108 98 100 128 100 C158 100 188 108 190 126 C194 156 170 184 128 184 "
                   "C86 184 62 156 66 126 Z", bulb, 6, transform=f"translate(0 {up})"))
    spines = group([path("M66 134 L54 130"), path("M74 156 L62 160"), path("M182 156 L194 160")],
                   stroke=INK, stroke_width=4, stroke_linecap="round", transform=f"translate(0 {up})")
    s.add(spines)
    s.add(group([path("M84 114 L94 106 M172 114 L162 106 M128 104 L128 110"),
                 path("M90 172 L100 162 L110 174 L120 162 L130 174 L140 162 L150 174 L160 162 L168 172")],
                stroke=LEAF[0], stroke_width=4, stroke_linecap="round", transform=f"translate(0 {up})"))
    s.add(*eyes([(126, 112), (154, 112)], 7, 10, pose if pose != "attack2" else "attack", 3))
    lip = FROST[0] if pose == "attack" else (FLAME[0] if pose == "attack2" else BERRY[0])
    s.add(*spit_mouth(186, 100, "attack" if pose.startswith("attack") else "idle", 11, 10, lip))
    s.add(highlight(86, 110, 9, 5, -40))
    s.add(group([path("M30 40 L30 64 M20 46 L40 58 M20 58 L40 46")], stroke=FROST[0], stroke_width=4,
                stroke_linecap="round"))
    s.add(circle(230, 40, 7, fill=FLAME[1], stroke=INK, stroke_width=3.5))
    if pose == "attack":
        s.add(*muzzle_puff(206, 98, 0.85, FROST[2], FROST[0]))
    if pose == "attack2":
        s.add(*muzzle_puff(206, 98, 0.85, FLAME[2], FLAME[0]))
    return s


def dawn_vine(pose):
    """A berry head in a sunrise halo (the halo is a glow of its own, behind, that pulses as the
    vine gathers sun); the mouth at (188, 96) spits its berry."""
    s = Svg()
    berry = berry_gradient(s, "berry", 122, 66, 70)
    leaf = leaf_gradient(s, "leaf", 150, 224)
    sun = s.radial("sun", 56, 150, 22, [(0, SUN[2]), (60, SUN[1]), (100, SUN[0])])
    s.add(shadow(rx=70))
    rays = []
    for i, a in enumerate(range(-150, 180, 30)):
        tip = 16 if i % 2 == 0 else 24
        rays.append(path(f"M140 86 L132 44 L140 {tip} L148 44 Z", fill=SUN[1] if i % 2 == 0 else FLAME[1],
                         transform=rotated(a, 140, 86)))
    s.add(group(rays, stroke=INK, stroke_width=5, stroke_linejoin="round"))
    s.add(*stroke_pair("M118 226 C96 206 92 180 112 166 C126 156 136 144 134 128", LEAF[1], 18, 7))
    s.add(*stroke_pair("M104 176 C84 172 70 164 62 160", LEAF[1], 10, 4))
    s.add(*leaf_blade("M124 214 C146 196 180 196 196 206 C180 222 148 228 124 214 Z", leaf))
    s.add(group([path("M56 122 L56 114 M28 150 L20 150 M36 130 L30 124 M36 170 L30 176 M56 178 L56 186")],
                stroke=SUN[0], stroke_width=4, stroke_linecap="round"))
    s.add(circle(56, 150, 19, fill=sun, stroke=INK, stroke_width=5))
    s.add(circle(50, 144, 5, fill=WHITE, opacity=0.7))
    s.add(circle(140, 86, 42, fill=berry, stroke=INK, stroke_width=6))
    s.add(crown_leaves(140, 28, LEAF[1], 5, 0.9))
    s.add(seeds([(114, 100, -20), (132, 116, 0), (156, 114, 20)]))
    s.add(*eyes([(146, 78), (166, 78)], 7, 10, pose, 3))
    s.add(*spit_mouth(184, 98, pose, 12, 11))
    s.add(highlight(118, 70, 11, 6, -35))
    if pose == "attack":
        s.add(*muzzle_puff(206, 94, 0.85))
    return s


def berry_bush(pose):
    """A big lobed bush covered in berries, looking right; its wide mouth at (198, 112) spits
    four berries in a stream. "attack" opens the mouth; "attack2" is the mouth mid-stream."""
    s = Svg()
    bush = s.radial("bush", 96, 70, 170, [(0, LEAF[2]), (50, LEAF[1]), (100, LEAF[0])])
    s.radial("b1", 0, 0, 13, [(0, BERRY[2]), (100, BERRY[0])])
    s.add(shadow(rx=96, ry=12, opacity=0.22))
    k = 0.86  # the icon's bush, a little narrower so it keeps to its cell
    body = [
        outlined("M98 226 L104 196 L118 196 L114 226 Z M142 226 L138 196 L152 196 L158 226 Z",
                 EARTH[0], 5),
        outlined("M40 176 C16 170 14 136 36 126 C26 100 46 76 70 82 C74 54 106 40 128 54 C148 38 182 50 "
                 "184 78 C210 74 232 98 220 124 C242 136 238 170 214 176 C210 200 180 210 160 200 C146 "
                 "214 110 214 96 200 C74 210 44 200 40 176 Z", bush),
        group([path("M52 128 C60 122 70 122 78 128"), path("M176 96 C184 90 194 90 202 96"),
               path("M170 176 C178 170 188 170 196 176"), path("M58 170 C66 164 76 164 84 170")],
              stroke=LEAF[0], stroke_width=4, stroke_linecap="round", opacity=0.8),
        group([circle(0, 0, 13, fill="url(#b1)", transform=f"translate({x} {y})")
               for x, y in [(74, 104), (110, 70), (160, 66), (56, 150), (96, 186), (150, 190),
                            (206, 160)]], stroke=INK, stroke_width=4.5),
        group([circle(x - 4, y - 4, 3.5) for x, y in [(74, 104), (110, 70), (160, 66), (56, 150),
                                                       (96, 186), (150, 190), (206, 160)]],
              fill=WHITE, opacity=0.7),
        highlight(88, 80, 16, 8, -30, 0.45),
    ]
    s.add(group(body, transform=f"translate({fmt(128 * (1 - k) + 4)} {fmt(228 * (1 - k))}) "
                                f"scale({k})"))
    s.add(*eyes([(140, 92), (170, 92)], 9, 12, pose))
    open_ = pose in ("attack", "attack2")
    rx, ry = (15, 14) if open_ else (12, 10)
    s.add(ellipse(198, 112, rx, ry, fill=BERRY[0], stroke=INK, stroke_width=5))
    s.add(ellipse(200, 113, rx * 0.5, ry * 0.5, fill=INK))
    if pose == "attack":
        s.add(*muzzle_puff(216, 108, 0.8))
    if pose == "attack2":
        s.add(*muzzle_puff(218, 104, 0.65))
        s.add(*muzzle_puff(216, 118, 0.55))
    return s


# --- 4. Bullets ----------------------------------------------------------------------------------
# Bullets face right (they fly along +x), centred on their canvas; their colliders are about
# 0.2 x 0.2 units (51 x 51 units of art).


def berry_bullet(frame):
    s = Svg(64, 64, 1.2)
    berry = berry_gradient(s, "berry", 28, 24, 24)
    s.add(group([path("M4 26 L14 26"), path("M2 38 L12 38")], stroke=INK, stroke_width=3.5,
                stroke_linecap="round", opacity=0.35))
    s.add(circle(34, 32, 16, fill=berry, stroke=INK, stroke_width=5))
    turn = 0 if frame == 0 else 40
    s.add(group([seeds([(28, 38, -20), (38, 40, 10), (42, 30, 30)])], transform=rotated(turn, 34, 32)))
    s.add(path("M22 22 C20 14 26 10 32 14 C30 18 26 22 22 22 Z", fill=LEAF[1], stroke=INK,
               stroke_width=3.5, stroke_linejoin="round", transform=rotated(turn, 34, 32)))
    s.add(highlight(29, 25, 5.5, 3.5, -35, 0.65))
    return s


def ember_bullet(frame):
    s = Svg(80, 64, 1.15)
    core = s.radial("core", 46, 26, 22, [(0, SUN[2]), (45, FLAME[1]), (100, BERRY[0])])
    fire = s.linear("fire", 4, 0, 52, 0, [(0, FLAME[0], 0.2), (60, FLAME[1]), (100, FLAME[2])])
    tail = ("M50 18 C36 12 20 18 4 14 C14 24 10 30 2 34 C14 36 18 42 8 50 C24 48 38 50 50 46 Z"
            if frame == 0 else
            "M50 18 C34 14 22 22 8 18 C16 26 8 32 2 32 C12 36 20 40 6 48 C22 46 36 52 50 46 Z")
    s.add(path(tail, fill=fire, stroke=INK, stroke_width=3, stroke_linejoin="round", opacity=0.9))
    s.add(circle(50, 32, 15, fill=core, stroke=INK, stroke_width=5))
    s.add(path("M44 36 C44 30 48 28 50 24 C52 30 56 32 56 36 C56 40 52 42 50 42 C46 42 44 40 44 36 Z",
               fill=SUN[2], opacity=0.9))
    s.add(highlight(45, 25, 5, 3, -35, 0.6))
    return s


def frost_bullet(frame):
    s = Svg(64, 64, 1.15)
    shard = s.linear("shard", 20, 10, 46, 54, [(0, WHITE), (50, FROST[2]), (100, FROST[1])])
    s.add(group([path("M4 24 L16 26"), path("M2 40 L14 38")], stroke=FROST[0], stroke_width=3.5,
                stroke_linecap="round", opacity=0.6))
    turn = 0 if frame == 0 else 30
    star = "M34 10 L40 24 L54 20 L44 32 L54 44 L40 40 L34 54 L28 40 L14 44 L24 32 L14 20 L28 24 Z"
    s.add(path(star, fill=shard, stroke=INK, stroke_width=4.5, stroke_linejoin="round",
               transform=rotated(turn, 34, 32)))
    s.add(circle(34, 32, 5, fill=WHITE, stroke=FROST[0], stroke_width=2.5))
    s.add(circle(29, 22, 2.5, fill=WHITE, opacity=0.9))
    return s


def pinecone_bullet(frame):
    """A pinecone tumbling as it flies: four frames, each 45 degrees on."""
    s = Svg(64, 64, 1.3)
    cone = s.radial("cone", 26, 22, 30, [(0, EARTH[2]), (55, EARTH[1]), (100, EARTH[0])])
    parts = [
        ellipse(32, 32, 15, 21, fill=cone, stroke=INK, stroke_width=5),
        group([path("M19 24 C26 28 38 28 45 24"), path("M18 34 C26 39 38 39 46 34"),
               path("M21 44 C28 47 36 47 43 44"), path("M32 12 L32 52")],
              stroke=INK, stroke_width=3, stroke_linecap="round", opacity=0.85),
        ellipse(26, 20, 5, 3.5, fill=WHITE, opacity=0.5),
    ]
    s.add(group(parts, transform=rotated(60 + 45 * frame, 32, 32)))
    return s


def firefly_bullet(frame):
    s = Svg(64, 64, 1.35)
    glow = s.radial("glow", 32, 32, 30, [(0, SUN[2]), (40, SUN[1], 0.75), (100, LEAF[2], 0)])
    s.add(circle(32, 32, 30 if frame == 0 else 26, fill=glow))
    wing_up = frame == 0
    s.add(ellipse(26, 22 if wing_up else 26, 8, 4.5, fill=WHITE, stroke=INK, stroke_width=2.5,
                  opacity=0.9, transform=rotated(-35 if wing_up else -10, 26, 22 if wing_up else 26)))
    s.add(ellipse(34, 32, 11, 8, fill=SUN[1], stroke=INK, stroke_width=4))
    s.add(path("M26 28 L26 36", stroke=INK, stroke_width=3, stroke_linecap="round", opacity=0.6))
    s.add(circle(41, 30, 2.6, fill=INK))
    s.add(ellipse(36, 20 if wing_up else 24, 7, 4, fill=WHITE, stroke=INK, stroke_width=2.5,
                  opacity=0.95, transform=rotated(-25 if wing_up else 0, 36, 20 if wing_up else 24)))
    return s


def thorn_bullet(frame):
    s = Svg(96, 32)
    thorn = s.linear("thorn", 6, 0, 92, 0, [(0, EARTH[1]), (60, EARTH[2]), (100, SUN[2])])
    s.add(group([path("M2 8 L16 9"), path("M2 24 L16 23")], stroke=INK, stroke_width=3,
                stroke_linecap="round", opacity=0.4 if frame == 0 else 0.25))
    s.add(path("M10 11 L70 8 L92 16 L70 24 L10 21 C6 19 6 13 10 11 Z", fill=thorn, stroke=INK,
               stroke_width=4.5, stroke_linejoin="round"))
    s.add(path("M18 14 L66 12", stroke=WHITE, stroke_width=3, stroke_linecap="round", opacity=0.55))
    return s


# --- 5. Effects ----------------------------------------------------------------------------------
# Effects are drawn at their largest; their animations scale them up to 1 and fade them out.


def burst(cx, cy, n, inner, outer, width, angle0=0.0):
    """Points of a star with n rays."""
    pts = []
    for i in range(2 * n):
        a = math.radians(angle0 + i * 180.0 / n)
        r = outer if i % 2 == 0 else inner
        w = width if i % 2 == 0 else 0
        pts.append((cx + r * math.cos(a) + w, cy + r * math.sin(a)))
    return "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + " Z"


def droplets(cx, cy, specs, fill, width=3.5):
    out = []
    for angle, dist, r in specs:
        a = math.radians(angle)
        out.append(circle(cx + dist * math.cos(a), cy + dist * math.sin(a), r, fill=fill,
                          stroke=INK, stroke_width=width))
    return out


def berry_splash():
    s = Svg(128, 128)
    juice = s.radial("juice", 56, 54, 40, [(0, BERRY[2]), (50, BERRY[1]), (100, BERRY[0])])
    s.add(outlined("M64 34 C72 40 80 30 86 40 C92 48 100 50 96 60 C94 68 104 74 94 82 C86 88 84 98 74 "
                   "94 C66 92 58 100 50 92 C42 86 32 86 34 76 C36 68 26 60 34 52 C40 46 40 36 50 38 "
                   "C56 38 58 30 64 34 Z", juice, 4.5))
    s.add(*droplets(64, 64, [(-80, 46, 6), (-20, 50, 7), (30, 48, 5.5), (95, 48, 6.5), (150, 48, 5),
                             (205, 50, 7), (250, 44, 4.5)], BERRY[1]))
    s.add(group([ellipse(54, 58, 3, 4.5), ellipse(72, 70, 3, 4.5), ellipse(62, 78, 3, 4.5)],
                fill=SUN[2], opacity=0.85))
    s.add(highlight(54, 48, 9, 5, -30, 0.6))
    return s


def ember_burst():
    s = Svg(128, 128)
    fire = s.radial("fire", 58, 56, 52, [(0, SUN[2]), (40, FLAME[2]), (70, FLAME[1]), (100, FLAME[0])])
    s.add(outlined(burst(64, 64, 9, 26, 54, 0, -90), fire, 4.5))
    s.add(circle(64, 64, 18, fill=SUN[2]))
    s.add(*droplets(64, 64, [(-60, 58, 4.5), (10, 58, 4), (80, 58, 5), (150, 58, 4), (220, 58, 4.5)],
                    FLAME[1], 3))
    return s


def frost_shatter():
    s = Svg(128, 128)
    ice = s.linear("ice", 30, 20, 100, 110, [(0, WHITE), (50, FROST[2]), (100, FROST[1])])
    shards = []
    for i, a in enumerate(range(-90, 270, 60)):
        r = math.radians(a)
        cx, cy = 64 + 34 * math.cos(r), 64 + 34 * math.sin(r)
        size = 13 if i % 2 == 0 else 10
        shards.append(path(f"M{fmt(cx)} {fmt(cy - size)} L{fmt(cx + size * 0.55)} {fmt(cy)} L{fmt(cx)} "
                           f"{fmt(cy + size)} L{fmt(cx - size * 0.55)} {fmt(cy)} Z",
                           fill=ice, stroke=INK, stroke_width=3.5, stroke_linejoin="round",
                           transform=rotated(a + 90, cx, cy)))
    s.add(circle(64, 64, 22, fill=FROST[2], opacity=0.55))
    s.add(*shards)
    s.add(group([path("M64 48 L64 80 M50 56 L78 72 M50 72 L78 56")], stroke=WHITE, stroke_width=5,
                stroke_linecap="round"))
    s.add(group([path("M64 48 L64 80 M50 56 L78 72 M50 72 L78 56")], stroke=FROST[0], stroke_width=2,
                stroke_linecap="round"))
    return s


def pinecone_crack():
    s = Svg(160, 160)
    dust = s.radial("dust", 72, 70, 56, [(0, EARTH[2], 0.85), (60, EARTH[2], 0.45), (100, EARTH[2], 0)])
    s.add(circle(80, 80, 56, fill=dust))
    scales = []
    for i, a in enumerate(range(-100, 260, 45)):
        r = math.radians(a)
        cx, cy = 80 + (44 if i % 2 else 36) * math.cos(r), 80 + (44 if i % 2 else 36) * math.sin(r)
        scales.append(path(f"M{fmt(cx - 9)} {fmt(cy)} C{fmt(cx - 8)} {fmt(cy - 10)} {fmt(cx + 8)} "
                           f"{fmt(cy - 10)} {fmt(cx + 9)} {fmt(cy)} C{fmt(cx + 5)} {fmt(cy + 7)} "
                           f"{fmt(cx - 5)} {fmt(cy + 7)} {fmt(cx - 9)} {fmt(cy)} Z",
                           fill=EARTH[1] if i % 2 else EARTH[0], stroke=INK, stroke_width=3.5,
                           stroke_linejoin="round", transform=rotated(a + 90, cx, cy)))
    s.add(*scales)
    s.add(outlined(burst(80, 80, 6, 10, 22, 0, -90), SUN[2], 4))
    return s


def firefly_spark():
    s = Svg(128, 128)
    glow = s.radial("glow", 64, 64, 56, [(0, SUN[2], 0.95), (40, SUN[1], 0.55), (100, LEAF[2], 0)])
    s.add(circle(64, 64, 56, fill=glow))
    s.add(outlined("M64 20 L72 56 L108 64 L72 72 L64 108 L56 72 L20 64 L56 56 Z", SUN[1], 4))
    s.add(path("M64 36 L68 60 L92 64 L68 68 L64 92 L60 68 L36 64 L60 60 Z", fill=WHITE, opacity=0.9))
    s.add(group([circle(30, 30, 4), circle(100, 28, 3.5), circle(102, 100, 4), circle(28, 98, 3)],
                fill=SUN[1], stroke=INK, stroke_width=2.5))
    return s


def thorn_snap():
    s = Svg(96, 96)
    s.add(outlined(burst(48, 48, 5, 9, 20, 0, -90), SUN[2], 3.5))
    splinters = []
    for a, d, length in [(-60, 30, 16), (10, 32, 14), (80, 30, 15), (150, 30, 13), (215, 30, 14)]:
        r = math.radians(a)
        cx, cy = 48 + d * math.cos(r), 48 + d * math.sin(r)
        splinters.append(path(f"M{fmt(cx - length / 2)} {fmt(cy - 3)} L{fmt(cx + length / 2)} {fmt(cy)} "
                              f"L{fmt(cx - length / 2)} {fmt(cy + 3)} Z", fill=EARTH[2], stroke=INK,
                              stroke_width=3, stroke_linejoin="round", transform=rotated(a, cx, cy)))
    s.add(*splinters)
    return s


def plant_put():
    """A puff of soil at a plant's feet as it is planted: dust clouds and a few clods."""
    s = Svg(256, 128)
    dust = s.vertical("dust", 40, 110, [(0, EARTH[2]), (100, EARTH[1])])
    clouds = [(70, 84, 26), (104, 70, 30), (146, 68, 32), (184, 84, 26), (128, 92, 30)]
    s.add(group([circle(x, y, r) for x, y, r in clouds], fill=dust, stroke=INK, stroke_width=5,
                opacity=0.9))
    s.add(group([circle(x, y, r - 5) for x, y, r in clouds], fill=dust, opacity=0.9))
    s.add(group([highlight(96, 60, 12, 6, -20, 0.45), highlight(140, 56, 14, 6, -20, 0.45)]))
    s.add(*droplets(128, 80, [(200, 96, 7), (240, 90, 6), (300, 92, 7), (330, 100, 5.5)], EARTH[0]))
    return s


def thunder_taro_blast():
    """The mine's blast: a sun-bright core, lightning forks and flying clods, drawn on 512 x 512
    and written at 384 x 384 (1.5 x 1.5 world units)."""
    s = Svg(512, 512, 0.75)
    core = s.radial("core", 240, 236, 190, [(0, WHITE), (25, SUN[2]), (55, SUN[1]), (80, FLAME[1]),
                                             (100, FLAME[0])])
    halo = s.radial("halo", 256, 256, 250, [(0, SUN[2], 0.9), (60, SUN[1], 0.45), (100, FLAME[1], 0)])
    bolt = s.vertical("bolt", 0, 512, [(0, SUN[2]), (100, SUN[1])])
    s.add(circle(256, 256, 250, fill=halo))
    s.add(outlined(burst(256, 262, 12, 120, 196, 0, -90), core, 8))
    s.add(outlined(burst(256, 262, 10, 70, 118, 0, -72), SUN[2], 6))
    s.add(circle(256, 262, 56, fill=WHITE, opacity=0.9))
    bolts = ["M250 120 L226 66 L252 70 L232 14 L286 86 L260 82 L276 120 Z",
             "M380 220 L432 196 L428 222 L490 206 L418 258 L424 232 L386 248 Z",
             "M132 236 L80 210 L84 236 L22 220 L94 272 L88 246 L126 262 Z",
             "M340 360 L388 404 L362 408 L414 462 L330 414 L356 410 L322 384 Z",
             "M176 372 L130 420 L156 424 L104 478 L190 428 L164 424 L196 398 Z"]
    s.add(group([path(d, fill=None) for d in bolts], fill=bolt, stroke=INK, stroke_width=7,
                stroke_linejoin="round"))
    s.add(*droplets(256, 262, [(-130, 200, 12), (-50, 210, 10), (20, 216, 11), (160, 214, 12),
                               (200, 206, 9), (100, 222, 10)], EARTH[1], 5))
    return s


def thunder_taro_ring():
    """The blast's shock ring, on the blast's canvas."""
    s = Svg(512, 512, 0.75)
    s.add(circle(256, 262, 236, fill="none", stroke=SUN[2], stroke_width=22, opacity=0.9))
    s.add(circle(256, 262, 236, fill="none", stroke=INK, stroke_width=6, opacity=0.5))
    s.add(circle(256, 262, 218, fill="none", stroke=WHITE, stroke_width=6, opacity=0.8))
    return s


def hp_plate():
    """The dark plate the hit-point label's white text sits on (0.5 x 0.19 units)."""
    s = Svg(128, 48)
    s.add(f'<rect {attrs(x=3, y=3, width=122, height=42, rx=21, ry=21, fill=INK, opacity=0.78)}/>')
    s.add(f'<rect {attrs(x=3, y=3, width=122, height=42, rx=21, ry=21, fill="none", stroke=WHITE, stroke_width=2.5, opacity=0.35)}/>')
    return s


# --- 6. Animation controllers --------------------------------------------------------------------
# Controllers name sprites by their path in the data folder. Scale keys never exceed 1 on either
# axis (an enlarged sprite is rasterised at twice its size), and a plant's squash is paired with a
# position key that keeps its feet on the shadow line, 0.39 units below its position.

PLANT_ART_REF = "bundles/prefab/plants/art/"
COMPONENT_ART_REF = "bundles/prefab/component/art/"
FEET = (228 - 128) / PIXELS_PER_UNIT


def frames_xml(names, fps, prefix, child=None):
    where = f' path="{child}"' if child else ""
    return (f'<frames fps="{fmt(fps)}"{where}>' + "; ".join(prefix + n + ".svg" for n in names) +
            "</frames>")


def track_xml(prop, keys, child=None):
    where = f' path="{child}"' if child else ""
    body = "".join(f'<key time="{num(t)}" value="{v}"/>' for t, v in keys)
    return f'<track property="{prop}"{where}>{body}</track>'


def state_xml(name, children, loop=True, length=None, speed=None):
    extra = (f' length="{fmt(length)}"' if length is not None else "") + \
        (f' speed="{fmt(speed)}"' if speed is not None else "")
    return [f'  <state name="{name}" loop="{"true" if loop else "false"}"{extra}>'] + \
        ["    " + c for c in children] + ["  </state>"]


def controller_xml(comment, default, parameters, states, transitions):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', f"<!-- {comment} -->",
             f'<animator default="{default}">']
    lines += [f'  <parameter name="{n}" type="{t}"/>' for n, t in parameters]
    for st in states:
        lines += st
    lines += ["  " + t for t in transitions]
    lines.append("</animator>")
    return "\n".join(lines) + "\n"


def squash_value(sy):
    return f"1 {num(sy)}"


def feet_value(sy, dx=0.0):
    return f"{num(dx)} {num(-FEET * (1 - sy))}"


def breathe(length, depth):
    """A gentle vertical squash over one loop, the feet kept in place."""
    keys = [(0, 1.0), (length / 2, 1 - depth), (length, 1.0)]
    return [track_xml("scale", [(t, squash_value(v)) for t, v in keys]),
            track_xml("position", [(t, feet_value(v)) for t, v in keys])]


def recoil(shots, length, kick=0.045):
    """A lean into each shot (squashed) and a kick back at it, then rest by `length`."""
    scale, pos = [(0, squash_value(1))], [(0, feet_value(1))]
    for t in shots:
        scale += [(t - 0.04, squash_value(0.95)), (t, squash_value(1))]
        pos += [(t - 0.04, feet_value(0.95, 0.012)), (t, feet_value(1, -kick)),
                (t + 0.1, feet_value(1, -kick / 3))]
    scale.append((length, squash_value(1)))
    pos.append((length, feet_value(1)))
    return [track_xml("scale", scale), track_xml("position", pos)]


def glow_pulse(length, low=0.55, child="Glow"):
    keys = [(0, low), (length / 2, 1.0), (length, low)]
    return [track_xml("color", [(t, f"1 1 1 {num(a)}") for t, a in keys], child),
            track_xml("scale", [(t, num(0.9 + 0.1 * (a - low) / (1 - low))) for t, a in keys], child)]


def blink_loop(name, count, fps, extra=None):
    """`count` idle frames with the blink last; `extra` replaces frames by index."""
    names = [name] * (count - 1) + [name + "Blink"]
    for i, other in (extra or {}).items():
        names[i] = other
    return frames_xml(names, fps, PLANT_ART_REF)


ATK = [("Atk", "trigger")]
ATK_TRANSITIONS = ['<transition from="idle" to="attack" trigger="Atk"/>',
                   '<transition from="attack" to="idle" exitTime="1"/>']


def shooter(name, comment, shots, attack_frames, fps=20, glow=False, idle_extra=None):
    """Idle (breathing, a blink) and an attack whose "ShootBullet" event fires at the first shot.
    `attack_frames` lists the attack clip's frames at `fps`; its length is theirs."""
    length = len(attack_frames) / fps
    idle = [blink_loop(name, 12, 5, idle_extra)] + breathe(2.4, 0.025)
    attack = [frames_xml(attack_frames, fps, PLANT_ART_REF)] + recoil(shots, length)
    if glow:
        idle += glow_pulse(2.4)
    attack.append(f'<event time="{fmt(shots[0])}" method="ShootBullet"/>')
    return controller_xml(comment, "idle", ATK, [state_xml("idle", idle),
                                                 state_xml("attack", attack, loop=False)],
                          ATK_TRANSITIONS)


def idle_only(comment, frame_list, fps, depth, length=None, glow=None):
    length = length or len(frame_list) / fps
    idle = [frames_xml(frame_list, fps, PLANT_ART_REF)] + breathe(length, depth)
    if glow:
        idle += glow_pulse(*glow)
    return controller_xml(comment, "idle", [], [state_xml("idle", idle)], [])


def plant_controllers():
    n = "BerrySpitter"
    c = {}
    c[n] = shooter(n, "吐莓藤: breathes and blinks; the attack leans in and spits at 0.15 s.", [0.15],
                   [n] * 3 + [n + "Attack"] * 5 + [n] * 2)
    n = "SunDaisy"
    c[n] = idle_only("暖阳菊: sways, blinks, and its glow swells as it gathers sun.",
                     [n] * 11 + [n + "Blink"], 5, 0.025, glow=(2.4,))
    n = "StoneGourd"
    c[n] = idle_only("石皮瓜: a heavy, slow breath and a blink.", [n] * 15 + [n + "Blink"], 5, 0.015)
    n = "ThunderTaro"
    buried = [frames_xml([n], 1, PLANT_ART_REF)] + breathe(3.0, 0.04)
    armed = [frames_xml([n + "Armed", n + "ArmedSpark", n + "Armed", n + "Armed"], 8, PLANT_ART_REF)]
    armed += breathe(0.5, 0.03)
    c[n] = controller_xml("惊雷芋: asleep under its mound until \"GrowUp\"; armed, it sparks and quivers.",
                          "buried", [("GrowUp", "trigger")],
                          [state_xml("buried", buried), state_xml("armed", armed)],
                          ['<transition from="buried" to="armed" trigger="GrowUp"/>'])
    n = "DewMoss"
    c[n] = idle_only("晨露苔: a slow breath; the sun-dew twinkles and glows.",
                     [n] * 5 + [n + "Shine"] * 2 + [n] * 4 + [n + "Blink"], 5, 0.03, glow=(2.4,))
    n = "TwinBerry"
    c[n] = shooter(n, "双生莓藤: the upper head spits at 0.15 s (the event), the lower one 0.2 s later.",
                   [0.15, 0.35], [n] * 3 + [n + "Attack"] * 4 + [n + "Attack2"] * 4 + [n] * 2)
    n = "FrostBell"
    c[n] = shooter(n, "霜铃兰: breathes and blinks; the bell puffs frost at 0.15 s.", [0.15],
                   [n] * 3 + [n + "Attack"] * 5 + [n] * 2)
    n = "ConeSling"
    c[n] = shooter(n, "弹弓松: draws the band back, then lets the cone fly at 0.3 s.", [0.3],
                   [n] + [n + "Windup"] * 2 + [n + "Attack"] * 2 + [n], fps=10)
    n = "LanternPepper"
    flame = [n, n + "Flicker"] * 5 + [n + "Blink", n + "Flicker"]
    c[n] = idle_only("灯笼椒: its flame flickers and the lantern glow breathes.", flame, 6, 0.02,
                     glow=(0.5, 0.7))
    n = "ThornReed"
    c[n] = shooter(n, "荆刺芦: breathes and blinks; the barrel kicks as the thorn leaves at 0.15 s.",
                   [0.15], [n] * 3 + [n + "Attack"] * 5 + [n] * 2)
    n = "FireflyGrass"
    c[n] = shooter(n, "萤火草: its fireflies bob; one darts off at 0.15 s.", [0.15],
                   [n] * 3 + [n + "Attack"] * 5 + [n + "Attack"] * 2, glow=True,
                   idle_extra={3: n + "Bob", 4: n + "Bob", 5: n + "Bob", 9: n + "Bob", 10: n + "Bob"})
    n = "IronwoodStump"
    c[n] = idle_only("铁木墩: barely moves; a stern blink now and then.", [n] * 15 + [n + "Blink"], 5, 0.01)
    n = "FrostFlameThistle"
    c[n] = shooter(n, "冰焰蓟: breathes frost at 0.15 s (the event), then fire 0.2 s later.",
                   [0.15, 0.35], [n] * 3 + [n + "Attack"] * 4 + [n + "Attack2"] * 4 + [n] * 2)
    n = "DawnVine"
    c[n] = shooter(n, "晨光藤: its sunrise glow swells as it gathers sun; it spits at 0.15 s.", [0.15],
                   [n] * 3 + [n + "Attack"] * 5 + [n] * 2, glow=True)
    n = "BerryBush"
    c[n] = shooter(n, "莓果丛: four berries 0.15 s apart from 0.15 s (the event).",
                   [0.15, 0.3, 0.45, 0.6], [n] * 3 + [n + "Attack", n + "Attack", n + "Attack2"] * 4 + [n])
    return c


def component_controllers():
    c = {}
    loops = {"BerryBullet": (["BerryBullet", "BerryBulletSpin"], 8),
             "EmberBullet": (["EmberBullet", "EmberBulletFlicker"], 10),
             "FrostBullet": (["FrostBullet", "FrostBulletSpin"], 8),
             "PineconeBullet": (["PineconeBullet", "PineconeBullet2", "PineconeBullet3",
                                 "PineconeBullet4"], 12),
             "FireflyBullet": (["FireflyBullet", "FireflyBulletFlap"], 12)}
    for name, (names, fps) in loops.items():
        c[name] = controller_xml(f"{name}: its flight loop.", "fly", [],
                                 [state_xml("fly", [frames_xml(names, fps, COMPONENT_ART_REF)])], [])
    impact = [track_xml("scale", [(0, "0.45"), (0.1, "1"), (0.4, "1")]),
              track_xml("color", [(0, "1 1 1 1"), (0.15, "1 1 1 1"), (0.4, "1 1 1 0")])]
    c["Impact"] = controller_xml("Every impact effect: bursts open in 0.1 s and fades out by 0.4 s "
                                 "(BulletBombEffect removes it at 0.5 s).", "play", [],
                                 [state_xml("play", impact, loop=False)], [])
    put = [track_xml("scale", [(0, "0.6 0.4"), (0.12, "1 1")]),
           track_xml("color", [(0, "1 1 1 1"), (0.08, "1 1 1 1"), (0.19, "1 1 1 0")])]
    c["PlantPut"] = controller_xml("The soil puff of a planting: up in 0.12 s, gone by 0.19 s (the "
                                   "plant removes it at 0.2 s).", "play", [],
                                   [state_xml("play", put, loop=False)], [])
    blast = [track_xml("scale", [(0, "0.35"), (0.12, "1"), (1, "1")]),
             track_xml("rotation", [(0, "0"), (1, "-8")]),
             track_xml("color", [(0, "1 1 1 1"), (0.55, "1 1 1 1"), (0.95, "1 1 1 0")]),
             track_xml("scale", [(0, "0.2"), (0.45, "1")], "Ring"),
             track_xml("color", [(0, "1 1 1 1"), (0.2, "1 1 1 1"), (0.5, "1 1 1 0")], "Ring")]
    c["ThunderTaroBlast"] = controller_xml("The mine's blast: the burst flashes open in 0.12 s and "
                                           "fades from 0.55 s; the ring races out and is gone by "
                                           "0.5 s (the mine removes it at 1 s).", "play", [],
                                           [state_xml("play", blast, loop=False)], [])
    return c


# --- 7. What is written --------------------------------------------------------------------------

PLANTS = {
    # name: (draw function, poses); pose "idle" is written as <Name>.svg, the rest <Name><Pose>.svg
    "BerrySpitter": (berry_spitter, ["idle", "blink", "attack"]),
    "SunDaisy": (sun_daisy, ["idle", "blink"]),
    "StoneGourd": (stone_gourd, ["idle", "blink"]),
    "ThunderTaro": (thunder_taro, ["buried", "armed", "armedSpark"]),
    "DewMoss": (dew_moss, ["idle", "blink", "shine"]),
    "TwinBerry": (twin_berry, ["idle", "blink", "attack", "attack2"]),
    "FrostBell": (frost_bell, ["idle", "blink", "attack"]),
    "ConeSling": (cone_sling, ["idle", "blink", "windup", "attack"]),
    "LanternPepper": (lantern_pepper, ["idle", "blink", "flicker"]),
    "ThornReed": (thorn_reed, ["idle", "blink", "attack"]),
    "FireflyGrass": (firefly_grass, ["idle", "blink", "bob", "attack"]),
    "IronwoodStump": (ironwood_stump, ["idle", "blink"]),
    "FrostFlameThistle": (frost_flame_thistle, ["idle", "blink", "attack", "attack2"]),
    "DawnVine": (dawn_vine, ["idle", "blink", "attack"]),
    "BerryBush": (berry_bush, ["idle", "blink", "attack", "attack2"]),
}

PLANT_GLOWS = {
    # the daisy's sunshine, the moss's sun-dew, the pepper's lantern, the vine's sunrise and the
    # firefly grass's night aura
    "SunDaisyGlow": (128, 100, 112, [(0, SUN[1], 0.6), (55, SUN[1], 0.28), (100, SUN[1], 0)]),
    "DewMossGlow": (150, 80, 70, [(0, SUN[2], 0.75), (45, SUN[1], 0.35), (100, SUN[1], 0)]),
    "LanternPepperGlow": (128, 150, 112, [(0, FLAME[2], 0.55), (50, FLAME[1], 0.25),
                                          (100, FLAME[1], 0)]),
    "DawnVineGlow": (140, 86, 96, [(0, SUN[2], 0.85), (55, SUN[1], 0.45), (100, FLAME[1], 0)]),
    "FireflyGrassGlow": (128, 130, 118, [(0, NIGHT[1], 0.55), (60, NIGHT[1], 0.3),
                                         (100, NIGHT[0], 0)]),
}

COMPONENT_ART = {
    "BerryBullet": lambda: berry_bullet(0),
    "BerryBulletSpin": lambda: berry_bullet(1),
    "EmberBullet": lambda: ember_bullet(0),
    "EmberBulletFlicker": lambda: ember_bullet(1),
    "FrostBullet": lambda: frost_bullet(0),
    "FrostBulletSpin": lambda: frost_bullet(1),
    "PineconeBullet": lambda: pinecone_bullet(0),
    "PineconeBullet2": lambda: pinecone_bullet(1),
    "PineconeBullet3": lambda: pinecone_bullet(2),
    "PineconeBullet4": lambda: pinecone_bullet(3),
    "FireflyBullet": lambda: firefly_bullet(0),
    "FireflyBulletFlap": lambda: firefly_bullet(1),
    "ThornBullet": lambda: thorn_bullet(0),
    "BerrySplashEffect": berry_splash,
    "EmberBurstEffect": ember_burst,
    "FrostShatterEffect": frost_shatter,
    "PineconeCrackEffect": pinecone_crack,
    "FireflySparkEffect": firefly_spark,
    "ThornSnapEffect": thorn_snap,
    "PlantPutEffect": plant_put,
    "ThunderTaroBlastEffect": thunder_taro_blast,
    "ThunderTaroBlastRing": thunder_taro_ring,
    "HpPlate": hp_plate,
}

META = f'<sprite pixelsPerUnit="{PIXELS_PER_UNIT}" pivot="0.5 0.5"/>\n'


def pose_file(name, pose, first):
    return name if pose == first else name + pose[0].upper() + pose[1:]


def outputs():
    """(path, text) of every file this script writes."""
    files = []
    for name, (draw, poses) in PLANTS.items():
        for pose in poses:
            files.append((os.path.join(PLANT_DIR, pose_file(name, pose, poses[0]) + ".svg"),
                          draw(pose).text()))
    for name, glow in PLANT_GLOWS.items():
        files.append((os.path.join(PLANT_DIR, name + ".svg"), soft_glow(*glow).text()))
    for name, draw in COMPONENT_ART.items():
        files.append((os.path.join(COMPONENT_DIR, name + ".svg"), draw().text()))
    files += [(p + ".meta", META) for p, _ in list(files)]
    for name, text in plant_controllers().items():
        files.append((os.path.join(PLANT_ANIM_DIR, name + ".anim.xml"), text))
    for name, text in component_controllers().items():
        files.append((os.path.join(COMPONENT_ANIM_DIR, name + ".anim.xml"), text))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--list", action="store_true", help="print the files it writes")
    parser.add_argument("--check", action="store_true", help="fail when a file is out of date")
    args = parser.parse_args()
    stale = []
    for file_path, text in outputs():
        rel = os.path.relpath(file_path, ROOT)
        if args.list:
            print(rel)
            continue
        old = None
        if os.path.exists(file_path):
            with open(file_path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if args.check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(file_path), exist_ok=True)
        with open(file_path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", rel)
    if stale:
        print("out of date (run tools/art/battle_plants.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
