# A first plot from Ruby: a frame of lines around the page and a sine curve
# in an axis system. Writes kavrix.png.
require "kavrix"
include Kavrix

metafl("png")
kavini
# The default page is 2970 by 2100 plot units (0.1 mm; getpag gives them),
# with the origin at the top left: points run from 0 to 2969 and 0 to 2099.
line(100, 100, 2869, 100)
line(2869, 100, 2869, 1999)
line(2869, 1999, 100, 1999)
line(100, 1999, 100, 100)
x = (0..100).map { |i| i * 0.0628318 }
y = x.map { |v| Math.sin(v) }
graf(0.0, 6.3, 0.0, 1.0, -1.0, 1.0, -1.0, 0.5)
curve(x, y, x.size)
endgrf
kavfin
