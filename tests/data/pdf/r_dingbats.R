# Writes r_dingbats.pdf with R's pdf() device drawing its circles as a ZapfDingbats glyph
# (useDingbats = TRUE) and r_dingbats.truth with the data it plots.
# Page 1: pch 1 joined as type "b", pch 16 alone, pch 19 at 1.5 times the size, pch 21 filled
# yellow, a boxed legend whose samples are the same glyphs.
# Page 2: pch 16 in two sizes of one colour, a legend with no box.
# Run from this folder: Rscript r_dingbats.R
x <- 1:12
series <- list(
  list(name = "b_rings", pch = 1, type = "b", col = "black", cex = 1,
       y = c(4.25, 6.5, 5.75, 8.125, 7.5, 9.875, 8.25, 11.5, 10.625, 12.25, 11.75, 13.5)),
  list(name = "discs", pch = 16, type = "p", col = "red", cex = 1,
       y = c(17.5, 19.25, 18.125, 21.5, 20.75, 23.25, 22.5, 25.125, 24.5, 26.75, 25.5, 28.25)),
  list(name = "large_discs", pch = 19, type = "p", col = "blue", cex = 1.5,
       y = c(31.5, 33.25, 32.75, 35.5, 34.125, 37.25, 36.5, 38.75, 37.875, 40.5, 39.25, 42.125)),
  list(name = "filled_rings", pch = 21, type = "p", col = "darkgreen", cex = 1,
       y = c(44.5, 46.25, 45.125, 48.75, 47.5, 50.125, 49.25, 52.5, 51.75, 54.25, 53.5, 56.125)))

truth <- file("r_dingbats.truth", "w")
writeSeries <- function(page, name, kind, ys) {
  writeLines(sprintf("series %d %s %s 0 0", page, name, kind), truth)
  writeLines(sprintf("%.10g %.10g", x, ys), truth)
  writeLines("end", truth)
}

pdf("r_dingbats.pdf", width = 7, height = 5, useDingbats = TRUE, compress = TRUE)
plot(NA, xlim = c(0.5, 14), ylim = c(0, 80), xlab = "x", ylab = "y")
for (s in series) {
  points(x, s$y, pch = s$pch, type = s$type, col = s$col, bg = "yellow", cex = s$cex)
  writeSeries(1, s$name, "markers", s$y)
  if (s$type != "p")
    writeSeries(1, s$name, "line", s$y)
}
legend("topleft", legend = sapply(series, function(s) s$name),
       pch = sapply(series, function(s) s$pch), col = sapply(series, function(s) s$col),
       pt.bg = "yellow", pt.cex = sapply(series, function(s) s$cex), lty = c(1, NA, NA, NA),
       bty = "o", ncol = 2)
small <- c(22.5, 24.25, 23.75, 26.5, 25.125, 27.75, 27.25, 29.5, 28.875, 31.25, 30.5, 32.75)
plot(x, small, pch = 16, col = "purple", ylim = c(10, 40), xlab = "x", ylab = "y")
points(x, small - 8.5, pch = 16, col = "purple", cex = 1.6)
legend("topleft", legend = c("small", "large"), pch = 16, pt.cex = c(1, 1.6), col = "purple",
       bty = "n")
writeSeries(2, "small", "markers", small)
writeSeries(2, "large", "markers", small - 8.5)
invisible(dev.off())
close(truth)
