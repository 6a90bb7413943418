# Quick plots from Ruby with nothing but their data and a file format: each
# writes a PNG and a PDF; Pillow reads the PNG and the picture ghostscript
# renders of the PDF, and the data are looked for by pixels where the fixed
# scaling of qplscl puts them on the default axis system.
require_relative "test_helper"
require "json"

class QuickPlotsTest < KavrixTest
  X = [1.0, 2.0, 3.0, 4.0, 5.0].freeze
  Y = [2.0, 8.0, 4.0, 10.0, 6.0].freeze
  # z(i, j) = i on 11 by 5 nodes, Y running fastest.
  RAMP = (0...11).flat_map { |i| [i.to_f] * 5 }.freeze

  # Reads the picture with Pillow: the box of the dark page border, and for
  # each probe [x, y] in page units whether a pixel of the kind lies within
  # three pixels of it.
  PROBE = <<~PY
    import json, sys
    from PIL import Image
    image = Image.open(sys.argv[1]).convert("RGB")
    pixels = image.load()
    width, height = image.size
    request = json.loads(sys.argv[2])
    def kind(c, name):
        r, g, b = c
        return {"dark": r < 90 and g < 90 and b < 90,
                "red": r > 180 and b < 100,
                "blue": b > 100 and r < 100 and g < 100,
                "green": g > 120 and r < 110 and b < 110}[name]
    dark = [(x, y) for y in range(height) for x in range(width) if kind(pixels[x, y], "dark")]
    left, right = min(p[0] for p in dark), max(p[0] for p in dark)
    top, bottom = min(p[1] for p in dark), max(p[1] for p in dark)
    page_w, page_h = request["page"]
    found = []
    for x, y, name in request["probes"]:
        px = left + round(x / page_w * (right - left))
        py = top + round(y / page_h * (bottom - top))
        near = [pixels[u, v] for u in range(max(px - 3, 0), min(px + 4, width))
                for v in range(max(py - 3, 0), min(py + 4, height))]
        found.append(any(kind(c, name) for c in near))
    counts = {}
    if not request["probes"]:
        counts = {name: sum(1 for y in range(height) for x in range(width)
                            if kind(pixels[x, y], name)) for name in ("red", "green")}
    print(json.dumps({"found": found, "counts": counts}))
  PY

  def setup
    super
    requires :qplot, :qplscl, :metafl, :scrmod, :getpos, :getlen, :getpag
    skip "ghostscript is not installed" unless system("command -v gs > /dev/null")
    # The default axis system, read from a plot of its own.
    quietly do
      Kavrix.metafl("gksl")
      Kavrix.kavini
      @position = Kavrix.getpos
      @length = Kavrix.getlen
      @page = Kavrix.getpag
      Kavrix.kavfin
    end
    File.delete("kavrix.met") if File.exist?("kavrix.met")
  end

  def teardown
    quietly { Kavrix.qplscl(0.0, 0.0, 0.0, 0.0, "reset") } if Kavrix.respond_to?(:qplscl)
    super
  end

  # Page units of a user point in an axis system fixed to 0..xe and 0..ye.
  def page_point(x, y, xe, ye)
    [@position[0] + x / xe * (@length[0] - 1), @position[1] - y / ye * (@length[1] - 1)]
  end

  # Draws the plot into a PNG and a PDF; a reader of each picture (Pillow for
  # the PNG, ghostscript's rendering for the PDF).
  def pictures
    %w[png pdf].map do |format|
      quietly do
        Kavrix.metafl(format)
        Kavrix.scrmod("revers")
        yield
      end
      assert File.exist?("kavrix.#{format}"), "no #{format} file"
      file = "#{format}.png"
      if format == "pdf"
        assert system("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 " \
                      "-sOutputFile=#{file} kavrix.pdf > gs.log 2>&1"), File.read("gs.log")
        File.delete("kavrix.pdf")
      else
        File.rename("kavrix.png", file)
      end
      ->(probes) { read_picture(file, probes) }
    end
  end

  def read_picture(file, probes)
    request = JSON.generate({ "page" => @page, "probes" => probes })
    output = IO.popen(["/usr/bin/python3", "-c", PROBE, file, request], &:read)
    assert $?.success?, "Pillow could not read #{file}"
    JSON.parse(output)
  end

  def probe(name, xe, ye, *points)
    points.map { |x, y, kind| page_point(x, y, xe, ye) + [kind] }
  end

  def test_curves_scatter_data_and_bars_lie_where_the_scaling_puts_them
    requires :qplsca, :qplbar
    cases = {
      "qplot" => [-> { Kavrix.qplot(X, Y, 5) },
                  [[1.5, 5.0, "dark"], [3.5, 7.0, "dark"]], [[1.5, 9.0, "dark"]]],
      "qplsca" => [-> { Kavrix.qplsca(X, Y, 5) },
                   [[2.0, 7.8, "dark"], [4.0, 9.8, "dark"]], [[3.5, 7.0, "dark"]]],
      "qplbar" => [-> { Kavrix.qplbar(Y, 5) },
                   [[2.0, 4.0, "dark"], [4.0, 9.0, "dark"]], [[1.0, 7.0, "dark"]]],
    }
    cases.each do |name, (plot, present, absent)|
      quietly do
        Kavrix.qplscl(0.0, 6.0, 0.0, 1.0, "x")
        Kavrix.qplscl(0.0, 12.0, 0.0, 2.0, "y")
      end
      pictures(&plot).each do |picture|
        result = picture.call(probe(name, 6.0, 12.0, *present, *absent))
        expected = [true] * present.size + [false] * absent.size
        assert_equal expected, result["found"], name
      end
    end
  end

  def test_contours_and_colour_cells_follow_the_matrix
    requires :qplcon, :qplclr
    quietly do
      Kavrix.qplscl(0.0, 12.0, 0.0, 2.0, "x")
      Kavrix.qplscl(0.0, 6.0, 0.0, 1.0, "y")
    end
    pictures { Kavrix.qplcon(RAMP, 11, 5, 3) }.each do |picture|
      # Levels 0, 5 and 10: the middle one along X = 6, none at X = 4.
      result = picture.call(probe("qplcon", 12.0, 6.0, [6.0, 2.0, "dark"], [4.0, 3.0, "dark"]))
      assert_equal [true, false], result["found"]
    end
    pictures { Kavrix.qplclr(RAMP, 11, 5) }.each do |picture|
      result = picture.call(probe("qplclr", 12.0, 6.0, [10.8, 3.0, "red"], [2.5, 3.0, "blue"]))
      assert_equal [true, true], result["found"]
    end
  end

  def test_pies_and_surfaces_are_drawn
    requires :qplpie, :qplsur
    pictures { Kavrix.qplpie([2.0, 2.0, 3.0], 3) }.each do |picture|
      counts = picture.call([])["counts"]
      assert_operator counts["red"], :>, 500
      assert_in_delta 1.5, counts["green"].to_f / counts["red"], 0.1
    end
    pictures { Kavrix.qplsur(RAMP, 11, 5) }.each do |picture|
      # The middle of the default axis system holds part of the surface grid.
      centre = [@position[0] + @length[0] / 2.0, @position[1] - @length[1] / 2.0]
      around = [-150, 0, 150].product([-150, 0, 150]).map { |dx, dy| [centre[0] + dx, centre[1] + dy, "dark"] }
      assert_includes picture.call(around)["found"], true
    end
  end

  def test_refused_calls_leave_no_file
    requires :qplcrv
    output = library_output do
      Kavrix.metafl("png")
      Kavrix.qplot(X, [1.0, Float::NAN, 2.0, 3.0, 4.0], 5)
      Kavrix.qplcrv(X, Y, 5, "next")
    end
    assert_match(/Warning 2: Incorrect parameter in qplot!   \(NaN\)/, output)
    assert_match(/Warning 3: Incorrect level in qplcrv!/, output)
    refute File.exist?("kavrix.png")
  end
end
