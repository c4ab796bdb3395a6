"""The zombies' state effects (frost crystals, snowflakes, flames) and the lawnmower, as SVG
text.

The frost of a zombie is drawn on that zombie's own canvas, crystals where its rest pose has its
head, shoulder and hand, so the sprite lines up with the body at the same pivot. Flames and
snowflakes are small shared sprites that the templates place on the body.
"""

import math

from .parts import (BERRY, BERRY_D, BERRY_L, EARTH, EARTH_D, EARTH_DEEP, EARTH_L, FLAME,
                   FLAME_D, FLAME_L, FROST, FROST_L, LEAF, LEAF_L, STONE, STONE_D,
                   STONE_L, SUN, SUN_D, SUN_L)
from .rig import OUTLINE, fmt, linear, radial


def svg_doc(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
            f'viewBox="0 0 {fmt(w)} {fmt(h)}">\n{d}\n{body}\n</svg>\n')


# --- frost -----------------------------------------------------------------------------------

def shard(x, y, h, w, tilt, grad="url(#ice)"):
    """An ice crystal standing on (x, y), h tall, tilted by `tilt` degrees."""
    pts = [(-w / 2, 0), (-w * 0.35, -h * 0.7), (0, -h), (w * 0.35, -h * 0.7), (w / 2, 0)]
    p = " ".join(f"{fmt(px)},{fmt(py)}" for px, py in pts)
    return (f'<g transform="translate({fmt(x)} {fmt(y)}) rotate({fmt(tilt)})">'
            f'<polygon points="{p}" fill="{grad}" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linejoin="round"/>'
            f'<path d="M{fmt(-w * 0.12)} {fmt(-h * 0.15)} L{fmt(-w * 0.12)} {fmt(-h * 0.62)}" '
            f'stroke="#FFFFFF" stroke-width="3.5" stroke-linecap="round" opacity="0.75"/></g>')


def ice_defs(k, cx, cy):
    return (linear("ice", 0, -40 * k, 0, 0, [(0, "#FFFFFF"), (35, FROST_L), (100, FROST)]) +
            radial("crust", cx - 20, cy - 10, 90 * k, [(0, "#FFFFFF"), (40, FROST_L),
                                                      (100, FROST)]))


CRUST_W, CRUST_H, CRUST_FEET = 180.0, 70.0, (90.0, 58.0)


def frost_crust(size=1.0):
    """A frozen puddle with a crust of crystals around the boots; its canvas (CRUST_W × CRUST_H
    at size 1, scaled by `size`) has the feet at CRUST_FEET × size."""
    k = size
    fx, fy = CRUST_FEET[0] * k, CRUST_FEET[1] * k
    out = [f'<ellipse cx="{fmt(fx)}" cy="{fmt(fy)}" rx="{fmt(70 * k)}" ry="{fmt(9 * k)}" '
           f'fill="url(#crust)" stroke="{OUTLINE}" stroke-width="5" opacity="0.9"/>']
    for dx, h, w, tilt in ((-62, 34, 20, -24), (-40, 46, 24, -10), (38, 42, 22, 12),
                           (60, 30, 18, 26), (-14, 24, 16, -4), (16, 28, 18, 6)):
        out.append(shard(fx + dx * k, fy + 3, h * k, w * k, tilt))
    return svg_doc(CRUST_W * k, CRUST_H * k, "\n".join(out), ice_defs(k, fx, fy))


def frost_crystals(width, height, anchors, size=1.0):
    """Ice crystals on the head, the shoulder and the near hand, on the zombie's own canvas."""
    k = size
    hx, hy = anchors["head"]
    out = []
    for dx, h, w, tilt in ((-16, 26, 16, -30), (0, 34, 20, -4), (16, 24, 16, 26)):
        out.append(shard(hx + dx * k, hy + 6, h * k, w * k, tilt))
    sx, sy = anchors["shoulder"]
    for dx, h, w, tilt in ((-8, 24, 16, -12), (10, 20, 14, 30)):
        out.append(shard(sx + dx * k, sy + 6, h * k, w * k, tilt))
    ax, ay = anchors["hand"]
    out.append(f'<ellipse cx="{fmt(ax)}" cy="{fmt(ay)}" rx="{fmt(16 * k)}" ry="{fmt(12 * k)}" '
               f'fill="url(#crust)" stroke="{OUTLINE}" stroke-width="5" opacity="0.9"/>')
    out.append(shard(ax - 6 * k, ay - 6 * k, 20 * k, 14 * k, -40))
    out.append(shard(ax + 6 * k, ay - 8 * k, 16 * k, 12 * k, 10))
    return svg_doc(width, height, "\n".join(out), ice_defs(k, ax, ay))


def snowflake(x, y, r, rot):
    arms = ""
    for i in range(6):
        a = math.radians(rot + i * 60)
        ex, ey = x + r * math.cos(a), y + r * math.sin(a)
        bx, by = x + r * 0.55 * math.cos(a), y + r * 0.55 * math.sin(a)
        arms += f"M{fmt(x)} {fmt(y)} L{fmt(ex)} {fmt(ey)} "
        for s in (-1, 1):
            b = a + s * math.radians(45)
            arms += (f"M{fmt(bx)} {fmt(by)} L{fmt(bx + r * 0.3 * math.cos(b))} "
                     f"{fmt(by + r * 0.3 * math.sin(b))} ")
    return (f'<path d="{arms}" fill="none" stroke="{OUTLINE}" stroke-width="9" '
            f'stroke-linecap="round"/><path d="{arms}" fill="none" stroke="{FROST_L}" '
            f'stroke-width="4" stroke-linecap="round"/>')


def snowflakes():
    """A few snowflakes around a frozen body (200 × 240, centred)."""
    body = "\n".join([snowflake(40, 52, 16, 10), snowflake(164, 84, 13, 25),
                      snowflake(26, 168, 12, 0), snowflake(170, 196, 15, 40),
                      snowflake(110, 24, 10, 15)])
    return svg_doc(200, 240, body)


# --- flames ----------------------------------------------------------------------------------

def flame(frame):
    """One flame (64 × 96, its base at the bottom middle); four frames lick left and right."""
    sway = (-6, 4, 8, -2)[frame]
    tall = (0, -6, 2, -3)[frame]
    defs = linear("fl", 0, 10, 0, 92, [(0, FLAME_L), (45, FLAME), (100, FLAME_D)])
    tip = (32 + sway, 6 + tall + 6)
    outer = (f"M32 90 Q8 88 10 64 Q12 46 22 34 Q22 48 30 50 Q26 30 {fmt(tip[0])} {fmt(tip[1])} "
             f"Q46 34 52 52 Q58 66 54 78 Q48 90 32 90 Z")
    inner = (f"M32 84 Q20 82 22 68 Q24 58 30 52 Q32 62 36 60 Q38 50 {fmt(34 + sway * 0.6)} "
             f"{fmt(36 + tall * 0.5)} Q46 56 46 68 Q46 82 32 84 Z")
    body = (f'<path d="{outer}" fill="url(#fl)" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linejoin="round"/>\n<path d="{inner}" fill="{FLAME_L}"/>\n'
            f'<ellipse cx="{fmt(28 + sway * 0.3)}" cy="70" rx="5" ry="8" fill="#FFFFFF" '
            f'opacity="0.55" transform="rotate(-20 {fmt(28 + sway * 0.3)} 70)"/>')
    return svg_doc(64, 96, body, defs)


# --- the lawnmower ---------------------------------------------------------------------------
# A stubby garden reel-mower with a sunny body, a wooden bumper, a chimney that puffs, a headlamp
# for a friendly face and a spinning reel of blades at the front. It looks and drives right.

MOWER_W, MOWER_H = 240, 220
MOWER_TOP = 40.0  # headroom for the smoke
MOWER_GROUND = 168.0 + MOWER_TOP
MOWER_X = 112.0  # the object's origin lies on this x


def mower(spin=0.0, bounce=0.0, puff=0.0, clippings=0.0, jolt=0.0):
    """One pose: `spin` turns the wheel and reel (degrees), `bounce` lifts the body, `puff`
    (0..1) grows the chimney's smoke, `clippings` (0..1) throws grass, `jolt` tips the body back
    (degrees) as it starts."""
    g = MOWER_GROUND - MOWER_TOP  # drawn 40 down, see the group below
    defs = "".join([
        linear("mw_body", 0, 60, 0, 136, [(0, SUN_L), (45, SUN), (100, SUN_D)]),
        radial("mw_tyre", 56, 112, 40, [(0, "#4A4050"), (100, OUTLINE)]),
        radial("mw_reel", 168, 124, 36, [(0, STONE_L), (50, STONE), (100, STONE_D)]),
        linear("mw_cap", 0, 40, 0, 80, [(0, BERRY_L), (50, BERRY), (100, BERRY_D)]),
        radial("mw_lamp", 196, 86, 16, [(0, "#FFFFFF"), (50, SUN_L), (100, SUN)]),
    ])
    out = [f'<ellipse cx="{fmt(MOWER_X + 6)}" cy="{fmt(g - 2)}" rx="96" ry="11" fill="{OUTLINE}" '
           f'opacity="0.2"/>']
    # The handle, back to the left, with a red grip.
    by = -bounce
    body_t = f'transform="translate(0 {fmt(by)}) rotate({fmt(-jolt)} 150 {fmt(g - 30)})"'
    out.append(f'<g {body_t}>')
    out.append(f'<path d="M84 96 Q50 70 30 28" fill="none" stroke="{OUTLINE}" stroke-width="18" '
               f'stroke-linecap="round"/><path d="M84 96 Q50 70 30 28" fill="none" '
               f'stroke="{EARTH_D}" stroke-width="8" stroke-linecap="round"/>')
    out.append(f'<path d="M22 18 L36 40" stroke="{OUTLINE}" stroke-width="22" '
               f'stroke-linecap="round"/><path d="M22 18 L36 40" stroke="{BERRY}" '
               f'stroke-width="12" stroke-linecap="round"/>')
    # The body, a rounded tub, with a wooden bumper at the front.
    out.append(f'<path d="M60 136 Q52 96 74 78 Q110 58 160 66 Q196 72 204 104 L206 136 Z" '
               f'fill="url(#mw_body)" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')
    out.append(f'<path d="M72 118 Q130 108 198 118" fill="none" stroke="{SUN_D}" stroke-width="5" '
               f'stroke-linecap="round"/>')
    out.append('<ellipse cx="96" cy="86" rx="16" ry="7" fill="#FFFFFF" opacity="0.55" '
               'transform="rotate(-20 96 86)"/>')
    # Engine cap and chimney.
    out.append(f'<path d="M92 74 Q96 44 124 42 Q150 42 152 70 Z" fill="url(#mw_cap)" '
               f'stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')
    out.append(f'<path d="M104 60 L140 60 M108 52 L136 52" stroke="{BERRY_D}" stroke-width="4" '
               f'stroke-linecap="round"/>')
    out.append(f'<rect x="132" y="18" width="16" height="34" rx="4" fill="{STONE_D}" '
               f'stroke="{OUTLINE}" stroke-width="5"/><rect x="128" y="14" width="24" height="10" '
               f'rx="4" fill="{STONE}" stroke="{OUTLINE}" stroke-width="5"/>')
    # Headlamp: the machine's one bright eye.
    out.append(f'<circle cx="192" cy="88" r="15" fill="url(#mw_lamp)" stroke="{OUTLINE}" '
               f'stroke-width="5"/><circle cx="187" cy="83" r="4" fill="#FFFFFF"/>')
    out.append('</g>')
    # Smoke puffs from the chimney (not tilted with the body).
    if puff > 0:
        for i, (dx, dy, r) in enumerate(((-6, -8, 9), (-20, -20, 12), (-38, -28, 15))):
            k = min(1.0, max(0.0, puff * 3 - i))
            if k <= 0:
                continue
            out.append(f'<circle cx="{fmt(140 + dx * puff)}" cy="{fmt(14 + dy * puff + by)}" '
                       f'r="{fmt(r * k)}" fill="{STONE_L}" stroke="{OUTLINE}" stroke-width="4" '
                       f'opacity="{fmt(0.9 - 0.25 * i)}"/>')
    # Rear wheel with spokes, and the front reel of blades; both turn with `spin`.
    out.append(f'<g transform="translate(62 {fmt(g - 34)})">'
               f'<circle r="34" fill="url(#mw_tyre)" stroke="{OUTLINE}" stroke-width="6"/>'
               f'<circle r="16" fill="{EARTH}" stroke="{OUTLINE}" stroke-width="5"/>'
               f'<g transform="rotate({fmt(spin)})"><path d="M-24 0 L24 0 M0 -24 L0 24" '
               f'stroke="{EARTH_L}" stroke-width="5" stroke-linecap="round"/></g>'
               f'<circle r="6" fill="{EARTH_DEEP}"/></g>')
    blades = ""
    for i in range(5):
        a = math.radians(spin * 0.8 + i * 72)
        x1, y1 = 24 * math.cos(a), 24 * math.sin(a)
        x2, y2 = 24 * math.cos(a + 1.1), 24 * math.sin(a + 1.1)
        blades += f"M{fmt(x1 * 0.3)} {fmt(y1 * 0.3)} Q{fmt(x1)} {fmt(y1)} {fmt(x2)} {fmt(y2)} "
    out.append(f'<g transform="translate(172 {fmt(g - 28)})">'
               f'<circle r="28" fill="url(#mw_reel)" stroke="{OUTLINE}" stroke-width="6"/>'
               f'<path d="{blades}" fill="none" stroke="{OUTLINE}" stroke-width="9" '
               f'stroke-linecap="round"/><path d="{blades}" fill="none" stroke="{STONE_L}" '
               f'stroke-width="4" stroke-linecap="round"/>'
               f'<circle r="7" fill="{STONE_D}" stroke="{OUTLINE}" stroke-width="4"/></g>')
    # The wooden bumper over the reel.
    out.append(f'<g transform="translate(0 {fmt(by)})"><path d="M150 100 Q196 92 222 110 '
               f'L220 122 Q194 108 152 116 Z" fill="{EARTH}" stroke="{OUTLINE}" stroke-width="5" '
               f'stroke-linejoin="round"/></g>')
    # Grass clippings thrown up in front while it drives.
    if clippings > 0:
        for i, (x, y, rot) in enumerate(((206, 128, 20), (216, 112, -30), (196, 104, 60),
                                         (222, 136, -10))):
            x -= 6
            k = (clippings + i * 0.27) % 1.0
            cx, cy = x + 6 * k, y - 16 * k
            out.append(f'<path d="M{fmt(cx - 9)} {fmt(cy)} Q{fmt(cx)} {fmt(cy - 11)} {fmt(cx + 9)} '
                       f'{fmt(cy)} Q{fmt(cx)} {fmt(cy + 5)} {fmt(cx - 9)} {fmt(cy)} Z" '
                       f'fill="{LEAF_L if i % 2 else LEAF}" stroke="{OUTLINE}" stroke-width="3" '
                       f'transform="rotate({fmt(rot + 90 * k)} {fmt(cx)} {fmt(cy)})"/>')
    body = f'<g transform="translate(0 {fmt(MOWER_TOP)})">\n' + "\n".join(out) + "\n</g>"
    return svg_doc(MOWER_W, MOWER_H, body, defs)


def mower_frames():
    """{name: svg}: the waiting pose, the start (a jolt and a puff) and the drive loop."""
    frames = {
        "Idle0": mower(spin=0, puff=0.0),
        "Idle1": mower(spin=0, bounce=1.5, puff=0.25),
    }
    for i, (jolt, puff, bounce) in enumerate(((6, 0.3, 4), (10, 0.6, 7), (4, 0.9, 3), (0, 1.0, 0))):
        frames[f"Start{i}"] = mower(spin=i * 20, bounce=bounce, puff=puff, jolt=jolt)
    for i in range(4):
        frames[f"Drive{i}"] = mower(spin=i * 22.5, bounce=(0, 2.5, 0, 1.5)[i],
                                    puff=(0.5, 0.7, 0.9, 0.6)[i], clippings=i / 4)
    return frames
