# Writes R's filled dots (pch 16) on a line plot with the cairo PNG device, at three
# resolutions and three sizes, and r_discs.truth with where each dot's data point falls.
# Run from this folder: Rscript r_discs.R
x <- 1:10
y <- c(3.2, 4.85, 4.1, 6.35, 5.7, 7.9, 7.05, 9.3, 8.6, 10.45)
truth <- file("r_discs.truth", "w")
for (dpi in c(72, 96, 150)) {
  for (cex in c(0.6, 0.9, 1.2)) {
    # Joined as R users join them: through the dots ("o"), with gaps round them ("b"), or none.
    type <- c("0.6" = "o", "0.9" = "b", "1.2" = "p")[[format(cex)]]
    name <- sprintf("r_discs_%ddpi_cex%s.png", dpi, format(cex))
    png(name, width = 5, height = 3.75, units = "in", res = dpi, type = "cairo", bg = "white")
    plot(x, y, pch = 16, cex = cex, type = type, xlab = "x", ylab = "y", main = "")
    # Device pixels run from the picture's corner; a pixel's middle is half a pixel in.
    px <- grconvertX(x, "user", "device") - 0.5
    py <- grconvertY(y, "user", "device") - 0.5
    invisible(dev.off())
    writeLines(sprintf("picture %s %d %s %s", name, dpi, format(cex), type), truth)
    writeLines(sprintf("%.4f %.4f", px, py), truth)
    writeLines("end", truth)
  }
}
close(truth)
