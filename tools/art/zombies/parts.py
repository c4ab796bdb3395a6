"""Body parts the zombies share: legs, arms, hands, shoes, faces and mouths, and the walk cycle.

Every limb is built along +y from its joint (a leg hangs down, an arm hangs down until a pose
turns it forward), so a positive turn swings it forward, to the left, where zombies look.
Layers: far arm 0-4, far leg 5-9, near leg 10-14, body 20-29, head 30-39, near arm 40-49.
"""

import math

from .rig import OUTLINE, Piece, Pose, eye, fmt, joined, raw, shape

# Palette (assets/ART_STYLE.md).
SKIN_D, SKIN, SKIN_L = "#6E8060", "#9CB08A", "#C4D1A8"
CLOTH_D, CLOTH, CLOTH_L = "#3F4A66", "#5B6C8F", "#8A9AC0"
RUST_D, RUST = "#8A4B1E", "#B5651D"
EARTH_D, EARTH, EARTH_L, EARTH_DEEP = "#7A4E2D", "#A8733F", "#D9A066", "#5A3820"
STONE_D, STONE, STONE_L = "#6B6F7A", "#9AA0A6", "#C9CDD2"
BERRY_D, BERRY, BERRY_L = "#C62E40", "#EF5B5B", "#FF9E9E"
SUN_D, SUN, SUN_L = "#F6B317", "#FFD93D", "#FFF3B0"
FLAME_D, FLAME, FLAME_L = "#E8590C", "#FF922B", "#FFD93D"
FROST_D, FROST, FROST_L = "#2F7FD0", "#62B6F0", "#BDE8FF"
LEAF_D, LEAF, LEAF_L = "#3E8E41", "#6CC04A", "#A8E063"
PARCH_D, PARCH, PARCH_L = "#D9C7A0", "#F2E6C8", "#FFF8E6"
NIGHT_D, NIGHT = "#6A4C93", "#9B7BD4"


def d_taper(top_w, bottom_w, length, top=-6.0, round_bottom=6.0):
    """A limb segment from y = top to y = length, top_w wide at the joint, bottom_w at the end."""
    a, b = top_w / 2.0, bottom_w / 2.0
    return (f"M{fmt(-a)} {fmt(top)} Q0 {fmt(top - 8)} {fmt(a)} {fmt(top)} "
            f"L{fmt(b)} {fmt(length)} Q0 {fmt(length + round_bottom)} {fmt(-b)} {fmt(length)} Z")


def d_ragged_hem(w, top, hem, teeth=3, depth=6.0):
    """A sleeve or trouser end whose hem is torn into `teeth` points."""
    a = w / 2.0
    pts = [f"M{fmt(-a)} {fmt(top)}", f"L{fmt(a)} {fmt(top)}", f"L{fmt(a)} {fmt(hem)}"]
    n = teeth * 2
    for i in range(1, n + 1):
        x = a - w * i / n
        y = hem - depth if i % 2 else hem + depth * 0.3
        pts.append(f"L{fmt(x)} {fmt(y if i < n else hem)}")
    return " ".join(pts) + " Z"


def shoe(z, fill, length=34.0, height=16.0, y=0.0, toe_light=EARTH):
    """A boot whose sole is at y + height, the toe pointing left."""
    back = 10.0
    d = (f"M{fmt(back)} {fmt(y)} Q{fmt(back + 4)} {fmt(y + height)} {fmt(back - 4)} {fmt(y + height)} "
         f"L{fmt(-length + 6)} {fmt(y + height)} Q{fmt(-length - 2)} {fmt(y + height)} "
         f"{fmt(-length)} {fmt(y + height * 0.45)} Q{fmt(-length + 6)} {fmt(y - 2)} "
         f"{fmt(-8)} {fmt(y)} Z")
    return [shape(d, fill, z, 6),
            raw(z, f'<ellipse cx="{fmt(-length + 10)}" cy="{fmt(y + height * 0.35)}" rx="7" '
                   f'ry="3.5" fill="{toe_light}" opacity="0.8"/>')]


def hand(z, fill, size=1.0, claws=False):
    """A mitten of a hand at the end of an arm (+y): palm, three stubby fingers and a thumb,
    merged by the two-pass outline. `claws` adds dark nail tips."""
    s = size

    def capsule(x0, y0, x1, y1, w):
        return (f'<path d="M{fmt(x0 * s)} {fmt(y0 * s)} L{fmt(x1 * s)} {fmt(y1 * s)}" fill="none" '
                f'stroke="{{c}}" stroke-width="{{w}}" stroke-linecap="round"/>', w)

    bits = [capsule(-7, 12, -8, 24, 8), capsule(0, 12, 0, 27, 8), capsule(7, 12, 8, 24, 8),
            capsule(-9, 4, -15, 14, 7)]
    palm = f'<ellipse cx="0" cy="{fmt(8 * s)}" rx="{fmt(12 * s)}" ry="{fmt(11 * s)}" fill="{{c}}"/>'
    under = palm.format(c=OUTLINE).replace("/>", f' stroke="{OUTLINE}" stroke-width="10"/>')
    over = palm.format(c=fill)
    for tmpl, w in bits:
        under += tmpl.format(c=OUTLINE, w=fmt(w * s + 10))
        over += tmpl.format(c=fill, w=fmt(w * s))
    out = [raw(z, under), raw(z + 1, over)]
    if claws:
        nails = "".join(f'<circle cx="{fmt(x * s)}" cy="{fmt(y * s)}" r="{fmt(3 * s)}" '
                        f'fill="{OUTLINE}"/>' for x, y in ((-8, 26), (0, 29), (8, 26)))
        out.append(raw(z + 1, nails))
    return out


def sleeve_arm(name_up, name_fore, rig, parent, at, sleeve, skin, z0, up_len=38.0, fore_len=30.0,
               width=24.0, hand_size=1.0, sleeve_end=12.0):
    """An arm: a sleeve on the upper arm and the forearm's start, bare forearm, hand."""
    up = rig.part(name_up, parent, at)
    up.add(joined(d_taper(width, width - 4, up_len), sleeve, z0, z0 + 1))
    fore = rig.part(name_fore, name_up, (0.0, up_len))
    fore.add(joined(d_taper(width * 0.6, width * 0.55, fore_len, top=-4), skin, z0, z0 + 1))
    fore.add(joined(d_ragged_hem(width - 2, -8, sleeve_end, 3, 5), sleeve, z0, z0 + 2))
    hand_part = rig.part(name_fore + "Hand", name_fore, (0.0, fore_len))
    hand_part.add(hand(z0 + 3, skin, hand_size))
    return up, fore, hand_part


def trouser_leg(rig, name, parent, at, cloth, skin, boot, z0, thigh=48.0, shin=34.0,
                width=30.0, boot_len=34.0, boot_h=16.0, ankle=True):
    """A leg: trouser thigh, a shin whose trouser ends in a torn hem, the ankle and a boot.
    The sole is at thigh + shin + boot_h below the hip."""
    t = rig.part(name, parent, at)
    t.add(joined(d_taper(width, width - 4, thigh), cloth, z0, z0 + 1))
    s = rig.part(name + "Shin", name, (0.0, thigh))
    s.add(joined(d_ragged_hem(width - 4, -8, shin * 0.72, 2, 5), cloth, z0, z0 + 2))
    if ankle:
        s.add(joined(d_taper(12, 12, shin - 2, top=shin * 0.5), skin, z0, z0 + 1))
    s.add(shoe(z0 + 3, boot, boot_len, boot_h, y=shin - 2))
    return t, s


def mouth_closed(x, y, w, z, tooth=True):
    pts = f"M{fmt(x - w / 2)} {fmt(y)} Q{fmt(x - w / 6)} {fmt(y + 6)} {fmt(x + w / 6)} {fmt(y + 1)} " \
          f"Q{fmt(x + w / 3)} {fmt(y - 2)} {fmt(x + w / 2)} {fmt(y + 2)}"
    out = f'<path d="{pts}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>'
    if tooth:
        out += (f'<rect x="{fmt(x - w / 6 - 3)}" y="{fmt(y + 3)}" width="7" height="7" rx="1.5" '
                f'fill="{PARCH_L}" stroke="{OUTLINE}" stroke-width="3"/>')
    return out


def mouth_open(x, y, rx, ry, z, teeth=2):
    out = (f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{OUTLINE}"/>'
           f'<ellipse cx="{fmt(x + rx * 0.1)}" cy="{fmt(y + ry * 0.5)}" rx="{fmt(rx * 0.6)}" '
           f'ry="{fmt(max(ry * 0.35, 2.5))}" fill="{BERRY_D}"/>')
    for i in range(teeth):
        tx = x - rx * 0.5 + i * rx * 0.7
        out += (f'<rect x="{fmt(tx - 3)}" y="{fmt(y - ry + 1)}" width="7" height="{fmt(min(8, ry))}" '
                f'rx="1.5" fill="{PARCH_L}"/>')
    return out


def mouth(x, y, w, z, open_rx=None, open_ry=None, teeth=2, tooth=True):
    """A mouth piece with three variants: "closed" (default), "half" and "open"."""
    orx = open_rx or w * 0.55
    ory = open_ry or w * 0.45

    def draw(v):
        m = v.get("mouth", "closed")
        if m == "open":
            return mouth_open(x, y + 2, orx, ory, z, teeth)
        if m == "half":
            return mouth_open(x, y + 1, orx * 0.85, ory * 0.45, z, teeth)
        return mouth_closed(x, y, w, z, tooth)
    return Piece(z, draw)


def eyes_pair(front, back, z, lid_back=True, lid_colour=SKIN, lids=None):
    """Two eyes: (cx, cy, rx, ry) each; the far one may droop under a heavy lid.
    Variants: "eyes": "shut" draws both as closed arcs (the fall)."""
    def draw(v):
        if v.get("eyes") == "shut":
            out = ""
            for cx, cy, rx, ry in (front, back):
                out += (f'<path d="M{fmt(cx - rx - 1)} {fmt(cy)} Q{fmt(cx)} {fmt(cy + ry * 0.7)} '
                        f'{fmt(cx + rx + 1)} {fmt(cy)}" fill="none" stroke="{OUTLINE}" '
                        f'stroke-width="5" stroke-linecap="round"/>')
                out += (f'<path d="M{fmt(cx - rx * 0.7)} {fmt(cy - ry * 0.6)} L{fmt(cx + rx * 0.7)} '
                        f'{fmt(cy + ry * 0.2)} M{fmt(cx + rx * 0.7)} {fmt(cy - ry * 0.6)} '
                        f'L{fmt(cx - rx * 0.7)} {fmt(cy + ry * 0.2)}" stroke="{OUTLINE}" '
                        f'stroke-width="4" stroke-linecap="round"/>')
            return out
        out = eye(*front, z).svg + eye(*back, z).svg
        for i, (cx, cy, rx, ry) in enumerate((front, back)):
            want = (lids or (False, lid_back))[i]
            if want:
                out += (f'<path d="M{fmt(cx - rx - 3)} {fmt(cy - 1)} Q{fmt(cx)} {fmt(cy - ry * 2.1)} '
                        f'{fmt(cx + rx + 3)} {fmt(cy - 1)} Z" fill="{lid_colour}" stroke="{OUTLINE}" '
                        f'stroke-width="4" stroke-linejoin="round"/>')
        return out
    return Piece(z, draw)


def walk_legs(t, swing=16.0, knee=24.0, names=("legF", "legB"), phase=0.0):
    """Thigh and shin turns of a walk cycle at t in [0, 1): the near leg leads, the far one is
    half a cycle behind; the knee bends while a leg swings forward."""
    out = {}
    for i, n in enumerate(names):
        ph = 2 * math.pi * (t + phase) + (math.pi if i else 0.0)
        out[n] = swing * math.sin(ph)
        out[n + "Shin"] = -knee * max(0.0, math.cos(ph)) - 4.0
    return out


def hip_bob(t, amount=3.0):
    """Down when the legs are apart, up as they pass: two bobs per cycle."""
    return amount * (math.sin(2 * math.pi * t) ** 2) - amount * 0.5


def shamble(t, legs, bob, torso, head, arms, extra=None):
    """The walkers' shamble at phase t in [0, 1): `legs` (swing, knee) for walk_legs, the hips
    bobbing by `bob`, the torso leaning at torso ± 2, the head tilting at head (base, sway), and
    the arms reaching out: `arms` are the bases of armF, foreF, armB, foreB and, optionally, the
    near arm's sway (6 by default), each swaying out of step with the others."""
    j = walk_legs(t, swing=legs[0], knee=legs[1])
    s = math.sin(2 * math.pi * t)
    arm_f, fore_f, arm_b, fore_b = arms[:4]
    sway = arms[4] if len(arms) > 4 else 6
    j.update({
        "pelvis": (0, 0, hip_bob(t, bob)),
        "torso": (torso + 2 * s, 0, 0),
        "head": (head[0] + head[1] * math.sin(2 * math.pi * t + 1.0), 0, 0),
        "armF": arm_f + sway * math.sin(2 * math.pi * t + 0.6),
        "foreF": fore_f + 6 * math.sin(2 * math.pi * t + 1.2),
        "armB": arm_b + 6 * math.sin(2 * math.pi * t + 2.6),
        "foreB": fore_b + 5 * math.sin(2 * math.pi * t + 3.2),
    })
    j.update(extra or {})
    return Pose(j)


def lunge(t, torso, head, arms, extra=None):
    """The walkers' meal at phase t in [0, 1): a lunge forward and back once per loop, feet
    planted, the mouth opening on the way in and snapping shut at the deepest point. `torso`,
    `head` and the four `arms` (armF, foreF, armB, foreB) are (rest, change at the deepest
    point); `extra` is a function of the lunge's depth 0..1 giving more joints."""
    c = 0.5 - 0.5 * math.cos(2 * math.pi * t)
    m = "open" if 0.15 <= t < 0.5 else ("closed" if t < 0.15 or t >= 0.75 else "half")
    j = {"pelvis": (0, 0, 1.5 * c), "legF": 16, "legFShin": -6, "legB": -12, "legBShin": -8,
         "torso": torso[0] + torso[1] * c, "head": head[0] + head[1] * c}
    for name, (rest, change) in zip(("armF", "foreF", "armB", "foreB"), arms):
        j[name] = rest + change * c
    if extra:
        j.update(extra(c))
    return Pose(j, {"mouth": m})
