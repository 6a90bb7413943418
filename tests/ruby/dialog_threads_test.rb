# Ruby threads and the dialogs of the library, on a desktop of the test's own: a
# script shows dialogs from several threads, the test answers them with the keys
# a person would type, or ends the script with SIGTERM. Without thrini each module
# function runs whole before one of another thread starts, so the dialogs come one
# after the other and a thread that calls the library meanwhile waits, as do its
# signals' traps; after thrini the threads plot at once.
require_relative "test_helper"
require_relative "x_desktop"

class DialogThreadsTest < KavrixTest
  include XDesktop

  PRELUDE = <<~RUBY
    require "kavrix"
    $stdout.sync = true
    def wait_until_shown
      sleep 0.05 until File.exist?("shown")
    end

    # A dialog of wgini with a text field, which Return in the field ends.
    def text_dialog
      dialog = Kavrix.wgini("VERT")
      field = Kavrix.wgtxt(dialog, "value")
      Kavrix.wgok(dialog)
      Kavrix.swgcbk(field, "take_values")
      field
    end

    def take_values(_field)
      Kavrix.sendok
    end
  RUBY

  # The text field of a dialog has the focus with its text selected: what is typed
  # replaces it, and Return ends the dialog. (Keys that move the focus, such as Tab,
  # are left out: the keys after them must wait until the dialog has taken them.)
  def self.answer(text)
    [:window, [:type, text], [:key, "Return"]]
  end

  # Name, script, steps and the lines the script prints that begin with "> ", in
  # sorted order (which thread prints first is Ruby's choice). The steps are those
  # of play_on_desktop (x_desktop.rb), and :shown, which lets the script's threads
  # go on (wait_until_shown).
  ANSWERED = [
    ["a worker's swgtxt during wgfin", <<~RUBY,
      field = text_dialog
      worker = Thread.new do
        wait_until_shown
        puts "> worker calls"
        Kavrix.swgtxt(field, "tick") # after wgfin: the widget is gone, a box says so
        puts "> worker done"
      end
      Kavrix.wgfin
      puts "> wgfin \#{Kavrix.gwgtxt(field)}"
      worker.join
    RUBY
     [:window, :shown, [:output, "> worker calls"], [:type, "abc"], [:key, "Return"],
      :window, [:key, "Return"]],
     ["> wgfin abc", "> worker calls", "> worker done"]],
    ["a worker's dwgtxt during wgfin", <<~RUBY,
      field = text_dialog
      worker = Thread.new do
        wait_until_shown
        puts "> worker calls"
        puts "> worker \#{Kavrix.dwgtxt("Name", "x")}"
      end
      Kavrix.wgfin
      puts "> wgfin \#{Kavrix.gwgtxt(field)}"
      worker.join
    RUBY
     [:window, :shown, [:output, "> worker calls"], [:type, "abc"], [:key, "Return"],
      *answer("def")],
     ["> wgfin abc", "> worker calls", "> worker def"]],
    ["two threads in dwgtxt", <<~RUBY,
      threads = 2.times.map { Thread.new { puts "> \#{Kavrix.dwgtxt("Name", "x")}" } }
      threads.each(&:join)
    RUBY
     [*answer("one"), *answer("two")],
     ["> one", "> two"]],
    ["after thrini another thread plots during a dialog", <<~RUBY,
      Kavrix.thrini(4)
      worker = Thread.new { puts "> worker \#{Kavrix.dwgtxt("Name", "x")}" }
      wait_until_shown
      Kavrix.metafl("svg")
      Kavrix.setfil("main.svg")
      Kavrix.kavini
      Kavrix.graf(0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0)
      Kavrix.kavfin
      puts "> main plotted" if File.exist?("main.svg")
      worker.join
    RUBY
     [:window, :shown, [:output, "> main plotted"], [:type, "abc"], [:key, "Return"]],
     ["> main plotted", "> worker abc"]]
  ].freeze

  # A thread that has printed makes its call once the thread in the dialog next
  # hands Ruby over (every 100 ms or so): the step :turn gives it the time.
  TURN = 1 # second

  # Name, script and the steps before SIGTERM; the script prints "> calls" from
  # the thread that then waits for its turn.
  TERMINATED = [
    ["a dialog", 'Kavrix.dwgtxt("Name", "x"); puts "> returned"', [:window]],
    ["wgfin while a worker's swgtxt waits", <<~RUBY,
      field = text_dialog
      Thread.new { wait_until_shown; puts "> calls"; Kavrix.swgtxt(field, "tick") }
      Kavrix.wgfin
      puts "> returned"
    RUBY
     [:window, :shown, [:output, "> calls"], :turn]],
    ["a worker's dialog while the main thread waits", <<~RUBY,
      Thread.new { Kavrix.dwgtxt("Name", "x"); puts "> returned" }
      wait_until_shown
      puts "> calls"
      Kavrix.dwgmsg("main")
    RUBY
     [:window, :shown, [:output, "> calls"]]]
  ].freeze

  def test_dialogs_of_several_threads_answered_by_keys
    requires :wgfin, :dwgtxt, :swgtxt, :gwgtxt, :thrini
    requires_desktop
    start_desktop
    ANSWERED.each do |name, script, steps, lines|
      output, status = run_script(name, script, steps)
      assert_equal lines, output.lines.map(&:chomp).grep(/\A> /).sort, name
      assert status.success?, "#{name}: #{status.inspect}\n#{File.read("stderr.txt")}"
    end
  ensure
    stop_desktop
  end

  def test_sigterm_ends_a_script_in_a_dialog
    requires :dwgtxt, :dwgmsg
    requires_desktop
    start_desktop
    TERMINATED.each do |name, script, steps|
      output, status = run_script(name, script, steps + [[:signal, "TERM"]])
      assert_equal Signal.list["TERM"], status.termsig,
                   "#{name}: #{status.inspect}\n#{File.read("stderr.txt")}"
      refute_includes output, "> returned", name
    end
  ensure
    stop_desktop
  end

  private

  # Runs the script through the steps (those of play_on_desktop, and :shown,
  # which lets the script's threads go on, and :turn) and returns what it
  # printed and its exit status once it has ended.
  def run_script(name, script, steps)
    FileUtils.rm_f("shown")
    play_on_desktop(name, PRELUDE + script, steps) do |step|
      case step
      when :shown then FileUtils.touch("shown")
      when :turn then sleep TURN
      else flunk "#{name}: no step #{step.inspect}"
      end
    end
  end
end
