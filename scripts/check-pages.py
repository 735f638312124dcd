#!/usr/bin/env python3
"""Looks at the pages of reports as a reader sees them.

For each PDF given (NAME=FILE.pdf), the words come from `pdftotext -bbox`
and the drawing from `pdftoppm -gray`. What every page shows at the same
place is the page decoration: the header's pictures and the footer's texts
(the page number's digits beside them). The header band reaches from the
paper's top to the lowest decoration pixel in its upper part, the footer
band from the highest footer word down. The check fails, naming the
document, page and word, when

  - a word lies outside the page,
  - a body word lies in the header or the footer band,
  - something the body draws (a picture, a line) lies in either band,
  - a number and its unit stand on different lines.

Usage: check-pages.py NAME=FILE.pdf ...; exit code 1 on any fault.
"""

import html
import os
import re
import subprocess
import sys
import tempfile

RESOLUTION = 36  # dots per inch of the drawing check
HEADER_GAP_ROWS = 2  # blank rows that end the header
INK = 200  # grey levels below this are ink
TOLERANCE_PT = 1.5
SHIFT_PT = 15
UNITS = {
    "°C", "°F", "K", "mm", "cm", "m", "in", "inch", "ft", "m³/h", "m3/h", "l/s", "cfm", "CFM", "m³/s",
    "Pa", "kPa", "mBar", "mmH2O", "inH2O", "inWG", "in.wg", "kW", "W", "kWh", "BTU/h", "Btu/h", "MBH",
    "kcal/h", "kg/h", "lb/h", "lbs/h", "kg", "lb", "lbs", "g", "kJ/kg", "BTU/lb", "Btu/lb", "kcal/kg",
    "g/kg", "gr/lb", "kg/kg", "lbs/lbs", "%", "A", "V", "Hz", "dB", "dB(A)", "m²", "ft²", "m/s", "fpm",
}
WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>')
PAGE = re.compile(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', re.S)


class Word:
    def __init__(self, m):
        self.x0, self.y0, self.x1, self.y1 = (float(m.group(i)) for i in range(1, 5))
        self.text = html.unescape(m.group(5))

    def same_place(self, other, height):
        # The line stays; near the paper's bottom a right-aligned caption
        # moves with its page number's width.
        shift = SHIFT_PT if self.y0 > height * 0.8 else TOLERANCE_PT
        return (self.text == other.text and abs(self.x0 - other.x0) < shift
                and abs(self.y0 - other.y0) < TOLERANCE_PT)


def read_words(pdf):
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
    return [(float(w), float(h), [Word(m) for m in WORD.finditer(body)]) for w, h, body in PAGE.findall(out)]


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    ink = bytes(1 if v < INK else 0 for v in range(256))
    return width, [pixels[r * width:(r + 1) * width].translate(ink) for r in range(height)]


def read_drawings(pdf, folder):
    prefix = os.path.join(folder, "p")
    subprocess.run(["pdftoppm", "-gray", "-r", str(RESOLUTION), pdf, prefix], check=True)
    files = sorted((f for f in os.listdir(folder) if f.startswith("p") and f.endswith(".pgm")),
                   key=lambda f: int(re.sub(r"\D", "", f)))
    return [read_pgm(os.path.join(folder, f)) for f in files]


def is_number(text):
    return bool(re.search(r"\d$", text))


def unit_of(text):
    return text.rstrip(".,;:)") in UNITS


class Checker:
    def __init__(self, name):
        self.name = name
        self.faults = []

    def fault(self, page, text):
        self.faults.append(f"{self.name}, page {page}: {text}")

    def check(self, pdf):
        pages = read_words(pdf)
        if len(pages) < 2:
            self.fault(1, "fewer than two pages: the decorations cannot be told from the body")
            return
        with tempfile.TemporaryDirectory() as folder:
            drawings = read_drawings(pdf, folder)
        if len(drawings) != len(pages):
            self.fault(1, "the drawing and the words have different page counts")
            return
        decorations = [[w for w in words if all(any(w.same_place(o, height) for o in other) for _, _, other in pages)]
                       for _, height, words in pages]
        common = self.common_ink(drawings)
        for index, (width, height, words) in enumerate(pages):
            self.check_page(index + 1, width, height, words, decorations[index], drawings[index], common)

    @staticmethod
    def common_ink(drawings):
        rows = []
        for r in range(min(len(d[1]) for d in drawings)):
            row = None
            for _, lines in drawings:
                value = int.from_bytes(lines[r], "big")
                row = value if row is None else row & value
            rows.append(row)
        return rows

    @staticmethod
    def header_rows(common):
        """The rows down to the end of the first block of ink every page has."""
        end = 0
        gap = 0
        for r in range(int(len(common) * 0.3)):
            if bin(common[r]).count("1") > 2:
                end = r + 1
                gap = 0
            elif end:
                gap += 1
                if gap >= HEADER_GAP_ROWS:
                    break
        return end

    def check_page(self, number, width, height, words, decorations, drawing, common):
        scale = RESOLUTION / 72.0
        columns, lines = drawing
        # The page number's digits stand on a decoration line.
        footer_words = [w for w in decorations if w.y0 > height / 2]
        number_words = [w for w in words if w.text.isdigit() and w not in decorations
                        and any(abs(w.y0 - f.y0) < TOLERANCE_PT for f in footer_words)]
        footer_top = min((w.y0 for w in footer_words), default=height)
        header_bottom = self.header_rows(common) / scale
        header_bottom = max([header_bottom] + [w.y1 for w in decorations if w.y1 < height / 2])

        body = [w for w in words if w not in decorations and w not in number_words]
        for w in words:
            if w.x0 < -TOLERANCE_PT or w.y0 < -TOLERANCE_PT or w.x1 > width + TOLERANCE_PT or w.y1 > height + TOLERANCE_PT:
                self.fault(number, f'"{w.text}" lies outside the page')
        for w in body:
            if w.y0 < header_bottom - TOLERANCE_PT:
                self.fault(number, f'"{w.text}" lies in the header band (down to {header_bottom:.0f} pt)')
            elif w.y1 > footer_top + TOLERANCE_PT:
                self.fault(number, f'"{w.text}" lies in the footer band (from {footer_top:.0f} pt)')

        # Ink of this page only, in the bands: a picture or a line of the body.
        allowed = [(w.x0 * scale - 1, w.y0 * scale - 1, w.x1 * scale + 1, w.y1 * scale + 1) for w in words]
        band_rows = list(range(0, int(header_bottom * scale))) + list(range(int(footer_top * scale) + 1, len(lines)))
        for r in band_rows:
            if r >= len(common):
                continue
            own = int.from_bytes(lines[r], "big") & ~common[r]
            if not own:
                continue
            row = own.to_bytes(columns, "big")
            stray = [c for c in range(columns) if row[c]
                     and not any(x0 <= c <= x1 and y0 <= r <= y1 for x0, y0, x1, y1 in allowed)]
            if len(stray) > 2:
                band = "header" if r < header_bottom * scale else "footer"
                self.fault(number, f"the body draws in the {band} band at {r / scale:.0f} pt")
                break

        for before, after in zip(words, words[1:]):
            if is_number(before.text) and unit_of(after.text) and after.y0 > before.y0 + (before.y1 - before.y0) / 2:
                self.fault(number, f'"{before.text}" and its unit "{after.text}" stand on different lines')


def main(arguments):
    faults = []
    for argument in arguments:
        name, _, pdf = argument.partition("=")
        checker = Checker(name)
        try:
            checker.check(pdf)
        except (OSError, subprocess.CalledProcessError, ValueError) as error:
            checker.fault(0, f"cannot be read: {error}")
        faults += checker.faults
    for fault in faults:
        print(f"check-documents: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
