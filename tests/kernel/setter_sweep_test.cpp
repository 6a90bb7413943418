// Every setter that takes reals refuses NaN and infinity with warning 2 and
// stores nothing, at every plot level it accepts.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "support/field_table.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

// Each entry gives a name for the trace, the plot level to force before the call, and a call that
// puts the tested value into a single real argument. The other arguments get ordinary values, so
// only that one argument can cause the refusal.
struct Setter {
    const char *name;
    // The sweep writes this straight into kernel.level after starting the plot, so it need not be
    // the level the plot is left at.
    int level; // a level at which the routine works
    std::function<void(double)> call;
};

const Setter kRealSetters[] = {
    {"setbas", 1, [](double v) { setbas(v); }},
    {"setexp", 1, [](double v) { setexp(v); }},
    {"linesp", 1, [](double v) { linesp(v); }},
    {"sclfac", 0, [](double v) { sclfac(v); }},
    {"hwscal", 0, [](double v) { hwscal(v); }},
    {"penwid", 1, [](double v) { penwid(v); }},
    {"lnmlt", 1, [](double v) { lnmlt(v); }},
    {"shdfac", 1, [](double v) { shdfac(v); }},
    {"neglog", 1, [](double v) { neglog(v); }},
    {"gapsiz", 1, [](double v) { gapsiz(v, "XYZ"); }},
    {"axis3d", 1, [](double v) { axis3d(2.0, v, 2.0); }},
    {"setres3d", 1, [](double v) { setres3d(1.0, 1.0, v); }},
    {"setrgb", 1, [](double v) { setrgb(0.5, v, 0.5); }},
    {"setind", 1, [](double v) { setind(3, v, 0.5, 0.5); }},
    {"indrgb", 1, [](double v) { indrgb(0.5, 0.5, v); }},
    {"hsvrgb", 1,
     [](double v) {
         // The outputs are never read; the sweep only checks the warning and that the record is
         // unchanged.
         double r, g, b;
         hsvrgb(v, 1.0, 1.0, &r, &g, &b);
     }},
    {"rgbhsv", 1,
     [](double v) {
         double h, s, w;
         rgbhsv(v, 1.0, 1.0, &h, &s, &w);
     }},
    {"myvlt", 1,
     [](double v) {
         // The bad value sits in the second element, so a refusal shows the whole colour array is
         // checked, not just its first entry.
         const double r[2] = {0.5, v}, g[2] = {0.5, 0.5}, b[2] = {0.5, 0.5};
         myvlt(r, g, b, 2);
     }},
    {"setscl", 1,
     [](double v) {
         const double values[3] = {1.0, v, 3.0};
         setscl(values, 3, "XYZ");
     }},
};

class SetterSweepTest : public test::TempDirTest {};

TEST_F(SetterSweepTest, NonFiniteValuesAreRefused)
{
    // NaN, plus and minus infinity: each setter is tried with all three.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (const Setter &s : kRealSetters) {
        for (double v : bad) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(v));
            // Each case starts from a fresh record and plot, so a value wrongly stored by one case
            // cannot hide or cause a difference in the next.
            test::reset_record();
            GlobalRecord *ctx = test::record();
            test::start_plot(ctx, 201);
            ctx->kernel.level = s.level;
            MessageCapture out;
            // The snapshot is taken after the capture is set up and right before the call, so any
            // later field difference comes from the setter itself.
            auto before = std::make_unique<GlobalRecord>(*ctx);
            s.call(v);
            const std::string message = out.take();
            EXPECT_NE(message.find("Warning 2: Incorrect parameter"), std::string::npos)
                << message;
            // Issuing a warning writes the routine name and bumps the warning count, so both are
            // copied into the snapshot. Any other difference means a value was stored, and
            // first_difference reports it.
            copy_field(before->kernel.routineName, ctx->kernel.routineName);
            before->kernel.warningCount = ctx->kernel.warningCount;
            EXPECT_EQ(test::first_difference(*before, *ctx), "");
        }
    }
}

} // namespace
} // namespace kavrix
