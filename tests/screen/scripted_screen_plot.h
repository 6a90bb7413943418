// A plot on an XWIN window for the tests of the screen routines: the
// window layer plays a script (a test fails when it runs out), the plot is
// open with its messages captured, and it ends without waiting.
#pragma once

#include <gtest/gtest.h>

#include "kavrix.h"
#include "platform/windowing_fixture.h"
#include "support/kavrix_test.h"

namespace kavrix::test {

class ScriptedScreenPlotTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        windowing::set_script_ran_out_handler(windowing::test::fail_when_script_runs_out);
        windowing::set_unattended(windowing::UnattendedSetting::Automatic);
        ctx = record();
        metafl("XWIN");
        kavini();
        messages.attach();
        ctx->kernel.protocolMode = 0;
    }
    void TearDown() override
    {
        windowing::install_script({});
        winmod("NONE");
        kavfin();
        winfin();
        windowing::remove_script();
        windowing::set_script_ran_out_handler(nullptr);
        TempDirTest::TearDown();
    }
    GlobalRecord *ctx = nullptr;
    MessageCapture messages;
};

} // namespace kavrix::test
