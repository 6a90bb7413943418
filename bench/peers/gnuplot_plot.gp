# The gnuplot side of the peer comparison (bench/peers/run): the same plot as
# kavrix_plot.c through the cairo terminals. gnuplot computes the one million
# points itself by sampling the function, its own way of plotting one.
#   gnuplot -e "fmt='PNG'; out='file'" gnuplot_plot.gp
if (fmt eq 'PNG') {
    set terminal pngcairo size 853,603
} else {
    set terminal pdfcairo size 29.7cm,21cm
}
set output out
set title "Damped sine, one million points"
set xlabel "x"
set ylabel "y"
set xrange [0:100]
set yrange [-1:1]
set samples 1000000
set key top right box
plot exp(-x/25.0)*sin(x) title "exp(-x/25) sin x" with lines linecolor rgb "red"
