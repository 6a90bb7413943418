// The end-of-plot protocol box, its date and time strings, and the version.
//
// The box is 67 characters wide; every line begins with a newline, so the
// box starts with an empty line and ends with two newlines.

#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Guards the step that follows: with a minor number of 10 or more, minor / 10.0 would carry into
// the major part (major 11, minor 10 would give 12.0).
static_assert(KAVRIX_VERSION_MINOR < 10, "the version is printed with one decimal");
// Major and minor as one number, e.g. major 11 and minor 3 give 11.3; getver returns it and dprcol
// prints it.
constexpr double kVersion = KAVRIX_VERSION_MAJOR + KAVRIX_VERSION_MINOR / 10.0;
constexpr int kPatchLevel = KAVRIX_VERSION_PATCH;

std::string two_digits(int value)
{
    char text[8];
    qqicha(value, text, sizeof text, 2, 1);
    return text;
}

// A limit of 11 fits the longest int, -2147483648, which has a sign and ten digits.
std::string decimal(int value)
{
    char text[16];
    qqicha(value, text, 11, 0, 0);
    return text;
}

// Never truncates: text at or over the width comes back whole, so its line grows. For example,
// "A4" at width 4 gives "  A4", and "DA4L" is unchanged.
std::string pad_left(const std::string &text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string pad_right(const std::string &text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// ".2 " for patch level 2: at most four characters, so the line keeps its width.
std::string patch_suffix()
{
    // Three blanks match the width of a one-digit suffix such as ".2 ". Patch 12 gives ".12 ", and
    // patch 1234 gives ".1234", which is cut to ".123".
    if (kPatchLevel == 0) return "   ";
    std::string suffix = "." + decimal(kPatchLevel);
    if (kPatchLevel < 100) suffix += ' ';
    return suffix.substr(0, 4);
}

// std::string(text) needs a non-null text.
std::string first_characters(const char *text, std::size_t n) { return std::string(text).substr(0, n); }

} // namespace

// Day, month and year joined with dots; with a four-digit year that is 10 characters, which is the
// width dprcol pads it to.
std::string dddate()
{
    const platform::DateTime now = platform::local_date_time();
    char year[8];
    qqicha(now.year, year, sizeof year, 4, 1);
    return two_digits(now.day) + "." + two_digits(now.month) + "." + year;
}

// Hours, minutes and seconds with colons, 8 characters, the width dprcol pads it to.
std::string ddtime()
{
    const platform::DateTime now = platform::local_date_time();
    return two_digits(now.hour) + ":" + two_digits(now.minute) + ":" + two_digits(now.second);
}

// mode chooses the closing lines: 10 prints only the error-file line; 0 prints a metafile line
// without a name; 1 to 9 print the metafile line with its name; above 10 print both lines with
// names.
void dprcol(GlobalRecord *ctx, int mode)
{
    const KernelFields &k = ctx->kernel;
    if (k.messageUnit == 0 || k.protocolMode == 0) return;

    char version[16];
    qqfcha(kVersion, 1, version, sizeof version, 4);
    // Newline, a blank and 66 '<' make the 67-character top and bottom border.
    const std::string rule = "\n " + std::string(66, '<');

    std::string box = rule;
    box += "\n <<                END OF KAVRIX / VERSION " + std::string(version) + patch_suffix() +
           "               <<";
    box += "\n <<  Date    : " + pad_left(dddate(), 10) + "  Time    : " + pad_left(ddtime(), 8) +
           "  Pageformat: " + pad_left(k.pageFormatName, 4) + "  <<";
    box += "\n <<  Vectors : " + pad_right(decimal(ctx->device.vectorCount), 10) +
           "  Warnings: " + pad_right(decimal(k.warningCount), 8) +
           "  Fileformat: " + pad_left(ctx->device.formatName, 4) + "  <<";
    // The NaN line appears only when at least one NaN was counted.
    if (ctx->axes.nanCount != 0)
        box += "\n <<  NaN     : " + pad_right(decimal(ctx->axes.nanCount), 48) + "  <<";
    if (mode != 10) {
        std::string line = "Metafile: ";
        if (mode != 0) line += first_characters(ctx->device.outputFileName, 48);
        box += "\n <<  " + pad_right(line, 58) + "  <<";
    }
    if (mode > 9) {
        const std::string line = "Err-file: " + first_characters(k.errorFileName, 48);
        box += "\n <<  " + pad_right(line, 58) + "  <<";
    }
    box += rule + "\n\n";
    qqprint(ctx, box.c_str());
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

// Exported with C linkage so that callers in other languages can read the version number.
KAVRIX_API double getver() { return kVersion; }

KAVRIX_API int getplv() { return kPatchLevel; }

} // extern "C"
