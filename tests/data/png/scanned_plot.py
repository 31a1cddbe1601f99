"""Writes scanned_plot.jpg, the scanner's picture that ../pdf/scanned_plot.pdf holds (1920 x 1440
pixels, matplotlib_plots.pdf's page 1 at 300 dpi), and scanned_plot.truth, where the markers of
its circles, squares and triangles fall on it, read from matplotlib_plots.pdf's own drawing.
Run from this folder with Python 3 alone: /usr/bin/python3 scanned_plot.py"""
import re
import zlib

DPI = 300
PAGE_HEIGHT = 345.6  # points, matplotlib_plots.pdf's page 1

scan = open("../pdf/scanned_plot.pdf", "rb").read()
image = re.search(rb"/Filter /DCTDecode.*?/Length (\d+)\s*>>\s*stream\r?\n", scan, re.S)
start = image.end()
open("scanned_plot.jpg", "wb").write(scan[start:start + int(image.group(1))])

plots = open("../pdf/matplotlib_plots.pdf", "rb").read()
page = re.search(rb"\n9 0 obj.*?stream\r?\n(.*?)endstream", plots, re.S).group(1)
drawing = zlib.decompress(page).decode("latin1")
# Each marker is drawn as its form (M0 circle, M1 square, M2 triangle) moved by a translation
# that adds to the one before it; each series starts afresh from the page's origin.
series = {"M0": "circles", "M1": "squares", "M2": "triangles"}
placed = {name: [] for name in series.values()}
x = y = 0.0
for dx, dy, form in re.findall(r"1 0 0 1 (\S+) (\S+) cm /(M\d) Do", drawing):
    if not placed[series[form]]:
        x = y = 0.0
    x += float(dx)
    y += float(dy)
    placed[series[form]].append((x, y))
scale = DPI / 72
with open("scanned_plot.truth", "w") as truth:
    for name, points in placed.items():
        # Picture pixel k is centred on position k; the page's y runs up.
        truth.write(f"picture scanned_plot.jpg {name}\n")
        for px, py in points:
            truth.write(f"{px * scale - 0.5:.4f} {(PAGE_HEIGHT - py) * scale - 0.5:.4f}\n")
        truth.write("end\n")
