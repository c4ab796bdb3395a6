"""The six zombies: their rigs (what each one looks like) and their motions (idle, eat, die).

Each builder returns a Character: the rig, the poses of each state (one per frame), the frame
rates, and where the state effects (frost crystals, flames) and the hit-point label sit. Every
canvas has the zombie's feet point on its ground shadow; 256 units are one lawn cell's height.
"""

import math

from .parts import (SKIN_D, SKIN, SKIN_L, CLOTH_D, CLOTH, CLOTH_L, RUST_D, RUST, EARTH_D, EARTH,
                    EARTH_L, EARTH_DEEP, STONE_D, STONE, STONE_L, BERRY_D, BERRY, SUN_D, SUN,
                    SUN_L, FROST, FROST_L, PARCH_D, PARCH, PARCH_L, d_ragged_hem, d_taper,
                    eyes_pair, hand, hip_bob, lunge, mouth, mouth_open, shamble, shoe,
                    sleeve_arm, trouser_leg, walk_legs)
from .rig import OUTLINE, Pose, Rig, fmt, highlight, joined, linear, radial, raw, shape


class Character:
    def __init__(self, name, rig, states, fps, fx, label_y, collider, fall, size=1.0):
        self.name = name          # template name without "Zombie" (the art folder's name)
        self.rig = rig
        self.states = states      # {"idle": [Pose...], "eat": [...], "die": [...]}
        self.fps = fps            # {"idle": 8, ...}
        self.fx = fx              # anchor points on the rest pose (canvas coordinates)
        self.label_y = label_y    # hit-point label height above the feet, world units
        # (width, height) in world units from the feet up. Never taller than 0.9: the plants of
        # the row above have their colliders from 0.5 above this row's walking line, 1.0 above
        # the feet, and a zombie must not reach them.
        self.collider = collider
        self.fall = fall          # extra canvas to the right for the fall (die frames)
        self.size = size          # body size against a walker's, for its effects


def shadow(rig, rx=62.0, ry=11.0):
    fx, fy = rig.feet

    def draw(pose):
        lie = pose.variants.get("lie", 0.0)  # 0 standing .. 1 lying: the shadow spreads right
        cx = fx + lie * 120
        r = rx + lie * 75
        return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(fy)}" rx="{fmt(r)}" ry="{fmt(ry)}" '
                f'fill="{OUTLINE}" opacity="0.2"/>')
    return draw


def fall_pose(rig, base, angle, lift, extra):
    """`base` tipped backward by `angle` degrees about the feet (clockwise on screen), raised by
    `lift` so the lying body rests on the ground, with `extra` joint turns added."""
    fx, fy = rig.feet
    hx, hy = rig.parts["pelvis"].at
    r = math.radians(angle)
    vx, vy = hx - fx, hy - fy
    px = fx + vx * math.cos(r) - vy * math.sin(r)
    py = fy + vx * math.sin(r) + vy * math.cos(r) - lift * math.sin(r)
    joints = dict(base.joints)
    joints["pelvis"] = (angle, px - hx, py - hy)
    for k, v in extra.items():
        a = base.get(k)
        joints[k] = (a[0] + v, a[1], a[2])
    variants = dict(base.variants)
    variants["lie"] = math.sin(r)
    return Pose(joints, variants)


def finish(name, rig, idle, eat, fps, fall_steps, lift, turns, anchors, label_y, collider, fall,
           size=1.0):
    """The Character of a rig whose idle and eat motions are functions of the loop's phase: eight
    idle frames, six eat frames, and the fall: one frame per (angle, k) step, the joints of
    `turns` turned by k times their degrees, eyes shut from the third frame. `anchors` name the
    points (part, local point) of the rest pose where the effects sit."""
    rest = idle(0.25)
    die = []
    for i, (angle, k) in enumerate(fall_steps):
        p = fall_pose(rig, rest, angle, lift, {j: v * k for j, v in turns.items()})
        p.variants["eyes"] = "shut" if i >= 2 else "open"
        p.variants["mouth"] = "open" if 1 <= i <= 3 else "half"
        die.append(p)
    fx = {key: rig.point(part, local, rest) for key, (part, local) in anchors.items()}
    states = {"idle": [idle(i / 8) for i in range(8)], "eat": [eat(i / 6) for i in range(6)],
              "die": die}
    return Character(name, rig, states, fps, fx, label_y, collider, fall, size)


# --- 蹒跚者, the walker -------------------------------------------------------------------------
# A hunched gardener's corpse in a patched cardigan, arms out, one heavy eyelid, a tuft of hair.

def shambler():
    W, H = 320, 320
    feet = (170.0, 300.0)
    defs = "".join([
        radial("sh_skin", -24, -70, 70, [(0, SKIN_L), (50, SKIN), (100, SKIN_D)]),
        linear("sh_cloth", 0, -92, 0, 14, [(0, CLOTH_L), (50, CLOTH), (100, CLOTH_D)]),
    ])
    rig = Rig(W, H, feet, defs)
    rig.ground = shadow(rig)
    hip = (feet[0] + 4, feet[1] - 98)
    rig.part("pelvis", None, hip)

    # Legs: far one in darker cloth, near one lit.
    trouser_leg(rig, "legB", "pelvis", (8, 0), EARTH_D, SKIN_D, EARTH_DEEP, 5, width=28)
    trouser_leg(rig, "legF", "pelvis", (-6, 0), EARTH, SKIN, EARTH_DEEP, 10, width=30)

    # Far arm behind the body.
    sleeve_arm("armB", "foreB", rig, "torso", (14, -72), CLOTH_D, SKIN_D, 0)

    torso = rig.part("torso", "pelvis", (0, 0))
    body = ("M-30 12 L-27 -24 Q-36 -62 -24 -82 Q0 -96 26 -84 Q42 -62 32 -22 L33 12 "
            "L24 5 L15 13 L6 5 L-3 14 L-12 5 L-21 13 Z")
    torso.add(shape(body, "url(#sh_cloth)", 20))
    # The undershirt in the open collar, buttons, a patch and a hole.
    torso.add(shape("M-20 -84 Q-6 -90 6 -86 L-8 -54 Z", PARCH, 21, 4))
    torso.add(raw(21, f'<path d="M-9 -54 Q-14 -20 -12 10" fill="none" stroke="{OUTLINE}" '
                      f'stroke-width="4" stroke-linecap="round"/>'))
    for y in (-44, -22):
        torso.add(raw(22, f'<circle cx="{-12 if y == -44 else -11}" cy="{y}" r="5" fill="{STONE_L}" '
                          f'stroke="{OUTLINE}" stroke-width="3"/>'))
    torso.add(shape("M8 -40 L28 -44 L30 -22 L10 -18 Z", EARTH_L, 21, 4))
    torso.add(raw(22, f'<path d="M12 -36 L15 -33 M18 -38 L21 -35 M24 -40 L27 -37 M13 -22 L16 -25 '
                      f'M20 -21 L23 -24" stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>'))
    torso.add(raw(21, f'<path d="M16 -66 Q22 -70 24 -62 Q20 -58 16 -66 Z" fill="{OUTLINE}"/>'))
    torso.add(highlight(-16, -70, 12, 6, 22, opacity=0.35))

    head = rig.part("head", "torso", (-4, -86))
    head.add(raw(19, f'<path d="M-11 8 L-12 -18 L11 -18 L10 8 Z" fill="{SKIN_D}" '
                     f'stroke="{OUTLINE}" stroke-width="5"/>'))
    head.add(raw(29, f'<ellipse cx="36" cy="-40" rx="9" ry="12" fill="{SKIN}" stroke="{OUTLINE}" '
                     f'stroke-width="5"/><path d="M36 -46 Q31 -40 36 -34" fill="none" '
                     f'stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>'))
    head.add(shape("M-48 -40 Q-50 -84 -4 -86 Q40 -86 40 -44 Q40 -8 0 -4 Q-22 -2 -36 -10 "
                   "Q-50 -18 -48 -40 Z", "url(#sh_skin)", 30))
    # A dark blotch, forehead stitches, the hair tuft.
    head.add(raw(31, f'<ellipse cx="16" cy="-24" rx="10" ry="7" fill="{SKIN_D}" opacity="0.6"/>'))
    head.add(raw(31, f'<path d="M8 -74 L24 -62 M12 -76 L9 -70 M18 -72 L14 -67 M23 -67 L19 -63" '
                     f'stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>'))
    head.add(raw(31, f'<path d="M-12 -84 C-18 -102 0 -108 2 -94 M-2 -85 C2 -100 18 -100 14 -90 '
                     f'M-22 -80 C-32 -92 -26 -102 -18 -98" fill="none" stroke="{OUTLINE}" '
                     f'stroke-width="5" stroke-linecap="round"/>'))
    head.add(eyes_pair((-30, -50, 8, 12), (-6, -52, 7, 10), 32))
    head.add(highlight(-26, -70, 13, 7, 33))
    head.add(mouth(-24, -22, 26, 32, open_rx=15, open_ry=13))

    sleeve_arm("armF", "foreF", rig, "torso", (-8, -74), CLOTH, SKIN, 40)

    def idle(t):
        return shamble(t, legs=(17, 26), bob=4, torso=-12, head=(-5, 4), arms=(80, 10, 68, 6))

    def eat(t):
        return lunge(t, torso=(-16, -12), head=(-8, -8),
                     arms=((62, -14), (28, 12), (54, -10), (34, 10)))

    return finish("Shambler", rig, idle, eat, {"idle": 8, "eat": 10, "die": 12},
                  fall_steps=[(0, 0.0), (10, 0.25), (28, 0.5), (52, 0.75), (74, 1.0),
                              (84, 1.0)], lift=26,
                  turns={"torso": 10, "head": 26, "armF": 60, "foreF": -20, "armB": 50,
                         "legFShin": -12, "legF": 8},
                  anchors=dict(head=("head", (-4, -80)), shoulder=("torso", (18, -80)),
                               back=("torso", (30, -40)), hand=("foreFHand", (0, 20)),
                               chest=("torso", (-10, -50))),
                  label_y=0.62, collider=(0.5, 0.9), fall=240)


# --- 拾荒者, the scavenger ----------------------------------------------------------------------
# Bent under a lumpy sack of junk (a spoon, a bottle and a sock poke out), a long patched coat, a
# knit cap with a pompom, stubble.

def scavenger():
    W, H = 340, 320
    feet = (168.0, 300.0)
    defs = "".join([
        radial("sc_skin", -24, -70, 70, [(0, SKIN_L), (50, SKIN), (100, SKIN_D)]),
        linear("sc_coat", 0, -92, 0, 30, [(0, EARTH_L), (45, EARTH), (100, EARTH_D)]),
        radial("sc_sack", -10, -60, 110, [(0, PARCH_L), (45, PARCH_D), (100, EARTH)]),
        linear("sc_cap", 0, -110, 0, -60, [(0, BERRY), (100, BERRY_D)]),
    ])
    rig = Rig(W, H, feet, defs)
    rig.ground = shadow(rig, rx=70)
    hip = (feet[0] + 6, feet[1] - 92)
    rig.part("pelvis", None, hip)
    trouser_leg(rig, "legB", "pelvis", (8, 0), CLOTH_D, SKIN_D, EARTH_DEEP, 5, thigh=44, width=28)
    trouser_leg(rig, "legF", "pelvis", (-6, 0), CLOTH, SKIN, EARTH_DEEP, 10, thigh=44, width=30)
    sleeve_arm("armB", "foreB", rig, "torso", (12, -70), EARTH_D, SKIN_D, 0, width=26)

    torso = rig.part("torso", "pelvis", (0, 0))
    # The sack rides on the back, above and behind the shoulders.
    sack = rig.part("sack", "torso", (34, -70))
    sack.add(shape("M-14 34 Q-34 -10 -14 -44 Q-2 -64 14 -58 Q22 -76 40 -66 Q70 -52 66 -6 "
                   "Q64 34 30 46 Q0 54 -14 34 Z", "url(#sc_sack)", 15))
    sack.add(raw(16, f'<path d="M2 -50 Q10 -40 22 -52" fill="none" stroke="{OUTLINE}" '
                     f'stroke-width="5" stroke-linecap="round"/>'))
    sack.add(shape("M30 0 L52 -4 L54 18 L32 22 Z", CLOTH_L, 16, 4))
    sack.add(raw(17, f'<path d="M34 4 L37 7 M42 2 L45 5 M48 8 L51 11 M36 18 L39 15" '
                     f'stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>'))
    sack.add(highlight(-4, -30, 14, 8, 17, opacity=0.45))
    # What pokes out of the sack's mouth: a bent spoon, a bottle, a striped sock.
    sack.add(raw(12, f'<path d="M6 -52 L-2 -92" stroke="{OUTLINE}" stroke-width="14" '
                     f'stroke-linecap="round"/><path d="M6 -52 L-2 -92" stroke="{STONE_L}" '
                     f'stroke-width="5" stroke-linecap="round"/>'
                     f'<ellipse cx="-4" cy="-100" rx="10" ry="13" fill="{STONE}" stroke="{OUTLINE}" '
                     f'stroke-width="5" transform="rotate(-14 -4 -100)"/>'))
    sack.add(raw(13, f'<path d="M18 -52 L18 -74 Q18 -82 26 -84 L26 -98 L36 -98 L36 -84 Q44 -82 44 -74 '
                     f'L44 -52 Z" fill="{FROST}" stroke="{OUTLINE}" stroke-width="5" '
                     f'stroke-linejoin="round" transform="rotate(14 30 -60)"/>'
                     f'<path d="M25 -78 L25 -60" stroke="#FFFFFF" stroke-width="5" '
                     f'stroke-linecap="round" opacity="0.6" transform="rotate(14 30 -60)"/>'))
    sack.add(raw(14, f'<path d="M44 -58 Q58 -76 72 -70 Q76 -62 66 -58 Q58 -54 52 -48 Z" '
                     f'fill="{SUN_L}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                     f'<path d="M56 -66 L62 -58 M64 -70 L68 -62" stroke="{BERRY}" stroke-width="4" '
                     f'stroke-linecap="round"/>'))
    coat = ("M-32 30 L-28 -24 Q-38 -64 -24 -82 Q0 -96 28 -84 Q44 -62 34 -22 L38 30 "
            "L26 24 L16 32 L4 24 L-8 32 L-20 24 Z")
    torso.add(shape(coat, "url(#sc_coat)", 20))
    torso.add(raw(21, f'<path d="M-8 -80 Q-16 -30 -12 26" fill="none" stroke="{OUTLINE}" '
                      f'stroke-width="4" stroke-linecap="round"/>'))
    torso.add(shape("M-26 -4 L-12 -6 L-12 10 L-26 12 Z", EARTH_D, 21, 4))  # pocket
    torso.add(shape("M10 -30 L26 -34 L28 -14 L12 -12 Z", CLOTH, 21, 4))     # patch
    torso.add(raw(22, f'<path d="M14 -28 L17 -25 M20 -31 L23 -28 M15 -15 L18 -18" '
                      f'stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>'))
    # The sack's rope across the chest.
    torso.add(raw(23, f'<path d="M-26 -10 Q0 -46 30 -80" fill="none" stroke="{OUTLINE}" '
                      f'stroke-width="13" stroke-linecap="round"/><path d="M-26 -10 Q0 -46 30 -80" '
                      f'fill="none" stroke="{EARTH_L}" stroke-width="6" stroke-linecap="round"/>'))
    torso.add(highlight(-16, -70, 12, 6, 22, opacity=0.35))

    head = rig.part("head", "torso", (-6, -84))
    head.add(raw(19, f'<path d="M-11 8 L-12 -18 L11 -18 L10 8 Z" fill="{SKIN_D}" '
                     f'stroke="{OUTLINE}" stroke-width="5"/>'))
    head.add(shape("M-46 -36 Q-48 -80 -4 -82 Q38 -82 38 -40 Q38 -6 0 -2 Q-22 0 -36 -8 "
                   "Q-48 -16 -46 -36 Z", "url(#sc_skin)", 30))
    head.add(raw(31, "".join(f'<circle cx="{x}" cy="{y}" r="2.5" fill="{SKIN_D}"/>'
                             for x, y in ((-30, -8), (-20, -6), (-10, -7), (-2, -10), (-26, -14),
                                          (-14, -12), (6, -14), (-36, -14)))))
    head.add(eyes_pair((-28, -38, 8.5, 12), (-5, -39, 7, 10), 32, lids=(False, False)))
    # Bushy brows: the scavenger squints, sly.
    head.add(raw(32, f'<path d="M-38 -54 L-20 -51 M-12 -52 L2 -54" stroke="{OUTLINE}" '
                     f'stroke-width="6" stroke-linecap="round"/>'))
    head.add(raw(31, f'<ellipse cx="-46" cy="-34" rx="8" ry="7" fill="{SKIN}" stroke="{OUTLINE}" '
                     f'stroke-width="5"/>'))  # nose
    head.add(mouth(-22, -17, 24, 32, open_rx=14, open_ry=11))
    # Knit cap with a folded band and a pompom.
    head.add(shape("M-50 -62 Q-52 -106 -4 -108 Q42 -106 40 -64 Z", "url(#sc_cap)", 33))
    head.add(shape("M-52 -68 Q-6 -78 42 -68 L42 -56 Q-6 -66 -52 -56 Z", BERRY_D, 34, 5))
    head.add(raw(34, f'<path d="M-30 -98 L-30 -76 M-12 -104 L-12 -78 M6 -104 L6 -78 M24 -98 '
                     f'L24 -76" stroke="{BERRY_D}" stroke-width="4" stroke-linecap="round"/>'))
    head.add(raw(35, f'<circle cx="10" cy="-112" r="13" fill="{PARCH}" stroke="{OUTLINE}" '
                     f'stroke-width="5"/>'))
    head.add(highlight(-26, -90, 12, 6, 35, opacity=0.45))

    sleeve_arm("armF", "foreF", rig, "torso", (-10, -72), EARTH, SKIN, 40, width=26)

    def idle(t):
        # The sack sways a little behind the body's lean.
        return shamble(t, legs=(15, 22), bob=4, torso=-18, head=(4, 3), arms=(72, 18, 58, 20, 8),
                       extra={"sack": 3 * math.sin(2 * math.pi * t - 0.8)})

    def eat(t):
        return lunge(t, torso=(-22, -10), head=(2, -10),
                     arms=((56, -12), (34, 14), (48, -8), (38, 10)),
                     extra=lambda c: {"sack": 4 * c})

    return finish("Scavenger", rig, idle, eat, {"idle": 8, "eat": 10, "die": 12},
                  fall_steps=[(0, 0.0), (10, 0.25), (28, 0.5), (52, 0.75), (72, 1.0),
                              (80, 1.0)], lift=40,
                  turns={"torso": 12, "head": 20, "armF": 70, "foreF": -20, "armB": 60,
                         "sack": -20, "legFShin": -14, "legF": 10},
                  anchors=dict(head=("head", (-4, -104)), shoulder=("torso", (16, -80)),
                               back=("sack", (40, -40)), hand=("foreFHand", (0, 20)),
                               chest=("torso", (-10, -50))),
                  label_y=0.6, collider=(0.5, 0.9), fall=240)


# --- 疾跑者, the sprinter -----------------------------------------------------------------------
# Lean and long-legged, leaning into a run: a sleeveless vest with a bolt, shorts, a sweatband
# whose tails stream behind, sneakers.

def sprinter():
    W, H = 330, 320
    feet = (166.0, 300.0)
    defs = "".join([
        radial("sp_skin", -24, -66, 64, [(0, SKIN_L), (50, SKIN), (100, SKIN_D)]),
        linear("sp_vest", 0, -84, 0, 6, [(0, SUN_L), (50, SUN), (100, SUN_D)]),
    ])
    rig = Rig(W, H, feet, defs)
    rig.ground = shadow(rig, rx=58)
    hip = (feet[0] + 6, feet[1] - 112)
    rig.part("pelvis", None, hip)

    def leg(name, at, cloth, skin, z0):
        t = rig.part(name, "pelvis", at)
        t.add(joined(d_taper(20, 16, 54), skin, z0, z0 + 1))
        t.add(joined(d_ragged_hem(28, -10, 22, 2, 4), cloth, z0, z0 + 2))  # shorts
        s = rig.part(name + "Shin", name, (0, 54))
        s.add(joined(d_taper(16, 13, 44, top=-4), skin, z0, z0 + 1))
        s.add(raw(z0 + 2, f'<rect x="-9" y="30" width="18" height="12" rx="3" fill="{PARCH_L}" '
                          f'stroke="{OUTLINE}" stroke-width="4"/>'))  # sock
        s.add(shoe(z0 + 3, STONE_L, 32, 14, y=42, toe_light="#FFFFFF"))
        s.add(raw(z0 + 4, f'<path d="M-20 47 L2 47" stroke="{BERRY}" stroke-width="4" '
                          f'stroke-linecap="round"/>'))
    leg("legB", (8, 0), CLOTH_D, SKIN_D, 5)
    leg("legF", (-6, 0), CLOTH, SKIN, 10)

    def arm(up_name, fore_name, parent, at, skin, z0):
        up = rig.part(up_name, parent, at)
        up.add(joined(d_taper(17, 14, 34), skin, z0, z0 + 1))
        fore = rig.part(fore_name, up_name, (0, 34))
        fore.add(joined(d_taper(14, 12, 28, top=-4), skin, z0, z0 + 1))
        fore.add(raw(z0 + 2, f'<rect x="-9" y="16" width="18" height="9" rx="3" fill="{BERRY}" '
                             f'stroke="{OUTLINE}" stroke-width="3"/>'))  # wristband
        h = rig.part(fore_name + "Hand", fore_name, (0, 28))
        h.add(hand(z0 + 3, skin, 0.85))
    arm("armB", "foreB", "torso", (10, -68), SKIN_D, 0)

    torso = rig.part("torso", "pelvis", (0, 0))
    torso.add(shape("M-22 8 Q-28 -30 -20 -74 Q0 -88 22 -76 Q32 -36 22 8 Q0 14 -22 8 Z",
                    "url(#sp_vest)", 20))
    torso.add(shape("M-12 -78 Q0 -70 10 -80 Q4 -86 -4 -86 Q-10 -84 -12 -78 Z", SKIN, 21, 4))
    torso.add(shape("M2 -56 L-10 -32 L-1 -32 L-6 -12 L10 -40 L1 -40 L6 -56 Z", BERRY, 21, 4))
    torso.add(raw(21, f'<path d="M-23 -4 Q0 2 23 -4" fill="none" stroke="{SUN_D}" stroke-width="5"/>'))
    torso.add(highlight(-12, -62, 10, 5, 22, opacity=0.5))

    head = rig.part("head", "torso", (-4, -80))
    head.add(raw(19, f'<path d="M-9 8 L-10 -16 L9 -16 L8 8 Z" fill="{SKIN_D}" '
                     f'stroke="{OUTLINE}" stroke-width="5"/>'))
    # Sweatband tails streaming back.
    head.add(raw(28, f'<path d="M28 -54 Q52 -58 70 -44 L62 -38 Q48 -48 28 -44 Z" fill="{BERRY}" '
                     f'stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                     f'<path d="M28 -50 Q50 -40 60 -24 L52 -22 Q44 -36 28 -42 Z" fill="{BERRY_D}" '
                     f'stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'))
    head.add(shape("M-42 -34 Q-44 -76 -2 -78 Q34 -78 34 -38 Q34 -6 -2 -2 Q-22 0 -34 -8 "
                   "Q-44 -16 -42 -34 Z", "url(#sp_skin)", 30))
    # Spiky hair swept back.
    head.add(raw(29, f'<path d="M-30 -66 L-20 -96 L-8 -74 L6 -98 L12 -74 L30 -90 L30 -62 Z" '
                     f'fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>'))
    head.add(shape("M-44 -56 Q-4 -70 36 -56 L36 -44 Q-4 -58 -44 -44 Z", BERRY, 32, 5))
    head.add(eyes_pair((-26, -34, 7.5, 11), (-5, -35, 6.5, 10), 32, lids=(False, False)))
    head.add(raw(33, f'<path d="M-36 -50 L-18 -46 M-12 -47 L2 -50" stroke="{OUTLINE}" '
                     f'stroke-width="5" stroke-linecap="round"/>'))
    head.add(highlight(-24, -66, 10, 5, 33, opacity=0.5))

    def sprint_mouth(v):
        m = v.get("mouth", "closed")
        if m == "closed":  # a gasping grimace with teeth while running
            return (f'<path d="M-38 -16 Q-26 -8 -12 -14 L-14 -20 Q-26 -16 -36 -22 Z" '
                    f'fill="{PARCH_L}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                    f'<path d="M-30 -20 L-29 -11 M-22 -18 L-21 -10" stroke="{OUTLINE}" stroke-width="3"/>')
        return mouth_open(-26, -14, 13 if m == "open" else 11, 11 if m == "open" else 5, 32)
    head.add(raw(32, sprint_mouth))

    arm("armF", "foreF", "torso", (-6, -70), SKIN, 40)

    def idle(t):
        # A running stride: long swings, knees lifting high, arms pumping against the legs.
        j = walk_legs(t, swing=30, knee=58)
        ph = 2 * math.pi * t
        j.update({
            "pelvis": (-8, -14, hip_bob(t, 7)),
            "torso": (-22 + 2 * math.sin(2 * ph), 0, 0),
            "head": 14 + 3 * math.sin(2 * ph + 1.0),
            "armF": -34 * math.sin(ph) + 10, "foreF": 84 + 10 * math.cos(ph),
            "armB": 34 * math.sin(ph) + 10, "foreB": 84 - 10 * math.cos(ph),
        })
        return Pose(j)

    def eat(t):
        c = 0.5 - 0.5 * math.cos(2 * math.pi * t)
        m = "open" if t < 0.5 else "half"
        return Pose({
            "pelvis": (0, 0, 2 * c),
            "legF": 22, "legFShin": -14, "legB": -16, "legBShin": -16,
            "torso": -26 - 8 * c,
            "head": 4 - 10 * c,
            "armF": 52 - 12 * c, "foreF": 30 + 20 * c,
            "armB": 62 - 14 * c, "foreB": 24 + 20 * c,
        }, {"mouth": m})

    return finish("Sprinter", rig, idle, eat, {"idle": 14, "eat": 12, "die": 12},
                  fall_steps=[(0, 0.0), (12, 0.25), (32, 0.5), (56, 0.75), (76, 1.0),
                              (84, 1.0)], lift=22,
                  turns={"torso": 20, "head": 20, "armF": 120, "foreF": -60, "armB": 80,
                         "foreB": -40, "legFShin": 10, "legF": -10, "legB": 20},
                  anchors=dict(head=("head", (-4, -78)), shoulder=("torso", (14, -74)),
                               back=("torso", (24, -36)), hand=("foreFHand", (0, 16)),
                               chest=("torso", (-6, -46))),
                  label_y=0.62, collider=(0.5, 0.9), fall=250)


def rivets(points, z, r=4.0):
    return raw(z, "".join(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{STONE_L}" '
                          f'stroke="{OUTLINE}" stroke-width="3"/>' for x, y in points))


# --- 锈甲兵, the rust-armoured ------------------------------------------------------------------
# A foot soldier in rusted plate: a spiked pot helm with a nose guard, a riveted breastplate, a
# pauldron on the near shoulder, greaves and iron boots.

def rust_armor():
    W, H = 330, 330
    feet = (166.0, 310.0)
    defs = "".join([
        radial("ra_skin", -24, -66, 64, [(0, SKIN_L), (50, SKIN), (100, SKIN_D)]),
        radial("ra_plate", -20, -80, 110, [(0, EARTH_L), (45, RUST), (100, RUST_D)]),
        radial("ra_helm", -26, -96, 90, [(0, EARTH_L), (45, RUST), (100, RUST_D)]),
        radial("ra_pad", -10, -14, 46, [(0, EARTH_L), (45, RUST), (100, RUST_D)]),
        linear("ra_iron", 0, -10, 0, 40, [(0, STONE_L), (50, STONE), (100, STONE_D)]),
    ])
    rig = Rig(W, H, feet, defs)
    rig.ground = shadow(rig, rx=68)
    hip = (feet[0] + 4, feet[1] - 100)
    rig.part("pelvis", None, hip)

    def leg(name, at, cloth, z0, lit):
        t, sh = trouser_leg(rig, name, "pelvis", at, cloth, SKIN_D, STONE_D if not lit else STONE,
                            z0, thigh=48, shin=36, width=32, boot_len=36, boot_h=18, ankle=False)
        sh.add(shape("M-16 -2 Q0 -10 16 -2 L14 28 Q0 34 -16 28 Z",
                     "url(#ra_pad)" if lit else RUST_D, z0 + 3, 5))
        sh.add(rivets([(0, 4)], z0 + 4, 3.5))
    leg("legB", (8, 0), CLOTH_D, 5, False)
    leg("legF", (-6, 0), CLOTH, 10, True)

    def arm(up_name, fore_name, at, sleeve, skin, z0, lit):
        sleeve_arm(up_name, fore_name, rig, "torso", at, sleeve, skin, z0, width=27)
        fore = rig.parts[fore_name]
        fore.add(shape("M-13 2 L13 2 L12 26 L-12 26 Z", "url(#ra_pad)" if lit else RUST_D,
                       z0 + 2, 5))  # vambrace
        fore.add(raw(z0 + 2, f'<path d="M-12 14 L12 14" stroke="{RUST_D}" stroke-width="3"/>'))
    arm("armB", "foreB", (12, -74), CLOTH_D, SKIN_D, 0, False)

    torso = rig.part("torso", "pelvis", (0, 0))
    torso.add(shape("M-32 14 L-30 -24 Q-38 -66 -24 -84 Q0 -98 28 -86 Q44 -64 34 -22 L35 14 "
                    "L22 8 L10 16 L-4 8 L-18 16 Z", CLOTH_D, 19))  # tunic under the plate
    torso.add(shape("M-34 -6 Q-40 -56 -26 -80 Q0 -94 28 -82 Q42 -56 34 -6 Q0 6 -34 -6 Z",
                    "url(#ra_plate)", 20))
    torso.add(raw(21, f'<path d="M-8 -88 Q-16 -46 -10 0" fill="none" stroke="{RUST_D}" '
                      f'stroke-width="5" stroke-linecap="round"/>'))
    torso.add(raw(21, f'<ellipse cx="16" cy="-36" rx="9" ry="6" fill="{RUST_D}" opacity="0.8"/>'
                      f'<ellipse cx="-22" cy="-24" rx="6" ry="4" fill="{RUST_D}" opacity="0.8"/>'
                      f'<path d="M6 -60 Q12 -56 18 -60" fill="none" stroke="{OUTLINE}" '
                      f'stroke-width="3" stroke-linecap="round"/>'))
    torso.add(rivets([(-26, -62), (-28, -16), (26, -64), (28, -16), (-10, -76), (16, -78)], 22))
    torso.add(shape("M-36 -8 Q0 6 36 -8 L36 6 Q0 20 -36 6 Z", EARTH_DEEP, 22, 5))  # belt
    torso.add(shape("M-16 -2 L0 -2 L0 14 L-16 14 Z", SUN_D, 23, 4))
    torso.add(highlight(-18, -66, 14, 7, 23, opacity=0.5))

    head = rig.part("head", "torso", (-4, -88))
    head.add(raw(18, f'<path d="M-11 8 L-12 -18 L11 -18 L10 8 Z" fill="{SKIN_D}" '
                     f'stroke="{OUTLINE}" stroke-width="5"/>'))
    head.add(shape("M-44 -36 Q-46 -78 -4 -80 Q36 -80 36 -40 Q36 -6 0 -2 Q-22 0 -34 -8 "
                   "Q-44 -16 -44 -36 Z", "url(#ra_skin)", 30))
    head.add(eyes_pair((-31, -40, 7.5, 11), (-4, -41, 6.5, 10), 31, lids=(False, False)))
    head.add(mouth(-26, -14, 22, 31, open_rx=13, open_ry=10))
    # The helm: dome with a brim and a neck guard, a nose guard between the eyes, a spike.
    head.add(shape("M-50 -66 Q-54 -120 -4 -122 Q46 -120 46 -66 L50 -20 Q40 -8 22 -10 L18 -60 "
                   "L-50 -60 Z", "url(#ra_helm)", 33))
    head.add(shape("M-56 -72 Q-4 -82 50 -72 L52 -60 Q-4 -70 -56 -60 Z", RUST_D, 34, 5))
    head.add(shape("M-21 -64 L-13 -64 L-14 -30 Q-17 -26 -20 -30 Z", "url(#ra_iron)", 34, 5))
    head.add(shape("M-12 -122 L-4 -146 L4 -122 Z", STONE, 32, 5))
    head.add(rivets([(-40, -66), (-4, -74), (32, -68), (36, -34)], 35, 3.5))
    head.add(raw(35, f'<path d="M8 -102 Q14 -98 20 -104" fill="none" stroke="{OUTLINE}" '
                     f'stroke-width="3" stroke-linecap="round"/>'))
    head.add(highlight(-26, -102, 14, 7, 35, opacity=0.5))
    # A heavy brow line under the brim: the soldier scowls.
    head.add(raw(32, f'<path d="M-42 -55 L-24 -51 M-10 -51 L4 -54" stroke="{OUTLINE}" '
                     f'stroke-width="6" stroke-linecap="round"/>'))

    arm("armF", "foreF", (-8, -76), CLOTH, SKIN, 40, True)
    pad = rig.part("pauldron", "armF", (0, 0))
    pad.add(shape("M-24 6 Q-28 -22 0 -26 Q28 -22 24 6 Q0 -2 -24 6 Z", "url(#ra_pad)", 45, 6))
    pad.add(raw(46, f'<path d="M-20 -4 Q0 -14 20 -4" fill="none" stroke="{RUST_D}" '
                    f'stroke-width="4" stroke-linecap="round"/>'))
    pad.add(rivets([(-12, -12), (12, -12)], 46, 3.5))

    # The pauldron sits on the upper arm but stays level on the shoulder: it turns back against
    # the arm.
    def idle(t):
        return shamble(t, legs=(14, 18), bob=3, torso=-8, head=(-2, 3), arms=(70, 20, 56, 24),
                       extra={"pauldron": -70})

    def eat(t):
        return lunge(t, torso=(-14, -10), head=(-6, -8),
                     arms=((56, -12), (34, 14), (48, -8), (38, 10)),
                     extra=lambda c: {"pauldron": -56 + 12 * c})

    return finish("RustArmor", rig, idle, eat, {"idle": 8, "eat": 10, "die": 12},
                  fall_steps=[(0, 0.0), (8, 0.25), (26, 0.5), (50, 0.75), (72, 1.0),
                              (82, 1.0)], lift=34,
                  turns={"torso": 8, "head": 24, "armF": 60, "pauldron": -60, "foreF": -20,
                         "armB": 50, "legFShin": -12, "legF": 8},
                  anchors=dict(head=("head", (-4, -122)), shoulder=("torso", (18, -84)),
                               back=("torso", (32, -40)), hand=("foreFHand", (0, 20)),
                               chest=("torso", (-10, -50))),
                  label_y=0.6, collider=(0.5, 0.9), fall=250)


# --- 饕客, the glutton --------------------------------------------------------------------------
# A ball of a body on stubby legs, a shirt that no longer reaches the belly, a stained bib, a fork
# held high and a mouth as wide as its face.

def glutton():
    W, H = 350, 320
    feet = (176.0, 300.0)
    defs = "".join([
        radial("gl_skin", -30, -60, 80, [(0, SKIN_L), (50, SKIN), (100, SKIN_D)]),
        radial("gl_belly", -34, -100, 120, [(0, SKIN_L), (45, SKIN), (100, SKIN_D)]),
        linear("gl_shirt", 0, -150, 0, -40, [(0, CLOTH_L), (50, CLOTH), (100, CLOTH_D)]),
        linear("gl_fork", 0, -40, 0, 40, [(0, STONE_L), (100, STONE)]),
    ])
    rig = Rig(W, H, feet, defs)
    rig.ground = shadow(rig, rx=84, ry=12)
    hip = (feet[0] + 6, feet[1] - 62)
    rig.part("pelvis", None, hip)

    def leg(name, at, cloth, skin, boot, z0):
        t = rig.part(name, "pelvis", at)
        t.add(joined(d_taper(38, 34, 24), cloth, z0, z0 + 1))
        s = rig.part(name + "Shin", name, (0, 24))
        s.add(joined(d_ragged_hem(32, -8, 14, 2, 4), cloth, z0, z0 + 2))
        s.add(joined(d_taper(18, 18, 20, top=10), skin, z0, z0 + 1))
        s.add(shoe(z0 + 3, boot, 36, 18, y=20))
    leg("legB", (18, 0), CLOTH_D, SKIN_D, EARTH_DEEP, 5)
    leg("legF", (-16, 0), CLOTH, SKIN, EARTH_DEEP, 10)

    def arm(up_name, fore_name, at, sleeve, skin, z0):
        up = rig.part(up_name, "torso", at)
        up.add(joined(d_taper(26, 22, 26), sleeve, z0, z0 + 1))
        fore = rig.part(fore_name, up_name, (0, 26))
        fore.add(joined(d_taper(18, 16, 22, top=-4), skin, z0, z0 + 1))
        fore.add(joined(d_ragged_hem(24, -8, 6, 2, 4), sleeve, z0, z0 + 2))
        h = rig.part(fore_name + "Hand", fore_name, (0, 22))
        h.add(hand(z0 + 3, skin, 1.0))
        return h
    arm("armB", "foreB", (40, -118), CLOTH_D, SKIN_D, 0)

    torso = rig.part("torso", "pelvis", (0, 0))
    # The belly: one big ball. The shirt covers its top and ends in a ragged hem above the navel.
    torso.add(raw(20, f'<circle cx="-4" cy="-80" r="86" fill="url(#gl_belly)" stroke="{OUTLINE}" '
                      f'stroke-width="6"/>'))
    torso.add(shape("M-84 -100 Q-76 -160 -4 -166 Q70 -160 80 -100 L68 -92 L56 -102 L42 -90 "
                    "L28 -102 L12 -88 L-4 -100 L-20 -88 L-36 -100 L-52 -88 L-68 -100 Z",
                    "url(#gl_shirt)", 21))
    torso.add(raw(22, f'<path d="M-26 -44 Q-20 -36 -14 -44" fill="none" stroke="{OUTLINE}" '
                      f'stroke-width="4" stroke-linecap="round"/>'))  # navel
    torso.add(raw(22, f'<path d="M22 -30 Q40 -40 48 -60" fill="none" stroke="{SKIN_D}" '
                      f'stroke-width="5" stroke-linecap="round"/>'))
    torso.add(highlight(-50, -66, 16, 9, 22, opacity=0.4))
    torso.add(highlight(-44, -140, 14, 7, 22, opacity=0.4))
    # The bib, tied under the chin, with berry stains.
    torso.add(shape("M-66 -148 Q-34 -134 -6 -148 L-12 -96 Q-36 -80 -58 -100 Z", PARCH_L, 24, 5))
    torso.add(raw(25, f'<circle cx="-40" cy="-116" r="7" fill="{BERRY}" opacity="0.8"/>'
                      f'<circle cx="-26" cy="-104" r="4" fill="{BERRY}" opacity="0.8"/>'
                      f'<circle cx="-22" cy="-126" r="3.5" fill="{SUN_D}" opacity="0.8"/>'))

    head = rig.part("head", "torso", (-22, -150))
    head.add(shape("M-64 -30 Q-66 -88 -6 -90 Q50 -88 48 -34 Q46 8 -8 10 Q-62 10 -64 -30 Z",
                   "url(#gl_skin)", 30))
    head.add(raw(31, f'<ellipse cx="40" cy="-44" rx="9" ry="11" fill="{SKIN}" stroke="{OUTLINE}" '
                     f'stroke-width="5"/>'))
    head.add(eyes_pair((-30, -58, 7.5, 11), (-6, -60, 6.5, 10), 32, lids=(True, True)))
    head.add(raw(32, f'<path d="M-10 -80 Q-4 -96 6 -84 M2 -82 Q10 -94 16 -80" fill="none" '
                     f'stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>'))
    head.add(highlight(-34, -72, 12, 6, 33, opacity=0.5))

    def big_mouth(v):
        m = v.get("mouth", "closed")
        if m == "closed":  # a grin from cheek to cheek with a row of teeth
            teeth = "".join(f'<rect x="{x}" y="-31" width="10" height="9" rx="2" fill="{PARCH_L}" '
                            f'stroke="{OUTLINE}" stroke-width="3"/>'
                            for x in (-52, -39, -26, -13, 0))
            return (f'<path d="M-60 -34 Q-24 -30 14 -34 Q-22 4 -60 -34 Z" fill="{BERRY_D}" '
                    f'stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>' + teeth +
                    f'<path d="M-64 -40 Q-63 -32 -58 -31 M12 -36 Q18 -34 20 -40" fill="none" '
                    f'stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')
        ry = 26 if m == "open" else 12
        cy = -24 + (6 if m == "open" else 0)
        out = (f'<ellipse cx="-24" cy="{cy}" rx="36" ry="{ry}" fill="{OUTLINE}"/>'
               f'<ellipse cx="-20" cy="{cy + ry * 0.5}" rx="20" ry="{ry * 0.4}" fill="{BERRY}"/>')
        for x in (-46, -34, -22, -10):
            out += (f'<rect x="{x}" y="{cy - ry + 1}" width="9" height="9" rx="2" fill="{PARCH_L}"/>')
        for x in (-40, -26, -12):
            out += (f'<rect x="{x}" y="{cy + ry - 9}" width="8" height="8" rx="2" fill="{PARCH_L}"/>')
        if m == "open":
            out += (f'<path d="M-50 {cy + 10} Q-54 {cy + 24} -48 {cy + 30}" fill="none" '
                    f'stroke="{FROST_L}" stroke-width="5" stroke-linecap="round"/>')
        return out
    head.add(raw(32, big_mouth))

    h = arm("armF", "foreF", (-54, -118), CLOTH, SKIN, 40)
    # The fork, held upright in the near fist.
    h.add(raw(41, f'<g transform="rotate(0)"><path d="M0 8 L0 -62" stroke="{OUTLINE}" '
                  f'stroke-width="14" stroke-linecap="round"/><path d="M0 8 L0 -62" '
                  f'stroke="url(#gl_fork)" stroke-width="6" stroke-linecap="round"/>'
                  f'<path d="M-14 -60 L-14 -90 M0 -62 L0 -94 M14 -60 L14 -90 M-14 -60 Q0 -52 14 -60" '
                  f'fill="none" stroke="{OUTLINE}" stroke-width="12" stroke-linecap="round"/>'
                  f'<path d="M-14 -60 L-14 -90 M0 -62 L0 -94 M14 -60 L14 -90 M-14 -60 Q0 -52 14 -60" '
                  f'fill="none" stroke="{STONE_L}" stroke-width="5" stroke-linecap="round"/></g>'))
    rig.parts["foreFHand"].pieces.sort(key=lambda p: p.z)

    def fork_up(arm_angle, fore_angle):
        # Keep the fork upright: the hand turns back against the arm's turns.
        return -(arm_angle + fore_angle) + 180

    def idle(t):
        j = walk_legs(t, swing=14, knee=18)
        s = math.sin(2 * math.pi * t)
        aF = 40 + 8 * math.sin(2 * math.pi * t + 0.6)
        fF = 70 + 6 * math.sin(2 * math.pi * t + 1.2)
        j.update({
            "pelvis": (3 * s, 0, hip_bob(t, 5)),
            "torso": (-4 + 3 * s, 0, 0),
            "head": 2 * math.sin(2 * math.pi * t + 1.0),
            "armF": aF, "foreF": fF, "foreFHand": fork_up(aF - 4 + 3 * s, fF) + 160,
            "armB": 62 + 6 * math.sin(2 * math.pi * t + 2.6),
            "foreB": 24 + 5 * math.sin(2 * math.pi * t + 3.2),
        })
        return Pose(j)

    def eat(t):
        c = 0.5 - 0.5 * math.cos(2 * math.pi * t)
        m = "open" if t < 0.45 else ("half" if t < 0.6 else "closed")
        aF, fF = 70 - 20 * c, 40 + 20 * c
        return Pose({
            "pelvis": (0, 0, 2 * c),
            "legF": 14, "legFShin": -4, "legB": -10, "legBShin": -6,
            "torso": -10 - 10 * c, "head": -6 - 10 * c,
            "armF": aF, "foreF": fF, "foreFHand": 60,
            "armB": 60 - 10 * c, "foreB": 40 + 10 * c,
        }, {"mouth": m})

    return finish("Glutton", rig, idle, eat, {"idle": 8, "eat": 12, "die": 12},
                  fall_steps=[(0, 0.0), (10, 0.25), (28, 0.5), (50, 0.75), (70, 1.0),
                              (78, 1.0)], lift=70,
                  turns={"head": 20, "armF": 40, "foreF": -30, "armB": 40, "legF": 30, "legB": 20},
                  anchors=dict(head=("head", (-6, -86)), shoulder=("torso", (40, -150)),
                               back=("torso", (70, -80)), hand=("foreFHand", (0, -80)),
                               chest=("torso", (-20, -60))),
                  label_y=0.5, collider=(0.6, 0.9), fall=240)


# --- 磨盘汉, the millstone giant ----------------------------------------------------------------
# A hulk in overalls with a millstone roped to his back: small head, heavy brow, an underbite,
# forearms like hams. About 1.3 cells tall.

def millstone():
    W, H = 450, 400
    feet = (232.0, 380.0)
    defs = "".join([
        radial("ms_skin", -30, -80, 110, [(0, SKIN_L), (50, SKIN), (100, SKIN_D)]),
        radial("ms_head", -20, -56, 56, [(0, SKIN_L), (50, SKIN), (100, SKIN_D)]),
        radial("ms_stone", -30, -30, 110, [(0, STONE_L), (50, STONE), (100, STONE_D)]),
        linear("ms_over", 0, -130, 0, 20, [(0, CLOTH_L), (50, CLOTH), (100, CLOTH_D)]),
    ])
    rig = Rig(W, H, feet, defs)
    rig.ground = shadow(rig, rx=96, ry=13)
    hip = (feet[0] + 4, feet[1] - 122)
    rig.part("pelvis", None, hip)
    trouser_leg(rig, "legB", "pelvis", (14, 0), CLOTH_D, SKIN_D, EARTH_DEEP, 5, thigh=60,
                shin=44, width=44, boot_len=48, boot_h=20)
    trouser_leg(rig, "legF", "pelvis", (-12, 0), "url(#ms_over)", SKIN, EARTH_DEEP, 10, thigh=60,
                shin=44, width=46, boot_len=48, boot_h=20)

    def arm(up_name, fore_name, at, skin, z0, lit):
        up = rig.part(up_name, "torso", at)
        up.add(joined(d_taper(44, 40, 52), skin, z0, z0 + 1))
        fore = rig.part(fore_name, up_name, (0, 52))
        fore.add(joined("M-22 -6 Q0 -14 22 -6 Q30 24 22 48 Q0 58 -22 48 Q-30 24 -22 -6 Z",
                        skin, z0, z0 + 1))
        fore.add(raw(z0 + 2, f'<path d="M-10 10 Q-2 18 -8 30" fill="none" stroke="{SKIN_D}" '
                             f'stroke-width="5" stroke-linecap="round"/>'))
        h = rig.part(fore_name + "Hand", fore_name, (0, 50))
        h.add(hand(z0 + 3, skin, 1.5))
    arm("armB", "foreB", (30, -122), SKIN_D, 0, False)

    torso = rig.part("torso", "pelvis", (0, 0))
    stone = rig.part("stone", "torso", (46, -120))
    stone.add(raw(14, f'<ellipse cx="0" cy="0" rx="84" ry="86" fill="url(#ms_stone)" '
                      f'stroke="{OUTLINE}" stroke-width="6"/>'))
    stone.add(raw(15, "".join(
        f'<path d="M{fmt(30 * math.cos(a))} {fmt(30 * math.sin(a))} L{fmt(70 * math.cos(a))} '
        f'{fmt(70 * math.sin(a))}" stroke="{STONE_D}" stroke-width="5" stroke-linecap="round"/>'
        for a in [i * math.pi / 4 + 0.3 for i in range(8)])))
    stone.add(raw(15, f'<ellipse cx="0" cy="0" rx="22" ry="22" fill="{STONE_D}" stroke="{OUTLINE}" '
                      f'stroke-width="5"/><ellipse cx="2" cy="2" rx="12" ry="12" fill="{OUTLINE}"/>'))
    stone.add(raw(15, f'<ellipse cx="0" cy="0" rx="76" ry="78" fill="none" stroke="{STONE_D}" '
                      f'stroke-width="4"/>'))
    # Its thickness shows as a darker rim at the lower right, a wooden crank peg near the edge.
    stone.add(raw(13, f'<ellipse cx="10" cy="8" rx="84" ry="86" fill="{STONE_D}" '
                      f'stroke="{OUTLINE}" stroke-width="6"/>'))
    stone.add(raw(15, "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="{STONE_D}"/>'
                              for x, y in ((-40, 20), (-20, 50), (30, 40), (50, -10), (-50, -20),
                                           (10, -56), (40, -44), (-14, 64)))))
    stone.add(raw(16, f'<path d="M52 -50 L66 -66" stroke="{OUTLINE}" stroke-width="18" '
                      f'stroke-linecap="round"/><path d="M52 -50 L66 -66" stroke="{EARTH}" '
                      f'stroke-width="9" stroke-linecap="round"/>'))
    stone.add(highlight(-44, -46, 20, 10, 16, opacity=0.45))
    # Shirt and overalls: a barrel chest.
    torso.add(shape("M-64 -20 Q-76 -110 -50 -138 Q0 -160 52 -140 Q78 -110 62 -20 Q0 -4 -64 -20 Z",
                    PARCH_D, 19))
    torso.add(shape("M-58 16 L-56 -70 L50 -70 L56 16 Q0 30 -58 16 Z", "url(#ms_over)", 20))
    torso.add(shape("M-38 -66 L-36 -112 L28 -112 L30 -66 Z", "url(#ms_over)", 20))
    torso.add(shape("M-20 -100 L10 -100 L10 -78 L-20 -78 Z", CLOTH_D, 21, 4))  # bib pocket
    torso.add(raw(21, f'<path d="M-36 -110 L-48 -140 M28 -110 L40 -140" stroke="{OUTLINE}" '
                      f'stroke-width="16" stroke-linecap="round"/><path d="M-36 -110 L-48 -140 '
                      f'M28 -110 L40 -140" stroke="{CLOTH}" stroke-width="8" '
                      f'stroke-linecap="round"/>'))
    torso.add(shape("M-44 -118 L-28 -118 L-28 -102 L-44 -102 Z", RUST, 22, 4))
    torso.add(shape("M20 -118 L36 -118 L36 -102 L20 -102 Z", RUST, 22, 4))
    # The rope that holds the stone, across the chest.
    torso.add(raw(23, f'<path d="M-58 -40 Q-10 -80 44 -150" fill="none" stroke="{OUTLINE}" '
                      f'stroke-width="16" stroke-linecap="round"/><path d="M-58 -40 Q-10 -80 44 -150" '
                      f'fill="none" stroke="{EARTH_L}" stroke-width="8" stroke-linecap="round"/>'
                      f'<path d="M-40 -56 L-34 -50 M-22 -70 L-16 -64 M-4 -86 L2 -80 M14 -104 L20 -98" '
                      f'stroke="{EARTH}" stroke-width="4" stroke-linecap="round"/>'))
    torso.add(raw(21, f'<path d="M-10 -60 L-10 10" stroke="{CLOTH_D}" stroke-width="4"/>'))
    torso.add(highlight(-40, -124, 16, 8, 22, opacity=0.4))

    head = rig.part("head", "torso", (-22, -140))
    head.add(raw(18, f'<path d="M-16 10 L-16 -22 L16 -22 L16 10 Z" fill="{SKIN_D}" '
                     f'stroke="{OUTLINE}" stroke-width="5"/>'))
    head.add(shape("M-40 -30 Q-44 -74 -4 -76 Q34 -76 34 -36 Q36 2 -2 6 Q-30 8 -38 -6 "
                   "Q-42 -16 -40 -30 Z", "url(#ms_head)", 30))
    head.add(eyes_pair((-24, -40, 6.5, 10), (-4, -41, 6, 9), 31, lids=(False, False)))
    head.add(raw(32, f'<path d="M-38 -54 Q-26 -62 -14 -52 M-10 -53 Q0 -60 8 -54" fill="none" '
                     f'stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>'))
    head.add(raw(32, f'<path d="M4 -70 L18 -60 M8 -72 L5 -66 M13 -68 L10 -62" stroke="{OUTLINE}" '
                     f'stroke-width="3" stroke-linecap="round"/>'))

    def under_bite(v):
        m = v.get("mouth", "closed")
        if m == "closed":
            return (f'<path d="M-36 -18 Q-20 -12 -4 -18" fill="none" stroke="{OUTLINE}" '
                    f'stroke-width="5" stroke-linecap="round"/>'
                    f'<path d="M-30 -17 L-28 -28 L-24 -16 Z M-12 -16 L-10 -27 L-6 -17 Z" '
                    f'fill="{PARCH_L}" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
        return mouth_open(-20, -14, 15, 12 if m == "open" else 6, 32)
    head.add(raw(32, under_bite))
    head.add(highlight(-22, -62, 10, 5, 33, opacity=0.5))

    arm("armF", "foreF", (-44, -124), SKIN, 40, True)

    def idle(t):
        j = walk_legs(t, swing=10, knee=14)
        s = math.sin(2 * math.pi * t)
        j.update({
            "pelvis": (0, 0, hip_bob(t, 4)),
            "torso": (-8 + 2 * s, 0, 0),
            "stone": -2 * s,
            "head": -4 + 3 * math.sin(2 * math.pi * t + 1.0),
            "armF": 30 + 8 * math.sin(2 * math.pi * t + 0.6),
            "foreF": 30 + 6 * math.sin(2 * math.pi * t + 1.2),
            "armB": 24 + 6 * math.sin(2 * math.pi * t + 2.6),
            "foreB": 34 + 5 * math.sin(2 * math.pi * t + 3.2),
        })
        return Pose(j)

    def eat(t):
        # Both fists come down on the plant, then a bite.
        c = 0.5 - 0.5 * math.cos(2 * math.pi * t)
        m = "open" if 0.4 <= t < 0.7 else ("half" if t >= 0.7 else "closed")
        return Pose({
            "pelvis": (0, 0, 3 * c),
            "legF": 12, "legFShin": -6, "legB": -8, "legBShin": -8,
            "torso": -10 - 12 * c, "stone": 4 * c, "head": -6 - 6 * c,
            "armF": 150 - 110 * c, "foreF": 20 + 10 * c,
            "armB": 140 - 100 * c, "foreB": 24 + 10 * c,
        }, {"mouth": m})

    return finish("Millstone", rig, idle, eat, {"idle": 6, "eat": 8, "die": 12},
                  fall_steps=[(0, 0.0), (8, 0.25), (24, 0.5), (46, 0.75), (68, 1.0),
                              (78, 1.0)], lift=60,
                  turns={"torso": 6, "head": 20, "armF": 90, "foreF": -20, "armB": 80,
                         "stone": -10, "legFShin": -12, "legF": 8},
                  anchors=dict(head=("head", (-4, -76)), shoulder=("torso", (40, -146)),
                               back=("stone", (60, 10)), hand=("foreFHand", (0, 30)),
                               chest=("torso", (-20, -60))),
                  label_y=0.75, collider=(0.6, 0.9), fall=300, size=1.2)


CHARACTERS = [shambler, scavenger, sprinter, rust_armor, glutton, millstone]
