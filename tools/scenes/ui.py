"""Small builders for scene-file objects: UI rects, labels, images, buttons and panel groups."""

DARK = [0.13, 0.09, 0.06, 1]
CREAM = [1.0, 0.97, 0.86, 1]
WHITE = [1, 1, 1, 1]


def rect(amin, amax=None, pivot=(0.5, 0.5), size=(0, 0), offset=(0, 0)):
    amax = amax or amin
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "size": list(size), "offset": list(offset)}


def stretch(inset=0):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


RIM = [0.17, 0.11, 0.09, 1]
HUD_OUTLINE = 5  # canvas units: about 2.5 px on the smallest screen shapes, enough to read over any sky


def text(value="", size=48, color=DARK, align="MiddleCenter", bold=False, wrap=True, outline=None):
    t = {"type": "Text", "text": value, "fontSize": size, "color": list(color), "alignment": align,
         "bold": bold, "wrap": wrap}
    if outline:
        t["outlineColor"] = list(RIM)
        t["outlineWidth"] = outline
    return t


def image(sprite=None, color=WHITE, fill=None, fill_amount=1, raycast=True):
    c = {"type": "Image", "color": list(color), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if fill:
        c["fillMethod"] = fill
        c["fillAmount"] = fill_amount
    return c


def binding(target, typ, op, arg=None):
    b = {"target": target, "type": typ, "operation": op}
    if arg is not None:
        b["argument"] = arg
    return b


def button(*bindings, interactable=True):
    return {"type": "Button", "interactable": interactable, "onClick": list(bindings)}


def obj(name, r=None, components=(), children=(), **extra):
    o = {"name": name}
    if r is not None:
        o["rect"] = r
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def label(name, r, value="", size=48, color=DARK, align="MiddleCenter", bold=False, outline=None):
    return obj(name, r, [text(value, size, color, align, bold, outline=outline)])


def hud_label(name, r, value="", size=48, color=CREAM, align="MiddleCenter", bold=True):
    """A label drawn straight over the battlefield: a dark rim keeps it readable on the day sky, clouds and
    the night alike."""
    return label(name, r, value, size, color, align, bold, outline=HUD_OUTLINE)


def framed(name, r, children=(), raycast=True):
    """A panel of even borders at any size: a dark rim, wood, and paper inside, as plain rectangles (the
    panel art is square and would stretch its corners and borders with the panel)."""
    return obj(name, r, [image(color=RIM, raycast=raycast)], [
        obj("Wood", stretch(4), [image(color=[0.54, 0.35, 0.2, 1], raycast=False)]),
        obj("Shade", rect((0, 0), (1, 0.5), pivot=(0.5, 0), size=(-8, -4), offset=(0, 4)),
            [image(color=[0.43, 0.27, 0.15, 1], raycast=False)]),
        obj("Paper", stretch(16), [image(color=[0.17, 0.11, 0.09, 1], raycast=False)], [
            obj("Face", stretch(3), [image(color=[0.965, 0.906, 0.757, 1], raycast=False)])]),
        *children])


def text_button(name, r, bind, caption="", size=48, sprite="art/ui_button_normal", label_name="Label"):
    return obj(name, r, [image(sprite), button(bind)],
               [label(label_name, stretch(16), caption, size, CREAM, bold=True)])


def icon_button(name, r, bind, icon, plate="art/ui_button_normal"):
    """A button face with an icon on it; the icon takes no presses of its own."""
    return obj(name, r, [image(plate), button(bind)],
               [obj("Icon", stretch(12), [image(icon, raycast=False)])])


def panel_group(name, r, children, shown=False):
    a = 1 if shown else 0
    return obj(name, r, [{"type": "PanelGroup", "alpha": a, "blocksInput": shown, "interactable": shown}],
               children)
