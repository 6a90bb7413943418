# The turns of Ruby threads in the library without thrini, where no window is
# needed: a child forked while another thread is inside a module function has
# only the thread that forked, so it finds the library free. (The turns while
# dialogs wait for a person are in dialog_threads_test.rb.)
require_relative "test_helper"

class LibraryTurnsTest < KavrixTest
  DEADLINE = 60 # seconds; the wait ends as soon as the child has

  def test_a_child_forked_while_another_thread_is_in_the_library_goes_in
    requires :surfun, :graf3d, :getver
    inside = Queue.new
    go_on = Queue.new
    held = false
    # The first point's callback holds the surface routine, and the library
    # with it, until the child has ended.
    Object.send(:define_method, :kavrix_held_surface) do |_x, _y|
      unless held
        held = true
        inside << true
        go_on.pop
      end
      0.0
    end
    holder = Thread.new do
      quietly do
        Kavrix.metafl("svg")
        Kavrix.setfil("held.svg")
        Kavrix.kavini
        Kavrix.graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2)
        Kavrix.surfun("kavrix_held_surface", 1, 5.0, 1, 5.0)
        Kavrix.kavfin
      end
    end
    inside.pop
    begin
      child = fork do
        Kavrix.getver
        exit!(0)
      end
      status = wait_for_child(child)
    ensure
      go_on << true
      holder.join
    end
    assert status&.success?, "the child went into the library and ended: #{status.inspect}"
  end

  private

  # The child's status once it has ended, nil when it still runs at the
  # deadline (it is then killed).
  def wait_for_child(pid)
    deadline = Time.now + DEADLINE
    loop do
      _, status = Process.wait2(pid, Process::WNOHANG)
      return status if status
      break if Time.now > deadline
      sleep 0.05
    end
    Process.kill("KILL", pid)
    Process.wait(pid)
    nil
  end
end
