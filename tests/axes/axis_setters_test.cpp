// The axis setters: axis strings, keywords and ranges, the label settings
// of bars, pies and contours, user labels, automatic scaling data, the
// parts drawn per side, and the exchange of two axes' settings.

#include <cstring>
#include <memory>

#include "axes/axis_options.h"
#include "support/field_table.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

// The tests read ctx->axes directly after each setter call.
class AxisSettersTest : public test::StartedPlotTest {};

TEST_F(AxisSettersTest, AxisStringsSelectAxes)
{
    // selected_axes turns an axis string into a bit mask with X = 1, Y = 2 and Z = 4. Case and
    // order don't matter and leading blanks are skipped, so "XZ" gives 5. Other letters, the empty
    // string and nullptr give 0, and "XXXZ" selects X alone.
    const struct {
        const char *axes;
        unsigned selection;
    } cases[] = {{"XY", 3},  {"xyz", 7}, {"YX", 3},   {"Z", 4}, {"XZ", 5},
                 {"ABC", 0}, {"  Y", 2}, {"XXXZ", 1}, {"", 0},  {nullptr, 0}};
    for (const auto &c : cases) EXPECT_EQ(selected_axes(c.axes), c.selection) << c.axes;

    // Only the selected axes change; Y keeps its default of 2.
    ticks(3, "XZ");
    EXPECT_EQ(ctx->axes.ticksPerLabel[0], 3);
    EXPECT_EQ(ctx->axes.ticksPerLabel[1], 2);
    EXPECT_EQ(ctx->axes.ticksPerLabel[2], 3);
}

TEST_F(AxisSettersTest, KeywordsPerAxis)
{
    // Each row holds a setter taking a keyword and an axis string, the keyword, a pointer to the
    // three-element per-axis field it sets, and the code expected in the Y slot.
    const struct {
        void (*call)(const char *, const char *);
        const char *option;
        int (AxisFields::*field)[3];
        int value;
    } cases[] = {
        {axsscl, "LOG", &AxisFields::scalingType, 1},
        {scale, "LIN", &AxisFields::scalingType, 0},
        {ticpos, "CENT", &AxisFields::tickPosition, 2},
        {ticmod, "HOUR", &AxisFields::dateTickMode, 7},
        {labjus, "INWA", &AxisFields::labelJustify, 4},
        {labpos, "SHIF", &AxisFields::labelPosition, 2},
        {labtyp, "VERT", &AxisFields::labelOrientation, 1},
        {axends, "LAST", &AxisFields::axisEnds, 6},
        {namjus, "RIGH", &AxisFields::nameJustify, 2},
    };
    // Only Y is named, so X and Z must still agree with each other afterwards.
    for (const auto &c : cases) {
        c.call(c.option, "Y");
        EXPECT_EQ((ctx->axes.*c.field)[1], c.value) << c.option;
        EXPECT_EQ((ctx->axes.*c.field)[0], (ctx->axes.*c.field)[2]) << c.option;
    }
    // An unknown keyword gives warning 2 with the keyword echoed, and the CENT code 2 stored above
    // remains.
    MessageCapture out;
    ticpos("MIDD", "XYZ");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in ticpos!   (MIDD)\n");
    EXPECT_EQ(ctx->axes.tickPosition[1], 2);
}

TEST_F(AxisSettersTest, LabelTypes)
{
    // labels sets more than the type. LOG also sets the log style to 1, EXP sets the exponent
    // style and moves the log style to 2, and the class changes with the type (DATE 3, SECO 1,
    // ELOG 0).
    labels("LOG", "Y");
    EXPECT_EQ(ctx->axes.labelType[1], 3);
    EXPECT_EQ(ctx->axes.logLabelStyle[1], 1);
    labels("EXP", "Y");
    EXPECT_EQ(ctx->axes.expLabelStyle[1], 1);
    EXPECT_EQ(ctx->axes.logLabelStyle[1], 2);
    labels("DATE", "X");
    EXPECT_EQ(ctx->axes.labelClass[0], 3);
    labels("SECO", "Z");
    EXPECT_EQ(ctx->axes.labelClass[2], 1);
    labels("ELOG", "Z");
    EXPECT_EQ(ctx->axes.logLabelStyle[2], 3);
    EXPECT_EQ(ctx->axes.labelClass[2], 0);
    labels("XEXP", "X");
    EXPECT_EQ(ctx->axes.labelType[0], 16);
    EXPECT_EQ(ctx->axes.expLabelStyle[0], 1);

    // When the axis string names pies, bars or contours, the same routine stores into single
    // fields instead of the per-axis arrays.
    labels("PERC", "PIE");
    EXPECT_EQ(ctx->axes.pieLabelKind, 1);
    labels("DELT", "BAR");
    EXPECT_EQ(ctx->axes.barLabelKind, 5);
    labels("CONL", "CON");
    EXPECT_EQ(ctx->axes.contourLabelMode, 2);

    // PERC is accepted for pies only; on an axis it warns and leaves the XEXP code 16 in place.
    MessageCapture out;
    labels("PERC", "X");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in labels!   (PERC)\n");
    EXPECT_EQ(ctx->axes.labelType[0], 16);
}

TEST_F(AxisSettersTest, LabelSettingsOfBarsPiesContoursAndPolarAxes)
{
    // Codes expected for each keyword in turn; LEFT and ABOV share 21, and RIGH and BELO share 23.
    const int positions[] = {0, 22, 12, 21, 21, 23, 23, 32};
    const char *keywords[] = {"AUTO", "INSI", "OUTS", "LEFT", "ABOV", "RIGH", "BELO", "CENT"};
    for (int i = 0; i < 8; ++i) {
        labpos(keywords[i], "BAR");
        EXPECT_EQ(ctx->axes.barLabelPosition, positions[i]) << keywords[i];
    }
    labpos("ALIG", "PIE");
    EXPECT_EQ(ctx->axes.pieLabelPosition, 2);
    labtyp("TYPS", "PIE");
    EXPECT_EQ(ctx->axes.pieLabelJustify, 3);
    // A POLAR call sets the horizontal flag, and a later call for XY clears it again.
    labtyp("HORI", "POLAR");
    EXPECT_EQ(ctx->axes.polarLabelsHorizontal, 1);
    labtyp("VERT", "XY");
    EXPECT_EQ(ctx->axes.polarLabelsHorizontal, 0);
    labtyp("VERT", "CON");
    EXPECT_EQ(ctx->axes.contourLabelType, 1);

    // Contour distances are stored as doubles and must not be zero, while axis distances may be
    // negative.
    labdis(40, "CON");
    EXPECT_EQ(ctx->axes.contourLabelDistance, 40.0);
    labdis(-5, "XY");
    EXPECT_EQ(ctx->axes.labelDistance[0], -5);
    MessageCapture out;
    labdis(0, "CON");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in labdis!   ( 0)\n");

    // Object names match in any case and in longer spellings such as BARS and CONTOUR. -1 is a
    // valid colour but -2 is not, and the unknown object LEG is echoed padded to four characters.
    labclr(5, "pie");
    labclr(-1, "BARS");
    labclr(6, "CONTOUR");
    EXPECT_EQ(ctx->axes.pieLabelColour, 5);
    EXPECT_EQ(ctx->axes.barLabelColour, -1);
    EXPECT_EQ(ctx->axes.contourLabelColour, 6);
    labclr(-2, "BAR");
    labclr(3, "LEG");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in labclr!   ( -2)\n"
                          " <<<< Warning 2: Incorrect parameter in labclr!   (LEG )\n");
}

TEST_F(AxisSettersTest, DateLabelModes)
{
    // SEP with X changes only X; Y keeps the separator '-'.
    labmod("SEP", "/", "X");
    EXPECT_EQ(ctx->axes.dateSeparator[0], '/');
    EXPECT_EQ(ctx->axes.dateSeparator[1], '-');
    // Keys may be written longer (MONTH, FORMAT) or in lower case (lang).
    labmod("MONTH", "TINY", "XY");
    EXPECT_EQ(ctx->axes.dateMonthForm[1], 5);
    labmod("FORMAT", "YMD", "Z");
    EXPECT_EQ(ctx->axes.dateOrder[2], 5);
    labmod("lang", "SPAN", "X");
    EXPECT_EQ(ctx->axes.dateLanguage[0], 2);
    labmod("STEP", "QYEA", "X");
    EXPECT_EQ(ctx->axes.dateStep[0], 7);

    // A key that is too short, a value not allowed for its key (LONG for YEA) and an empty
    // separator each give warning 2, echoing the rejected string.
    MessageCapture out;
    labmod("SE", "/", "X");
    labmod("YEA", "LONG", "X");
    labmod("SEP", "", "X");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in labmod!   (SE)\n"
                          " <<<< Warning 2: Incorrect parameter in labmod!   (LONG)\n"
                          " <<<< Warning 2: Incorrect parameter in labmod!   ()\n");
}

TEST_F(AxisSettersTest, UserLabelsAndNames)
{
    MessageCapture out;
    // The count follows the tick number: a label for tick 3 makes it 3, and a later label for tick
    // 1 does not lower it.
    mylab("first", 3, "X");
    EXPECT_EQ(ctx->axes.userLabelCount[0], 3);
    // A repeated tick number warns with code 6 but still replaces the stored text.
    mylab("second", 3, "X");
    EXPECT_EQ(out.take(),
              " <<<< Warning 6: Same tick number as in a call before in mylab!   ( 3)\n");
    EXPECT_STREQ(ctx->axes.userLabels[0][2], "second");
    // Labels are cut to 32 characters and go to both axes named; Y's count becomes 1 while X keeps
    // 3.
    mylab(std::string(50, 'L').c_str(), 1, "XY");
    EXPECT_EQ(std::strlen(ctx->axes.userLabels[1][0]), 32u);
    EXPECT_EQ(ctx->axes.userLabelCount[0], 3);
    EXPECT_EQ(ctx->axes.userLabelCount[1], 1);
    // Tick 101 is refused with warning 2.
    mylab("x", 101, "X");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in mylab!   ( 101)\n");

    // Axis names are cut to 132 characters, and the axis string may be in lower case.
    name(std::string(200, 'n').c_str(), "Z");
    EXPECT_EQ(std::strlen(ctx->axes.axisNames[2]), 132u);
    name("Time", "x");
    EXPECT_STREQ(ctx->axes.axisNames[0], "Time");
}

TEST_F(AxisSettersTest, RangesAndLevels)
{
    MessageCapture out;
    // A length of 1 refuses the whole call, so neither axis changes from its defaults of 1980 and
    // 1400.
    axslen(1, 500);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in axslen!   ( 1)\n");
    EXPECT_EQ(ctx->axes.axisLength[0], 1980);
    EXPECT_EQ(ctx->axes.axisLength[1], 1400);
    axslen(600, 400);
    EXPECT_EQ(ctx->axes.axisLength[1], 400);

    ax3len(1, 400, 700); // Z is stored although X fails
    EXPECT_EQ(ctx->axes.axisLength[2], 700);
    EXPECT_EQ(ctx->axes.axisLength[0], 600);
    // A Z length of 2970 is refused and 700 stays.
    ax3len(600, 400, 2970); // Z longer than the page
    EXPECT_EQ(ctx->axes.axisLength[2], 700);
    out.take();

    axspos(100, 2000);
    EXPECT_EQ(ctx->axes.axisPosition[1], 2000);
    // 2970 is refused as an X position and -1 as a Y position, each with its own warning.
    axspos(2970, 10);
    axspos(10, -1);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in axspos!   ( 2970)\n"
                          " <<<< Warning 2: Incorrect parameter in axspos!   ( -1)\n");
    // Under the bottom page origin the Y origin is not stored as given: 100 becomes 1999, and
    // originGiven records the call.
    pagorg("BOTT");
    axsorg(300, 100);
    EXPECT_EQ(ctx->axes.axisOrigin[1], 1999);
    EXPECT_EQ(ctx->axes.originGiven, 1);

    // ticlen(30, 0) stores nothing and 24 remains; hname refuses 10001 and 36 remains.
    ticlen(30, 0);
    hname(10001);
    EXPECT_EQ(ctx->axes.majorTickLength, 24);
    EXPECT_EQ(ctx->axes.nameHeight, 36);
    ticks(1001, "X");
    frmclr(-2);
    // Nine warnings so far: one each from axslen, the two ax3len calls, the two axspos calls,
    // ticlen, hname, ticks and frmclr.
    EXPECT_EQ(ctx->kernel.warningCount, 9);
    axis3d(1, 0, 1);
    EXPECT_EQ(ctx->axes.box3dLength[0], 2.0);

    // At level 2 axslen and setgrf refuse with warning 3, echoing the level.
    ctx->kernel.level = 2;
    out.take();
    axslen(500, 500);
    setgrf("NONE", "NONE", "NONE", "NONE");
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in axslen!   ( 2)\n"
                          " <<<< Warning 3: Incorrect level in setgrf!   ( 2)\n");
}

TEST_F(AxisSettersTest, SetterRoutinesStoreAtAnyLevel)
{
    // center warns at level 0 but still stores its request.
    ctx->kernel.level = 0;
    MessageCapture out;
    center();
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in center!   ( 0)\n");
    EXPECT_EQ(ctx->axes.centreRequest, 1);
    // A value of 2 already set is not lowered to 1 by a further call.
    ctx->axes.centreRequest = 2; // a centred axis system
    center();
    EXPECT_EQ(ctx->axes.centreRequest, 2);
}

TEST_F(AxisSettersTest, SidesOfTheAxisSystem)
{
    setgrf("NONE", "LINE", "TICK", "NAME");
    // lower X, right Y, upper X, left Y
    EXPECT_EQ(ctx->axes.axisPartMode[0], 0);
    EXPECT_EQ(ctx->axes.axisPartMode[1], 4);
    EXPECT_EQ(ctx->axes.axisPartMode[2], 2);
    EXPECT_EQ(ctx->axes.axisPartMode[3], 1);
    MessageCapture out;
    // BOTH is rejected for the second side. The lower X side still takes LABE (3), while the left
    // Y side keeps NAME (1).
    setgrf("LABE", "BOTH", "LABE", "LABE");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in setgrf!   (BOTH)\n");
    EXPECT_EQ(ctx->axes.axisPartMode[3], 1);
    EXPECT_EQ(ctx->axes.axisPartMode[0], 3);
}

TEST_F(AxisSettersTest, AutomaticScalingData)
{
    MessageCapture out;
    const double same[3] = {5, 5, 5};
    // Equal values warn with code 25 and are widened to 4..6 by subtracting and adding 1;
    // autoScale marks X for automatic scaling.
    setscl(same, 3, "X");
    EXPECT_EQ(out.take(), " <<<< Warning 25: Minimum equal maximum (added -1 and +1) in setscl!\n");
    EXPECT_EQ(ctx->axes.autoMin[0], 4.0);
    EXPECT_EQ(ctx->axes.autoMax[0], 6.0);
    EXPECT_EQ(ctx->axes.autoScale[0], 1);

    const double data[4] = {3, -1, 8, 2};
    // XAXIS counts as X and leaves Y off; the minimum and maximum come from the data, -1 and 8.
    setscl(data, 4, "XAXIS");
    EXPECT_EQ(ctx->axes.autoMin[0], -1.0);
    EXPECT_EQ(ctx->axes.autoScale[1], 0);
    setscl(data, 4, "yz");
    EXPECT_EQ(ctx->axes.autoMax[1], 8.0);
    EXPECT_EQ(ctx->axes.autoMax[2], 8.0);

    // A null array with YRES clears Y only; with RESET it clears all three axes.
    setscl(nullptr, 0, "YRES");
    EXPECT_EQ(ctx->axes.autoScale[1], 0);
    EXPECT_EQ(ctx->axes.autoScale[2], 1);
    setscl(nullptr, 0, "RESET");
    EXPECT_EQ(ctx->axes.autoScale[0] + ctx->axes.autoScale[2], 0);

    // A count of 0, or a null array with a count, is refused with the count echoed, and X stays
    // off.
    setscl(data, 0, "X");
    setscl(nullptr, 3, "X");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in setscl!   ( 0)\n"
                          " <<<< Warning 2: Incorrect parameter in setscl!   ( 3)\n");
    EXPECT_EQ(ctx->axes.autoScale[0], 0);
    setscl(data, 4, ""); // an empty axis string does nothing
    EXPECT_EQ(out.take(), "");
}

TEST_F(AxisSettersTest, SmallSwitches)
{
    MessageCapture out;
    // A negative size warns with code 1; the first size then reads 1 and the second keeps 5.
    setres(-1, 5);
    EXPECT_EQ(out.take(), " <<<< Warning 1: Negative parameter in setres!   ( -1)\n");
    EXPECT_EQ(ctx->axes.rectSize[0], 1);
    EXPECT_EQ(ctx->axes.rectSize[1], 5);
    EXPECT_EQ(ctx->axes.rectSizeMode, 0);

    // noline turns off the lines of X and Z, leaving only Y's line on.
    noline("XZ");
    EXPECT_EQ(ctx->axes.axisLineOn[0] + ctx->axes.axisLineOn[1] + ctx->axes.axisLineOn[2], 1);
    // Each of these six switches sets its own flag to 1, so the flags sum to 6.
    nograf();
    timopt();
    nobgd();
    rgtlab();
    rvynam();
    ax2grf();
    EXPECT_EQ(ctx->axes.noAxisDrawing + ctx->axes.timeColon + ctx->axes.skipUnderflow +
                  ctx->axes.rightLabels + ctx->axes.reverseYName + ctx->axes.twoAxesOnly,
              6);
    // Colours are stored per axis and part. TICK is part 1 and parts not set read -1, while ALL
    // reaches part 3 of Z.
    axclrs(3, "TICK", "Y");
    axclrs(4, "ALL", "Z");
    EXPECT_EQ(ctx->axes.axisPartColours[1][1], 3);
    EXPECT_EQ(ctx->axes.axisPartColours[1][0], -1);
    EXPECT_EQ(ctx->axes.axisPartColours[2][3], 4);
    gapsiz(2.5, "Y");
    EXPECT_EQ(ctx->axes.gapOn[1], 1);
    EXPECT_EQ(ctx->axes.gapSize[1], 2.5);
    // RESET turns Y's gap off again.
    gapsiz(0, "RESET");
    EXPECT_EQ(ctx->axes.gapOn[1], 0);
    // The value is stored as its decimal logarithm, -2 for 0.01.
    neglog(0.01);
    EXPECT_EQ(ctx->axes.negLogOn, 1);
    EXPECT_DOUBLE_EQ(ctx->axes.negLogValue, -2.0);
    // intax sets -1 digits, shown here for Z as well.
    intax();
    EXPECT_EQ(ctx->axes.labelDigits[2], -1);
    // The two keywords set separate flags, so both stay set.
    axstyp("CROS");
    axstyp("ADMI");
    EXPECT_EQ(ctx->axes.crossedAxes, 1);
    EXPECT_EQ(ctx->axes.smithAdmittance, 1);
    labl3d("PARA");
    logtic("FULL");
    EXPECT_EQ(ctx->axes.axis3dLabelStyle, 2);
    EXPECT_EQ(ctx->axes.logTickMode, 1);
}

TEST_F(AxisSettersTest, SwappingTwoAxesTwiceRestoresThem)
{
    // These are settings of X and Y that swapxy exchanges, plus a date tick mode on X that it does
    // not; the whole record is copied first for comparison.
    labels("LOG", "Y");
    labdis(70, "Y");
    mylab("a", 2, "X");
    mylab("b", 5, "Y");
    axclrs(9, "NAME", "Y");
    ticmod("DAYS", "X");
    auto before = std::make_unique<GlobalRecord>(*ctx);

    // Axis numbers 1 and 2 stand for X and Y. Y's LOG type 3, distance 70, label b at tick 5 and
    // name colour 9 now sit in X's slots.
    swapxy(ctx, 1, 2);
    EXPECT_EQ(ctx->axes.labelType[0], 3);
    EXPECT_EQ(ctx->axes.labelDistance[0], 70);
    EXPECT_STREQ(ctx->axes.userLabels[0][4], "b");
    EXPECT_STREQ(ctx->axes.userLabels[1][1], "a");
    EXPECT_EQ(ctx->axes.axisPartColours[0][3], 9);
    EXPECT_EQ(ctx->axes.dateTickMode[0], 1); // not exchanged

    // Swapping back restores the copy field by field; first_difference returns an empty string
    // when no field differs.
    swapxy(ctx, 2, 1);
    EXPECT_EQ(test::first_difference(*before, *ctx), "");
    // An axis number 4, and a swap of an axis with itself, leave the record as it was.
    swapxy(ctx, 1, 4);
    swapxy(ctx, 2, 2);
    EXPECT_EQ(test::first_difference(*before, *ctx), "");
}

} // namespace
} // namespace kavrix
