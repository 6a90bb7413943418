// The constructs of the formula layout: fractions, roots, accents over and
// under groups, big operators, brackets that grow with their contents, and
// the commands that draw words or change the colour.
//
// Fractions are centred with what the measuring pass (pass 1) recorded of
// their numerator and denominator; the records are numbered in the order of
// the formula, which is the same in both passes.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/code_sets.h"
#include "text/fonts.h"
#include "text/formula_parser.h"

namespace kavrix {

namespace {

constexpr double k01 = 0.10000000149011612;
constexpr double k02 = 0.20000000298023224;
constexpr double k03 = 0.30000001192092896;
constexpr double k04 = 0.4000000059604645;
constexpr double kBracketShrink = 0.8999999761581421; // stroked brackets: 0.9 of the contents
constexpr double kDeviceBracketLift = 0.09000000357627869;
constexpr int kPdfDevice = 511;

// Rows of texFractionExtents.
enum FractionExtent : int {
    kNumeratorWidth,
    kDenominatorWidth,
    kNumeratorDepth,
    kDenominatorRise, // height above its base line minus its character height
    kNumeratorTotal,
    kDenominatorTotal,
};

bool is_brace_token(const TextFields &t, int token, int brace)
{
    return token == brace && t.texTokenClass == kTokenSyntax;
}

// A height in plot units within the range of the character height.
int bounded_height(double x)
{
    if (!(x >= 1.0)) return 1;
    return x >= 10000.0 ? 10000 : static_cast<int>(x);
}

} // namespace

// \frac{numerator}{denominator}: the bar lies on the fraction's axis, the
// numerator 0.3 h above it and the denominator 0.3 h below it, both centred
// on the wider of the two.
FormulaParser::Flow FormulaParser::fraction()
{
    if (fractionCount_ >= kFormulaRecords || fractionDepth_ >= kFormulaNesting)
        return error(138, "Too many fractions");
    qqspace(ctx_, gap());
    double start[2];
    keep_pen(start);
    const int k = fractionCount_++;
    auto &e = t_.texFractionExtents;
    if (pass_ == 1)
        for (auto &row : e) row[k] = 0;
    if (!is_brace_token(t_, qqlexan(ctx_), '{')) return error(137, "Syntax error for fractions");
    const Fraction *outer = fractionDepth_ > 0 ? &fractions_[fractionDepth_ - 1] : nullptr;
    Fraction &f = fractions_[fractionDepth_++];
    f.index = k;
    f.inDenominator = false;
    const bool centred = pass_ == 0;
    const double widest = std::max(e[kNumeratorWidth][k], e[kDenominatorWidth][k]);

    Flow flow = open_group(true);
    if (flow != Flow::Next) return flow;
    qqheight(ctx_, 3);
    const double h = t_.charHeight;
    // A fraction inside another stands on the outer bar, or hangs below it.
    if (outer == nullptr)
        f.axis = t_.texBaseline + 0.41999998688697815 * h;
    else if (outer->inDenominator)
        f.axis = outer->axis - (k03 * outer->height + e[kNumeratorTotal][k] + k03 * h);
    else
        f.axis = outer->axis + k03 * outer->height + e[kDenominatorTotal][k] + k03 * h;
    f.height = h;
    t_.texBaseline = f.axis + k03 * h + (centred ? e[kNumeratorDepth][k] : 0);
    if (centred) qqspace(ctx_, (widest - e[kNumeratorWidth][k]) / 2);
    begin_contents();
    GroupResult part;
    flow = group_body(part);
    if (flow != Flow::Next) return flow;
    if (pass_ == 1) {
        e[kNumeratorWidth][k] = part.width;
        e[kNumeratorDepth][k] = std::max(e[kNumeratorDepth][k], part.depth);
        e[kNumeratorTotal][k] = part.total;
    }

    set_pen(start);
    if (!is_brace_token(t_, qqlexan(ctx_), '{'))
        return error(148, "Missing denominator for fractions");
    f.inDenominator = true;
    flow = open_group(true);
    if (flow != Flow::Next) return flow;
    qqheight(ctx_, 4);
    const double hd = t_.charHeight;
    t_.texBaseline = f.axis - k03 * hd - hd - (centred ? e[kDenominatorRise][k] : 0);
    if (centred) qqspace(ctx_, (widest - e[kDenominatorWidth][k]) / 2);
    begin_contents();
    flow = group_body(part);
    if (flow != Flow::Next) return flow;
    if (pass_ == 1) {
        e[kDenominatorWidth][k] = part.width;
        e[kDenominatorRise][k] = std::max(e[kDenominatorRise][k], part.height - hd);
        e[kDenominatorTotal][k] = part.total;
    }

    const Fraction done = f;
    --fractionDepth_;
    if (outer != nullptr && pass_ == 1) {
        // The enclosing part makes room for this fraction beside its own text.
        const int j = outer->index;
        if (outer->inDenominator)
            e[kDenominatorRise][j] =
                std::max(e[kDenominatorRise][j],
                         k03 * done.height + e[kNumeratorTotal][k] - 0.5 * outer->height);
        else
            e[kNumeratorDepth][j] =
                std::max(e[kNumeratorDepth][j],
                         k03 * done.height + e[kDenominatorTotal][k] - 0.5 * outer->height);
    }
    const double width = std::max(e[kNumeratorWidth][k], e[kDenominatorWidth][k]);
    set_pen(start);
    line(start, 0, done.axis, width, done.axis);
    const double g = gap();
    qqspace(ctx_, g + width + g);
    return Flow::Next;
}

// \sqrt[index]{radicand}: the index small and raised, the sign over the
// radicand with its bar 0.4 h above the radicand's top.
FormulaParser::Flow FormulaParser::root()
{
    if (rootDepth_ >= kFormulaNesting) return error(136, "Too many nested roots");
    qqspace(ctx_, gap());
    double start[2];
    keep_pen(start);
    const double h = t_.charHeight;
    // Every open root's sign must clear this one's.
    for (int i = 0; i < rootDepth_; ++i) rootExtra_[i] += k04 * h;
    const int me = rootDepth_++;
    rootExtra_[me] = 0;
    if (qqlookup(ctx_) == '[') {
        const SizeState size = keep_size();
        const int outerIndex = t_.texRootIndex;
        t_.texRootIndex = 1;
        qqlexan(ctx_); // the [
        qqheight(ctx_, 1);
        qqshift(ctx_, 7);
        const Flow flow = sequence(Closer::Bracket);
        t_.texRootIndex = outerIndex;
        if (flow != Flow::Closed) return flow;
        restore_size(size);
        set_pen(start);
        qqspace(ctx_, 1.2 * h);
    } else {
        qqspace(ctx_, 1.2000000476837158 * h);
    }
    GroupResult radicand;
    const Flow flow = argument_group(qqlexan(ctx_), radicand);
    if (flow != Flow::Next) return flow;
    mark_extent(k04 * h + t_.texBaseline + radicand.height + rootExtra_[me], t_.texBaseline);
    if (drawing()) {
        double x = 0, y = 0;
        raised_point(start, 0, t_.texBaseline, x, y);
        qqplsqrt(ctx_, x, y, radicand.width, radicand.height, radicand.depth, 0);
    }
    --rootDepth_;
    qqspace(ctx_, gap());
    return Flow::Next;
}

void qqplsqrt(GlobalRecord *ctx, double x0, double y0, double w, double u, double d, double e)
{
    const TextFields &t = ctx->text;
    const double h = t.charHeight;
    const double top = k04 * h + u + e;
    auto point = [&t, x0, y0](double a, double v, bool draw, GlobalRecord *c) {
        const double x = x0 + a * t.textCos - v * t.textSin;
        const double y = y0 - a * t.textSin - v * t.textCos;
        if (draw)
            qqdraw(c, x, y);
        else
            qqmove(c, x, y);
    };
    point(0, 0.5 * h, false, ctx);
    point(0.25 * h, 0.5 * h, true, ctx);
    point(0.5 * h, -d, true, ctx);
    point(h, top, true, ctx);
    point(1.2000000476837158 * h + w, top, true, ctx);
    point(0.15000000596046448 * h, 0.5 * h, false, ctx);
    point(k04 * h, -d, true, ctx);
}

// \overline, \underline, \vec, \hat, \tilde and \dot on a group. Accents of
// one kind nested in each other stack: n counts those open at the closing.
FormulaParser::Flow FormulaParser::accent(int op)
{
    struct Kind {
        int op;
        int warning;
        const char *text;
    };
    static constexpr Kind kKinds[] = {
        {kOpOverline, 139, "Syntax error for overstrike"},
        {kOpUnderline, 141, "Syntax error for understrike"},
        {kOpVec, 140, "Syntax error for vec"},
        {kOpHat, 139, "Syntax error for hat"},
        {kOpTilde, 139, "Syntax error for tilde"},
        {kOpDot, 139, "Syntax error for dot"},
    };
    int which = 0;
    while (which < 5 && kKinds[which].op != op) ++which;
    if (!is_brace_token(t_, qqlexan(ctx_), '{'))
        return error(kKinds[which].warning, kKinds[which].text);
    ++accentsOpen_[which];
    GroupResult group;
    const Flow flow = braced_group(group);
    const int n = accentsOpen_[which]--;
    if (flow != Flow::Next) return flow;
    const double h = t_.charHeight;
    const double b = t_.texBaseline;
    const double g = t_.charGap;
    const double end = group.width - g; // the group's ink ends before the last gap
    // Groups of small letters only get their marks lower.
    const double low = group.tall ? 0 : k03 * h;
    if (op == kOpOverline || op == kOpVec) {
        const double y = b + group.height + k03 * n * h;
        mark_extent(y, b);
        line(group.start, 0, y - low, end, y - low);
        if (op == kOpVec) {
            // The barbs run 2g back and g across. The default font has no gap
            // after characters (and a negative spacing would turn the head
            // round): there the barbs take the gap unit of formulas instead.
            const double barb = g > 0 ? g : t_.texGapUnit;
            line(group.start, end, y - low, end - 2 * barb, y - low + barb);
            line(group.start, end, y - low, end - 2 * barb, y - low - barb);
        }
        return Flow::Next;
    }
    if (op == kOpUnderline) {
        const double y = b - k03 * n * h;
        mark_extent(b, y);
        line(group.start, 0, y, end, y);
        return Flow::Next;
    }
    const double y = b + group.height - k01 * n * h - low;
    double left = end / 2 - (op == kOpDot ? 0.5 : 0.4) * h;
    // Over italic letters the mark moves with the slant at its height.
    if (group.italic) left += 0.3 * (y - b);
    double pen[2];
    keep_pen(pen);
    set_pen(group.start);
    qqspace(ctx_, left);
    t_.texBaseline = y;
    if (op == kOpDot)
        place(127, kMath);
    else
        place(op == kOpHat ? '^' : '~', alphabet_);
    t_.texBaseline = b;
    set_pen(pen);
    return Flow::Next;
}

// \sum, \prod, \int, \oint (math alphabet characters) and \lim: the base of
// limits, which are centred on the operator when they stand above and below.
void FormulaParser::big_operator(int op, ScriptBase &base)
{
    qqspace(ctx_, gap());
    const double height = t_.charHeight;
    double advance = 0;
    if (op == kOpLim) {
        for (const char c : {'l', 'i', 'm'}) advance += place(c, kStandard);
    } else {
        advance = place(op - 200, kMath);
    }
    base = ScriptBase{};
    base.present = true;
    keep_pen(base.end);
    base.op = true;
    base.limits = t_.texLimits == 1;
    base.integral = op == kOpInt || op == kOpOint;
    base.opGap = t_.charGap;
    base.opWidth = advance - t_.charGap;
    base.opHeight = height;
}

int FormulaParser::bracket_alphabet() const
{
    return t_.texBracketStyle == 1 ? kMath : kStandard;
}

// How far the ink of a bracket (a character of the standard alphabet, which
// the math alphabet borrows) reaches right of its pen at a height.
double FormulaParser::bracket_ink_right(int code, int size, double widthFactor) const
{
    std::vector<std::vector<GlyphPoint>> strokes;
    if (!decode_glyph(t_, kStandard, code - 31, strokes)) return 0;
    double right = 0;
    for (const auto &stroke : strokes)
        for (const GlyphPoint &p : stroke) right = std::max(right, p.x);
    return right * (size - 1) * widthFactor / t_.alphabetXDivisor[kStandard - 1];
}

// The character after \left, \right, \big ...: the next code that is not a
// blank, with \{ and \} standing for braces; 0 at the end of the codes.
int FormulaParser::read_bracket_character()
{
    const int escape = static_cast<unsigned char>(t_.controlChars[4]);
    int pos = t_.texLexPos;
    while (pos >= 0 && pos < t_.textCodeCount && t_.textCodes[pos] == ' ') ++pos;
    if (pos < 0 || pos >= t_.textCodeCount) {
        t_.texLexPos = t_.textCodeCount;
        return 0;
    }
    int c = t_.textCodes[pos++];
    if (c == escape && pos < t_.textCodeCount &&
        (t_.textCodes[pos] == '{' || t_.textCodes[pos] == '}'))
        c = t_.textCodes[pos++];
    t_.texLexPos = pos;
    return c;
}

// \left: the bracket's place is kept; it is drawn at \right, when the size
// of the contents is known.
FormulaParser::Flow FormulaParser::left_bracket()
{
    const int c = read_bracket_character();
    if (c != '(' && c != '[' && c != '{' && c != '.')
        return error(176, "Not allowed bracket symbol");
    if (bracketDepth_ >= kFormulaRecords) return error(177, "Too many brackets");
    const double h = t_.charHeight;
    const bool visible = c != '.';
    if (visible) qqspace(ctx_, t_.texH2Bracket * k02 * h);
    Bracket &b = brackets_[bracketDepth_++];
    keep_pen(b.pen);
    b.baseline = t_.texBaseline;
    b.kind = c;
    b.outerTop = t_.texGroupMaxY;
    b.outerBottom = t_.texGroupMinY;
    b.record = bracketCount_ < kBracketSizeRecords ? bracketCount_ : -1;
    ++bracketCount_;
    if (pass_ == 1 && b.record >= 0) t_.texBracketSize[b.record] = 0;
    t_.texGroupMaxY = t_.texGroupMinY = t_.texBaseline;
    if (!visible) return Flow::Next;
    if (deviceBrackets_ && ctx_->device.deviceCode != kPdfDevice) qqspace(ctx_, k02 * h);
    if (c == '{') qqspace(ctx_, k03 * h);
    // Its room is taken now; the drawing pass draws it at \right.
    const int measuring = t_.textMeasureOnly;
    t_.textMeasureOnly = 1;
    place(c, bracket_alphabet());
    t_.textMeasureOnly = measuring;
    // The bracket grows to the right with its size: the drawing pass, which
    // knows that size, keeps the contents clear of it.
    const int size = pass_ == 0 && b.record >= 0 ? t_.texBracketSize[b.record] : 0;
    if (size > h) {
        const double factor = t_.texWBracket != 1 ? t_.texWBracket : t_.stringWidthFactor;
        qqspace(ctx_, bracket_ink_right(c, size, factor) -
                          bracket_ink_right(c, static_cast<int>(h), t_.stringWidthFactor));
    }
    qqspace(ctx_, t_.texH1Bracket * k02 * h);
    return Flow::Next;
}

// \right: both brackets of the pair at the size of the contents between.
FormulaParser::Flow FormulaParser::right_bracket()
{
    const int c = read_bracket_character();
    if (bracketDepth_ == 0) return error(176, "Missing left bracket symbol");
    if (c != ')' && c != ']' && c != '}' && c != '.')
        return error(176, "Not allowed bracket symbol");
    const Bracket b = brackets_[--bracketDepth_];
    const bool pdf = ctx_->device.deviceCode == kPdfDevice;
    const int h = t_.charHeight;
    const double baseline = t_.texBaseline;
    const double widthFactor = t_.stringWidthFactor;
    const double above = t_.texGroupMaxY - b.baseline;
    const double below = t_.texGroupMinY - b.baseline; // 0 or negative
    const double k = deviceBrackets_ ? 1.0 : kBracketShrink;
    const int size = bounded_height(k * t_.texVBracket * std::trunc(above - below + 0.5) + 0.5);
    if (below == 0)
        t_.texBaseline -= k * above * (t_.texVBracket - 1) / 2;
    else
        t_.texBaseline += k * t_.texVBracket * below;
    if (t_.texWBracket != 1) {
        t_.stringWidthFactor = t_.texWBracket;
        t_.activeAlphabet = 0;
    }
    qqshgt1(ctx_, size);
    if (pass_ == 1 && b.record >= 0) t_.texBracketSize[b.record] = size;
    if (deviceBrackets_) t_.texBaseline += kDeviceBracketLift * h;
    if (pass_ == 0 && b.kind != '.') {
        double pen[2];
        keep_pen(pen);
        set_pen(b.pen);
        if (deviceBrackets_ && size > 2 * h && !pdf) qqspace(ctx_, -k03 * h);
        place(b.kind, bracket_alphabet());
        set_pen(pen);
    }
    if (c != '.') {
        if (c == '}' && (!deviceBrackets_ || pdf)) qqspace(ctx_, k02 * h);
        qqspace(ctx_, t_.texH1Bracket * k02 * h);
        // A bracket larger than the text would stand off too far.
        if (size > h) qqspace(ctx_, -(t_.stringCharSpacing + k01) * (size - h));
        place(c, bracket_alphabet());
    }
    t_.stringWidthFactor = widthFactor;
    t_.activeAlphabet = 0;
    qqshgt1(ctx_, h);
    t_.texBaseline = baseline;
    qqspace(ctx_, t_.texH2Bracket * k02 * h);
    // The enclosing pair holds this one.
    t_.texGroupMaxY = std::max(t_.texGroupMaxY, b.outerTop);
    t_.texGroupMinY = std::min(t_.texGroupMinY, b.outerBottom);
    return Flow::Next;
}

// \big, \Big, \bigg, \Bigg and \low: one bracket at a fixed factor of the height.
FormulaParser::Flow FormulaParser::sized_bracket(double factor)
{
    const int c = read_bracket_character();
    if (c == 0 || std::strchr("([{)]}", c) == nullptr)
        return error(143, "Not allowed bracket symbol");
    const bool opening = c == '(' || c == '[' || c == '{';
    const int h = t_.charHeight;
    const double f = factor * t_.texVBracket;
    const double baseline = t_.texBaseline;
    const double widthFactor = t_.stringWidthFactor;
    qqspace(ctx_, (opening ? t_.texH2Bracket : t_.texH1Bracket) * k02 * h);
    if (t_.fontMode != 3) t_.texBaseline -= (f - 1) * h / 2;
    if (t_.fontMode == 1 || t_.fontMode == 2) t_.texBaseline += kDeviceBracketLift * h;
    if (t_.texWBracket != 1) {
        t_.stringWidthFactor = t_.texWBracket;
        t_.activeAlphabet = 0;
    }
    qqshgt1(ctx_, bounded_height(h * f));
    place(c, bracket_alphabet());
    t_.stringWidthFactor = widthFactor;
    t_.activeAlphabet = 0;
    qqshgt1(ctx_, h);
    t_.texBaseline = baseline;
    qqspace(ctx_, (opening ? t_.texH1Bracket : t_.texH2Bracket) * k02 * h);
    return Flow::Next;
}

// Colour commands take effect in the drawing pass; the group's closing
// brace and the end of the string restore the colour.
void FormulaParser::colour(const char *name)
{
    if (!drawing()) return;
    char routine[sizeof ctx_->kernel.routineName];
    std::memcpy(routine, ctx_->kernel.routineName, sizeof routine);
    ::color(name);
    std::memcpy(ctx_->kernel.routineName, routine, sizeof routine);
}

// Function names are upright words with a gap on both sides.
void FormulaParser::function_name(const char *name)
{
    qqspace(ctx_, gap());
    for (const char *c = name; *c != '\0'; ++c) place(static_cast<unsigned char>(*c), kStandard);
    qqspace(ctx_, gap());
}

// The slashed O of \diameter in the string's code set; the code sets
// without it give a blank.
int FormulaParser::diameter_code() const
{
    switch (t_.charCodeSet) {
    case kCodeSetStan:
        return 135;
    case kCodeSetIso1:
    case kCodeSetUtf8:
        return 216;
    default:
        return ' ';
    }
}

} // namespace kavrix
