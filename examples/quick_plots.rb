# Quick plots from Ruby: one call each for a curve, a bar chart, a pie, the
# contours, colours and surface of a matrix. Writes quick_*.png and
# quick_colours.pdf.
require "kavrix"
include Kavrix

x = (0...60).map { |i| i * 0.1 }
y = x.map { |v| Math.exp(-0.3 * v) * Math.sin(3 * v) }
# A matrix of 30 by 20 values, Y running fastest.
z = (0...30).flat_map { |i| (0...20).map { |j| Math.sin(i * 0.2) * Math.cos(j * 0.3) } }

plots = {
  "quick_curve.png" => -> { qplot(x, y, x.size) },
  "quick_bars.png" => -> { qplbar([3.0, 5.0, 2.0, 7.0, 4.0], 5) },
  "quick_pie.png" => -> { qplpie([10.0, 20.0, 15.0, 5.0], 4) },
  "quick_contours.png" => -> { qplcon(z, 30, 20, 9) },
  "quick_surface.png" => -> { qplsur(z, 30, 20) },
  "quick_colours.pdf" => -> { qplclr(z, 30, 20) },
}
plots.each do |file, plot|
  metafl(File.extname(file).delete("."))
  setfil(file)
  filmod("delete")
  plot.call
end
