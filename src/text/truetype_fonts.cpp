// TrueType fonts as device fonts (ttfont): the font file is looked for
// under the name given, then in the system's TrueType folders and in the
// folder "fonts" of the library directory, read once, and each character
// is drawn as its outline (filled when character shading is on) at the
// text pen, scaled so that the letter A is as high as the characters.
//
// Only the first try opens the name as the caller gave it; the folders are
// searched for a plain file name, never for a path that could leave them.

#include <algorithm>
#include <system_error>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/code_sets.h"
#include "text/device_fonts.h"
#include "text/truetype_font.h"
#include "text/text_pipeline.h"

namespace kavrix {

namespace {

// Where Debian and local installations keep TrueType files, each searched
// with its subfolders (one font package per folder).
constexpr const char *kSystemFontFolders[] = {"/usr/share/fonts/truetype", "/usr/local/share/fonts"};
constexpr int kFolderDepth = 2;

const char *const kTableNames[] = {"cmap", "loca", "head", "maxp", "glyf"};

bool plain_file_name(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

bool readable_file(const std::filesystem::path &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The file name in folder or one of its subfolders down to kFolderDepth.
bool find_in_folder(const std::filesystem::path &folder, const std::string &name,
                    std::filesystem::path &found)
{
    std::error_code error;
    if (readable_file(folder / name)) {
        found = folder / name;
        return true;
    }
    namespace fs = std::filesystem;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it.depth() >= kFolderDepth) it.disable_recursion_pending();
        if (it->path().filename() == name && readable_file(it->path())) {
            found = it->path();
            return true;
        }
    }
    return false;
}

bool find_font_file(GlobalRecord *ctx, const std::string &name, std::filesystem::path &found)
{
    if (readable_file(name)) {
        found = name;
        return true;
    }
    if (!plain_file_name(name)) return false;
    for (const char *folder : kSystemFontFolders)
        if (find_in_folder(folder, name, found)) return true;
    const std::filesystem::path own = library_subfolder(ctx, "fonts") / name;
    if (!readable_file(own)) return false;
    found = own;
    return true;
}

// The warning of a reader status.
void report_font_status(GlobalRecord *ctx, int status, const std::string &path)
{
    if (status == kTtOpenError) {
        warnc1(ctx, 36, path.c_str());
    } else if (status == kTtNoMemory) {
        warnin(ctx, 53);
    } else if (status == kTtReadError) {
        qqerror(ctx, 119, "Read error");
    } else if (status == kTtNoUnicodeMap) {
        qqerror(ctx, 183, "No Microsoft encoding found in table cmap");
    } else if (status == kTtNotFormat4) {
        qqerror(ctx, 184, "Format should be 4 in table cmap");
    } else if (status >= kTtMissingCmap && status <= kTtMissingCmap + 4) {
        qqerror(ctx, 185, (std::string("Missing table ") + kTableNames[status - kTtMissingCmap]).c_str());
    } else if (status >= kTtBadCmap && status <= kTtBadCmap + 3) {
        qqerror(ctx, 186, (std::string("Bad size in table ") + kTableNames[status - kTtBadCmap]).c_str());
    }
}

void report_character_status(GlobalRecord *ctx, int status)
{
    switch (status) {
    case kTtNoMemory: warnin(ctx, 53); break;
    case kTtReadError: qqerror(ctx, 119, "Read error"); break;
    case kTtTooManyPoints: qqerror(ctx, 187, "Overflow for contour points"); break;
    case kTtBadContours: qqerror(ctx, 188, "Bad number of contours"); break;
    case kTtBadGlyphIndex: qqerror(ctx, 189, "Bad glyph index"); break;
    default: break;
    }
}

} // namespace

void qqttf3(GlobalRecord *ctx)
{
    if (ctx == nullptr) return;
    delete ctx->text.trueTypeFont;
    ctx->text.trueTypeFont = nullptr;
}

double qqttfc(GlobalRecord *ctx, int code, double x, double y)
{
    TextFields &t = ctx->text;
    const bool fixed = t.stringFixedSpacing == 1;
    double w = fixed ? fixed_cell_width(ctx) : static_cast<double>(t.charHeight / 4);
    if (code == ' ' || t.trueTypeFont == nullptr) return w;
    // The font's map is keyed by Unicode: the letter the code stands for in
    // the string's code set is looked up, as the vector fonts draw it.
    const int codePoint = code_set_code_point(t.charCodeSet, code);
    TrueTypeOutline outline;
    const int status = truetype_outline(*t.trueTypeFont, codePoint, t.charHeight, outline);
    if (status != kTtOk) {
        report_character_status(ctx, status);
        return w;
    }
    if (outline.x.empty()) return w;
    const double xmin = *std::min_element(outline.x.begin(), outline.x.end());
    const double xmax = *std::max_element(outline.x.begin(), outline.x.end());
    if (!fixed) w = xmax - xmin;
    if (t.textMeasureOnly == 1) return w;
    const double s = t.stringBaselineShift + t.stringRaise;
    double a = y - s * t.textCos;
    double c = x - s * t.textSin;
    if (fixed) {
        const double d = (w - xmax + 1) / 2;
        c += d * t.textCos;
        a -= d * t.textSin;
    }
    for (std::size_t i = 0; i < outline.x.size(); ++i) {
        const double u = outline.x[i] - xmin;
        const double v = outline.y[i];
        outline.x[i] = c + u * t.textCos - v * t.textSin;
        outline.y[i] = a - v * t.textCos - u * t.textSin;
    }
    qqttfp(ctx, outline.x.data(), outline.y.data(), outline.contourLengths.data(),
           static_cast<int>(outline.contourLengths.size()), ctx->contour.shadeCharacters == 1);
    return w;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void ttfont(const char *file)
{
    GlobalRecord *ctx = chkini("tffont");
    const std::string name = file == nullptr ? "" : file;
    std::filesystem::path path;
    if (!find_font_file(ctx, name, path)) {
        warnc1(ctx, 36, name.c_str());
        return;
    }
    // A font that fails to load leaves the one before in place.
    std::unique_ptr<TrueTypeFont> font;
    const int status = read_truetype_file(path, font);
    if (status != kTtOk) {
        report_font_status(ctx, status, path.string());
        return;
    }
    qqttf3(ctx);
    ctx->text.trueTypeFont = font.release();
    copy_field(ctx->text.fontName, path.c_str());
    ctx->text.fontMode = kTrueTypeOutput;
}

} // extern "C"
