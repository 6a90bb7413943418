// Fonts: face names resolved by fontconfig, faces loaded and sized by
// FreeType. The names the screen driver asks for ("Arial", "Courier",
// "Times") are mapped to metric-compatible free faces first, so text keeps
// the widths those names promise.

#include "screen/drawing/drawing_internal.h"
#include "screen/drawing/font_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kavrix::drawing {

namespace {

// Makes the FreeType library once, at the first call, through a function-local static. A failed
// FT_Init_FreeType leaves it null, and every later call returns that same null without trying
// again, so create_font then fails for good.
FT_Library freetype_library()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (font_library::routines().FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

struct FaceAlias {
    const char *name;
    const char *family;
};
// resolve_face_name compares names exactly and case-sensitively against this table, and the first
// entry that matches wins.
constexpr FaceAlias kFaceAliases[] = {
    {"Arial", "Liberation Sans"},        {"Helvetica", "Liberation Sans"},
    {"Courier", "Liberation Mono"},      {"Courier New", "Liberation Mono"},
    {"Times", "Liberation Serif"},       {"Times New Roman", "Liberation Serif"},
    {"Arial Unicode MS", "DejaVu Sans"}, {"System", "DejaVu Sans"},
};

// The fontconfig configuration of every look-up, loaded at the first one.
FcConfig *font_config = nullptr;

// The caller holds freetype_lock(). With no configuration loaded this does nothing, so a second
// call is harmless; otherwise the next look-up loads a fresh configuration.
void finish_font_config_locked()
{
    if (font_config == nullptr) return;
    font_library::routines().FcConfigDestroy(font_config);
    font_config = nullptr;
    font_library::routines().FcFini();
}

// Asks fontconfig for the file of the family with weight and slant; without
// the font libraries no family is found.
bool match_font_file(const std::string &family, int weight, bool italic, std::string &file, int &index)
{
    // routines() may be read only after this has said true.
    if (!font_library::routines_loaded()) return false;
    const font_library::Routines &fonts = font_library::routines();
    // The lock guards font_config and every fontconfig call that follows.
    std::lock_guard<std::mutex> hold(detail::freetype_lock());
    FcConfig *config = font_config;
    if (config == nullptr) {
        // When loading fails, font_config stays null and the next look-up tries again.
        config = font_config = fonts.FcInitLoadConfigAndFonts();
        // Fontconfig keeps caches until it is finished; finish it at exit
        // so that leak checkers see nothing of ours left behind.
        static const bool registered = std::atexit(finish_font_matching) == 0;
        (void)registered;
    }
    if (config == nullptr) return false;
    FcPattern *pattern = fonts.FcPatternCreate();
    if (pattern == nullptr) return false;
    fonts.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    // Only two weights are asked for: 700 and above is bold and anything less is regular, so 600
    // asks for regular.
    fonts.FcPatternAddInteger(pattern, FC_WEIGHT,
                              weight >= 700 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fonts.FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Only scalable faces are wanted, because create_font rejects any face that is not.
    fonts.FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration rules are applied before the defaults and before FcFontMatch. Without this,
    // properties the pattern leaves unset would not be filled in.
    fonts.FcConfigSubstitute(config, pattern, FcMatchPattern);
    fonts.FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = fonts.FcFontMatch(config, pattern, &result);
    fonts.FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    FcChar8 *path = nullptr;
    int i = 0;
    // The path string belongs to match, so it is copied into file before match is destroyed.
    const bool found = fonts.FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (found) {
        file = reinterpret_cast<const char *>(path);
        // A match without an index reads as face 0 of the file.
        if (fonts.FcPatternGetInteger(match, FC_INDEX, 0, &i) != FcResultMatch) i = 0;
        index = i;
    }
    fonts.FcPatternDestroy(match);
    return found;
}

// The em size in pixels: a positive height is the cell (ascender to
// descender), a negative one the em itself; 0 asks for the default.
int em_pixels(FT_Face face, int height)
{
    // 0 becomes an em of 12 pixels.
    if (height == 0) height = -12;
    if (height < 0) return std::clamp(-height, 1, 2048);
    const int cell = face->ascender - face->descender;
    // A face without usable ascender and descender metrics takes the height as the em itself.
    if (cell <= 0) return std::clamp(height, 1, 2048);
    // For example, height 20 with units_per_EM 2048, ascender 1854 and descender -434 gives a cell
    // of 2288 and 20 * 2048 / 2288 = 17.9, which rounds to 18 pixels.
    const double em = static_cast<double>(height) * face->units_per_EM / cell;
    return std::clamp(static_cast<int>(std::lround(em)), 1, 2048);
}

}  // namespace

FontFace::~FontFace()
{
    // FT_Done_Face runs under the same lock as every other use of the shared library. The face is
    // null when loading failed.
    std::lock_guard<std::mutex> hold(detail::freetype_lock());
    if (face != nullptr) font_library::routines().FT_Done_Face(face);
}

std::string resolve_face_name(std::string_view name)
{
    for (const FaceAlias &a : kFaceAliases)
        if (name == a.name) return a.family;
    return std::string(name);
}

std::shared_ptr<const Font> create_font(const FontRequest &request)
{
    if (request.face.size() > 255) return nullptr;
    std::string file;
    int index = 0;
    // The alias is resolved first, so "Arial" asks fontconfig for Liberation Sans. FcFontMatch
    // returns the closest face, which may belong to another family.
    if (!match_font_file(resolve_face_name(request.face), request.weight, request.italic, file, index))
        return nullptr;
    // The FontFace exists before its FT_Face, so each early return below frees the face through
    // the destructor. The guard is declared later in the inner scope and is released first, so the
    // destructor can take the lock again.
    auto face = std::make_shared<FontFace>();
    {
        std::lock_guard<std::mutex> hold(detail::freetype_lock());
        FT_Library library = freetype_library();
        const font_library::Routines &fonts = font_library::routines();
        if (library == nullptr ||
            fonts.FT_New_Face(library, file.c_str(), index, &face->face) != 0) {
            // Resetting to null keeps the destructor from freeing a face that FT_New_Face did not
            // make.
            face->face = nullptr;
            return nullptr;
        }
        if (!FT_IS_SCALABLE(face->face)) return nullptr;
        face->emPixels = em_pixels(face->face, request.height);
        if (fonts.FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(face->emPixels)) != 0)
            return nullptr;
        // Bold and slant are synthesised only when the request asks for them and the matched file
        // lacks them, for example when fontconfig returned a regular file for a bold request.
        face->synthesiseBold = request.weight >= 700 && (face->face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
        face->synthesiseItalic = request.italic && (face->face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    }
    auto font = std::make_shared<Font>();
    font->request = request;
    font->file = file;
    // Every copy of the Font shares this one FontFace and its FT_Face.
    font->face = std::move(face);
    return font;
}

void finish_font_matching()
{
    std::lock_guard<std::mutex> hold(detail::freetype_lock());
    finish_font_config_locked();
}

void select_font(DeviceContext &dc, std::shared_ptr<const Font> font)
{
    // The state changes first, so a recorded Font operation sees the new font.
    dc.state.font = std::move(font);
    if (detail::is_recording(dc)) detail::record(dc, detail::recorded(RecordedOp::Font));
}

namespace detail {

std::mutex &freetype_lock()
{
    // A function-local static exists from its first use, even when that use comes from another
    // static's initialiser.
    static std::mutex lock;
    return lock;
}

std::shared_ptr<const Font> font_of(const DeviceContext &dc)
{
    if (dc.state.font) return dc.state.font;
    // Made once, at the first call with no font selected; "System" resolves to DejaVu Sans. If
    // creation fails, the fallback stays null for the rest of the process.
    static const std::shared_ptr<const Font> fallback = create_font(FontRequest{"System", 16, 0, 400, false});
    return fallback;
}

// The caller holds freetype_lock(), and face.face is not null.
bool load_glyph(const FontFace &face, char32_t code, bool render)
{
    const font_library::Routines &fonts = font_library::routines();
    FT_UInt glyph = fonts.FT_Get_Char_Index(face.face, code);
    // A character the face lacks is drawn as a space; if the space is missing too, glyph index 0
    // is loaded.
    if (glyph == 0) glyph = fonts.FT_Get_Char_Index(face.face, U' ');
    // NO_BITMAP loads the outline even where the face has embedded bitmaps, so slanting and
    // emboldening act on the outline.
    if (fonts.FT_Load_Glyph(face.face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = face.face->glyph;
    if (face.synthesiseItalic) fonts.FT_GlyphSlot_Oblique(slot);
    if (face.synthesiseBold) fonts.FT_GlyphSlot_Embolden(slot);
    // Measuring and glyph outlines need only the loaded outline.
    if (!render) return true;
    // Only 8-bit grey bitmaps count as rendered; any other pixel mode fails.
    return fonts.FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
           slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
}

}  // namespace detail
}  // namespace kavrix::drawing
