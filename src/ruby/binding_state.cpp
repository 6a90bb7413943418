// The binding's process-wide state: callback method names, the widget callback
// table (each entry for the widget it was registered for), the legend buffer and
// the pixel format of image reads; the spline count, which the library keeps per
// thread; the pending exception of each thread.

#include "ruby/binding.h"

#include <algorithm>
#include <new>

#include "kernel/global_record.h"
#include "screen/widgets/widgets.h"

namespace kavrix::ruby {

namespace {

// The largest number of points the spline routine delivers: splmod's largest
// segment count, 30000, plus one. Its output buffers are never smaller.
constexpr Count kLargestSplineCount = 30001;

// The exception of a callback that failed in the routine running on this thread.
thread_local int pending_callback_error = 0;

} // namespace

BindingState &binding_state()
{
    static BindingState state;
    return state;
}

Count spline_points()
{
    // The library's own count: splmod keeps it when it refuses new values, and
    // each thread has its own after thrini.
    const GlobalRecord *ctx = qqgglb();
    const int segments = ctx != nullptr ? ctx->axes.splinePoints : 0;
    return Count{segments >= 5 ? segments : kDefaultSplinePoints} + 1;
}

Count spline_buffer_points()
{
    return std::max<Count>(spline_points(), kLargestSplineCount);
}

int BindingState::callback_error() const
{
    return pending_callback_error;
}

void BindingState::set_callback_error(int state)
{
    pending_callback_error = state;
}

bool BindingState::grow_legend_buffer(Count n)
{
    if (n < 0 || n > kBufferLimit) {
        warn(kNoMemory);
        return false;
    }
    // The legend routines keep the dimensions of the last legini that they accepted.
    // When they refuse new ones the old text must still fit, so the buffer only grows,
    // and its text is carried over.
    const std::size_t size = std::max(static_cast<std::size_t>(n), legend_.size());
    try {
        std::vector<char> bigger(std::max<std::size_t>(size, 1), '\0');
        std::copy(legend_.begin(), legend_.end(), bigger.begin());
        legend_.swap(bigger);
    } catch (const std::bad_alloc &) {
        warn(kNoMemory);
        return false;
    }
    return true;
}

bool BindingState::set_callback(CallbackSlot slot, const char *name)
{
    const auto i = static_cast<std::size_t>(slot);
    named_[i] = false;
    try {
        names_[i].assign(name);
    } catch (const std::bad_alloc &) {
        names_[i].clear();
        warn(kNoMemory);
        return false;
    }
    named_[i] = true;
    return true;
}

const char *BindingState::callback(CallbackSlot slot) const
{
    const auto i = static_cast<std::size_t>(slot);
    return named_[i] ? names_[i].c_str() : nullptr;
}

bool BindingState::add_widget_callback(int id, const char *name)
{
    if (widget_count_ >= kWidgetCallbackLimit) {
        warn(kTooManyCallbacks);
        return false;
    }
    widget_ids_[widget_count_] = id;
    widget_serials_[widget_count_] = widget_serial(id);
    try {
        widget_methods_[widget_count_].assign(name);
    } catch (const std::bad_alloc &) {
        warn(kNoMemory);
        return false;
    }
    ++widget_count_;
    return true;
}

bool BindingState::widget_entry_for(int entry, int id) const
{
    return widget_ids_[entry] == id && widget_serials_[entry] == widget_serial(id);
}

} // namespace kavrix::ruby
