#!/usr/bin/env python3
"""Checks fold_opacity's rule, and that every picture of the game is already folded."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from fold_opacity import fold_opacity  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]


def picture(body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">{body}</svg>'


class FoldOpacity(unittest.TestCase):
    def test_only_what_draws_the_same_is_folded(self):
        cases = [
            ("fill only", '<circle r="4" fill="#fff" opacity="0.7"/>',
             '<circle r="4" fill="#fff" fill-opacity="0.7"/>'),
            ("the default black fill", '<rect width="4" height="4" opacity="0.5"/>',
             '<rect width="4" height="4" fill-opacity="0.5"/>'),
            ("stroke only", '<path d="M0 0 L9 9" fill="none" stroke="#000" opacity="0.8"/>',
             '<path d="M0 0 L9 9" fill="none" stroke="#000" stroke-opacity="0.8"/>'),
            ("a line paints no fill", '<line x2="9" stroke="#000" opacity="0.8"/>',
             '<line x2="9" stroke="#000" stroke-opacity="0.8"/>'),
            ("fill and stroke overlap", '<circle r="4" fill="#fff" stroke="#000" opacity="0.5"/>',
             None),
            ("a stroke from the group", '<g stroke="#000"><circle r="4" fill="#fff" opacity="0.5"/></g>',
             None),
            ("a group", '<g opacity="0.5"><circle r="4"/><circle r="3"/></g>', None),
            ("its own fill-opacity already", '<circle r="4" fill-opacity="0.5" opacity="0.5"/>', None),
            ("styled", '<circle r="4" style="fill:red" opacity="0.5"/>', None),
        ]
        for name, body, folded in cases:
            with self.subTest(name):
                self.assertEqual(fold_opacity(picture(body)), picture(folded or body))

    def test_every_picture_of_the_game_is_folded(self):
        for path in sorted((ROOT / "assets").rglob("*.svg")):
            text = path.read_text()
            self.assertEqual(fold_opacity(text), text,
                             f"{path}: run tools/make-art/fold_opacity.py on it")


if __name__ == "__main__":
    unittest.main()
