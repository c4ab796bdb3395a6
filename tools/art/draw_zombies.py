#!/usr/bin/env python3
"""Lawnguard's zombie and lawnmower art: every frame, its .meta file, the animator controllers
and the zombie templates.

The zombies are rigs of SVG parts (tools/art/zombies/: characters.py on the parts of parts.py);
each animation state is baked into whole-body frames, so the code's tints (the hit flash, the
freeze's blue) colour the whole zombie, which draws as one sprite on its template's root.

  assets/bundles/prefab/zombies/
    <Kind>Zombie.xml                     template: sprite, collider, Animator, BaseZombie, the
                                         hit-point label, FrostFx and BurnFx
    anim/<Kind>Zombie.anim.xml           idle (the shamble), eat (bool "Atk"), die (trigger "Die")
    anim/Flame.anim.xml, Snowflakes.anim.xml   the effects' own loops
    art/<Kind>/Idle<n>.svg, Eat<n>.svg, Die<n>.svg, Frost.svg   (+ .meta)
    art/Fx/Flame<n>.svg, Snowflakes.svg, IceCrust*.svg
  assets/bundles/prefab/component/
    art/Mower/Idle<n>.svg, Start<n>.svg, Drive<n>.svg, anim/Mower.anim.xml   the lawnmower

    python3 tools/art/draw_zombies.py            # write everything
    python3 tools/art/draw_zombies.py --list     # the files it writes
    python3 tools/art/draw_zombies.py --check    # exit 1 when a written file is out of date
    python3 tools/art/draw_zombies.py --preview DIR   # also PNG sheets of every state
                                                      # (needs rsvg-convert and ImageMagick)

Geometry: 256 units of art are one world unit (a lawn cell's height). A zombie's object stands
on its row's walking line, half a unit above its feet, where the plants of that row have theirs;
so every sprite's pivot is 128 units above the feet point of its canvas, and the effects that
hang at the feet (FrostFx, BurnFx) sit 0.5 below the object.
"""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing to clean up in the source tree
sys.path.insert(0, HERE)

from zombies import characters, effects  # noqa: E402
from zombies.rig import fmt  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ZOMBIE_BUNDLE = "bundles/prefab/zombies"
COMPONENT_BUNDLE = "bundles/prefab/component"
PPU = 256.0
FEET_BELOW_ORIGIN = 128.0  # art units from the object's origin down to the feet

# The tables' speeds for each template (assets/DATA_NOTES.md), and the Chinese name for the
# template's comment.
KINDS = {
    "Shambler": (0.5, "蹒跚者, the walker"),
    "Scavenger": (0.55, "拾荒者, a tougher walker"),
    "Sprinter": (1.1, "疾跑者, fast and frail"),
    "RustArmor": (0.45, "锈甲兵, armoured"),
    "Glutton": (0.5, "饕客, eats three times as fast"),
    "Millstone": (0.25, "磨盘汉, the millstone giant"),
}

# Sorting orders: zombies draw at 110 and up (set by the code); their effects above every zombie
# and below bullets (500+); the label above bullets and below suns (800).
FX_ORDER = 300
LABEL_ORDER = 700
# The label's plate is the plants' (drawn with their art).
HP_PLATE = f"{COMPONENT_BUNDLE}/art/HpPlate.svg"


def path_of(data_ref):
    """assets/ path of a data-folder reference."""
    return os.path.join(ROOT, "assets", *data_ref.split("/"))


def meta(pivot_x, pivot_y):
    return f'<sprite pixelsPerUnit="{fmt(PPU)}" pivot="{pivot_x:.4f} {pivot_y:.4f}"/>\n'


class Output:
    def __init__(self):
        self.files = {}  # data-folder reference -> text

    def add(self, ref, text):
        self.files[ref] = text

    def sprite(self, ref, svg, pivot):
        self.add(ref, svg)
        self.add(ref + ".meta", meta(*pivot))


def origin_pivot(width, height, feet):
    """The pivot of a canvas whose object origin lies FEET_BELOW_ORIGIN above its feet."""
    fx, fy = feet
    return (fx / width, 1.0 - (fy - FEET_BELOW_ORIGIN) / height)


def feet_pivot(width, height, feet):
    return (feet[0] / width, 1.0 - feet[1] / height)


def world(point, feet):
    """A canvas point as an offset from the feet, in world units (y up)."""
    return ((point[0] - feet[0]) / PPU, (feet[1] - point[1]) / PPU)


def frames_xml(refs, fps):
    inner = "".join(f'\n      <frame sprite="{r}"/>' for r in refs)
    return f'    <frames fps="{fmt(fps)}">{inner}\n    </frames>\n'


def keys_xml(keys):
    return "".join(f'<key time="{fmt(t)}" value="{v}"/>' for t, v in keys)


def path_attr(path):
    return f' path="{path}"' if path else ""


# The fall fades out from 0.12 s to 0.42 s (a dead zombie is destroyed 0.5 s after its death).
FADE = [(0.0, "1 1 1 1"), (0.12, "1 1 1 1"), (0.42, "1 1 1 0")]
FLAMES = (("Flame0", "head", 0.85, 1.0), ("Flame1", "shoulder", 0.7, 1.3),
          ("Flame2", "back", 0.8, 0.8))


def zombie(out, c):
    kind = c.name
    rig = c.rig
    art = f"{ZOMBIE_BUNDLE}/art/{kind}"
    refs = {}
    for state, poses in c.states.items():
        cap = state.capitalize()
        refs[state] = []
        for i, pose in enumerate(poses):
            ref = f"{art}/{cap}{i}.svg"
            if state == "die":
                w = rig.width + c.fall
                out.sprite(ref, rig.render(pose, width=w), origin_pivot(w, rig.height, rig.feet))
            else:
                out.sprite(ref, rig.render(pose), origin_pivot(rig.width, rig.height, rig.feet))
            refs[state].append(ref)
    size = c.size
    out.sprite(f"{art}/Frost.svg", effects.frost_crystals(rig.width, rig.height, c.fx, size),
               feet_pivot(rig.width, rig.height, rig.feet))

    # The fall turns the effects on the body with it, about the feet (clockwise on screen, so
    # negative degrees in the world); the ice at the feet stays on the ground.
    fps = c.fps
    fall = [(i / fps["die"], fmt(-p.joints["pelvis"][0])) for i, p in enumerate(c.states["die"])]
    faded = ["", "FrostFx", "FrostFx/Crystals", "FrostFx/Flakes"] + [f"BurnFx/{f[0]}"
                                                                     for f in FLAMES]
    die_tracks = "".join(
        f'    <track property="color"{path_attr(p)}>{keys_xml(FADE)}</track>\n' for p in faded)
    die_tracks += "".join(f'    <track property="rotation" path="{p}">{keys_xml(fall)}</track>\n'
                          for p in ("FrostFx/Crystals", "BurnFx"))
    # Flames ride along with the body but keep burning upward.
    upright = [(t, fmt(-float(a))) for t, a in fall]
    die_tracks += "".join(
        f'    <track property="rotation" path="BurnFx/{f[0]}">{keys_xml(upright)}</track>\n'
        for f in FLAMES)
    controller = (
        '<?xml version="1.0" encoding="utf-8"?>\n'
        f'<!-- {KINDS[kind][1]}. "idle" is the shamble (walking, and standing in the line-up);\n'
        '     "eat" plays while the bool "Atk" is set; the trigger "Die" plays the fall, which\n'
        '     fades the body and its effects out by 0.42 s. Written by\n'
        '     tools/art/draw_zombies.py. -->\n'
        '<animator default="idle">\n'
        '  <parameter name="Atk" type="bool" default="false"/>\n'
        '  <parameter name="Die" type="trigger"/>\n'
        '  <state name="idle" loop="true">\n' + frames_xml(refs["idle"], fps["idle"]) +
        '  </state>\n'
        '  <state name="eat" loop="true">\n' + frames_xml(refs["eat"], fps["eat"]) +
        '  </state>\n'
        '  <state name="die" loop="false" length="0.5">\n' + frames_xml(refs["die"], fps["die"]) +
        die_tracks +
        '  </state>\n'
        '  <transition from="*" to="die" trigger="Die"/>\n'
        '  <transition from="idle" to="eat" bool="Atk" value="true"/>\n'
        '  <transition from="eat" to="idle" bool="Atk" value="false"/>\n'
        '</animator>\n')
    controller_ref = f"{ZOMBIE_BUNDLE}/anim/{kind}Zombie.anim.xml"
    out.add(controller_ref, controller)

    speed, title = KINDS[kind]
    half = FEET_BELOW_ORIGIN / PPU
    w, h = c.collider
    chest = world(c.fx["chest"], rig.feet)
    flakes_scale = fmt(size)
    crust = "IceCrust" if size == 1.0 else f"IceCrust{fmt(size * 10)}"
    flames = ""
    for name, anchor, scale, anim_speed in FLAMES:
        x, y = world(c.fx[anchor], rig.feet)
        s = fmt(scale * size)
        flames += (f'      <object name="{name}" position="{fmt(x)} {fmt(y - 0.02)} 0" '
                   f'scale="{s} {s} 1">\n'
                   f'        <component type="SpriteRenderer" sprite="{ZOMBIE_BUNDLE}/art/Fx/'
                   f'Flame0.svg" sortingOrder="{FX_ORDER + 3}"/>\n'
                   f'        <component type="Animator" controller="{ZOMBIE_BUNDLE}/anim/'
                   f'Flame.anim.xml" speed="{fmt(anim_speed)}"/>\n'
                   f'      </object>\n')
    template = (
        '<?xml version="1.0" encoding="utf-8"?>\n'
        f'<!-- {title}. The object stands on its row\'s walking line, its feet {fmt(half)} below;'
        f'\n     the collider covers the body from the feet to 0.9 above them, clear of the plants '
        f'of the\n     row above. FrostFx and BurnFx are shown by the code while the zombie is '
        f'slowed and\n     while it burns. Written by tools/art/draw_zombies.py. -->\n'
        '<template>\n'
        f'  <object name="{kind}Zombie" tag="Zombie">\n'
        f'    <component type="SpriteRenderer" sprite="{refs["idle"][0]}" sortingOrder="110"/>\n'
        f'    <component type="BoxCollider2D" offset="0 {fmt(h / 2 - half)}" '
        f'size="{fmt(w)} {fmt(h)}"/>\n'
        f'    <component type="Animator" controller="{controller_ref}"/>\n'
        f'    <component type="BaseZombie" speed="{fmt(speed)}"/>\n'
        f'    <object name="HpLabel" position="0 {fmt(c.label_y - half)} 0">\n'
        f'      <component type="HpObj"/>\n'
        f'      <component type="TextMesh" size="0.12" bold="true" color="#FFFFFF" '
        f'sortingOrder="{LABEL_ORDER + 1}"/>\n'
        f'      <object name="Plate">\n'
        f'        <component type="SpriteRenderer" sprite="{HP_PLATE}" '
        f'sortingOrder="{LABEL_ORDER}"/>\n'
        f'      </object>\n'
        f'    </object>\n'
        f'    <object name="FrostFx" active="false" position="0 {fmt(-half)} 0">\n'
        f'      <component type="SpriteRenderer" sprite="{ZOMBIE_BUNDLE}/art/Fx/{crust}.svg" '
        f'sortingOrder="{FX_ORDER}"/>\n'
        f'      <object name="Crystals">\n'
        f'        <component type="SpriteRenderer" sprite="{art}/Frost.svg" '
        f'sortingOrder="{FX_ORDER}"/>\n'
        f'      </object>\n'
        f'      <object name="Flakes" position="{fmt(chest[0])} {fmt(chest[1])} 0" '
        f'scale="{flakes_scale} {flakes_scale} 1">\n'
        f'        <component type="SpriteRenderer" sprite="{ZOMBIE_BUNDLE}/art/Fx/'
        f'Snowflakes.svg" sortingOrder="{FX_ORDER + 1}"/>\n'
        f'        <component type="Animator" controller="{ZOMBIE_BUNDLE}/anim/'
        f'Snowflakes.anim.xml"/>\n'
        f'      </object>\n'
        f'    </object>\n'
        f'    <object name="BurnFx" active="false" position="0 {fmt(-half)} 0">\n'
        + flames +
        '    </object>\n'
        '  </object>\n'
        '</template>\n')
    out.add(f"{ZOMBIE_BUNDLE}/{kind}Zombie.xml", template)


def shared(out):
    fx = f"{ZOMBIE_BUNDLE}/art/Fx"
    flame_refs = []
    for i in range(4):
        ref = f"{fx}/Flame{i}.svg"
        out.sprite(ref, effects.flame(i), (0.5, 0.06))
        flame_refs.append(ref)
    out.sprite(f"{fx}/Snowflakes.svg", effects.snowflakes(), (0.5, 0.5))
    # The ice around the boots, drawn at each body size in use (a scaled sprite would scale its
    # outline too).
    for size in sorted({make().size for make in characters.CHARACTERS}):
        name = "IceCrust" if size == 1.0 else f"IceCrust{fmt(size * 10)}"
        w, h = effects.CRUST_W * size, effects.CRUST_H * size
        out.sprite(f"{fx}/{name}.svg", effects.frost_crust(size),
                   feet_pivot(w, h, (effects.CRUST_FEET[0] * size, effects.CRUST_FEET[1] * size)))
    out.add(f"{ZOMBIE_BUNDLE}/anim/Flame.anim.xml", (
        '<?xml version="1.0" encoding="utf-8"?>\n'
        '<!-- A flame licking on a burning zombie (BurnFx). Written by '
        'tools/art/draw_zombies.py. -->\n'
        '<animator default="burn">\n'
        '  <state name="burn" loop="true">\n' + frames_xml(flame_refs, 12) +
        '    <track property="scale">' +
        keys_xml([(0, "1 1"), (0.12, "1.08 0.94"), (0.24, "0.95 1.06"), (0.33, "1 1")]) +
        '</track>\n  </state>\n</animator>\n'))
    out.add(f"{ZOMBIE_BUNDLE}/anim/Snowflakes.anim.xml", (
        '<?xml version="1.0" encoding="utf-8"?>\n'
        '<!-- Snowflakes drifting around a frozen zombie (FrostFx). Written by '
        'tools/art/draw_zombies.py. -->\n'
        '<animator default="drift">\n'
        '  <state name="drift" loop="true">\n'
        '    <track property="position">' +
        keys_xml([(0, "0 0"), (1, "0.03 -0.05"), (2, "0 0")]) + '</track>\n'
        '    <track property="rotation">' +
        keys_xml([(0, "0"), (1, "12"), (2, "0")]) + '</track>\n'
        '  </state>\n</animator>\n'))


def mower(out):
    art = f"{COMPONENT_BUNDLE}/art/Mower"
    pivot = origin_pivot(effects.MOWER_W, effects.MOWER_H,
                         (effects.MOWER_X, effects.MOWER_GROUND))
    refs = {}
    for name, svg in effects.mower_frames().items():
        ref = f"{art}/{name}.svg"
        out.sprite(ref, svg, pivot)
        refs.setdefault(name.rstrip("0123456789"), []).append(ref)
    out.add(f"{COMPONENT_BUNDLE}/anim/Mower.anim.xml", (
        '<?xml version="1.0" encoding="utf-8"?>\n'
        '<!-- The lawnmower: it waits with its engine ticking over; the trigger "Start" jolts it '
        'into\n     motion with a puff of smoke, then it drives with its reel spinning and '
        'grass flying.\n     Written by tools/art/draw_zombies.py. -->\n'
        '<animator default="idle">\n'
        '  <parameter name="Start" type="trigger"/>\n'
        '  <state name="idle" loop="true">\n' + frames_xml(refs["Idle"], 3) + '  </state>\n'
        '  <state name="start" loop="false">\n' + frames_xml(refs["Start"], 16) + '  </state>\n'
        '  <state name="drive" loop="true">\n' + frames_xml(refs["Drive"], 16) + '  </state>\n'
        '  <transition from="idle" to="start" trigger="Start"/>\n'
        '  <transition from="start" to="drive" exitTime="1"/>\n'
        '</animator>\n'))


# Folders whose every file this script writes (bundle.xml aside): files it no longer writes there
# are removed (and reported by --check).
OWNED_FOLDERS = [ZOMBIE_BUNDLE, f"{COMPONENT_BUNDLE}/art/Mower"]


def leftovers(out):
    found = []
    for folder in OWNED_FOLDERS:
        base = path_of(folder)
        for dirpath, _, names in os.walk(base):
            for n in names:
                p = os.path.join(dirpath, n)
                ref = "/".join(["bundles"] + os.path.relpath(p, path_of("bundles")).split(os.sep))
                if n != "bundle.xml" and ref not in out.files:
                    found.append(p)
    return sorted(found)


def build():
    out = Output()
    for make in characters.CHARACTERS:
        zombie(out, make())
    shared(out)
    mower(out)
    return out


def preview(out, folder):
    """PNG sheets of every state next to a plant icon, on lawn green."""
    os.makedirs(folder, exist_ok=True)
    icon = os.path.join(ROOT, "assets", "bundles", "icon", "BerrySpitterIcon.svg")
    groups = {}
    for ref in sorted(out.files):
        if not ref.endswith(".svg"):
            continue
        parts = ref.split("/")
        key = parts[-2] + "_" + parts[-1].removesuffix(".svg").rstrip("0123456789")
        groups.setdefault(key, []).append(path_of(ref))
    for key, files in groups.items():
        pngs = []
        for f in [icon] + sorted(files):
            png = os.path.join(folder, os.path.basename(f) + f".{len(pngs)}.png")
            subprocess.run(["rsvg-convert", "-z", "0.75", f, "-o", png], check=True)
            pngs.append(png)
        subprocess.run(["convert"] + pngs + ["-background", "#7bbf4e", "-gravity", "south",
                                             "-alpha", "remove", "+append",
                                             os.path.join(folder, key + ".png")], check=True)
        for p in pngs:
            os.remove(p)


def gallery(out, path, sheet):
    """A look-only scene (not shipped): every zombie in rows, each row beside a plant icon
    standing where a plant of that row would (0.1 below the walking line, as the lawn places
    them). Sheet "poses": the idle, eat and die frames as still pictures. Sheet "effects": the
    zombies playing their controllers, one row frozen (FrostFx shown) and one burning (BurnFx),
    and the five mowers."""
    kinds = list(KINDS)
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<scene>",
             '  <object name="Main Camera" tag="MainCamera" position="0 0 -10">',
             '    <component type="Camera" orthographicSize="3" backgroundColor="#7bbf4e"/>',
             "  </object>"]
    icon = "bundles/icon/BerrySpitterIcon.svg"  # 256 units at 100 per unit: scale to one cell

    def plant(x, y):
        lines.append(f'  <object name="Plant" position="{fmt(x)} {fmt(y - 0.1)} 0" '
                     f'scale="0.39 0.39 1"><component type="SpriteRenderer" sprite="{icon}" '
                     f'sortingOrder="5"/></object>')

    def still(name, x, y, sprite, order):
        lines.append(f'  <object name="{name}" position="{fmt(x)} {fmt(y)} 0">'
                     f'<component type="SpriteRenderer" sprite="{sprite}" '
                     f'sortingOrder="{order}"/></object>')

    def template_body(kind, x, y, show):
        """The template's object tree with the given effect children switched on."""
        text = out.files[f"{ZOMBIE_BUNDLE}/{kind}Zombie.xml"]
        body = text[text.index("<object"):text.rindex("</template>")]
        body = body.replace('<component type="BaseZombie"', '<!-- BaseZombie')
        body = body.replace('<component type="HpObj"/>', "")
        body = body.replace(f'speed="{fmt(KINDS[kind][0])}"/>', "-->", 1)
        body = body.replace('<component type="TextMesh" ',
                            f'<component type="TextMesh" text="HP:{100 + 10 * len(kind)}" ')
        for fx in show:
            body = body.replace(f'name="{fx}" active="false"', f'name="{fx}"')
        body = body.replace(f'name="{kind}Zombie" tag="Zombie"',
                            f'name="{kind}" tag="Zombie" position="{fmt(x)} {fmt(y)} 0"', 1)
        lines.append(body)

    xs = [-4.2 + 1.55 * i for i in range(len(kinds))]
    if sheet == "poses":
        rows = [("Idle", 0), ("Eat", 2), ("Die", 3)]
        for r, (state, frame) in enumerate(rows):
            y = 1.7 - 1.9 * r
            plant(-4.95, y)
            for x, kind in zip(xs, kinds):
                still(kind + state, x, y, f"{ZOMBIE_BUNDLE}/art/{kind}/{state}{frame}.svg",
                      110 + r)
    else:
        for r, show in enumerate([(), ("FrostFx",), ("BurnFx",)]):
            y = 2.0 - 1.6 * r
            plant(-4.95, y)
            for x, kind in zip(xs, kinds):
                template_body(kind, x, y, show)
        for row in range(5):
            lines.append(f'  <object name="Mower{row}" position="-5 {fmt(-1.45 - 0.33 * row)} 0" '
                         f'scale="0.6 0.6 1">'
                         f'<component type="SpriteRenderer" sprite="{COMPONENT_BUNDLE}/art/Mower/'
                         f'{"Drive0" if row % 2 else "Idle0"}.svg" sortingOrder="{100 + row}"/>'
                         f'</object>')
    lines.append("</scene>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--list", action="store_true", help="print the files and write nothing")
    ap.add_argument("--check", action="store_true",
                    help="exit 1 when a written file differs from what would be written")
    ap.add_argument("--preview", metavar="DIR", help="also write PNG sheets of every state")
    ap.add_argument("--gallery", nargs=2, metavar=("SHEET", "FILE"),
                    help='write a look-only scene, SHEET "poses" or "effects", to FILE (for '
                         "lawnguard --scene; not part of the game)")
    args = ap.parse_args()
    out = build()
    if args.list:
        for ref in sorted(out.files):
            print(os.path.relpath(path_of(ref), ROOT))
        return 0
    stale = []
    for ref, text in sorted(out.files.items()):
        p = path_of(ref)
        old = None
        if os.path.exists(p):
            with open(p, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if args.check:
            stale.append(os.path.relpath(p, ROOT))
            continue
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w", encoding="utf-8") as f:
            f.write(text)
    extra = leftovers(out)
    if args.check:
        for s in stale:
            print("out of date:", s)
        for p in extra:
            print("no longer written:", os.path.relpath(p, ROOT))
        return 1 if stale or extra else 0
    for p in extra:
        os.remove(p)
    if args.preview:
        preview(out, args.preview)
    if args.gallery:
        gallery(out, args.gallery[1], args.gallery[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
