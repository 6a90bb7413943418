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

  # The stand-in keeps no record, so the binding counts the 201 points of a new plot,
  # while its routine delivers the largest count: the buffers hold them all, and the
  # Arrays are left as they were.
  def test_spline_delivers_more_points_than_the_binding_expects
    xs = [0.0] * 201
    warnings = ruby_warnings do
      Kavrix.spline([1.0, 2.0, 3.0], [1.0, 4.0, 9.0], 3, xs, xs.dup)
    end
    assert_equal ["not enough elements in array!"] * 2, warnings
    assert_equal [0.0] * 201, xs
  end

  # The item routine fills at most the size it is told, and nothing below 1.
  def test_item_list_size_reaches_the_routine_as_given
    assert_equal "abc|x", Kavrix.itmncat("abc", 10, "x")
    assert_equal "abc", Kavrix.itmncat("abc", 0, "x")
    assert_equal "abc", Kavrix.itmncat("abc", -5, "x")
  end

  def test_kavini_resets_spline_count_and_pixel_format_even_when_refused
    Kavrix.kavini
    Kavrix.splmod(3, 5)
    Kavrix.imgmod("rgb")
    assert_equal 6, Kavrix.rpxrow(0, 0, 2).bytesize
    Kavrix.kavini # a second kavini: the library refuses it
    assert_equal 2, Kavrix.rpxrow(0, 0, 2).bytesize
    warnings = ruby_warnings { Kavrix.spline([1.0, 2.0], [1.0, 2.0], 2, [0.0] * 6, [0.0] * 6) }
    assert_equal ["not enough elements in array!"] * 2, warnings
  end

  # The stand-in library runs callbacks as soon as they are registered.
  def test_callback_exceptions_end_the_module_function_that_runs_the_routine
    assert_raises(NoMethodError) { Kavrix.surfun("no_such_method", 1, 1.0, 1, 1.0) }
    Object.send(:define_method, :kavrix_float_answer) { |x, _y| x }
    assert_raises(TypeError) { Kavrix.setcbk("kavrix_float_answer", "MYPR") }
    Object.send(:define_method, :kavrix_raising) { |*| raise IOError, "from the callback" }
    error = assert_raises(IOError) { Kavrix.wincbk("kavrix_raising", "SIZE") }
    assert_equal "from the callback", error.message
  end

  def test_widget_callback_table_keeps_two_hundred_entries
    calls = []
    Object.send(:define_method, :kavrix_widget) { |id| calls << id }
    200.times { |i| Kavrix.swgcbk(1000 + i, "kavrix_widget") }
    assert_equal 200, calls.size
    warnings = ruby_warnings { Kavrix.swgcbk(2000, "kavrix_widget") }
    assert_equal ["too many callback routines!"], warnings
    assert_equal 200, calls.size, "the 201st registration reaches no routine"
  end
end
