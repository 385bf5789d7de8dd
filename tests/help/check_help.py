#!/usr/bin/env python3
"""Checks the help folder: every page is well-formed enough to parse, every link and
picture names a file that exists (anchors included), nothing is fetched from the
network, no page runs a script, pictures are PNG at 96 dpi, and the folder stays
under 5 MB. Prints each fault and exits 1 when there is one.

    check_help.py HELPFOLDER
"""
import os
import struct
import sys
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit

LIMIT = 5 * 1024 * 1024


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.refs = []  # (tag, attribute, value)
        self.ids = set()
        self.scripts = 0
        self.title = ""
        self._in_title = False
        self.open_markers = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        if tag == "a" and "name" in attrs:
            self.ids.add(attrs["name"])
        if tag == "script":
            self.scripts += 1
        for name in ("href", "src"):
            if name in attrs and attrs[name] is not None:
                self.refs.append((tag, name, attrs[name]))
        for name in attrs:
            if name.startswith("on"):
                self.scripts += 1
        if tag == "title":
            self._in_title = True

    def handle_endtag(self, tag):
        if tag == "title":
            self._in_title = False

    def handle_data(self, data):
        if self._in_title:
            self.title += data


def png_dpi(path):
    """Pixels per inch of a PNG's pHYs chunk, or None without one."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "not a PNG"
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"pHYs":
            x, y, unit = struct.unpack(">IIB", data[at + 8:at + 17])
            return round(x * 0.0254) if unit == 1 else None
        if kind == b"IDAT":
            return None
        at += 12 + length
    return None


def main():
    folder = os.path.abspath(sys.argv[1])
    faults = []
    pages = {}
    total = 0
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            total += os.path.getsize(path)
            if name.endswith(".html"):
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                page = Page()
                page.feed(text)
                pages[path] = page
                if not page.title.strip():
                    faults.append(f"{path}: no title")
                if page.scripts:
                    faults.append(f"{path}: runs a script")
                if text.count("<!-- keys:") != text.count("<!-- /keys -->"):
                    faults.append(f"{path}: a table of keys is not closed")
            elif name.endswith(".png"):
                dpi = png_dpi(path)
                if dpi != 96:
                    faults.append(f"{path}: picture at {dpi} dpi, not 96")
    if total >= LIMIT:
        faults.append(f"{folder}: {total} bytes, more than {LIMIT}")
    for path, page in pages.items():
        for tag, attr, value in page.refs:
            parts = urlsplit(value)
            if parts.scheme or parts.netloc:
                if parts.scheme != "mailto":
                    faults.append(f"{path}: <{tag} {attr}> reaches outside: {value}")
                continue
            target = path
            if parts.path:
                target = os.path.normpath(os.path.join(os.path.dirname(path), unquote(parts.path)))
            if not target.startswith(folder + os.sep):
                faults.append(f"{path}: {value} leaves the help folder")
            elif not os.path.isfile(target):
                faults.append(f"{path}: {value} does not exist")
            elif parts.fragment:
                other = pages.get(target)
                if other is None or parts.fragment not in other.ids:
                    faults.append(f"{path}: {value} names no anchor of that page")
    for fault in faults:
        print(fault)
    print(f"{len(pages)} pages, {total} bytes, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
