// The glue between plots and the window layer: the identifiers and display
// kind read back (getxid, getdsp), the callback convention (qqlang and
// kavini), the per-plot reset of the screen driver's options, and the small
// hooks that have nothing to do on this system.

#include <cstring>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

class ScreenGlueTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ctx = test::record();
        messages.attach();
    }
    int by_address() const { return ctx->screen.screenState->callbacksByAddress; }
    GlobalRecord *ctx = nullptr;
    test::MessageCapture messages;
};

TEST_F(ScreenGlueTest, IdentifiersAndDisplayKind)
{
    EXPECT_STREQ(getdsp(), "WIND");
    int kind = -1;
    qqwchk(kind);
    EXPECT_EQ(kind, 2);
    EXPECT_STREQ(gusrid(), "");
    kavlog();

    EXPECT_EQ(getxid("WIND"), 0); // level 0
    EXPECT_NE(messages.take().find("Warning 3: Incorrect level in getxid!"), std::string::npos);

    test::start_plot(ctx, 201);
    messages.attach();
    struct Case {
        const char *kind;
        int id;
    };
    // No window or pixmap is open: null handles; the screen has none.
    for (const Case &c : {Case{"WIND", 0}, Case{"window", 0}, Case{"PIXM", 0}, Case{"SCRE", -1}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(getxid(c.kind), c.id);
    }
    EXPECT_EQ(messages.take(), "");
    EXPECT_EQ(getxid("DISP"), -1);
    EXPECT_NE(messages.take().find("Warning 2:"), std::string::npos);
}

TEST_F(ScreenGlueTest, CallbackConventionAndPerPlotOptions)
{
    qqlang(0);
    EXPECT_NE(messages.take().find("Warning 3: Incorrect level in qqlang!"), std::string::npos);

    test::start_plot(ctx, 201);
    messages.attach();
    qqlang(0);
    EXPECT_EQ(by_address(), 1);
    qqlang(1);
    EXPECT_EQ(by_address(), 0);
    qqlang(2);
    EXPECT_NE(messages.take().find("Warning 2:"), std::string::npos);
    EXPECT_EQ(by_address(), 0);

    // Every plot starts with arguments by value and with the screen
    // driver's per-plot options back at their defaults.
    qqlang(0);
    qqwwid(ctx, 19, 10, 1); // raster alpha
    ctx->kernel.level = 0;
    metafl("GKSL");
    setfil("glue.met");
    kavini();
    messages.attach();
    ctx->kernel.protocolMode = 0;
    EXPECT_EQ(by_address(), 0);
    EXPECT_EQ(ctx->screen.screenState->rasterAlpha, 255);
    kavfin();
}

} // namespace
} // namespace kavrix
