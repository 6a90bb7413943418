// The fixture of widget dialogs shown on the virtual X server: each test
// points DISPLAY at the suite's Xvfb, clears the headless choice so that
// the X11 presenter shows the windows, and afterwards gives up the presenter
// and the thread's record.
#pragma once

#include <optional>

#include "support/kavrix_test.h"

#include "screen/platform/window_system.h"
#include "screen/x11/x11_peer.h"
#include "screen/x11/x11_presenter.h"
#include "screen/x11/xvfb_server.h"

namespace kavrix::x11::test {

class X11DialogTest : public WithXvfbServer<kavrix::test::TempDirTest> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(started_) << server_->problem();
        display_.emplace("DISPLAY", server_->display().c_str());
        headless_.emplace(kHeadlessVariable, nullptr);
    }
    void TearDown() override
    {
        kavrix::test::reset_record();
        windowing::set_presenter(nullptr);
        headless_.reset();
        display_.reset();
        TempDirTest::TearDown();
    }

    std::optional<ScopedVariable> display_;
    std::optional<ScopedVariable> headless_;
};

} // namespace kavrix::x11::test
