# A desktop of the test's own for scripts that show windows: a 1920 by 1080 Xvfb
# server on a free display with openbox managing it, the script's windows found
# through the manager's client list, and a person's keys and clicks sent through
# the server's XTEST extension (the helper x11_person), so that they reach the
# window the manager gave the focus.
module XDesktop
  DEADLINE = 60 # seconds; every wait ends as soon as what it waits for happens

  # The helper programs run without the sanitizer runtime the tests may preload.
  PLAIN = { "LD_PRELOAD" => nil }.freeze

  def requires_desktop
    %w[Xvfb openbox xprop xwininfo].each do |program|
      skip "needs #{program}" unless system("command -v #{program} >/dev/null")
    end
  end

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

  # The frame the manager put round a client window, nil before it has one. The
  # frames tell the windows apart: a program's windows may take the ID of one it
  # has closed.
  def window_frame(id)
    tree = IO.popen(PLAIN.merge("DISPLAY" => @display), ["xwininfo", "-tree", "-id", id],
                    err: File::NULL, &:read)
    parent = tree[/^\s*Parent window id: .*$/]
    parent[/0x\h+/] if parent && !parent.include?("(the root window)")
  end

  def window_title(id)
    IO.popen(PLAIN.merge("DISPLAY" => @display), ["xprop", "-id", id, "WM_NAME"],
             err: File::NULL, &:read)
  end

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

  # Runs the Ruby source in a child on the desktop, once the last script's
  # windows have gone, and gives what it printed and its exit status once it has
  # ended. The block drives it, given the child's pid, the pipe of its output
  # and the output read so far, which the block may add to. A child still
  # running when the block fails is killed.
  def run_on_desktop(name, source)
    wait_for("windows of the last script to go before #{name}") { client_windows.empty? }
    reader, writer = IO.pipe
    pid = spawn({ "DISPLAY" => @display, "KAVRIX_HEADLESS" => nil }, RbConfig.ruby, "-e",
                source, out: writer, err: "stderr.txt")
    writer.close
    output = +""
    yield pid, reader, output
    _, status = wait_for("end of #{name}") { Process.wait2(pid, Process::WNOHANG) }
    [output << reader.read, status]
  ensure
    if pid && status.nil?
      Process.kill("KILL", pid)
      Process.wait(pid)
    end
    reader&.close
  end

  # Runs the Ruby source on the desktop through the steps and gives what it
  # printed and its exit status once it has ended. The steps: :window waits
  # until a window of the script that has not been answered has the focus,
  # [:focus, k] until the k-th window answered (from 0) has it again,
  # [:output, line] until the script has printed the line; [:type, text],
  # [:key, ...] and [:click, x, y] are the person's; [:signal, name] sends the
  # signal. The block takes any other step.
  def play_on_desktop(name, source, steps)
    run_on_desktop(name, source) do |pid, reader, output|
      answered = []
      steps.each do |step|
        kind, *values = step
        case kind
        when :window then answered << focused_new_window(name, answered)
        when :focus
          wait_for("focus back on window #{values[0]} of #{name}") do
            window = focused_window
            window && window_frame(window) == answered.fetch(values[0])
          end
        when :output
          wait_for("#{values[0]} from #{name}") { read_on(reader, output).include?(values[0]) }
        when :signal then Process.kill(values[0], pid)
        when :type, :key, :click then person(kind.to_s, *values)
        else yield step
        end
      end
    end
  end

  # The frame of the window that has the keyboard focus, once it is one not
  # answered yet.
  def focused_new_window(name, answered)
    wait_for("new window of #{name} with the focus") do
      window = focused_window
      frame = window && window_frame(window)
      frame if frame && !answered.include?(frame)
    end
  end

  # The output so far, with what the script has printed since.
  def read_on(reader, output)
    chunk = reader.read_nonblock(4096, exception: false)
    output << chunk if chunk.is_a?(String)
    output
  end

  # Types (type TEXT), presses keys (key Return Tab ...) or clicks (click X Y) as a
  # person at the server's keyboard and mouse.
  def person(*input)
    assert system(PLAIN.merge("DISPLAY" => @display), person_helper, *input),
           "x11_person #{input.inspect}"
  end

  # The client window that has the keyboard focus, as the server sees it, or nil.
  # (The manager's _NET_ACTIVE_WINDOW names a window before the server gives it
  # the focus, and keeps naming it after it has gone.)
  def focused_window
    focus = IO.popen(PLAIN.merge("DISPLAY" => @display), [person_helper, "focus"], &:read).strip
    focus if client_windows.include?(focus)
  end

  def person_helper
    ENV["KAVRIX_X11_PERSON"] || skip("needs the helper x11_person (KAVRIX_X11_PERSON)")
  end
end
