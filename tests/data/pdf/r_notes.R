# Writes r_notes.pdf with R's own pdf() device and r_notes.truth with the data it plots: notes
# in boxes over data markers. Page 1: pch 15 joined as type "o", a note written with legend()
# whose blank sample place holds a data marker, and a text() framed by rect() beside another.
# Run from this folder: Rscript r_notes.R
x <- 1:12
y <- c(4.25, 6.5, 5.75, 8.125, 7.5, 9.875, 8.25, 11.5, 10.625, 12.25, 11.75, 13.5)

truth <- file("r_notes.truth", "w")
writeSeries <- function(page, name, kind, ys) {
  writeLines(sprintf("series %d %s %s 0 0", page, name, kind), truth)
  writeLines(sprintf("%.10g %.10g", x, ys), truth)
  writeLines("end", truth)
}

pdf("r_notes.pdf", width = 7, height = 5, useDingbats = FALSE, compress = TRUE)
plot(x, y, pch = 15, type = "o", col = "blue", ylim = c(0, 16), xlab = "x", ylab = "y")
legend(x[3] - 0.3, y[3], legend = "first dip", pch = NA, bty = "o", yjust = 0.5)
text(x[9] + 0.25, y[9], "measured twice", adj = c(0, 0.5))
rect(x[9] - 0.3, y[9] - 0.7, x[9] + 2.6, y[9] + 0.7)
writeSeries(1, "squares", "markers", y)
writeSeries(1, "squares", "line", y)
invisible(dev.off())
close(truth)
