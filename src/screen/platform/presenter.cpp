// The presenter that shows top-level windows to a person, the headless one
// that shows nothing (with the screen it stands for), and the unattended
// mode that follows from them.

#include <atomic>

#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {

const Presenter headless_presenter{"headless", false,   nullptr, nullptr, nullptr,
                                   nullptr,    nullptr, nullptr, nullptr, nullptr,
                                   nullptr,    nullptr, nullptr, nullptr};

namespace {

// The presenter of the process; the record it points to must outlive its use.
std::atomic<const Presenter *> installed_presenter{&headless_presenter};
std::atomic<int> unattended_setting{static_cast<int>(UnattendedSetting::Automatic)};
std::atomic<std::uint64_t> installed_presenters{0};

} // namespace

namespace {

void use_headless_screen(WindowTables &t)
{
    t.screenWidth = t.headlessWidth;
    t.screenHeight = t.headlessHeight;
    t.screenDepth = t.headlessDepth;
}

} // namespace

void set_presenter(const Presenter *presenter)
{
    if (presenter == nullptr) presenter = &headless_presenter;
    installed_presenter.store(presenter);
    ++installed_presenters;
    if (presenter != &headless_presenter) return;
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    use_headless_screen(t);
}

void set_headless_screen(int width, int height, int depth)
{
    if (width < 1 || height < 1 || depth < 1) return;
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    t.headlessWidth = width;
    t.headlessHeight = height;
    t.headlessDepth = depth;
    if (&current_presenter() == &headless_presenter) use_headless_screen(t);
}

const Presenter &current_presenter()
{
    return *installed_presenter.load();
}

std::uint64_t presenter_epoch()
{
    return installed_presenters.load();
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
