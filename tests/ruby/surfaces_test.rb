# Shaded 3D output from Ruby: surfcp calls a Ruby method for each component of
# every surface point, and isopts hands the triangle corners back.
require_relative "test_helper"

class SurfacesTest < KavrixTest
  def open_svg_3d
    Kavrix.metafl("svg")
    Kavrix.setfil("surface.svg")
    Kavrix.kavini
    Kavrix.graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2)
  end

  def test_surfcp_calls_the_ruby_method_with_a_b_and_k
    requires :surfcp, :graf3d, :kavini, :kavfin
    calls = []
    Object.send(:define_method, :kavrix_plane) do |a, b, k|
      calls << [a, b, k]
      [10 * a, 10 * b, 5.0][k - 1]
    end
    quietly do
      open_svg_3d
      Kavrix.surfcp("kavrix_plane", 0.0, 1.0, 0.5, 0.0, 1.0, 0.5)
      Kavrix.kavfin
    end
    assert_equal [1, 2, 3], calls.map(&:last).uniq.sort
    assert_includes calls, [0.5, 1.0, 1]
    assert_operator File.read("surface.svg").scan("<polygon").size, :>=, 4
    assert_raises(NoMethodError) do
      quietly do
        open_svg_3d
        begin
          Kavrix.surfcp("no_such_method", 0.0, 1.0, 0.5, 0.0, 1.0, 0.5)
        ensure
          Kavrix.kavfin
        end
      end
    end
  end

  def test_isopts_returns_corners_on_the_sphere
    requires :isopts, :graf3d
    axis = (0..10).map(&:to_f)
    w = axis.product(axis, axis).map { |x, y, z| (x - 5)**2 + (y - 5)**2 + (z - 5)**2 }
    quietly do
      open_svg_3d
      counted = [[], [], []]
      count = nil
      warnings = ruby_warnings { count = Kavrix.isopts(axis, 11, axis, 11, axis, 11, w, 9.3, *counted, 0) }
      assert_operator count, :>, 50
      assert_empty warnings, "counting delivers no corners to write back"
      assert_equal [[], [], []], counted
      xt = [0.0] * 30
      yt = [0.0] * 30
      zt = [0.0] * 30
      assert_equal 30, Kavrix.isopts(axis, 11, axis, 11, axis, 11, w, 9.3, xt, yt, zt, 30)
      xt.zip(yt, zt).each do |x, y, z|
        assert_in_delta Math.sqrt(9.3), Math.sqrt((x - 5)**2 + (y - 5)**2 + (z - 5)**2), 1.0
      end
      Kavrix.kavfin
    end
  end
end
