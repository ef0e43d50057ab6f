"""Where a UI element of a scene file lands on the screen, by the same rules the game lays it out: anchors
relative to the parent rect, the pivot, the size and the offset, in canvas units scaled from the canvas's
reference resolution to the screen (log-blend of width and height by the scaler's match)."""

import json
import math


def _scale(scaler, width, height, match_override=None):
    rw, rh = scaler.get("referenceResolution", [1920, 1080])
    match = scaler.get("match", 0) if match_override is None else match_override
    return math.exp((1 - match) * math.log(width / rw) + match * math.log(height / rh))


def _find(objects, names):
    for o in objects:
        if o["name"] == names[0]:
            if len(names) == 1:
                return [o]
            rest = _find(o.get("children", []), names[1:])
            if rest:
                return [o] + rest
    return []


def screen_rect(scene_file, path, width, height, wide_rule=True):
    """The pixel rect (left, top, width, height; y down) of the object at `path` from the scene root."""
    with open(scene_file, encoding="utf-8") as f:
        scene = json.load(f)
    chain = _find(scene["objects"], path.split("/"))
    if not chain:
        raise KeyError(f"no object {path} in {scene_file}")
    root = chain[0]
    scaler = next(c for c in root["components"] if c["type"] == "CanvasScaler")
    match = 1.0 if wide_rule and width / height > 2.0 else None
    s = _scale(scaler, width, height, match)
    x, y, w, h = 0.0, 0.0, width / s, height / s  # canvas units, y up
    for o in chain[1:]:
        r = o.get("rect")
        if r is None:
            continue  # fills its parent
        amin, amax = r.get("anchorMin", [0.5, 0.5]), r.get("anchorMax", r.get("anchorMin", [0.5, 0.5]))
        pivot, size, offset = r.get("pivot", [0.5, 0.5]), r.get("size", [0, 0]), r.get("offset", [0, 0])
        ax0, ay0 = x + amin[0] * w, y + amin[1] * h
        ax1, ay1 = x + amax[0] * w, y + amax[1] * h
        nw, nh = (ax1 - ax0) + size[0], (ay1 - ay0) + size[1]
        px = ax0 + pivot[0] * (ax1 - ax0) + offset[0]
        py = ay0 + pivot[1] * (ay1 - ay0) + offset[1]
        x, y, w, h = px - pivot[0] * nw, py - pivot[1] * nh, nw, nh
    return x * s, height - (y + h) * s, w * s, h * s


def centre(scene_file, path, width, height):
    left, top, w, h = screen_rect(scene_file, path, width, height)
    return round(left + w / 2), round(top + h / 2)
