"""Writes matplotlib_plots.pdf with matplotlib's own PDF backend and matplotlib_plots.truth with
the data it plots. Page 1: a plain line, circles alone, squares on a line, triangles alone, a
legend. Page 2: two plots side by side, each a line of circles in the same colour. Page 3: a
scatter coloured by a colour map.
Run from this folder: /usr/bin/python3 matplotlib_plots.py"""
import matplotlib

matplotlib.use("pdf")
import matplotlib.pyplot as plt
from matplotlib.backends.backend_pdf import PdfPages

matplotlib.rcParams["pdf.fonttype"] = 42
matplotlib.rcParams["svg.hashsalt"] = "tarlen"
matplotlib.rcParams["path.simplify"] = False

x = [0.5, 1.25, 2.0, 2.75, 3.5, 4.25, 5.0, 5.75, 6.5, 7.25, 8.0, 8.75, 9.5, 10.25, 11.0]
plain = [1.125, 1.5, 2.25, 2.0, 2.875, 3.25, 3.0, 3.625, 4.25, 4.0, 4.875, 5.125, 5.5, 5.25, 6.0]
circles = [7.25, 7.875, 7.5, 8.625, 8.25, 9.125, 8.75, 9.5, 10.25, 9.875, 10.75, 10.5, 11.25, 11.875, 11.5]
squares = [13.5, 14.25, 13.75, 14.875, 15.5, 15.125, 16.25, 15.75, 16.875, 17.5, 17.125, 18.25, 17.75, 18.5, 19.125]
triangles = [20.25, 21.5, 21.0, 22.125, 21.75, 23.0, 22.5, 23.875, 23.25, 24.5, 24.0, 25.25, 24.75, 25.5, 26.25]
left = [2.5, 3.75, 3.25, 4.5, 4.0, 5.25, 4.75, 6.0]
right = [12.5, 11.25, 11.75, 10.5, 11.0, 9.75, 10.25, 9.0]

truth = open("matplotlib_plots.truth", "w")


def write_series(page, name, kind, xs, ys):
    truth.write(f"series {page} {name} {kind} 0 0\n")
    for a, b in zip(xs, ys):
        truth.write(f"{a!r} {b!r}\n")
    truth.write("end\n")


with PdfPages("matplotlib_plots.pdf", metadata={"CreationDate": None, "ModDate": None}) as pdf:
    fig, ax = plt.subplots(figsize=(6.4, 4.8))
    ax.plot(x, plain, "-", label="plain line")
    ax.plot(x, circles, "o", label="circles")
    ax.plot(x, squares, "s-", label="squares on a line")
    ax.plot(x, triangles, "^", label="triangles")
    ax.set_ylim(0, 32)
    ax.legend(loc="upper left", ncol=2)
    pdf.savefig(fig)
    plt.close(fig)
    write_series(1, "plain", "line", x, plain)
    write_series(1, "circles", "markers", x, circles)
    write_series(1, "squares", "markers", x, squares)
    write_series(1, "squares", "line", x, squares)
    write_series(1, "triangles", "markers", x, triangles)

    fig, (axl, axr) = plt.subplots(1, 2, figsize=(8, 3.5))
    axl.plot(x[:8], left, "o-")
    axr.plot(x[:8], right, "o-")
    pdf.savefig(fig)
    plt.close(fig)
    write_series(2, "left", "markers", x[:8], left)
    write_series(2, "left", "line", x[:8], left)
    write_series(2, "right", "markers", x[:8], right)
    write_series(2, "right", "line", x[:8], right)
    mapped = [3.25, 5.5, 4.75, 7.125, 6.5, 8.875, 8.25, 10.5, 9.625, 12.25, 11.5, 13.75, 13.125, 15.5, 14.25]
    fig, ax = plt.subplots(figsize=(6.4, 4.8))
    ax.scatter(x, mapped, c=mapped, cmap="viridis", s=30)
    pdf.savefig(fig)
    plt.close(fig)
    write_series(3, "mapped", "markers", x, mapped)
truth.close()
