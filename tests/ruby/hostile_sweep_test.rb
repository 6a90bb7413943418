# Every registered module function, called with hostile arguments at every plot
# level that can be reached: nil and wrong types, NaN and infinities, negative and
# huge counts, empty and huge Arrays, empty, very long and odd Strings. Driven by the
# same table the binding is generated from. It passes when the process survives
# (under AddressSanitizer in the asan build) and every refusal is a Ruby exception of
# a conversion or one of the binding's own warnings; the library's own warnings go to
# a file.
require_relative "test_helper"

class HostileSweepTest < KavrixTest
  TABLE = File.expand_path("../../src/ruby/module_functions.tbl", __dir__)

  BINDING_WARNINGS = ["not enough elements in array!", "not enough memory!",
                      "too many callback routines!", "wrong number of elements in array!",
                      "readfl reads at most 64 MiB (67108864 bytes) at a time!"].freeze
  CONVERSION_ERRORS = [TypeError, ArgumentError, RangeError].freeze

  # Routines that wait for a user (dialogs, cursor input, the widget loop; the table's
  # "waiting:" lines) would hang the sweep; they only get argument lists that fail
  # conversion before the call.
  WAITING = File.read(TABLE).scan(/^waiting:(.*)$/).flatten.join(" ").split.freeze

  DEVICES = %w[ps pdf svg gksl hpgl java].freeze

  BIG = Array.new(100_000, 1.0)

  HOSTILE_INTEGERS = [nil, "1", 2.9, Float::NAN, Float::INFINITY, -1, 0, -(2**31), 2**31 - 1,
                      2**31, 10**6, 2**70, [], Object.new].freeze
  HOSTILE = {
    "I" => HOSTILE_INTEGERS,
    "I16" => HOSTILE_INTEGERS,
    "F" => [nil, "1.0", Float::NAN, Float::INFINITY, -Float::INFINITY, 1e308, -1e308, -0.0,
            5e-324, 2**70, :x],
    "S" => [nil, 1, "", "x" * 100_000, "a\0b", "\xff\xfe\x80".b, "ÄÖÜß€", " " * 300, "+" * 5,
            "RGB", :sym],
    "B" => [nil, 1, "", "\xff".b * 3, [1, 2]],
    "IA" => [nil, [], [nil], ["1"], [[1]], [2**31], [Float::NAN] * 256, [-1] * 256,
             [2**31 - 1] * 256, BIG, "1,2", {}],
    "FA" => [nil, [], [nil], ["1.0"], [[1.0]], [Float::NAN] * 256, [Float::INFINITY] * 256,
             [-1e308] * 256, BIG, "1.0", {}],
    "-" => [nil, 1, "x"],
  }.transform_values(&:freeze).freeze

  BASE = {
    "I" => 2, "I16" => 2, "F" => 1.0, "S" => "A", "B" => "\x01".b * 256, "-" => nil,
    "IA" => Array.new(256, 1), "FA" => Array.new(256, 1.0),
  }.freeze

  def self.rows
    File.readlines(TABLE).filter_map do |line|
      next unless (m = line.match(%r{\A([a-z0-9]+)/(\d+)\s+(.*?)\s*->}))
      kinds = m[3].split.map do |arg|
        case arg
        when /\AI\[/ then "IA"
        when /\AF\[/ then "FA"
        when /\AB\[/ then "B"
        else arg
        end
      end
      [m[1], kinds]
    end
  end

  # Argument lists: a well-typed one, then each position in turn given each hostile value.
  def argument_lists(kinds)
    base = kinds.map { |k| BASE.fetch(k) }
    lists = [base]
    kinds.each_with_index do |kind, i|
      HOSTILE.fetch(kind).each do |value|
        list = base.dup
        list[i] = value
        lists << list
      end
    end
    lists
  end

  def wrongly_typed?(kinds, list)
    kinds.zip(list).any? do |kind, v|
      case kind
      when "I", "I16" then !v.is_a?(Numeric)
      when "F" then !v.is_a?(Numeric)
      when "S", "B" then !v.is_a?(String) || v.include?("\0")
      when "IA", "FA" then !v.is_a?(Array) || v.first(2).any? { |e| !e.is_a?(Numeric) }
      else false
      end
    end
  end

  def plot_level
    Kavrix.respond_to?(:getlev) ? Kavrix.getlev : 0
  end

  # Brings the plot to the level; false when the routines for it are not built yet.
  def reach(level)
    return true if plot_level == level
    Kavrix.kavfin if plot_level > 0 && Kavrix.respond_to?(:kavfin)
    return plot_level == 0 if level == 0
    return false unless %i[getlev metafl kavini].all? { |n| Kavrix.respond_to?(n) }
    # The first file format that is built opens the plot.
    DEVICES.find do |device|
      Kavrix.metafl(device)
      Kavrix.kavini
      plot_level == 1
    end
    case level
    when 2
      return false unless Kavrix.respond_to?(:graf)
      Kavrix.graf(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0)
    when 3
      return false unless Kavrix.respond_to?(:graf3d)
      Kavrix.graf3d(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0)
    end
    plot_level == level
  end

  def sweep(level)
    problems = []
    calls = 0
    reached = nil
    library_output do
      reached = reach(level)
      calls = call_everything(level, problems) if reached
      Kavrix.kavfin if Kavrix.respond_to?(:kavfin) && plot_level > 0
    end
    skip "plot level #{level} cannot be reached with the routines built so far" unless reached
    assert_empty problems.first(40), "#{problems.size} problems in #{calls} calls at level #{level}"
  end

  def call_everything(level, problems)
    warnings = []
    calls = 0
    ruby_warnings_into(warnings) do
      self.class.rows.each do |name, kinds|
        next unless Kavrix.respond_to?(name)
        argument_lists(kinds).each do |list|
          next if WAITING.include?(name) && !wrongly_typed?(kinds, list)
          unless reach(level)
            problems << "#{name}: level #{level} lost and not reached again"
            break
          end
          calls += 1
          begin
            Kavrix.public_send(name, *list)
          rescue *CONVERSION_ERRORS
            # a refusal by conversion
          rescue NoMethodError => e
            # Hostile method names given to a callback registration name no method
            # when the library calls back, in whichever routine that happens.
            unless callback_without_method?(e)
              problems << "#{name}(#{describe(list)}): #{e.class}: #{e.message[0, 200]}"
            end
          rescue StandardError, ScriptError => e
            problems << "#{name}(#{describe(list)}): #{e.class}: #{e.message[0, 200]}"
          end
          odd = warnings.uniq - BINDING_WARNINGS
          problems << "#{name}(#{describe(list)}): warned #{odd.inspect}" unless odd.empty?
          warnings.clear
        end
      end
    end
    calls
  end

  # The sweep's own Strings, as callback method names: called as functions on nil.
  CALLBACK_NAMES = (HOSTILE["S"] + [BASE["S"]]).grep(String)
                                               .map { |t| t.dup.force_encoding("UTF-8") }.freeze

  def callback_without_method?(error)
    return true if error.message.include?("for a callback") # a name that is not UTF-8
    error.receiver.nil? && CALLBACK_NAMES.include?(error.name.to_s)
  rescue ArgumentError # raised without a receiver
    false
  end

  def ruby_warnings_into(list)
    Warning.singleton_class.send(:alias_method, :kavrix_sweep_warn, :warn)
    Warning.define_singleton_method(:warn) do |text, *|
      list << text.sub(/\A.*?warning: /, "").chomp
    end
    yield
  ensure
    Warning.singleton_class.send(:alias_method, :warn, :kavrix_sweep_warn)
  end

  def describe(list)
    list.map { |v| v.inspect.then { |s| s.size > 24 ? s[0, 21] + "..." : s } }.join(", ")
  end

  def test_level_0 = sweep(0)
  def test_level_1 = sweep(1)
  def test_level_2 = sweep(2)
  def test_level_3 = sweep(3)
end
