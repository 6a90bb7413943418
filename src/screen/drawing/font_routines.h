// The FreeType and fontconfig routines of the drawing layer's fonts, looked
// up in their libraries when the first font is made: a program that never
// asks for a system font neither loads nor relocates them (and the libraries
// they need) at every start. Calls go through font_library::routines();
// FreeType's macros (FT_IS_SCALABLE, ...) read its records and need no look-up.
#pragma once
#ifndef KAVRIX_BUILDING
#error "font_routines.h is internal to the Kavrix library"
#endif

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#include "kernel/platform.h"

// The routines by library; X(library, name).
#define KAVRIX_FONT_ROUTINES(X)                                                                    \
    X(freetype, FT_Done_Face)                                                                      \
    X(freetype, FT_Get_Char_Index)                                                                 \
    X(freetype, FT_GlyphSlot_Embolden)                                                             \
    X(freetype, FT_GlyphSlot_Oblique)                                                              \
    X(freetype, FT_Init_FreeType)                                                                  \
    X(freetype, FT_Load_Glyph)                                                                     \
    X(freetype, FT_New_Face)                                                                       \
    X(freetype, FT_Outline_Decompose)                                                              \
    X(freetype, FT_Render_Glyph)                                                                   \
    X(freetype, FT_Set_Pixel_Sizes)                                                                \
    X(freetype, FT_Set_Transform)                                                                  \
    X(fontconfig, FcConfigDestroy)                                                                 \
    X(fontconfig, FcConfigSubstitute)                                                              \
    X(fontconfig, FcDefaultSubstitute)                                                             \
    X(fontconfig, FcFini)                                                                          \
    X(fontconfig, FcFontMatch)                                                                     \
    X(fontconfig, FcInitLoadConfigAndFonts)                                                        \
    X(fontconfig, FcPatternAddBool)                                                                \
    X(fontconfig, FcPatternAddInteger)                                                             \
    X(fontconfig, FcPatternAddString)                                                              \
    X(fontconfig, FcPatternCreate)                                                                 \
    X(fontconfig, FcPatternDestroy)                                                                \
    X(fontconfig, FcPatternGetInteger)                                                             \
    X(fontconfig, FcPatternGetString)

namespace kavrix::drawing::font_library {

struct Routines {
    KAVRIX_FONT_ROUTINES(KAVRIX_ROUTINE_SLOT)
};

// Whether both libraries and every routine were found; loads them at the
// first call (once per process, any thread).
bool routines_loaded();
// The routines; only after routines_loaded() said true.
const Routines &routines();

} // namespace kavrix::drawing::font_library
