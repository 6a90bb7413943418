// The loaded faces of the drawing layer's fonts (font_faces.cpp), for the
// text routines (text_output.cpp). FreeType's library object is shared by
// every thread, so every use of a face holds freetype_lock().
#pragma once
#ifndef KAVRIX_BUILDING
#error "font_faces.h is internal to the Kavrix library"
#endif

#include "screen/drawing/font_routines.h"

#include <mutex>

#include "screen/drawing/drawing_layer.h"

namespace kavrix::drawing {

struct FontFace {
    FT_Face face = nullptr;
    int emPixels = 0;
    bool synthesiseBold = false;
    bool synthesiseItalic = false;
    ~FontFace();
};

namespace detail {

std::mutex &freetype_lock();
// The font of the context, or the default face when none is selected.
std::shared_ptr<const Font> font_of(const DeviceContext &dc);
// Loads one character for measuring or (render) drawing under the
// transform; false when the face lacks a usable glyph and no blank stands in.
bool load_glyph(const FontFace &face, char32_t code, bool render);

}  // namespace detail
}  // namespace kavrix::drawing
