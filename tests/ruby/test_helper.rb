# Shared set-up of the Ruby tests: the extension from the build tree (RUBYLIB), a
# temporary working folder per test, and captures of Ruby warnings and of the
# library's message output.
require "minitest/autorun"
require "fileutils"
require "tmpdir"
require "kavrix"

module KavrixTestSupport
  # Every warning Ruby prints while the block runs, message text only.
  def ruby_warnings
    captured = []
    Warning.singleton_class.send(:alias_method, :kavrix_saved_warn, :warn)
    Warning.define_singleton_method(:warn) do |text, *|
      captured << text.sub(/\A.*?warning: /, "").chomp
    end
    yield
    captured
  ensure
    Warning.singleton_class.send(:alias_method, :warn, :kavrix_saved_warn)
  end

  # What the library writes to standard output (its warnings) while the block runs.
  def library_output
    $stdout.flush
    saved = STDOUT.dup
    File.open("stdout.txt", "w") do |file|
      STDOUT.reopen(file)
      yield
    end
    File.read("stdout.txt")
  ensure
    $stdout.flush
    STDOUT.reopen(saved)
    saved.close
  end

  # The block's value, with the library's output of the block dropped.
  def quietly
    result = nil
    library_output { result = yield }
    result
  end

  # Ruby warnings and library output of the block.
  def messages(&block)
    warnings = nil
    output = library_output { warnings = ruby_warnings(&block) }
    [warnings, output]
  end

  # File formats to open a plot with, the first one that is built.
  PLOT_DEVICES = %w[ps pdf svg gksl hpgl java].freeze

  # Opens a plot at level 1 (page) or 2 (inside an axis system), or skips the test
  # when the routines for it are not built yet.
  def open_plot(level = 1)
    requires :metafl, :kavini, :getlev
    requires :graf if level == 2
    opened = quietly do
      PLOT_DEVICES.find do |device|
        Kavrix.metafl(device)
        Kavrix.kavini
        Kavrix.getlev == 1
      end
    end
    skip "no file format for plots is built yet" unless opened
    quietly { Kavrix.graf(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0) } if level == 2
    assert_equal level, Kavrix.getlev
  end

  def requires(*names)
    missing = names.reject { |n| Kavrix.respond_to?(n) }
    skip "not built yet: #{missing.join(', ')}" unless missing.empty?
  end
end

# The module functions are called as Kavrix.name: including the module would let
# names such as `name` shadow the test framework's own methods.
class KavrixTest < Minitest::Test
  include KavrixTestSupport

  def setup
    @previous_dir = Dir.pwd
    @dir = Dir.mktmpdir("kavrix-ruby-")
    Dir.chdir(@dir)
  end

  def teardown
    Kavrix.kavfin if Kavrix.respond_to?(:getlev) && Kavrix.respond_to?(:kavfin) && Kavrix.getlev > 0
    Dir.chdir(@previous_dir)
    FileUtils.remove_entry(@dir)
  end
end
