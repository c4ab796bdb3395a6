"""A small 2D rig that bakes posed characters into SVG frames.

A character is a tree of parts. Each part hangs at a joint of its parent (`at`, in the parent's
coordinates) and carries pieces of SVG drawn in its own coordinates, with the joint at the origin.
A pose turns and shifts parts (`rot` in degrees, clockwise on screen as in SVG; `dx`/`dy` move the
joint) and picks variants (an open or a closed mouth). Rendering a pose composes every part's
transform down the tree, sorts all pieces of all parts by their layer (`z`, stable) and writes one
self-contained SVG whose elements each carry one `matrix(...)` transform.

Limbs join without seams by drawing twice: an outline pass (the shape filled and stroked in the
outline colour, 12 wide, so 6 shows outside) on a low layer, and the fill pass on a higher layer,
so every segment's outline sits below every segment's colour.

Only what the game's rasteriser draws is written: g, defs, path, circle, ellipse, rect, line,
polygon, gradients with userSpaceOnUse, and the transform, fill, stroke and opacity attributes.
"""

import math

OUTLINE = "#2B2233"


# --- affine matrices (a b c d e f as in SVG: x' = a x + c y + e, y' = b x + d y + f) ---------

def mat_identity():
    return (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def mat_mul(m, n):
    """m after n."""
    a, b, c, d, e, f = m
    A, B, C, D, E, F = n
    return (a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D,
            a * E + c * F + e, b * E + d * F + f)


def mat_translate(x, y):
    return (1.0, 0.0, 0.0, 1.0, float(x), float(y))


def mat_rotate(deg):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (c, s, -s, c, 0.0, 0.0)


def mat_scale(sx, sy=None):
    return (float(sx), 0.0, 0.0, float(sy if sy is not None else sx), 0.0, 0.0)


def mat_apply(m, p):
    a, b, c, d, e, f = m
    return (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def mat_attr(m):
    if m == mat_identity():
        return ""
    return ' transform="matrix(' + " ".join(fmt(v) for v in m) + ')"'


# --- pieces ----------------------------------------------------------------------------------

class Piece:
    """SVG text on a layer. `svg` is a string or a function of the pose's variants."""

    def __init__(self, z, svg):
        self.z = z
        self.svg = svg

    def text(self, variants):
        return self.svg(variants) if callable(self.svg) else self.svg


def shape(d, fill, z, sw=6, extra=""):
    """A closed path with its own outline, one piece."""
    return Piece(z, f'<path d="{d}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{sw}" '
                    f'stroke-linejoin="round"{extra}/>')


def joined(d, fill, z_outline, z_fill, sw=6):
    """A closed path drawn in two passes (outline below, fill above) so neighbours merge."""
    return [Piece(z_outline, f'<path d="{d}" fill="{OUTLINE}" stroke="{OUTLINE}" '
                             f'stroke-width="{2 * sw}" stroke-linejoin="round"/>'),
            Piece(z_fill, f'<path d="{d}" fill="{fill}"/>')]


def line(points, colour, width, z, cap="round", extra=""):
    d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in points)
    return Piece(z, f'<path d="{d}" fill="none" stroke="{colour}" '
                    f'stroke-width="{width}" stroke-linecap="{cap}" stroke-linejoin="round"{extra}/>')


def raw(z, svg):
    return Piece(z, svg)


def highlight(cx, cy, rx, ry, z, rot=-30, opacity=0.5):
    return Piece(z, f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
                    f'fill="#FFFFFF" opacity="{opacity}" '
                    f'transform="rotate({rot} {fmt(cx)} {fmt(cy)})"/>')


def eye(cx, cy, rx, ry, z, glint=3.0):
    """A dark oval with a white glint up and to the left."""
    return Piece(z, f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
                    f'fill="{OUTLINE}"/><circle cx="{fmt(cx - rx * 0.35)}" '
                    f'cy="{fmt(cy - ry * 0.4)}" r="{fmt(glint)}" fill="#FFFFFF"/>')


def radial(gid, cx, cy, r, stops):
    s = "".join(f'<stop offset="{o}%" stop-color="{c}"/>' for o, c in stops)
    return (f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{fmt(cx)}" '
            f'cy="{fmt(cy)}" r="{fmt(r)}">{s}</radialGradient>')


def linear(gid, x1, y1, x2, y2, stops):
    s = "".join(f'<stop offset="{o}%" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{fmt(x1)}" '
            f'y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}">{s}</linearGradient>')


# --- parts and rigs --------------------------------------------------------------------------

class Part:
    def __init__(self, name, parent=None, at=(0.0, 0.0), pieces=()):
        self.name = name
        self.parent = parent
        self.at = at
        self.pieces = []
        self.add(*pieces)

    def add(self, *pieces):
        for p in pieces:
            if isinstance(p, (list, tuple)):
                self.add(*p)
            else:
                self.pieces.append(p)
        return self


class Pose:
    """Joint turns and shifts by part name, and variant choices ({"mouth": "open"})."""

    def __init__(self, joints=None, variants=None):
        self.joints = dict(joints or {})
        self.variants = dict(variants or {})

    def get(self, name):
        j = self.joints.get(name, (0.0, 0.0, 0.0))
        if isinstance(j, (int, float)):
            return (float(j), 0.0, 0.0)
        return (tuple(j) + (0.0, 0.0, 0.0))[:3]


def lerp(a, b, t):
    return a + (b - a) * t


def blend(p, q, t):
    """A pose between p (t = 0) and q (t = 1); variants switch at the halfway point."""
    names = set(p.joints) | set(q.joints)
    joints = {}
    for n in names:
        a, b = p.get(n), q.get(n)
        joints[n] = tuple(lerp(x, y, t) for x, y in zip(a, b))
    variants = dict(p.variants)
    if t >= 0.5:
        variants.update(q.variants)
    return Pose(joints, variants)


def ease(t):
    return t * t * (3.0 - 2.0 * t)


class Rig:
    def __init__(self, width, height, feet, defs=""):
        """A canvas of width × height SVG units whose feet point (the object's origin) is feet."""
        self.width = width
        self.height = height
        self.feet = feet
        self.defs = defs
        self.parts = {}
        self.order = []
        # Drawn before the character, in canvas coordinates (a function of the pose or a string).
        self.ground = None

    def part(self, name, parent=None, at=(0.0, 0.0), pieces=()):
        p = Part(name, parent, at, pieces)
        self.parts[name] = p
        self.order.append(name)
        return p

    def matrix(self, name, pose, cache):
        if name in cache:
            return cache[name]
        part = self.parts[name]
        rot, dx, dy = pose.get(name)
        local = mat_mul(mat_translate(part.at[0] + dx, part.at[1] + dy), mat_rotate(rot))
        m = local if part.parent is None else mat_mul(self.matrix(part.parent, pose, cache), local)
        cache[name] = m
        return m

    def point(self, name, local, pose):
        """Where a point of a part lands on the canvas in a pose."""
        return mat_apply(self.matrix(name, pose, {}), local)

    def render(self, pose, width=None, height=None, shift=(0.0, 0.0), extra_back="",
               extra_front=""):
        """The pose as SVG text. `shift` moves the whole drawing (a wider canvas for a fall)."""
        w = width or self.width
        h = height or self.height
        cache = {}
        items = []
        for i, name in enumerate(self.order):
            m = mat_mul(mat_translate(*shift), self.matrix(name, pose, cache))
            for j, piece in enumerate(self.parts[name].pieces):
                text = piece.text(pose.variants)
                if text:
                    items.append((piece.z, i, j, m, text))
        items.sort(key=lambda it: (it[0], it[1], it[2]))
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
               f'viewBox="0 0 {fmt(w)} {fmt(h)}">']
        if self.defs:
            out.append(f"<defs>{self.defs}</defs>")
        ground = self.ground(pose) if callable(self.ground) else (self.ground or "")
        if ground:
            out.append(f'<g{mat_attr(mat_translate(*shift))}>{ground}</g>')
        if extra_back:
            out.append(extra_back)
        # Neighbouring pieces with the same transform share one group.
        group_m, group = None, []
        for z, _, _, m, text in items:
            if m != group_m and group:
                out.append(f"<g{mat_attr(group_m)}>{''.join(group)}</g>")
                group = []
            group_m = m
            group.append(text)
        if group:
            out.append(f"<g{mat_attr(group_m)}>{''.join(group)}</g>")
        if extra_front:
            out.append(extra_front)
        out.append("</svg>\n")
        return "\n".join(out)
