// Numbered warnings and where they go: the message table, the warning lines,
// the lazily opened error file, and the public switches errmod, errdev,
// errfil and unit.
//
// A warning line reads " <<<< Warning n: text in routine!" followed by
// "   ( value)" or "   (string)" when a value is given. Lines are cut at 132
// characters and always end with their newline.

#include <cstdint>
#include <cstring>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The limit counts characters before the newline. Once a line is this long, every later append
// adds nothing, so the tail pieces (the routine name, the value) are dropped rather than the head.
constexpr std::size_t kMaxLine = 132;

// Entry 0 stands for every number from 59 to 100 and for numbers below 1.
constexpr const char *kMessages[] = {
    " ",
    "Negative parameter",
    "Incorrect parameter",
    "Incorrect level",
    "X coordinate out of page",
    "Y coordinate out of page",
    "Same tick number as in a call before",
    "First radius greater than second radius",
    "Start angle greater/equal end angle",
    "Step equal zero",
    "Begin and end of scaling are equal",
    "Axis length < 2",
    "Startlabel out of scaling",
    "Linear scaling must be used",
    "Linear interpolation must be used",
    "No call to legini before",
    "Too long string for legend line",
    "Not enough store for the legend buffer",
    "Incorrect character after the eushft operator",
    "The basealphabet cannot be used",
    "No metafile",
    "The routine must be called after kavfin",
    "The metafile is deleted before",
    "Non positive minimum for log scaling (set to 0.1)",
    "Non positive maximum for log scaling (set to 1.0)",
    "Minimum equal maximum (added -1 and +1)",
    "Too many intersections",
    "Non positive values for log scaling",
    "Number of bars unequal number of main ticks",
    "Sum of data is zero",
    "Incorrect number of points",
    "Incorrect number of points for spline interpolation",
    "No increasing x coordinates for spline interpolation",
    "Incorrect viewpoint",
    "No call to grfini before",
    "Confusion of graf3d and graf3",
    "File error",
    "Incorrect filename",
    "Singular matrix",
    "Too many pages for CGM file (max. length 327 cm)",
    "File format and output device are incompatible",
    "Incorrect device for HPGL file",
    "More legend lines than calls to curve",
    "Instruction code: incorrect parameter",
    "Instruction code: incorrect tabulator index",
    "Instruction code: no integer value",
    "Instruction code: unknown command",
    "Blanking buffer overflow",
    "No call to psfont",
    "Fileformat is not PostScript",
    "Incorrect sign for step",
    "Non positive parameter",
    "Hiddenline overflow",
    "Not enough memory",
    "No call to imgfin",
    "No call to imgini",
    "Incorrect file format",
    "Control characters must be different",
    "Array is out of screen",
};
// errmes accepts 1..58, the numbers below this count. The assertion stops the build if an entry is
// added or lost, which would shift every later text to the wrong number.
constexpr int kTableSize = static_cast<int>(sizeof kMessages / sizeof kMessages[0]);
static_assert(kTableSize == 59);

// Builds one warning line within the line limit.
class WarningLine {
public:
    // Copies byte by byte until the text ends or the line is full.
    void append(const char *text)
    {
        for (; *text != '\0' && text_.size() < kMaxLine; ++text) text_.push_back(*text);
    }
    // A 16-byte buffer holds the sign and the digits of any int.
    void append_int(int value)
    {
        char digits[16];
        qqicha(value, digits, sizeof digits, 0, 0);
        append(digits);
    }
    // The newline is added after the cut, so even a full line keeps it.
    std::string finish() { return text_ + "\n"; }

private:
    std::string text_;
};

enum class ValueKind { none, integer, string };

// Unit 0 silences every message. Negative numbers print even while warnings are suppressed by
// errmod WARN OFF. Counting is left to the caller.
bool should_print(GlobalRecord *ctx, int n)
{
    if (ctx->kernel.messageUnit == 0) return false;
    return n < 0 || ctx->kernel.warningsOn == 1;
}

// With n = 2, routine "linwid" and integer 5 this gives " <<<< Warning 2: Incorrect parameter in
// linwid!   ( 5)" and a newline. A negative n drops the "Warning n:" part.
std::string warning_line(int n, const char *text, const char *routine, ValueKind kind, int ivalue,
                         const char *svalue)
{
    WarningLine line;
    if (n >= 0) {
        line.append(" <<<< Warning ");
        line.append_int(n);
        line.append(": ");
    } else {
        line.append(" <<<< ");
    }
    line.append(text);
    line.append(" in ");
    line.append(routine);
    line.append("!");
    if (kind == ValueKind::integer) {
        line.append("   ( ");
        line.append_int(ivalue);
        line.append(")");
    } else if (kind == ValueKind::string) {
        line.append("   (");
        line.append(svalue != nullptr ? svalue : "");
        line.append(")");
    }
    return line.finish();
}

// The count is raised before the print check, so suppressed warnings are still counted, while
// negative numbers never are. The error file is opened just before printing, so the first printed
// warning can be the one that creates it.
void emit_warning(GlobalRecord *ctx, int n, const char *text, ValueKind kind, int ivalue,
                  const char *svalue)
{
    if (n >= 0) ++ctx->kernel.warningCount;
    if (!should_print(ctx, n)) return;
    qqerrfil(ctx);
    qqprint(ctx, warning_line(n, text, ctx->kernel.routineName, kind, ivalue, svalue).c_str());
}

// Only the first nine characters are compared, so any name beginning with /dev/null is opened
// plainly, without the numbering of create_named_file.
bool is_null_device_name(const char *name) { return std::strncmp(name, "/dev/null", 9) == 0; }

} // namespace

const char *errmes(int n)
{
    // Numbers below 1 and from 59 up all give entry 0, a single blank.
    if (n < 1 || n >= kTableSize) return kMessages[0];
    return kMessages[n];
}

namespace {

// Numbers above 100 carry the text their caller stored with qqserr.
const char *message_text(GlobalRecord *ctx, int n)
{
    // Every number above 100 shares one text: the last one stored by qqserr, kept until the next
    // call.
    return n > 100 ? ctx->kernel.customMessage : errmes(n);
}

} // namespace

void warni1(GlobalRecord *ctx, int n, int value)
{
    emit_warning(ctx, n, message_text(ctx, n), ValueKind::integer, value, nullptr);
}

void warnc1(GlobalRecord *ctx, int n, const char *value)
{
    emit_warning(ctx, n, message_text(ctx, n), ValueKind::string, 0, value);
}

void warnin(GlobalRecord *ctx, int n) { qqerror(ctx, n, message_text(ctx, n)); }

// Bypasses the message unit, errmod WARN and the warning count. The line always goes to standard
// output.
void warn_without_record(int n, const char *routine, int value)
{
    const std::string line =
        warning_line(n, errmes(n), routine, ValueKind::integer, value, nullptr);
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

void qqerror(GlobalRecord *ctx, int n, const char *text)
{
    // A null text is printed as an empty one.
    emit_warning(ctx, n, text != nullptr ? text : "", ValueKind::none, 0, nullptr);
}

// The text is cut to the 80 characters of the field.
void qqserr(GlobalRecord *ctx, const char *text) { copy_field(ctx->kernel.customMessage, text); }

void qqprint(GlobalRecord *ctx, const char *line)
{
    // A null message file means standard output. Each line is flushed at once.
    std::FILE *out = ctx->kernel.messageFile != nullptr ? ctx->kernel.messageFile : stdout;
    std::fputs(line, out);
    std::fflush(out);
}

void qqerrfil(GlobalRecord *ctx)
{
    KernelFields &k = ctx->kernel;
    // The file is wanted only for application type 1 or errdev FILE or APPE, and opened at most
    // once until close_error_file.
    const bool wanted = ctx->screen.applicationType == 1 || k.errorDevice != 0;
    if (!wanted || k.errorFileOpen != 0) return;
    // Without errfil the name is kavrix.err.
    if (k.errorFileNameSet == 0) copy_field(k.errorFileName, "kavrix.err");

    std::FILE *file = nullptr;
    {
        platform::LockGuard guard;
        if (is_null_device_name(k.errorFileName)) {
            file = std::fopen(k.errorFileName, "w");
        } else if (k.errorDevice == 2) {
            file = platform::open_for_append(k.errorFileName);
        } else {
            // A refused name is silent: messages keep their current output
            // and the next message tries again. The file takes its name at
            // once: it is whole after every message.
            NewFile made;
            if (create_named_file(ctx, k.errorFileName, sizeof k.errorFileName, false, made) != 0 ||
                !place_new_file(k.errorFileName, made))
                return;
            file = made.file;
        }
    }
    // A failed open leaves every field as it was, so messages stay on their current output.
    if (file == nullptr) return;
    k.errorFile = file;
    // From here on messages go to the error file, also in place of a file given by unit.
    k.messageFile = file;
    k.errorFileOpen = 1;
}

void close_error_file(GlobalRecord *ctx)
{
    KernelFields &k = ctx->kernel;
    if (k.errorFileOpen == 0) return;
    if (k.errorFile != nullptr) std::fclose(k.errorFile);
    // Only when messages still go to the error file are they sent back to standard output, with
    // unit 17 turned back into 6.
    if (k.messageFile == k.errorFile) {
        k.messageFile = nullptr;
        if (k.messageUnit == 17) k.messageUnit = 6;
    }
    k.errorFile = nullptr;
    k.errorFileOpen = 0;
}

void clear_warning_count(GlobalRecord *ctx) { ctx->kernel.warningCount = 0; }

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void errmod(const char *item, const char *mode)
{
    GlobalRecord *ctx = chkini("errmod");
    // Both keywords are looked up before either is checked, so a bad item and a bad mode each give
    // warning 2. FILE is accepted only for PROT, which then gets protocol mode 2; errmod("ALL",
    // "OFF") sets all three switches to 0.
    const int which = jqqind(ctx, "WARN+CHEC+PROT+ALL ", 4, item);
    const int value = which == 3 ? jqqind(ctx, "OFF +ON  +FILE", 3, mode)
                                 : jqqind(ctx, "OFF +ON  ", 2, mode);
    if (which == 0 || value == 0) return;
    KernelFields &k = ctx->kernel;
    switch (which) {
    case 1: k.warningsOn = value - 1; break;
    case 2: k.checkPoints = value - 1; break;
    case 3: k.protocolMode = value - 1; break;
    default:
        k.warningsOn = value - 1;
        k.checkPoints = value - 1;
        k.protocolMode = value - 1;
        break;
    }
}

KAVRIX_API void errdev(const char *device)
{
    // Only before a plot: at any other level jqqlev warns 3 and returns null.
    GlobalRecord *ctx = jqqlev(0, 0, "errdev");
    if (ctx == nullptr) return;
    const int which = jqqind(ctx, "CONS+FILE+APPE", 3, device);
    if (which != 0) ctx->kernel.errorDevice = which - 1;
}

KAVRIX_API void errfil(const char *name)
{
    GlobalRecord *ctx = jqqlev(0, 0, "errfil");
    if (ctx == nullptr) return;
    // A null name gives warning 2 with an empty value and keeps the earlier name.
    if (name == nullptr) {
        warnc1(ctx, 2, "");
        return;
    }
    // The name is cut to 256 bytes between two characters.
    copy_name_field(ctx->kernel.errorFileName, name);
    ctx->kernel.errorFileNameSet = 1;
}

KAVRIX_API void unit(FILE *file)
{
    // chkini warns outside levels 1..3 but still returns the record, so the change is made at any
    // level.
    GlobalRecord *ctx = chkini("unit");
    KernelFields &k = ctx->kernel;
    if (file == nullptr) {
        k.messageUnit = 0;
        return;
    }
    // Unit 1 is also set for the value 6, which leaves messages on the file set before, or
    // standard output when none was.
    k.messageUnit = 1;
    // The number 6 stands for "keep the current message file".
    if (reinterpret_cast<std::uintptr_t>(file) != 6) k.messageFile = file;
}

} // extern "C"
