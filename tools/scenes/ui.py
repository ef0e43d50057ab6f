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


def text(value="", size=48, color=DARK, align="MiddleCenter", bold=False, wrap=True):
    return {"type": "Text", "text": value, "fontSize": size, "color": list(color), "alignment": align,
            "bold": bold, "wrap": wrap}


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


def label(name, r, value="", size=48, color=DARK, align="MiddleCenter", bold=False):
    return obj(name, r, [text(value, size, color, align, bold)])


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
