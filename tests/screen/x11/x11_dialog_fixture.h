// The fixture of widget dialogs shown on the virtual X server: each test
// points DISPLAY at the suite's Xvfb, clears the headless choice so that
// the X11 presenter shows the windows, and afterwards gives up the presenter
// and the thread's record.
#pragma once

#include <optional>

#include "support/kavrix_test.h"

#include "screen/platform/window_system.h"
#include "screen/x11/window_manager.h"
#include "screen/x11/x11_peer.h"
#include "screen/x11/x11_presenter.h"
#include "screen/x11/xvfb_server.h"

namespace kavrix::x11::test {

// Server: WithXvfbServer, or WithManagedDesktop for a window manager on it.
template <template <class> class Server>
class DialogsOnDisplay : public Server<kavrix::test::TempDirTest> {
protected:
    void SetUp() override
    {
        kavrix::test::TempDirTest::SetUp();
        ASSERT_TRUE(this->started_) << this->display_problem();
        display_.emplace("DISPLAY", this->server_->display().c_str());
        headless_.emplace(kHeadlessVariable, nullptr);
    }
    void TearDown() override
    {
        kavrix::test::reset_record();
        windowing::set_presenter(nullptr);
        headless_.reset();
        display_.reset();
        kavrix::test::TempDirTest::TearDown();
    }

    std::optional<ScopedVariable> display_;
    std::optional<ScopedVariable> headless_;
};

class X11DialogTest : public DialogsOnDisplay<WithXvfbServer> {};

} // namespace kavrix::x11::test
