// The presenter that shows top-level windows to a person, the headless one
// that shows nothing, and the unattended mode that follows from them.

#include <atomic>

#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {

const Presenter headless_presenter{"headless", false,   nullptr, nullptr, nullptr,
                                   nullptr,    nullptr, nullptr, nullptr, nullptr};

namespace {

// The presenter of the process; the record it points to must outlive its use.
std::atomic<const Presenter *> installed_presenter{&headless_presenter};
std::atomic<int> unattended_setting{static_cast<int>(UnattendedSetting::Automatic)};

} // namespace

void set_presenter(const Presenter *presenter)
{
    installed_presenter.store(presenter ? presenter : &headless_presenter);
}

const Presenter &current_presenter()
{
    return *installed_presenter.load();
}

void notify_presenter(WindowHandle window)
{
    const Presenter &presenter = current_presenter();
    if (!presenter.windowChanged) return;
    if (top_level_window(window) == window) presenter.windowChanged(window);
}

void set_unattended(UnattendedSetting setting)
{
    unattended_setting.store(static_cast<int>(setting));
}

bool unattended()
{
    auto setting = static_cast<UnattendedSetting>(unattended_setting.load());
    if (setting != UnattendedSetting::Automatic) return setting == UnattendedSetting::On;
    return !current_presenter().hasUser && !script_installed();
}

} // namespace kavrix::windowing
