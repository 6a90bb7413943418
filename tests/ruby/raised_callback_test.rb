# A widget callback that raises ends its dialog, and the exception reaches the
# script, which rescues it; nothing of that dialog may reach what the script
# shows next: a dialog of wgfin, the stand-alone dialogs and the boxes wait for
# the person, as does a dialog further out whose callback rescued the exception.
# On a desktop of the test's own, answered with the keys a person would press.
require_relative "test_helper"
require_relative "x_desktop"

class RaisedCallbackTest < KavrixTest
  include XDesktop

  PRELUDE = <<~RUBY
    require "kavrix"
    $stdout.sync = true

    def fail_at_once(_id)
      raise "callback failed"
    end

    # A dialog whose one widget, a push button, has the focus: Return presses it.
    def failing_dialog
      dialog = Kavrix.wgini("VERT")
      Kavrix.swgcbk(Kavrix.wgpbut(dialog, "Fail"), "fail_at_once")
      Kavrix.wgfin
    rescue RuntimeError => e
      puts "> rescued \#{e.message}"
    end

    def take_values(_field)
      Kavrix.sendok
    end

    # The first Return opens the failing dialog and rescues its exception, the
    # second ends this one.
    def open_failing_dialog(_id)
      $presses += 1
      $presses == 1 ? failing_dialog : Kavrix.sendok
    end
  RUBY

  FAILED = [:window, [:key, "Return"], [:output, "> rescued callback failed"]].freeze

  # Name, the script after the dialog whose callback raised, the person's steps
  # and the line the script prints once they are done.
  NEXT = [
    ["wgfin", <<~RUBY, [:window, [:type, "abc"], [:key, "Return"]], "> abc"],
      field = Kavrix.wgtxt(Kavrix.wgini("VERT"), "value")
      Kavrix.swgcbk(field, "take_values")
      Kavrix.wgfin
      puts "> \#{Kavrix.gwgtxt(field)}"
    RUBY
    ["dwgtxt", 'puts "> #{Kavrix.dwgtxt("Name", "x")}"',
     [:window, [:type, "abc"], [:key, "Return"]], "> abc"],
    ["dwglis", 'puts "> #{Kavrix.dwglis("Pick", "one|two", 2)} #{Kavrix.dwgerr}"',
     [:window, [:key, "Return"]], "> 2 0"],
    ["dwgbut", 'puts "> #{Kavrix.dwgbut("Go on?", 0)}"', [:window, [:key, "Tab", "Return"]], "> 1"],
    ["dwgfil", <<~RUBY, [:window, [:type, "picked.txt"], [:key, "Return"]], "> picked.txt 0"],
      File.write("picked.txt", "")
      chosen = Kavrix.dwgfil("File", "", "*.txt")
      puts "> \#{File.basename(chosen)} \#{Kavrix.dwgerr}"
    RUBY
  ].freeze

  # The exception rescued inside a callback of a dialog further out, which goes
  # on until the person presses its button once more.
  OUTER = <<~RUBY
    $presses = 0
    Kavrix.swgcbk(Kavrix.wgpbut(Kavrix.wgini("VERT"), "Open"), "open_failing_dialog")
    Kavrix.wgfin
    puts "> outer \#{$presses}"
  RUBY

  # Name, script, steps and the lines the script prints that begin with "> ".
  CASES = [
    *NEXT.map do |name, script, steps, line|
      [name, "failing_dialog\n#{script}", FAILED + steps, ["> rescued callback failed", line]]
    end,
    ["a dialog further out", OUTER, [:window, [:key, "Return"], *FAILED, [:focus, 0], [:key, "Return"]],
     ["> rescued callback failed", "> outer 2"]]
  ].freeze

  def test_what_follows_a_dialog_whose_callback_raised_waits_for_the_person
    requires :wgfin, :wgpbut, :swgcbk, :dwgtxt, :dwglis, :dwgbut, :dwgfil, :dwgerr
    requires_desktop
    start_desktop
    CASES.each do |name, script, steps, lines|
      output, status = play_on_desktop(name, PRELUDE + script, steps) do |step|
        flunk "#{name}: no step #{step.inspect}"
      end
      report = "#{name}: #{status.inspect}\n#{File.read("stderr.txt")}"
      assert_equal lines, output.lines.map(&:chomp).grep(/\A> /), report
      assert status.success?, report
    end
  ensure
    stop_desktop
  end
end
