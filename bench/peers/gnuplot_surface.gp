# The gnuplot side of the surface comparison (bench/peers/surface): the same
# lit surface as kavrix_surface.c, sampled by gnuplot on a 500 x 500 grid and
# drawn with pm3d (hidden surfaces by depth order, primary lighting) through
# the cairo PNG terminal.
#   gnuplot -e "out='file'" gnuplot_surface.gp
set terminal pngcairo size 853,603
set output out
set title "Lit surface of a 500 x 500 grid"
set xrange [0:10]
set yrange [0:10]
set zrange [0:10]
set samples 500, 500
set isosamples 500, 500
set pm3d depthorder lighting primary 0.5 specular 0.2
set palette rgbformulae 33,13,10
unset colorbox
splot 5 + 4 * sin(x / 2) * cos(y / 3) with pm3d notitle
