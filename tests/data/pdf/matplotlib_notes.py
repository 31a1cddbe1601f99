"""Writes matplotlib_notes.pdf with matplotlib's own PDF backend and matplotlib_notes.truth with
the data it plots: notes in boxes beside and over data markers. Page 1: circles, a note with a
rounded box pointing at one of them, a square box of text just right of another. Page 2: squares
on a line, a note whose wide box holds a marker beside its text.
Run from this folder: /usr/bin/python3 matplotlib_notes.py"""
import matplotlib

matplotlib.use("pdf")
import matplotlib.pyplot as plt
from matplotlib.backends.backend_pdf import PdfPages

matplotlib.rcParams["pdf.fonttype"] = 42
matplotlib.rcParams["path.simplify"] = False

x = [0.5, 1.25, 2.0, 2.75, 3.5, 4.25, 5.0, 5.75, 6.5, 7.25, 8.0, 8.75, 9.5, 10.25, 11.0]
circles = [7.25, 7.875, 7.5, 8.625, 8.25, 9.125, 8.75, 9.5, 10.25, 9.875, 10.75, 10.5, 11.25, 11.875, 11.5]
squares = [13.5, 14.25, 13.75, 14.875, 15.5, 15.125, 16.25, 15.75, 16.875, 17.5, 17.125, 18.25, 17.75, 18.5, 19.125]

truth = open("matplotlib_notes.truth", "w")


def write_series(page, name, kind, xs, ys):
    truth.write(f"series {page} {name} {kind} 0 0\n")
    for a, b in zip(xs, ys):
        truth.write(f"{a!r} {b!r}\n")
    truth.write("end\n")


with PdfPages("matplotlib_notes.pdf", metadata={"CreationDate": None, "ModDate": None}) as pdf:
    fig, ax = plt.subplots(figsize=(6.4, 4.8))
    ax.plot(x, circles, "o")
    ax.set_ylim(4, 14)
    ax.annotate("highest", xy=(x[13], circles[13]), xytext=(x[13] + 0.35, circles[13]),
                va="center", bbox=dict(boxstyle="round", fc="w"))
    ax.text(x[4] + 0.3, circles[4], "a note", va="center", bbox=dict(boxstyle="square", fc="w"))
    write_series(1, "circles", "markers", x, circles)
    pdf.savefig(fig)
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(6.4, 4.8))
    ax.plot(x, squares, "s-", color="tab:green")
    ax.set_ylim(10, 22)
    ax.text(x[6] - 0.2, squares[6], "    measured at noon", va="center",
            bbox=dict(boxstyle="square,pad=0.6", fc="none", ec="k"))
    write_series(2, "squares", "markers", x, squares)
    write_series(2, "squares", "line", x, squares)
    pdf.savefig(fig)
    plt.close(fig)
truth.close()
