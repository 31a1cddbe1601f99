# Writes gnuplot_plots.pdf with gnuplot's pdfcairo terminal; gnuplot_plots.truth holds the same
# data. Lines with points (filled circles), points alone (open squares), a plain line, a key.
# Run from this folder: gnuplot gnuplot_plots.gp
$joined << EOD
1 3.25
2 4.5
3 4.125
4 5.75
5 5.5
6 6.875
7 6.25
8 7.5
9 8.125
10 7.75
EOD
$squares << EOD
1 10.5
2 11.25
3 10.875
4 12.125
5 11.75
6 13.5
7 12.875
8 14.25
9 13.75
10 15.125
EOD
$plain << EOD
1 0.5
2 1.25
3 0.875
4 1.75
5 2.125
6 1.625
7 2.5
8 2.875
9 2.25
10 3.125
EOD
set print "gnuplot_plots.truth"
print "series 1 joined markers 0 0"
do for [i = 1:|$joined|] { print $joined[i] }
print "end"
print "series 1 joined line 0 0"
do for [i = 1:|$joined|] { print $joined[i] }
print "end"
print "series 1 squares markers 0 0"
do for [i = 1:|$squares|] { print $squares[i] }
print "end"
print "series 1 plain line 0 0"
do for [i = 1:|$plain|] { print $plain[i] }
print "end"
unset print
set terminal pdfcairo size 5in,3.5in font "Sans,9"
set output "gnuplot_plots.pdf"
set xrange [0:11]
set yrange [0:18]
set key top left box
plot $joined with linespoints pt 7 ps 0.8 lc rgb "#9400d3" title "joined", \
     $squares with points pt 4 ps 0.8 lc rgb "#009e73" title "squares", \
     $plain with lines lc rgb "#56b4e9" title "plain"
set output
