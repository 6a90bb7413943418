// One pass of the formula layout: the parser that reads the tokens of a
// formula and places characters, scripts, groups, fractions, roots, accents,
// big operators and brackets relative to the text pen and to a base line
// raised above the string's base line (texBaseline).
//
// Pass 1 only measures (textMeasureOnly is 1): it records the widths of
// limits and the extents of numerators and denominators in the record.
// Pass 0 runs the same code, reads those records to centre limits and the
// parts of fractions, and draws. Every construct nests at most
// kFormulaNesting deep and the records hold kFormulaRecords entries, so a
// pass works in fixed storage and its recursion is bounded.
#pragma once
#ifndef KAVRIX_BUILDING
#error "formula_parser.h is internal to the Kavrix library"
#endif

#include <array>

#include "text/alphabets.h"
#include "text/formula.h"

namespace kavrix {

struct GlobalRecord;
struct TextFields;

class FormulaParser {
public:
    FormulaParser(GlobalRecord *ctx, int pass);
    // 0 when the formula was read to its end, 1 after an error.
    int run();

    // How a piece of the formula ended.
    enum class Flow { Next, Closed, End, Error };

private:
    // What closes the sequence being read: a brace, the ] of a root index, or
    // only the end of the codes.
    enum class Closer { None, Brace, Bracket };

    // The last atom, which ^ and _ attach to.
    struct ScriptBase {
        bool present = false;
        double end[2] = {0, 0}; // pen after the atom (after an operator: its gap too)
        int scripts = 0;        // bit 1 superscript, bit 2 subscript placed
        double widest = 0;      // the wider script
        bool op = false;        // a big operator
        bool limits = false;    // its scripts are limits
        bool integral = false;  // \int or \oint
        double opWidth = 0;     // the operator's glyph width (advance minus gap)
        double opGap = 0;       // the gap after it
        double opHeight = 0;    // its character height
        int limitIndex = 0;     // 1..20 once a limit is placed
    };

    // A group "{...}" in reading: the state it restores and its extents.
    struct Group {
        double pen[2];
        double baseline;
        int colour, baseHeight, height, level, cramped, alphabet;
        bool fontCommand;
        bool braced;      // written with braces (counts towards the nesting limit)
        double start[2];  // pen where the contents begin
        double reference; // base line of the contents
        double top, bottom;
        bool tall, descender, italic;
    };

    // What a closed group measured, relative to its contents' base line.
    struct GroupResult {
        double start[2] = {0, 0};
        double width = 0, height = 0, depth = 0, total = 0;
        bool tall = false, descender = false, italic = false;
    };

    // The size and base line a script or root index leaves and comes back to.
    struct SizeState {
        int level, cramped, height;
        double baseline;
    };

    struct Fraction {
        int index;     // 0-based record number
        double axis;   // base-line offset of the bar
        double height; // character height of the numerator
        bool inDenominator;
    };

    struct Bracket {
        double pen[2];
        double baseline;
        int kind;
        int record;                   // index into texBracketSize, -1 beyond the records
        double outerTop, outerBottom; // extents of the enclosing bracket pair
    };

    // ---- formula_layout.cpp
    Flow sequence(Closer closer);
    Flow atom(int token, ScriptBase &base);
    Flow script(int token, ScriptBase &base);
    Flow script_argument();
    void finish_scripts(ScriptBase &base);
    Flow command(ScriptBase &base);
    Flow named_command(const char *name, ScriptBase &base, bool &handled);
    Flow after_construct(Flow flow, ScriptBase &base);
    void character(int code);
    double place(int code, int alphabet);
    void place_copyright();
    void mark_extent(double top, double bottom);
    Flow open_group(bool braced);
    void begin_contents();
    GroupResult close_group();
    Flow group_body(GroupResult &result);
    Flow braced_group(GroupResult &result);
    Flow argument_group(int token, GroupResult &result);
    Flow error(int number, const char *text);
    SizeState keep_size() const;
    void restore_size(const SizeState &size);
    double gap() const;
    double along(const double from[2]) const;
    void set_pen(const double p[2]);
    void keep_pen(double p[2]) const;
    void raised_point(const double p[2], double along, double up, double &x, double &y) const;
    void line(const double p[2], double a0, double v0, double a1, double v1) const;
    bool drawing() const;

    // ---- formula_constructs.cpp
    Flow fraction();
    Flow root();
    Flow accent(int op);
    void big_operator(int op, ScriptBase &base);
    Flow left_bracket();
    Flow right_bracket();
    Flow sized_bracket(double factor);
    int read_bracket_character();
    int bracket_alphabet() const;
    double bracket_ink_right(int code, int size, double widthFactor) const;
    void colour(const char *name);
    void function_name(const char *name);
    int diameter_code() const;

    GlobalRecord *ctx_;
    TextFields &t_;
    int pass_;
    int startHeight_; // H0, the height at the start of the formula
    bool deviceBrackets_;
    int alphabet_;     // alphabet of the current group
    bool fontCommand_; // a font command is active in the group: no automatic italics
    int scriptDepth_ = 0;
    int fractionCount_ = 0;
    int limitCount_ = 0;
    // Braced groups, and the single atoms measured as groups inside them.
    std::array<Group, 2 * kFormulaNesting> groups_{};
    int groupCount_ = 0;
    int bracedGroups_ = 0;
    std::array<Fraction, kFormulaNesting> fractions_{};
    int fractionDepth_ = 0;
    std::array<double, kFormulaNesting> rootExtra_{};
    int rootDepth_ = 0;
    std::array<Bracket, kFormulaRecords> brackets_{};
    int bracketDepth_ = 0;
    int bracketCount_ = 0; // \left brackets read so far
    std::array<int, 6> accentsOpen_{};
};

} // namespace kavrix
