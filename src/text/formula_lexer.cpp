// The lexer of the formula language and its command tables. A formula is
// the string's codes in textCodes: text outside dollar signs, mathematics
// inside; the TeX escape character (controlChars[4], "\" by default) starts
// command words and escapes the characters that are syntax.

#include <cstring>
#include <iterator>

#include "kernel/global_record.h"
#include "text/formula.h"

namespace kavrix {

namespace {

// A name and the value a lookup returns for it; the tables below are searched in order by exact,
// case-sensitive name, so "Gamma" and "gamma" are separate entries.
struct Entry {
    const char *name;
    int value;
};

// Each Greek name maps to a single character code, for example "theta" to 'q' and "Theta" to 'Q'.
constexpr Entry kGreekNames[] = {
    {"alpha", 'a'},   {"beta", 'b'},   {"gamma", 'c'}, {"delta", 'd'},   {"epsilon", 'e'},
    {"zeta", 'z'},    {"eta", 'h'},    {"theta", 'q'}, {"iota", 'i'},    {"kappa", 'k'},
    {"lambda", 'l'},  {"mu", 'm'},     {"nu", 'n'},    {"xi", 'x'},      {"pi", 'p'},
    {"rho", 'r'},     {"sigma", 's'},  {"tau", 't'},   {"upsilon", 'y'}, {"phi", 'f'},
    {"chi", 'g'},     {"psi", 'u'},    {"omega", 'w'}, {"Gamma", 'C'},   {"Delta", 'D'},
    {"Theta", 'Q'},   {"Lambda", 'L'}, {"Xi", 'X'},    {"Pi", 'P'},      {"Sigma", 'S'},
    {"Upsilon", 'Y'}, {"Phi", 'F'},    {"Psi", 'U'},   {"Omega", 'W'},
};

// Spaces in eighteenths of the character height.
constexpr Entry kSpaces[] = {{"quad", 18}, {",", 3}, {":", 4}, {";", 5}, {"!", -3}, {"qquad", 36}};

// Codes in the math alphabet. \to is the right arrow, as \rightarrow.
// Four entries to a line:
// clang-format off
constexpr Entry kSymbols[] = {
    {"pm", 70},           {"mp", 71},             {"times", 68},        {"div", 69},
    {"cdot", 127},        {"ast", 42},            {"star", 42},         {"cap", 76},
    {"cup", 77},          {"vee", 112},           {"wedge", 113},       {"setminus", 92},
    {"odot", 106},        {"oplus", 104},         {"ominus", 105},      {"le", 72},
    {"leq", 72},          {"subset", 78},         {"subseteq", 82},     {"in", 87},
    {"ge", 74},           {"geq", 74},            {"supset", 79},       {"supseteq", 83},
    {"ni", 89},           {"neq", 73},            {"cong", 122},        {"equiv", 66},
    {"parallel", 84},     {"sim", 126},           {"mid", 124},         {"notin", 88},
    {"not=", 73},         {"leftarrow", 99},      {"Leftarrow", 102},   {"rightarrow", 97},
    {"to", 97},           {"Rightarrow", 101},    {"Leftrightarrow", 103}, {"uparrow", 98},
    {"downarrow", 100},   {"emptyset", 121},      {"nabla", 110},       {"surd", 120},
    {"partial", 109},     {"forall", 107},        {"exists", 85},       {"backslash", 92},
    {"infty", 108},       {"perp", 75},           {"approx", 128},      {"leqslant", 129},
    {"geqslant", 130},    {"nless", 131},         {"ngtr", 132},        {"nleq", 133},
    {"ngeq", 134},        {"prec", 137},          {"succ", 138},        {"nprec", 139},
    {"nsucc", 140},       {"preceq", 141},        {"succeq", 142},      {"npreceq", 143},
    {"nsucceq", 144},     {"ll", 145},            {"gg", 146},          {"lll", 147},
    {"ggg", 148},         {"not", 149},           {"sqsubset", 152},    {"sqsupset", 153},
    {"doteq", 156},       {"simeq", 157},         {"propto", 158},      {"angle", 159},
    {"nleqslant", 135},   {"ngeqslant", 136},     {"nsubseteq", 150},   {"nsupseteq", 151},
    {"sqsubseteq", 154},  {"sqsupseteq", 155},    {"measuredangle", 160}, {"sphericalangle", 161},
    {"circ", 162},
};
// clang-format on

constexpr Entry kOperators[] = {
    {"sum", kOpSum},   {"int", kOpInt},           {"oint", kOpOint},
    {"prod", kOpProd}, {"sqrt", kOpSqrt},         {"frac", kOpFraction},
    {"lim", kOpLim},   {"overline", kOpOverline}, {"underline", kOpUnderline},
    {"vec", kOpVec},   {"hat", kOpHat},           {"tilde", kOpTilde},
    {"dot", kOpDot},
};

constexpr Entry kLimitSwitches[] = {{"limits", kLimitsOn}, {"nolimits", kLimitsOff}};
constexpr Entry kFonts[] = {{"rm", 1}, {"gr", 2}, {"it", 4}, {"cal", 5}, {"ru", 6}};
// Each style has a long name and a short name with the same value, so "displaystyle" and "D" both
// return 0.
constexpr Entry kStyles[] = {{"displaystyle", 0},
                             {"textstyle", 1},
                             {"scriptstyle", 2},
                             {"scriptscriptstyle", 3},
                             {"D", 0},
                             {"T", 1},
                             {"S", 2},
                             {"SS", 3}};

struct SizeEntry {
    const char *name;
    double factor; // single-precision factors kept as the doubles they widen to
};
// qqchktex returns 0 for a size and passes the factor back through its number argument. For
// example, "large" yields 1.2000000476837158.
constexpr SizeEntry kSizes[] = {
    {"tiny", 0.4819999933242798},
    {"scriptsize", 0.578000009059906},
    {"footnotesize", 0.6949999928474426},
    {"small", 0.8299999833106995},
    {"normalsize", 1.0},
    {"large", 1.2000000476837158},
    {"Large", 1.440000057220459},
    {"LARGE", 1.7280000448226929},
    {"huge", 2.0736000537872314},
    {"Huge", 2.48799991607666},
};

// Colour and function names are only tested for membership, so qqchktex returns 0 or -1 for them.
constexpr const char *kColours[] = {"black",  "red",     "green", "blue", "cyan", "yellow",
                                    "orange", "magenta", "white", "fore", "back"};
constexpr const char *kFunctions[] = {"arccos", "arcsin", "arctan", "arg",  "cos", "cosh", "cot",
                                      "coth",   "csc",    "dec",    "dim",  "exp", "hom",  "ln",
                                      "log",    "sec",    "sin",    "sinh", "tan", "tanh"};

// Linear scan that returns the value of the first entry whose name matches, or -1 when none does.
template <std::size_t N> int find_entry(const Entry (&table)[N], const char *name)
{
    for (const Entry &e : table)
        if (std::strcmp(e.name, name) == 0) return e.value;
    return -1;
}

template <std::size_t N> bool find_name(const char *const (&table)[N], const char *name)
{
    for (const char *e : table)
        if (std::strcmp(e, name) == 0) return true;
    return false;
}

// The characters that the escape character turns into plain characters.
bool escapable(int c, int escape)
{
    // The escape character itself and the syntax characters. A "[" or "]" is escapable even when
    // it is not acting as root-index syntax.
    return c == escape || c == '{' || c == '}' || c == '^' || c == '_' || c == '$' || c == '[' ||
           c == ']';
}

// Stores the class in texTokenClass and returns the value, so one return statement both classifies
// the token and yields it; callers read texTokenClass after qqlexan returns.
int token(TextFields &t, int cls, int value)
{
    t.texTokenClass = cls;
    return value;
}

// A command word after the escape character at pos: a run of letters, or a
// single other character (\, \; \! ...), so that "\left." and "\alpha2"
// read as TeX reads them. "not" takes a following "=" into the word. A blank
// after a word of letters ends it and is consumed.
int read_command_word(TextFields &t, int pos)
{
    const int n = t.textCodeCount;
    int length = 0;
    // At most 31 characters are stored; later letters of a longer word are still consumed but
    // dropped from texCommandName.
    auto keep = [&t, &length](int c) {
        if (length < 31) t.texCommandName[length++] = static_cast<char>(c);
    };
    // The letter run also stops at position 256. Letters that follow come back from the next
    // qqlexan call as separate character tokens.
    if (pos < n && is_ascii_letter(t.textCodes[pos])) {
        while (pos < n && pos < 256 && is_ascii_letter(t.textCodes[pos])) keep(t.textCodes[pos++]);
        // Terminated here so the comparison with "not" sees only the letters read so far.
        t.texCommandName[length] = '\0';
        // "\not=" becomes "not=", which kSymbols lists. In "\alpha x" the one blank is consumed,
        // but a blank after "\not=" or after a single-character command stays in the input.
        if (std::strcmp(t.texCommandName, "not") == 0 && pos < n && t.textCodes[pos] == '=')
            keep(t.textCodes[pos++]);
        else if (pos < n && t.textCodes[pos] == ' ')
            ++pos;
    } else if (pos < n) {
        // Only ASCII can name a command; anything else is an unknown word.
        const int c = t.textCodes[pos++];
        // "\;" gives ";", and a non-ASCII or control code gives "?". An escape as the last code
        // reaches neither branch and leaves the name empty.
        if (c > 32 && c < 127)
            keep(c);
        else
            keep('?');
    }
    t.texCommandName[length] = '\0';
    // The position moves past the word and any consumed blank, so the next qqlexan call continues
    // after it.
    t.texLexPos = pos;
    return token(t, kTokenCommand, kTokenCommand);
}

} // namespace

// Returns one token per call, starting at texLexPos and advancing it. The loop repeats only for
// input that yields no token: blanks in math mode and dollar signs.
int qqlexan(GlobalRecord *ctx)
{
    TextFields &t = ctx->text;
    const int n = t.textCodeCount;
    // Read as unsigned char so an escape above 127 compares as a non-negative code; a zero escape
    // disables commands entirely (see the test on the escape below).
    const int escape = static_cast<unsigned char>(t.controlChars[4]);
    for (;;) {
        int pos = t.texLexPos;
        // Any out-of-range position, negative included, is set to n. Every later call therefore
        // keeps returning kTokenEnd with class 0.
        if (pos < 0 || pos >= n) {
            t.texLexPos = n;
            return token(t, 0, kTokenEnd);
        }
        const int c = t.textCodes[pos];
        // Advancing before classifying means each return that does not set texLexPos itself
        // consumes exactly one code.
        t.texLexPos = pos + 1;
        // Blanks are dropped only in math mode; in text they come back as character tokens.
        if (c == ' ' && t.texMathMode == 1) continue;
        if (c == escape && escape != 0) {
            // "\{" returns '{' as a character token and consumes two codes. Likewise "\$" gives a
            // dollar without toggling math mode.
            if (pos + 1 < n && escapable(t.textCodes[pos + 1], escape)) {
                t.texLexPos = pos + 2;
                return token(t, kTokenCharacter, t.textCodes[pos + 1]);
            }
            return read_command_word(t, pos + 1);
        }
        // A dollar produces no token. Any texMathMode other than 1 becomes 1, and 1 becomes 0.
        if (c == '$') {
            t.texMathMode = t.texMathMode == 1 ? 0 : 1;
            continue;
        }
        // Brackets are syntax only while texRootIndex is 1; otherwise they are plain characters.
        if (c == '[' || c == ']')
            return token(t, t.texRootIndex == 1 ? kTokenSyntax : kTokenCharacter, c);
        if (c == '{' || c == '}') return token(t, kTokenSyntax, c);
        // In math mode the code is replaced by kTokenSuperscript or kTokenSubscript. Outside math
        // mode, ^ and _ fall through as characters with their own codes.
        if (t.texMathMode == 1 && c == '^') return token(t, kTokenSyntax, kTokenSuperscript);
        if (t.texMathMode == 1 && c == '_') return token(t, kTokenSyntax, kTokenSubscript);
        return token(t, kTokenCharacter, c);
    }
}

// Peeks at the next non-blank code without moving texLexPos, skipping blanks in any mode and
// interpreting neither escapes nor dollars; returns 0 at the end.
int qqlookup(GlobalRecord *ctx)
{
    const TextFields &t = ctx->text;
    for (int pos = t.texLexPos; pos >= 0 && pos < t.textCodeCount; ++pos)
        if (t.textCodes[pos] != ' ') return t.textCodes[pos];
    return 0;
}

// Returns the table value, or -1 for a null or unknown name. For Space and Size it returns 0 and
// writes the amount through number when number is non-null.
int qqchktex(const char *name, TexTable table, double *number)
{
    if (name == nullptr) return -1;
    switch (table) {
    case TexTable::Greek:
        return find_entry(kGreekNames, name);
    case TexTable::Space: {
        // The value is in eighteenths, so ";" gives 5/18 ≈ 0.278 and "!" gives -3/18 ≈ -0.167, a
        // negative space; "quad" gives 1.0.
        const int eighteenths = find_entry(kSpaces, name);
        if (eighteenths == -1) return -1;
        if (number != nullptr) *number = eighteenths / 18.0;
        return 0;
    }
    case TexTable::Symbol:
        return find_entry(kSymbols, name);
    case TexTable::Operator:
        return find_entry(kOperators, name);
    case TexTable::Limits:
        return find_entry(kLimitSwitches, name);
    case TexTable::Font:
        return find_entry(kFonts, name);
    case TexTable::Style:
        return find_entry(kStyles, name);
    case TexTable::Size:
        for (const SizeEntry &e : kSizes) {
            if (std::strcmp(e.name, name) != 0) continue;
            if (number != nullptr) *number = e.factor;
            return 0;
        }
        return -1;
    case TexTable::Colour:
        return find_name(kColours, name) ? 0 : -1;
    case TexTable::Function:
        return find_name(kFunctions, name) ? 0 : -1;
    case TexTable::Copyright:
        return std::strcmp(name, "copyright") == 0 ? 0 : -1;
    case TexTable::Diameter:
        return std::strcmp(name, "diameter") == 0 ? 0 : -1;
    }
    // Reached only for a TexTable value that none of the cases names.
    return -1;
}

} // namespace kavrix
