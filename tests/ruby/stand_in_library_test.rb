# The binding over the stand-in library (KAVRIX_MOCK), whose routines write as far
# as the library's own dimensions and counts reach: the buffers the binding provides
# must hold that much also when the binding's idea of them is smaller.
require_relative "test_helper"

class StandInLibraryTest < KavrixTest
  def setup
    skip "needs the stand-in library" unless ENV["KAVRIX_MOCK"]
    super
  end

  # A refused legini leaves the library with its earlier, larger dimensions.
  def test_legend_lines_fit_after_a_refused_legini
    Kavrix.legini(nil, 10, 80)
    Kavrix.legini(nil, 0, 5)
    Kavrix.leglin(nil, "last line", 10)
    Kavrix.legend(nil, 1)
  end

  # A refused splmod leaves the library's count while the binding takes over a
  # smaller one; the routine delivers its own, largest count.
  def test_spline_delivers_more_points_than_the_binding_expects
    Kavrix.splmod(11, 5)
    xs = [0.0] * 5
    warnings = ruby_warnings do
      Kavrix.spline([1.0, 2.0, 3.0], [1.0, 4.0, 9.0], 3, xs, xs.dup)
    end
    assert_equal ["not enough elements in array!"] * 2, warnings
    assert_equal [0.0] * 5, xs
  end

  # The item routine writes its terminator at most at the size it is told minus 1.
  def test_item_list_size_below_one_gets_room_for_the_terminator
    assert_equal "abc|x", Kavrix.itmncat("abc", 10, "x")
    assert_equal "", Kavrix.itmncat("abc", 0, "x")
    assert_equal "", Kavrix.itmncat("abc", -5, "x")
  end
end
