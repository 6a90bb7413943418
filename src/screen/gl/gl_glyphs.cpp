// Glyphs on an OpenGL canvas: each glyph's outline (its closed contours,
// filled by the non-zero or the even-odd rule) is cut into triangles by
// GLU's tessellator and kept as a display list, 256 lists for the font in
// use; a glyph is drawn by calling its list under a translation, a scale
// and a turn about its origin.

#include <array>
#include <deque>

#include "screen/drawing/drawing_layer.h"
#include "screen/gl/gl_internal.h"

#include <GL/glu.h>

namespace kavrix::gl {

namespace {

constexpr int kGlyphCount = 256;

// What the tessellator's callbacks share: room for the vertices it makes
// where contours cross, kept until the polygon ends.
struct TessellatedGlyph {
    std::deque<std::array<GLdouble, 3>> made;
};

void GLAPIENTRY tess_begin(GLenum type, void *)
{
    glBegin(type);
}
void GLAPIENTRY tess_vertex(void *vertex, void *)
{
    glVertex3dv(static_cast<const GLdouble *>(vertex));
}
void GLAPIENTRY tess_end(void *)
{
    glEnd();
}
void GLAPIENTRY tess_combine(GLdouble coords[3], void *[4], GLfloat[4], void **out, void *data)
{
    auto &glyph = *static_cast<TessellatedGlyph *>(data);
    glyph.made.push_back({coords[0], coords[1], coords[2]});
    *out = glyph.made.back().data();
}
// A contour the tessellator cannot take leaves the glyph as far as it got.
void GLAPIENTRY tess_error(GLenum, void *) {}

template <class Callback> void set_callback(GLUtesselator *tess, GLenum which, Callback callback)
{
    gluTessCallback(tess, which, reinterpret_cast<_GLUfuncptr>(callback));
}

// Compiles the triangles of the outline into the current display list.
void tessellate(const drawing::GlyphOutline &outline)
{
    GLUtesselator *tess = gluNewTess();
    if (tess == nullptr) return;
    TessellatedGlyph glyph;
    set_callback(tess, GLU_TESS_BEGIN_DATA, tess_begin);
    set_callback(tess, GLU_TESS_VERTEX_DATA, tess_vertex);
    set_callback(tess, GLU_TESS_END_DATA, tess_end);
    set_callback(tess, GLU_TESS_COMBINE_DATA, tess_combine);
    set_callback(tess, GLU_TESS_ERROR_DATA, tess_error);
    gluTessProperty(tess, GLU_TESS_WINDING_RULE,
                    outline.evenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    // The contours' points must stay where they are until the polygon ends.
    std::deque<std::array<GLdouble, 3>> points;
    gluTessBeginPolygon(tess, &glyph);
    for (const std::vector<float> &contour : outline.contours) {
        if (contour.size() < 6) continue;
        gluTessBeginContour(tess);
        for (std::size_t i = 0; i + 1 < contour.size(); i += 2) {
            points.push_back({contour[i], contour[i + 1], 0.0});
            gluTessVertex(tess, points.back().data(), points.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
}

} // namespace

bool use_glyph_font(Canvas &canvas, const std::shared_ptr<const void> &font)
{
    if (!use(canvas)) return false;
    if (canvas.glyphFont == font && canvas.glyphBase != 0) return true;
    if (canvas.glyphBase != 0) glDeleteLists(canvas.glyphBase, kGlyphCount);
    canvas.glyphBase = glGenLists(kGlyphCount);
    canvas.glyphMade.reset();
    canvas.glyphFont = canvas.glyphBase != 0 ? font : nullptr;
    return canvas.glyphBase != 0;
}

bool has_glyph(const Canvas &canvas, int code)
{
    return canvas.glyphBase != 0 && code >= 0 && code < kGlyphCount && canvas.glyphMade[code];
}

void make_glyph(Canvas &canvas, int code, const drawing::GlyphOutline &outline)
{
    if (canvas.glyphBase == 0 || code < 0 || code >= kGlyphCount || !use(canvas)) return;
    glNewList(canvas.glyphBase + static_cast<GLuint>(code), GL_COMPILE);
    tessellate(outline);
    glEndList();
    canvas.glyphMade[code] = true;
}

void draw_glyph(Canvas &canvas, int code, float x, float y, float scale, float angle)
{
    if (!has_glyph(canvas, code) || !use(canvas)) return;
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(x, y, 0.0f);
    glScalef(scale, scale, 1.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glCallList(canvas.glyphBase + static_cast<GLuint>(code));
    glPopMatrix();
}

} // namespace kavrix::gl
