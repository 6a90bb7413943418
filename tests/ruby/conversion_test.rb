# Argument and result conversion as Ruby programs meet it: numbers, Strings, Arrays
# sized by a count argument and written back in place, and the binding's warnings.
require_relative "test_helper"

class ConversionTest < KavrixTest
  def test_arrays_are_written_back_in_place_up_to_the_count
    x = (1..20).map { |i| 21.0 - i }
    y = (1..20).to_a
    same_x = x
    warnings, output = messages { Kavrix.sortr2(x, y, 5, "A") }
    assert_empty warnings
    assert_empty output
    assert_same same_x, x
    assert_equal [16.0, 17.0, 18.0, 19.0, 20.0] + (6..20).map { |i| 21.0 - i }, x
    assert_equal [5.0, 4.0, 3.0, 2.0, 1.0] + (6..20).to_a, y, "converted as Floats, rest untouched"
  end

  def test_short_arrays_warn_once_each_and_skip_the_routine
    x = [3.0, 1.0]
    y = [1.0]
    warnings, output = messages { assert_nil Kavrix.sortr2(x, y, 3, "X") }
    assert_equal ["not enough elements in array!"] * 2, warnings
    assert_empty output, "the routine must not run (it would warn about the option)"
    assert_equal [3.0, 1.0], x
  end

  def test_negative_count_is_a_failed_allocation
    warnings, output = messages { Kavrix.sortr2([1.0], [1.0], -1, "X") }
    assert_equal ["not enough memory!"] * 2, warnings
    assert_empty output
  end

  def test_count_of_zero_calls_the_routine_with_empty_arrays
    warnings, output = messages { Kavrix.sortr2([], [], 0, "X") }
    assert_empty warnings
    assert_match(/Warning 2: .* in sortr2!/, output)
  end

  def test_scalar_conversions_follow_ruby
    x = [3.0, 2.0, 1.0]
    Kavrix.sortr2(x, [0, 0, 0], 2.9, "A")
    assert_equal [2.0, 3.0, 1.0], x, "2.9 reaches the routine as 2"
    assert_equal(-1, Kavrix.bitsi2(16, 65535, 0, 0, 0), "only the low 16 bits, signed")
    assert_equal(-32768, Kavrix.bitsi2(16, 0x18000, 0, 0, 0))
    assert_equal 0x12345678, Kavrix.bitsi4(32, 0x12345678, 0, 0, 0)
    [
      [TypeError, -> { Kavrix.bitsi4(nil, 1, 0, 0, 0) }],
      [TypeError, -> { Kavrix.bitsi4("32", 1, 0, 0, 0) }],
      [RangeError, -> { Kavrix.bitsi4(2**31, 1, 0, 0, 0) }],
      [RangeError, -> { Kavrix.bitsi4(Float::NAN, 1, 0, 0, 0) }],
      [TypeError, -> { Kavrix.sortr2([nil, 1.0], [1.0, 2.0], 2, "A") }],
      [TypeError, -> { Kavrix.sortr2("12", [1.0, 2.0], 2, "A") }],
      [TypeError, -> { Kavrix.sortr2([[1.0], [2.0]], [1.0, 2.0], 2, "A") }],
      [TypeError, -> { Kavrix.sortr2([1.0], [1.0], 1, :A) }],
      [ArgumentError, -> { Kavrix.sortr2([1.0], [1.0], 1, "A\0") }],
      [ArgumentError, -> { Kavrix.trmlen("x" * ((1 << 24) + 1)) }],
    ].each do |error, call|
      assert_raises(error) { call.call }
    end
  end

  def test_an_element_beyond_the_count_is_not_looked_at
    x = [2.0, 1.0, "tail", nil]
    Kavrix.sortr2(x, [0, 0, :x], 2, "A")
    assert_equal [1.0, 2.0, "tail", nil], x
  end

  def test_text_results
    s = "abc xyz"
    assert_equal "ABC XYZ", Kavrix.upstr(s)
    assert_equal "abc xyz", s, "the argument keeps its value"
    assert_equal 3, Kavrix.trmlen("abc   ")
    assert_equal "", Kavrix.upstr("")
  end

  # A text comes back in the encoding of its bytes: chacod's code set for plot texts
  # (binary for the library's own codes above 127), the widget coding for what widgets
  # hold, the file system's for file names, UTF-8 from intutf and the caller's own for
  # the caller's text changed or cut.
  def test_text_results_carry_the_encoding_of_their_bytes
    assert_equal "Größe é", "Größe " + Kavrix.intutf([233], 1)
    open_plot
    [%w[STAN US-ASCII], %w[iso1 ISO-8859-1], %w[KOI8 KOI8-R], %w[UTF8 UTF-8],
     %w[LATIN UTF-8]].each do |code_set, encoding|
      quietly { Kavrix.chacod(code_set) }
      assert_equal Encoding.find(encoding), Kavrix.fcha(1.5, 1).encoding, code_set
    end
    quietly { Kavrix.kavfin }
    open_plot
    assert_equal Encoding::US_ASCII, Kavrix.fcha(1.5, 1).encoding, "a new plot's own codes"
    Kavrix.eushft("GERM", "\xB6".b)
    shift = Kavrix.getshf("GERM")
    assert_equal ["\xB6".b, Encoding::ASCII_8BIT], [shift, shift.encoding], "own codes above 127"
    [["UTF8", "Größe"], ["ANSI", "Größe".encode("ISO-8859-1")],
     ["RUSS", "Размер".encode("Windows-1251")]].each do |coding, text|
      Kavrix.swgopt(coding, "CODI")
      field = Kavrix.wgtxt(Kavrix.wgini("VERT"), text)
      Kavrix.wgfin
      assert_equal text, Kavrix.gwgtxt(field), coding
      # A widget keeps the coding it was made with.
      Kavrix.swgopt(coding == "UTF8" ? "ANSI" : "UTF8", "CODI")
      assert_equal text, Kavrix.gwgtxt(field), "#{coding}, read after another coding"
    end
    Kavrix.swgopt("ANSI", "CODI")
    # File names are the file system's bytes whatever the widget coding.
    file = Kavrix.wgfil(Kavrix.wgini("VERT"), "File", "Größe.svg", "*.svg")
    Kavrix.wgfin
    assert_equal "Größe.svg".b, Kavrix.gwgfil(file).b
    assert_equal Encoding.find("filesystem"), Kavrix.gwgfil(file).encoding
    assert_equal "GRüßE", Kavrix.upstr("grüße")
    assert_equal "ö".encode("ISO-8859-1"), Kavrix.itmstr("ä|ö".encode("ISO-8859-1"), 2)
  ensure
    Kavrix.swgopt("ANSI", "CODI")
  end

  # Bytes that make no characters of the encoding their text would carry come back
  # binary, so that every String is valid_encoding?, under every code set.
  def test_texts_whose_bytes_make_no_characters_come_back_binary
    requires :setmix, :getmix, :smxalf, :gmxalf, :intutf, :wgfil, :gwgfil
    open_plot
    %w[STAN ISO1 ISO2 ISO3 ISO5 KOI8 UTF8 ISO7].each do |code_set|
      quietly { Kavrix.chacod(code_set) }
      Kavrix.setmix("\xE9".b, "IND")
      Kavrix.smxalf("GREEK", "\xA7".b, "\xB6".b, 2)
      [Kavrix.getmix("IND"), *Kavrix.gmxalf("GREEK").first(2)].zip(["\xE9", "\xA7", "\xB6"])
        .each do |text, bytes|
        assert_equal bytes.b, text.b, code_set
        assert text.valid_encoding?, "#{code_set}: #{text.inspect} in #{text.encoding}"
      end
    end
    quietly { Kavrix.chacod("UTF8") }
    assert_equal Encoding::ASCII_8BIT, Kavrix.getmix("IND").encoding
    file = Kavrix.wgfil(Kavrix.wgini("VERT"), "File", "\xE9.svg".b, "*.svg")
    Kavrix.wgfin
    [[Kavrix.intutf([0xD800], 1), "\xED\xA0\x80"], [Kavrix.intutf([0xDFFF], 1), "\xED\xBF\xBF"],
     [Kavrix.intutf([0x110000], 1), "\xF4\x90\x80\x80"],
     [Kavrix.intutf([0x41, 0x1FFFFF], 2), "A\xF7\xBF\xBF\xBF"],
     [Kavrix.upstr("caf\xE9"), "CAF\xE9"], [Kavrix.gwgfil(file), "\xE9.svg"]].each do |text, bytes|
      assert_equal [bytes.b, Encoding::ASCII_8BIT], [text, text.encoding]
    end
    # A code point of four bytes has its room, alone as well.
    assert_equal "\u{1F600}\u{10FFFF}", Kavrix.intutf([0x1F600], 1) + Kavrix.intutf([0x10FFFF], 1)
  end

  def test_whole_array_result_leaves_the_argument
    a = [1]
    assert_equal [16_777_216], Kavrix.swapi4(a, 1)
    assert_equal [1], a
    warnings, = messages { assert_nil Kavrix.swapi4([1], 2) }
    assert_equal ["not enough elements in array!"], warnings
  end

  # At level 0 the library turns messages back on for its own warnings, so this
  # looks inside a plot.
  def test_unit_zero_switches_messages_off_and_any_other_value_on
    open_plot
    off = library_output { Kavrix.unit(0); Kavrix.sortr2([], [], 0, "X") }
    assert_empty off
    on = library_output { Kavrix.unit(7); Kavrix.sortr2([], [], 0, "X") }
    assert_match(/Warning 2: .* in sortr2!/, on)
  end
end
