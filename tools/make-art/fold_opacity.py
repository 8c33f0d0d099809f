#!/usr/bin/env python3
"""Moves a shape's opacity into its fill's or its stroke's, where that draws the same.

An SVG renderer draws an element with `opacity` on a layer of its own the size of the whole
picture and then blends the layer in; a kitchen wall with eighty translucent dots costs eighty
full-size layers each time it is drawn. A shape that paints only its fill (no stroke, its own
or inherited) looks the same with `fill-opacity`, and one that paints only its stroke with
`stroke-opacity`, and neither needs a layer. Groups and shapes painting both are left alone.

    tools/make-art/fold_opacity.py assets/sprites/candy/*.svg   # rewrites the files in place
"""

import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

SHAPES = {"circle", "ellipse", "rect", "path", "polygon", "polyline", "line"}
START_TAG = re.compile(r"<([A-Za-z][\w:.-]*)\b[^>]*>")


def _local(tag):
    return tag.rsplit("}", 1)[-1]


def _paints(value):
    return value is not None and value.strip() != "none"


def _folds(root):
    """For each element in document order, the attribute its opacity moves to, or None."""
    folds = []

    def walk(element, fill, stroke):
        fill = element.get("fill", fill)
        stroke = element.get("stroke", stroke)
        target = None
        if _local(element.tag) in SHAPES and "opacity" in element.attrib and \
                "style" not in element.attrib:
            # A line has no fill to paint.
            paints_fill = _local(element.tag) != "line" and _paints(fill)
            paints_stroke = _paints(stroke)
            if paints_fill != paints_stroke:
                target = "fill-opacity" if paints_fill else "stroke-opacity"
                if target in element.attrib:
                    target = None
        folds.append(target)
        for child in element:
            walk(child, fill, stroke)

    # SVG's initial values: a black fill and no stroke.
    walk(root, "black", "none")
    return folds


def fold_opacity(text):
    folds = _folds(ET.fromstring(text))
    tags = list(START_TAG.finditer(text))
    if len(tags) != len(folds):
        raise ValueError("the picture's tags could not be matched to its elements")
    out, last = [], 0
    for match, target in zip(tags, folds):
        if target is None:
            continue
        tag = match.group(0)
        out.append(text[last:match.start()])
        out.append(re.sub(r'(\s)opacity="', rf'\1{target}="', tag, count=1))
        last = match.end()
    out.append(text[last:])
    return "".join(out)


def main(paths):
    for path in map(Path, paths):
        text = path.read_text()
        folded = fold_opacity(text)
        if folded != text:
            path.write_text(folded)
            print(f"{path}: folded")


if __name__ == "__main__":
    main(sys.argv[1:])
