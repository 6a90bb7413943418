# Module functions whose conversion goes beyond one argument per parameter: outputs
# returned as Arrays, Arrays written back by counts the routine delivers, buffers the
# binding provides, and the binding's state (spline count, pixel format, legend
# buffer). Each test runs once the routines it needs are built.
require_relative "test_helper"

class ModuleFunctionsTest < KavrixTest
  def test_outputs_come_back_as_an_array
    requires :hsvrgb, :rgbhsv
    r, g, b = Kavrix.hsvrgb(120.0, 1.0, 1.0)
    assert_in_delta 0.0, r, 1e-6
    assert_in_delta 1.0, g, 1e-6
    assert_in_delta 0.0, b, 1e-6
    h, s, v = Kavrix.rgbhsv(0.0, 0.0, 1.0)
    assert_equal [240.0, 1.0, 1.0], [h.round(4), s, v]
    warnings, output = messages { assert_equal [0.0, 0.0, 0.0], Kavrix.rgbhsv(2.0, 0.0, 0.0) }
    assert_empty warnings
    assert_match(/Warning 2/, output, "a refusing routine leaves its outputs at 0")
  end

  def test_transformation_utilities_write_back_and_return
    requires :circ3p, :trfco2, :bezier, :trfmat, :trfdat, :basdat
    assert_equal [2.0, 2.0, Math.sqrt(8.0)], Kavrix.circ3p(0.0, 0.0, 4.0, 0.0, 0.0, 4.0)
    x = [0.0, 3.0]
    y = [-2.0, 4.0]
    Kavrix.trfco2(x, y, 2, "RECT", "POLA")
    assert_in_delta(-90.0, x[0], 1e-6)
    assert_equal [2.0, 5.0], y
    xp = [0.0] * 3
    yp = [0.0] * 3
    Kavrix.bezier([0.0, 10.0], [0.0, 20.0], 2, xp, yp, 3)
    assert_equal [[0.0, 5.0, 10.0], [0.0, 10.0, 20.0]], [xp, yp]
    assert_equal [1.0, 1.5, 2.0, 2.0, 2.5, 3.0], Kavrix.trfmat([1.0, 2.0, 2.0, 3.0], 2, 2, 2, 3)
    _, output = messages { assert_equal [0.0] * 6, Kavrix.trfmat([1.0, 2.0], 1, 2, 2, 3) }
    assert_match(/Warning 2/, output)
    quietly { Kavrix.basdat(1, 1, 2000) }
    assert_equal [31, 12, 1999], Kavrix.trfdat(-1)
  end

  def test_curve_arrays_must_hold_the_count
    requires :curve
    open_plot(2)
    x = (1..10).map(&:to_f)
    warnings, = messages { Kavrix.curve(x, x, 12) }
    assert_equal ["not enough elements in array!"] * 2, warnings
    warnings, = messages { Kavrix.curve(x, x, 8) }
    assert_empty warnings
    assert_raises(ArgumentError) { Kavrix.curve(x, x) }
  end

  def test_histogram_writes_back_as_many_classes_as_it_finds
    requires :histog
    x = [0.0] * 5 + [9.0]
    n = [0.0] * 5 + [9.0]
    assert_equal 3, Kavrix.histog([1.0, 2.0, 2.0, 3.0], 4, x, n)
    assert_equal [1.0, 2.0, 3.0], x.first(3)
    assert_equal [1.0, 2.0, 1.0], n.first(3)
    assert_equal [0.0, 0.0, 9.0], x.last(3), "elements beyond the count keep their values"
  end

  # m segments give m + 1 points, 201 by default: the output Arrays must hold them all.
  def test_spline_arrays_hold_the_points_the_routine_delivers
    requires :splmod, :spline
    open_plot(2)
    x = [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]
    y = x.map { |v| v * v }
    short = [7.0] * 200
    warnings, = messages { assert_equal 0, Kavrix.spline(x, y, 6, short, short.dup) }
    assert_equal ["not enough elements in array!"] * 2, warnings, "201 points by default"
    assert_equal [7.0] * 200, short
    Kavrix.splmod(3, 4) # refused, and not taken over
    xs = [7.0] * 201
    ys = [7.0] * 201
    warnings, = messages { assert_equal 201, Kavrix.spline(x, y, 6, xs, ys) }
    assert_empty warnings
    assert_equal [[1.0, 6.0], [1.0, 36.0]], [[xs.first, xs.last], [ys.first, ys.last]]
    Kavrix.splmod(2, 10)
    xs = [7.0] * 11
    ys = [7.0] * 11
    assert_equal 11, Kavrix.spline(x, y, 6, xs, ys)
    assert_equal (0..10).map { |i| 1.0 + 0.5 * i }, xs.map { |v| v.round(9) }
    quietly { Kavrix.kavfin }
    open_plot(2)
    warnings, = messages { Kavrix.spline(x, y, 6, xs, ys) }
    assert_equal ["not enough elements in array!"] * 2, warnings, "kavini restores 200 segments"
  end

  # The output Arrays hold the points of the library's own count: a splmod it refuses
  # leaves that count, and reset gives back the 200 segments of a new plot.
  def test_spline_arrays_follow_the_count_the_library_keeps
    requires :splmod, :spline, :reset
    open_plot(2)
    x = [1.0, 2.0, 3.0, 4.0]
    y = x.map { |v| v * v }
    Kavrix.splmod(3, 10)
    [[1, 20], [3, 40_000]].each do |order, points|
      quietly { Kavrix.splmod(order, points) }
      xs = [7.0] * 11
      warnings, = messages { assert_equal 11, Kavrix.spline(x, y, 4, xs, xs.dup) }
      assert_empty warnings, "splmod(#{order}, #{points}) refused"
    end
    quietly { Kavrix.reset("SPLMOD") }
    warnings, = messages { assert_equal 0, Kavrix.spline(x, y, 4, [7.0] * 11, [7.0] * 11) }
    assert_equal ["not enough elements in array!"] * 2, warnings, "after reset"
    assert_equal 201, Kavrix.spline(x, y, 4, [7.0] * 201, [7.0] * 201)
  end

  # The library keeps the dimensions of the last legini it accepted; a refused legini
  # must not leave a buffer too small for them.
  def test_legend_buffer_keeps_room_for_the_accepted_dimensions
    requires :legini, :leglin, :legend
    open_plot(2)
    _, output = messages { Kavrix.legend(nil, 3) }
    assert_match(/legini/, output, "legend before any legini")
    library_output do
      Kavrix.legini("ignored", 10, 80)
      Kavrix.legini(nil, 0, 5)
      Kavrix.leglin(nil, "x" * 80, 10)
      Kavrix.leglin(:anything, "last line", 10)
      Kavrix.legend(nil, 3)
    end
  end

  # A pie callback that makes the legend buffer larger: piegrf goes on with the
  # lines it was given.
  def test_legini_in_a_pie_callback_leaves_piegrf_its_lines
    requires :legini, :leglin, :piecbk, :piegrf
    open_plot
    Kavrix.legini(nil, 3, 8)
    %w[one two three].each_with_index { |text, i| Kavrix.leglin(nil, text, i + 1) }
    segments = []
    callback = lambda do |segment, _value, _percent, *rest|
      segments << segment
      Kavrix.legini(nil, 30, 80) if segment == 1
      rest
    end
    Object.send(:define_method, :kavrix_test_pie, &callback)
    Kavrix.piecbk("kavrix_test_pie")
    quietly { Kavrix.piegrf(nil, 1, [1.0, 2.0, 3.0], 3) }
    assert_equal [1, 2, 3], segments
  ensure
    Object.send(:remove_method, :kavrix_test_pie) if Object.method_defined?(:kavrix_test_pie)
  end

  def test_item_list_append_keeps_the_whole_first_string
    requires :itmcat, :itmcnt
    list = Kavrix.itmcat("one|two     ", "x")
    assert_equal "one|two|x", list
    assert_equal 3, Kavrix.itmcnt(list)
  end

  # The routine gets the capacity as given: one too small for the terminator leaves the
  # list as it was (after the routine's box, which nobody sees here).
  def test_item_list_append_within_a_capacity
    requires :itmncat
    assert_equal "a|b|c", Kavrix.itmncat("a|b", 10, "c")
    assert_equal "a|b|", Kavrix.itmncat("a|b", 5, "cd")
    [0, -1, -(2**31)].each do |capacity|
      assert_equal "a|b", Kavrix.itmncat("a|b", capacity, "c"), "capacity #{capacity}"
    end
  end

  def test_table_cells_and_widget_sizes_move_through_arrays
    requires :wgini, :wgtbl, :swgtbl, :gwgtbl, :gwgsiz, :wgfin
    table = Kavrix.wgtbl(Kavrix.wgini("VERT"), 2, 3)
    Kavrix.swgtbl(table, [1.5, 2.0, 3.0], 3, 1, 2, "ROW")
    assert_equal [1.5, 2.0, 3.0], Kavrix.gwgtbl(table, 3, 2, "ROW")
    width, height = Kavrix.gwgsiz(table)
    assert_operator width, :>, height
    Kavrix.wgfin # nobody answers: the dialog ends as OK would
    assert_equal [0.0, 0.0, 0.0], Kavrix.gwgtbl(table, 3, 1, "ROW")
    assert_equal [1.5, 2.0, 3.0], Kavrix.gwgtbl(table, 3, 2, "ROW"), "kept after the dialog"
  end

  def test_utf8_conversions
    requires :intutf, :utfint
    assert_equal "HI", Kavrix.intutf([72, 73], 2)
    warnings, = messages { assert_nil Kavrix.intutf([72], 2) }
    assert_equal ["not enough elements in array!"], warnings
    assert_equal [], Kavrix.utfint("")
    assert_equal [72, 228], Kavrix.utfint("Hä")
  end

  def test_pixel_reads_follow_the_image_format
    requires :metafl, :kavini, :getlev, :imgmod, :rpixls
    raster = quietly { Kavrix.metafl("virt"); Kavrix.kavini; Kavrix.getlev == 1 }
    skip "the memory raster is not built yet" unless raster
    assert_equal 6, Kavrix.rpixls(0, 0, 2, 3).bytesize
    Kavrix.imgmod("rgb")
    assert_equal 18, Kavrix.rpixls(0, 0, 2, 3).bytesize
    Kavrix.imgmod("IND")
    assert_equal 6, Kavrix.rpixls(0, 0, 2, 3).bytesize
    Kavrix.imgmod("RGB")
    library_output { Kavrix.kavfin; Kavrix.metafl("virt"); Kavrix.kavini }
    assert_equal 6, Kavrix.rpixls(0, 0, 2, 3).bytesize
  end

  def test_stream_start_points
    requires :stream
    open_plot(2)
    u = [1.0] * 9
    v = [0.0] * 9
    xs = [0.0, 5.0, 10.0]
    warnings, output = messages { assert_nil Kavrix.stream(u, v, 3, 3, xs, xs, nil, nil, -1) }
    assert_empty warnings
    assert_empty output
    warnings, = messages { Kavrix.stream(u, v, 3, 3, xs, xs, nil, :ignored, 0) }
    assert_empty warnings
  end

  def test_byte_results
    requires :pdfbuf
    assert_equal "", quietly { Kavrix.pdfbuf }
  end

  def test_user_files_give_their_bytes_and_refuse_a_unit_that_is_not_open
    requires :openfl, :writfl, :readfl, :closfl
    data = "ab\0\xFF".b
    assert_equal 0, Kavrix.openfl("data.bin", 7, 1)
    assert_equal 4, Kavrix.writfl(7, data, 4)
    assert_equal 0, Kavrix.closfl(7)
    assert_equal 0, Kavrix.openfl("data.bin", 7, 0)
    bytes = Kavrix.readfl(7, 10)
    assert_equal data, bytes
    assert_equal Encoding::ASCII_8BIT, bytes.encoding
    assert_equal "", Kavrix.readfl(7, 10), "at the end of the file"
    assert_equal 0, Kavrix.closfl(7)
    [7, 100].each do |unit|
      error = assert_raises(ArgumentError) { Kavrix.readfl(unit, 10) }
      assert_equal "readfl: unit #{unit} is not open", error.message
    end
  end

  # A negative count gives the routine's -1; a count beyond what the extension reads
  # at a time is refused with the limit.
  def test_user_file_counts_out_of_range
    requires :openfl, :readfl, :closfl
    File.binwrite("data.bin", "abc")
    assert_equal 0, Kavrix.openfl("data.bin", 7, 0)
    warnings, = messages do
      assert_equal(-1, Kavrix.readfl(7, -5))
      assert_nil Kavrix.readfl(7, 100_000_000)
    end
    assert_equal ["readfl reads at most 64 MiB (67108864 bytes) at a time!"], warnings
    assert_equal "abc", Kavrix.readfl(7, 64 << 20), "a count at the limit"
  ensure
    Kavrix.closfl(7)
  end

  def test_legend_count_ignores_its_argument
    requires :nxlegn
    assert_equal quietly { Kavrix.nxlegn(nil) }, quietly { Kavrix.nxlegn("text") }
  end

  def test_pie_chart_text_is_a_blank_without_legend
    requires :piegrf
    open_plot(1)
    library_output { Kavrix.piegrf(12345, 0, [1.0, 2.0], 2) }
  end

  # The routine has room for the three corners of its enclosing triangle behind the
  # points; the Arrays need only hold the points.
  def test_triangulation_takes_arrays_of_the_points
    requires :triang
    x = [0.0, 1.0, 0.0]
    y = [0.0, 0.0, 1.0]
    i1 = [0] * 10
    assert_equal 1, Kavrix.triang(x, y, 3, i1, i1.dup, i1.dup, 10)
    assert_equal [0.0, 1.0, 0.0], x
    assert_equal 1, Kavrix.triang(x + [5.0] * 3, y + [5.0] * 3, 3, i1, i1.dup, i1.dup, 10)
    warnings, = messages { assert_equal 0, Kavrix.triang(x, y, 4, i1, i1.dup, i1.dup, 10) }
    assert_equal ["not enough elements in array!"] * 2, warnings
  end

  def test_polygon_clip_writes_back_only_its_points
    requires :polclp
    xo = [9.0] * 8
    yo = [9.0] * 8
    n = Kavrix.polclp([0.0, 1.0, 1.0, 0.0], [0.0, 0.0, 1.0, 1.0], 4, xo, yo, 8, 0.5, "LEFT")
    assert_equal 4, n
    assert_equal [0.5, 1.0, 1.0, 0.5], xo.first(4)
    assert_equal [9.0] * 4, xo.last(4)
  end

  # The PostScript of a file without its comments, one word after the other, with the
  # ends of every single line in order: ticks are drawn from either end in turn, by a
  # toggle that the whole process shares, so the direction depends on the plots before.
  def tick_lines_in_order(postscript)
    words = postscript.lines.reject { |l| l.start_with?("%%") }.join(" ").split.join(" ")
    words.gsub(/(-?\d+) (-?\d+) u (-?\d+) (-?\d+) d p/) do
      ends = [[$1.to_i, $2.to_i], [$3.to_i, $4.to_i]].sort
      "#{ends[0].join(' ')} u #{ends[1].join(' ')} d p"
    end
  end

  def test_yaxgit_draws_what_ycross_draws
    requires :metafl, :kavini, :getlev, :graf, :ycross, :yaxgit, :setfil
    postscript = quietly { Kavrix.metafl("ps"); Kavrix.kavini; Kavrix.getlev == 1 }
    quietly { Kavrix.kavfin if Kavrix.getlev > 0 }
    skip "PostScript output is not built yet" unless postscript
    files = %w[a.ps b.ps].zip(%i[ycross yaxgit]).map do |file, routine|
      library_output do
        Kavrix.metafl("ps")
        Kavrix.setfil(file)
        Kavrix.kavini
        Kavrix.graf(-5.0, 5.0, -5.0, 1.0, -5.0, 5.0, -5.0, 1.0)
        Kavrix.public_send(routine)
        Kavrix.kavfin
      end
      tick_lines_in_order(File.read(file))
    end
    assert_equal files[0], files[1]
  end
end
