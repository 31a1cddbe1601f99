# Writes r_plots.pdf with R's own pdf() device and r_plots.truth with the data it plots.
# Page 1: pch 1 joined as type "b", pch 2 as type "o", pch 15, 16 and 17 alone, a legend.
# Page 2: a logarithmic y axis, pch 16 as type "b".
# Page 3: pch 16 in "dodgerblue" and "dodgerblue2", palette colours a few steps apart, and a
# legend with no box.
# Run from this folder: Rscript r_plots.R
x <- 1:12
series <- list(
  list(name = "b_circles", pch = 1, type = "b", col = "black",
       y = c(4.25, 6.5, 5.75, 8.125, 7.5, 9.875, 8.25, 11.5, 10.625, 12.25, 11.75, 13.5)),
  list(name = "o_triangles", pch = 2, type = "o", col = "red",
       y = c(17.5, 19.25, 18.125, 21.5, 20.75, 23.25, 22.5, 25.125, 24.5, 26.75, 25.5, 28.25)),
  list(name = "squares", pch = 15, type = "p", col = "blue",
       y = c(31.5, 33.25, 32.75, 35.5, 34.125, 37.25, 36.5, 38.75, 37.875, 40.5, 39.25, 42.125)),
  list(name = "discs", pch = 16, type = "p", col = "darkgreen",
       y = c(44.5, 46.25, 45.125, 48.75, 47.5, 50.125, 49.25, 52.5, 51.75, 54.25, 53.5, 56.125)),
  list(name = "filled_triangles", pch = 17, type = "p", col = "purple",
       y = c(58.25, 60.5, 59.75, 62.125, 61.5, 64.25, 63.5, 66.75, 65.125, 68.5, 67.25, 70.5)))
logY <- c(1.5, 3.2, 8.75, 21.5, 47.25, 120.5, 265.75, 610.25, 1450.5, 3120.75, 7350.25, 15420.5)

truth <- file("r_plots.truth", "w")
writeSeries <- function(page, name, kind, ylog, ys) {
  writeLines(sprintf("series %d %s %s 0 %d", page, name, kind, ylog), truth)
  writeLines(sprintf("%.10g %.10g", x, ys), truth)
  writeLines("end", truth)
}

pdf("r_plots.pdf", width = 7, height = 5, useDingbats = FALSE, compress = TRUE)
plot(NA, xlim = c(0.5, 14), ylim = c(0, 100), xlab = "x", ylab = "y")
for (s in series) {
  points(x, s$y, pch = s$pch, type = s$type, col = s$col)
  writeSeries(1, s$name, "markers", 0, s$y)
  if (s$type != "p")
    writeSeries(1, s$name, "line", 0, s$y)
}
legend("topleft", legend = sapply(series, function(s) s$name),
       pch = sapply(series, function(s) s$pch), col = sapply(series, function(s) s$col),
       lty = c(1, 1, NA, NA, NA), bty = "o", ncol = 2)
plot(x, logY, log = "y", pch = 16, type = "b", col = "blue", xlab = "x", ylab = "y (log)")
writeSeries(2, "log_discs", "markers", 1, logY)
writeSeries(2, "log_discs", "line", 1, logY)
near <- c(22.5, 24.25, 23.75, 26.5, 25.125, 27.75, 27.25, 29.5, 28.875, 31.25, 30.5, 32.75)
plot(x, near, pch = 16, col = "dodgerblue", ylim = c(10, 40), xlab = "x", ylab = "y")
points(x, near - 8.5, pch = 16, col = "dodgerblue2")
legend("topleft", legend = c("dodgerblue", "dodgerblue2"), pch = 16,
       col = c("dodgerblue", "dodgerblue2"), bty = "n")
writeSeries(3, "dodgerblue", "markers", 0, near)
writeSeries(3, "dodgerblue2", "markers", 0, near - 8.5)
invisible(dev.off())
close(truth)
