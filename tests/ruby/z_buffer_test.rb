# The z-buffer from Ruby: triangles and lines drawn into a PPM picture show
# the nearer surface whatever the order of drawing, the depth reset and the
# erase act on the picture, and misuse gives the library's messages.
require_relative "test_helper"

class ZBufferTest < KavrixTest
  BLUE_CORNERS = [[0.0, 10.0, 0.0], [0.0, 0.0, 10.0], [3.0, 3.0, 3.0]].freeze
  RED_CORNERS = [[2.0, 8.0, 2.0], [2.0, 2.0, 8.0], [7.0, 7.0, 7.0]].freeze

  def setup
    super
    requires :zbfini, :zbffin, :zbfres, :zbfers, :zbfmod, :zbfscl, :zbftri, :zbflin, :intrgb,
             :setclr, :graf3d, :view3d, :metafl, :setfil, :kavini, :kavfin
  end

  def triangle(corners, rgb)
    colour = Kavrix.intrgb(*rgb)
    Kavrix.zbftri(*corners, [colour] * 3)
  end

  def blue
    triangle(BLUE_CORNERS, [0.0, 0.0, 1.0])
  end

  def red
    triangle(RED_CORNERS, [1.0, 0.0, 0.0])
  end

  # Opens a PPM page with a 3D axis system and the z-buffer, runs the block,
  # closes everything and counts the red, blue and green pixels of the file.
  # Every scene has a file of its own (the library does not overwrite one).
  def scene
    @scenes = (@scenes || 0) + 1
    file = "scene#{@scenes}.ppm"
    output = library_output do
      Kavrix.metafl("ppm")
      Kavrix.setfil(file)
      Kavrix.kavini
      Kavrix.view3d(4.0, -5.0, 4.0, "ABS")
      Kavrix.graf3d(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0)
      assert_equal 0, Kavrix.zbfini
      yield
      Kavrix.zbffin
      Kavrix.kavfin
    end
    [colour_counts(file), output]
  end

  def colour_counts(path)
    data = File.binread(path)
    header = data.match(/\AP6\s+(\d+)\s+(\d+)\s+255\s/)
    refute_nil header, "not a binary PPM file"
    pixels = data.byteslice(header[0].bytesize, header[1].to_i * header[2].to_i * 3)
    counts = Hash.new(0)
    pixels.unpack("C*").each_slice(3) do |r, g, b|
      counts[:red] += 1 if r > 200 && g < 60 && b < 60
      counts[:blue] += 1 if b > 200 && r < 60 && g < 60
      counts[:green] += 1 if g > 200 && r < 60 && b < 60
    end
    counts
  end

  def test_the_nearer_triangle_shows_whatever_the_order
    back_first, = scene { blue; red }
    front_first, = scene { red; blue }
    assert_operator back_first[:red], :>, 1000
    assert_operator back_first[:blue], :>, 1000
    assert_equal back_first, front_first
  end

  def test_lines_behind_the_surface_are_hidden
    green = Kavrix.intrgb(0.0, 1.0, 0.0)
    behind, = scene do
      red
      Kavrix.setclr(green)
      Kavrix.zbflin(3.0, 3.0, 6.5, 4.0, 4.0, 6.5)
    end
    in_front, = scene do
      red
      Kavrix.setclr(green)
      Kavrix.zbflin(3.0, 3.0, 7.5, 4.0, 4.0, 7.5)
    end
    assert_equal 0, behind[:green]
    assert_operator in_front[:green], :>, 10
  end

  def test_reset_and_erase
    only_red, = scene { red }
    kept, = scene do
      red
      blue
    end
    reset, = scene do
      red
      Kavrix.zbfres
      blue
    end
    erased, = scene do
      red
      Kavrix.zbfers
    end
    # The blue triangle lies behind the red one: it covers part of it only
    # after the depths are reset.
    assert_equal only_red[:red], kept[:red]
    assert_operator reset[:blue], :>, kept[:blue]
    assert_operator reset[:red], :<, only_red[:red] - 100
    assert_equal 0, erased[:red]
  end

  def test_misuse_gives_the_library_messages
    output = library_output do
      Kavrix.metafl("ppm")
      Kavrix.setfil("misuse.ppm")
      Kavrix.kavini
      Kavrix.zbfscl(0.5)
      Kavrix.graf3d(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0)
      red
      Kavrix.zbffin
      Kavrix.kavfin
    end
    assert_match(/Warning 2: .* in zbfscl!/, output)
    assert_match(/Warning 115: No initialization of z-buffer in zbftri!/, output)
    assert_match(/Warning 115: No initialization of z-buffer in zbffin!/, output)
    warnings = ruby_warnings { Kavrix.zbftri([1.0, 2.0], [1.0, 2.0], [1.0, 2.0], [1, 2]) }
    assert_equal ["not enough elements in array!"], warnings.uniq
  end
end
