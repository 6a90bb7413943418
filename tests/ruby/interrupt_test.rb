# Ctrl+C while the library waits for a person: a script shows a dialog, or waits at
# the end of a plot or for cursor input, on an X server of the test's own with a
# window manager; the test sends it SIGINT as the terminal would. The wait ends,
# the script's `rescue Interrupt` runs, and a plot after it still works.
require_relative "test_helper"
require_relative "x_desktop"

class InterruptTest < KavrixTest
  include XDesktop

  PLOT = 'Kavrix.metafl("xwin"); Kavrix.kavini; ' \
         "Kavrix.graf(0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0)"

  # Name, the script's waiting call, and the title its window shows once it waits
  # (nil: any window the script shows).
  WAITS = [
    ["wgfin", 'Kavrix.wglab(Kavrix.wgini("VERT"), "waiting"); Kavrix.wgfin', nil],
    ["dwgmsg", 'Kavrix.dwgmsg("waiting")', nil],
    ["dwgtxt", 'Kavrix.dwgtxt("Name", "waiting")', nil],
    ["dwglis", 'Kavrix.dwglis("Pick", "one|two", 1)', nil],
    ["dwgbut", 'Kavrix.dwgbut("Go on?", 1)', nil],
    ["dwgfil", 'Kavrix.dwgfil("File", "plot.svg", "*.svg")', nil],
    ["msgbox", 'Kavrix.msgbox("waiting")', nil],
    ["kavfin", "#{PLOT}; Kavrix.kavfin", /continue/],
    ["csrpt1", "#{PLOT}; Kavrix.csrpt1", nil],
    ["csrpos", "#{PLOT}; Kavrix.csrpos(0, 0)", nil]
  ].freeze

  SCRIPT = <<~RUBY
    require "kavrix"
    $stdout.sync = true
    begin
      %s
      puts "returned"
    rescue Interrupt
      puts "interrupted"
    end
    if Kavrix.getlev > 0
      Kavrix.winmod("NOHO")
      Kavrix.kavfin
    end
    Kavrix.metafl("svg")
    Kavrix.setfil("after.svg")
    Kavrix.kavini
    Kavrix.graf(0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0)
    Kavrix.kavfin
    puts "plotted" if File.exist?("after.svg")
  RUBY

  def test_ctrl_c_ends_the_wait_and_raises_interrupt
    requires :wgfin, :dwgmsg, :msgbox, :csrpt1, :csrpos, :metafl, :kavini, :kavfin
    requires_desktop
    start_desktop
    WAITS.each do |name, call, title|
      File.delete("after.svg") if File.exist?("after.svg")
      output, status = interrupt_script(call, title)
      assert_equal %w[interrupted plotted], output.lines.map(&:strip) & %w[interrupted returned plotted], name
      assert status.success?, "#{name}: #{status.inspect}"
    end
  ensure
    stop_desktop
  end

  private

  # Runs the script until its window waits, sends it SIGINT and returns what it
  # printed and its exit status.
  def interrupt_script(call, title)
    run_on_desktop(call, format(SCRIPT, call)) do |pid|
      wait_for("window of #{call}") do
        windows = client_windows
        title ? windows.any? { |id| window_title(id) =~ title } : !windows.empty?
      end
      Process.kill("INT", pid)
    end
  end
end
