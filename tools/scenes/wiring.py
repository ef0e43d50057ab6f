"""Fills the reference fields through which the game's components reach the scene objects they work
with. The scene is laid out first; each reference is then looked up here by the last names of its path,
so moving an object under another parent changes the written path and never the game's code. A name
that matches no object, or more than one, stops the generator; an object the game cannot do without
that no scene names fails the scene's load in the game."""


def walk(objects, prefix=""):
    """Every object of the list and below it, in scene order, with its path from the root."""
    for o in objects:
        path = f"{prefix}/{o['name']}" if prefix else o["name"]
        yield path, o
        yield from walk(o.get("children", []), path)


def where(objects, suffix):
    """The path from the root of the one object whose last names are `suffix` ("UpgradeButton/Title")."""
    hits = [p for p, _ in walk(objects) if p == suffix or p.endswith("/" + suffix)]
    if len(hits) != 1:
        raise SystemExit(f"build_scenes: {len(hits)} objects end with '{suffix}': {hits}")
    return hits[0]


def holding(objects, suffix, type_name):
    """The path of the object at `suffix`, or the first below it, that carries a `type_name` component (a
    button's label is its child)."""
    top = where(objects, suffix)
    for path, o in walk(objects):
        if (path == top or path.startswith(top + "/")) and any(c["type"] == type_name for c in o.get("components", [])):
            return path
    raise SystemExit(f"build_scenes: no {type_name} at or below '{top}'")


def component(objects, type_name):
    """The one component of `type_name` in the scene."""
    found = [c for _, o in walk(objects) for c in o.get("components", []) if c["type"] == type_name]
    if len(found) != 1:
        raise SystemExit(f"build_scenes: {len(found)} components of type {type_name}")
    return found[0]


def wire(objects, type_name, **fields):
    """Writes each field of the one `type_name` component as the path of the object its suffix names (a
    list of suffixes gives a list of paths)."""
    c = component(objects, type_name)
    for field, suffix in fields.items():
        c[field] = [where(objects, s) for s in suffix] if isinstance(suffix, list) else where(objects, suffix)
