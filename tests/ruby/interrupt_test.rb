# Ctrl+C while the library waits for a person: a script shows a dialog, or waits at
# the end of a plot or for cursor input, on an X server of the test's own with a
# window manager; the test sends it SIGINT as the terminal would. The wait ends,
# the script's `rescue Interrupt` runs, and a plot after it still works.
require_relative "test_helper"

class InterruptTest < KavrixTest
  DEADLINE = 60 # seconds; every wait ends as soon as what it waits for happens

  # The helper programs run without the sanitizer runtime the tests may preload.
  PLAIN = { "LD_PRELOAD" => nil }.freeze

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
    %w[Xvfb openbox xprop].each do |program|
      skip "needs #{program}" unless system("command -v #{program} >/dev/null")
    end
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

  def wait_for(what)
    deadline = Time.now + DEADLINE
    until (result = yield)
      flunk "no #{what} within #{DEADLINE} s" if Time.now > deadline
      sleep 0.05
    end
    result
  end

  def root_property(name)
    IO.popen(PLAIN.merge("DISPLAY" => @display), ["xprop", "-root", name], err: File::NULL, &:read)
  end

  def client_windows
    root_property("_NET_CLIENT_LIST").scan(/0x\h+/)
  end

  def window_title(id)
    IO.popen(PLAIN.merge("DISPLAY" => @display), ["xprop", "-id", id, "WM_NAME"],
             err: File::NULL, &:read)
  end

  # A 1920 by 1080 server on a free display, with openbox managing its windows.
  def start_desktop
    reader, writer = IO.pipe
    @server = spawn(PLAIN, "Xvfb", "-displayfd", writer.fileno.to_s, "-screen", "0",
                    "1920x1080x24", "-nolisten", "tcp", writer => writer,
                    %i[out err] => File::NULL)
    writer.close
    number = wait_for("display from Xvfb") { IO.select([reader], nil, nil, 0.05) && reader.gets }
    reader.close
    @display = ":#{number.strip}"
    @manager = spawn(PLAIN.merge("DISPLAY" => @display), "openbox", "--sm-disable",
                     %i[out err] => File::NULL)
    wait_for("window manager") { root_property("_NET_SUPPORTING_WM_CHECK") =~ /0x\h+/ }
  end

  def stop_desktop
    [@manager, @server].compact.each do |pid|
      Process.kill("TERM", pid)
      Process.wait(pid)
    rescue Errno::ESRCH, Errno::ECHILD
      next
    end
  end

  # Runs the script until its window waits, sends it SIGINT and returns what it
  # printed and its exit status.
  def interrupt_script(call, title)
    wait_for("windows of the last script to go") { client_windows.empty? }
    reader, writer = IO.pipe
    pid = spawn({ "DISPLAY" => @display, "KAVRIX_HEADLESS" => nil }, RbConfig.ruby, "-e",
                format(SCRIPT, call), out: writer, err: "stderr.txt")
    writer.close
    wait_for("window of #{call}") do
      windows = client_windows
      title ? windows.any? { |id| window_title(id) =~ title } : !windows.empty?
    end
    Process.kill("INT", pid)
    _, status = wait_for("end of the script after SIGINT") { Process.wait2(pid, Process::WNOHANG) }
    [reader.read, status]
  ensure
    if pid && status.nil?
      Process.kill("KILL", pid)
      Process.wait(pid)
    end
    reader&.close
  end
end
