"""Writes scanned_plot.pdf: matplotlib_plots.pdf's page 1 as a scanner gives it back, its pixels
at 300 dpi, slightly blurred, with a little noise, kept as a JPEG picture on a page of the plot's
size. The page draws nothing but the picture.
Run from this folder (Debian: apt-get install poppler-utils python3-pil):
pdftoppm -r 300 -f 1 -l 1 -png matplotlib_plots.pdf scan && /usr/bin/python3 scanned_plot.py"""
import random
import time

from PIL import Image, ImageChops, ImageFilter

page = Image.open("scan-1.png").convert("RGB").filter(ImageFilter.GaussianBlur(0.8))
random.seed(37)
grains = bytes(min(255, max(0, round(random.gauss(128, 3)))) for _ in range(page.width * page.height))
noise = Image.frombytes("L", page.size, grains).convert("RGB")
# Each pixel moved by its grain, about the middle grey, the same in red, green and blue.
scanned = ImageChops.add(page, noise, scale=1, offset=-128)
# A fixed date, so that the file is made again byte for byte.
made = time.strptime("2026-01-01", "%Y-%m-%d")
scanned.save("scanned_plot.pdf", resolution=300, quality=60, creationDate=made, modDate=made)
