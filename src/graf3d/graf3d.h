// 3D graphics as the other folders see it: its block of the per-thread record
// and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "graf3d.h is internal to the Kavrix library"
#endif

#include <cstddef>

namespace kavrix {

struct GlobalRecord;
struct DepthSortStore; // attached record of the depth-sort path
struct PlyStore;       // attached record of the PLY collector
struct SpanPixels;     // where the z-buffer draws (screen.h)
struct ScreenState;    // the screen and memory-raster record (screen.h)
enum class ResetGroup : int;

struct Graf3dFields {
    double pixelScale; // scale of pixel sizes in 3D output, 1.0 at first use

    // Scaling of the open 3D axis system: begin, end, first label and label
    // step of each axis as graf3d got them after automatic scaling
    // (exponents of ten on logarithmic axes)
    double xAxisScale[4];
    double yAxisScale[4];
    double zAxisScale[4];

    // View and projection
    int viewMode;         // view3d: 0 default view point, 1 ABS, 2 USER, 3 ANGL
    int focusMode;        // vfoc3d: 0 box centre, 1 ABS, 2 USER
    double viewRoll;      // rotation about the line of sight, radians
    double viewHalfAngle; // half of the view angle, radians
    double nearPlane;     // distance of the front clipping plane from the view point
    double farPlane;      // distance of the back clipping plane, -1 none
    int orthographic;     // 1 orthographic, 0 perspective projection
    double orthoScale;    // scale of the orthographic projection
    int clipMode3d;       // 0 clip at the box, 1 at the view volume, 2 not at all
    int planeProjection;  // 1 while 2D output is projected onto a plane of the 3D box
    double projectionPlane[9];  // corner Q1 and edge vectors D1, D2 of that plane (box units)
    double viewMatrix[16];      // row-major 4 by 4: rows x, y, depth, w
    double projectionScale;     // plot units per projected unit
    double projectionCenter[2]; // plot position of the projected origin
    int userTransformOn;  // 1 while the 3D user transformation applies
    double userTransform[12]; // row-major 3 by 4: rows x, y, z, last column the shift (box units)

    // The open 3D axis system (graf3d)
    double userRange3d[6]; // x min, x max, y min, y max, z min, z max in user units
    double viewPoint[3];   // view3d point; box coordinates once graf3d has converted it
    double focusPoint[3];  // vfoc3d point as given
    double focusBox[3];    // focus point in box coordinates, fixed by graf3d

    // The 3D pen
    double currentPoint3d[4]; // box point, or clip coordinates (X, Y, Z, W) in clip mode 1
    int currentPointOutside;  // not 0 while the pen is not at the current point
    int solidRotationOn[3]; // 1 where solids are rotated about X, Y, Z
    double solidRotation[3];    // rot3d: angles about X, Y, Z, degrees
    double solidRotationSin[3]; // their sines and cosines, kept while an axis is off
    double solidRotationCos[3];

    // Surfaces and hidden lines
    int noHide;           // nohide: 1 grids without hidden-line removal
    int visibleSides;     // survis: 0 AUTO, 1 TOP, 2 BOTT, 3 BOTH
    int hiddenLineOn;     // 1 while lines pass the hidden-line horizon
    int isoLineMode;      // suropt: 0 BOTH, 1 XISO, 2 YISO
    int surfaceSizeSet;   // 1 after sursze
    double surfaceSize[4]; // sursze: X begin, X end, Y begin, Y end of surface and conmat grids
    int surfaceColorsSet; // 1 after surclr
    int surfaceSideColors[2]; // surclr: colours of the top and bottom side, -1 the saved colour
    int surfaceSavedColour;   // colour current when the surface started
    int hiddenLinePass;       // horizon pass: 0 draw visible parts, 1 draw and update, 2 update only
    int zScaleSet;        // 1 after zscale
    double zScaleRange[2]; // zscale: lower and upper limit of the colour scale of shaded output
    int meshMode;         // surmsh: 0 OFF, 1 ON, 2 ONLY, 3 LINE, 4 POIN
    int faceOption;       // setfce: 0 TOP, 1 BOTT, 2 BOTH
    int faceColor;        // outline colour of faces, -1 the current colour
    int backFaceColor;    // the same for back faces
    int rect3dMode;       // 1 after setres3d: coloured 3D rectangles have given sizes, 2 after
                          // autres3d: sizes from the point counts rect3dCounts (axes block)
    double rect3dSizes[3]; // setres3d: sizes of coloured 3D rectangles, box units
    int axisEndSwap;      // flab3d: 1 the 3D axes swap their end labels, 0 keep axends

    // Rendering paths
    int depthSortActive;  // 1 while polygons go to the depth-sort store
    int zBufferActive;    // 1 while the z-buffer is open: 3D lines are depth tested
    int depthSortOn;      // dbfmod: 1 the depth sort may be used
    double zBufferScale;  // zbfscl: raster resolution factor on PostScript and PDF pages
    int zBufferDepthOn;   // zbfmod: 1 the z-buffer has a depth array
    int zBufferImageMode; // 1 while the z-buffer draws through an image-mode raster
    int savedWindowSize[2]; // window size kept while a PostScript or PDF page is rasterised
    int noWhiteMask;      // 1 white is kept in placed z-buffer rasters
    int transparencyAuto; // tprmod FIGU: 1 figures are drawn transparently
    int transparencyBack; // tprmod BACK: 0 OPAQ, 1 NOOP
    int transparencyOn;   // nesting count of open transparent sections
    int transparencyAlpha; // tprval: opacity 0..255
    int transparencySavedDevice; // device code kept while a screen draws through the layer
    int plyEnabled;       // 1 polygons are also collected for PLY output
    double symbol3dSize;  // hsym3d: size of 3D symbols, box units
    int tubeSegments;     // mshcrv: segments around tubes, 0 automatic
    double tubeRadius;    // thkc3d: radius of tube curves, box units

    // Lighting
    int lightingOn;              // light: 1 lighting applies
    int lightOn[8];              // litmod: light 1..8 on
    double lightX[8];            // light positions
    double lightY[8];
    double lightZ[8];
    int lightPosMode[8];         // 1 ABS, 2 USER, 3 ANGL
    // litpos inside a 3D axis system: the user position the light takes in
    // the next axis system, while lightX..Z hold its box position in this one
    int lightNextPending[8];     // 1 while a next user position is kept
    double lightNextUser[8][3];  // that user position
    double lightConstAtten[8];   // attenuation kc
    double lightLinearAtten[8];  // attenuation kl
    double lightQuadAtten[8];    // attenuation kq
    double lightAmbient[8][3];   // R, G, B of each light's ambient term
    double lightDiffuse[8][3];   // diffuse term
    double lightSpecular[8][3];  // specular term
    double materialAmbient[6];   // R, G, B of front, then back faces
    double materialDiffuse[6];
    double materialSpecular[6];
    double materialExponent[2];  // specular exponent of front and back faces
    double globalAmbient[3];     // global ambient light

    DepthSortStore *depthSortStore;
    PlyStore *plyStore;
};

void set_graf3d_first_use_defaults(GlobalRecord *ctx);

// The 1-based position of the keyword copt in a list (jqqind), or 0 after
// warning 2 for an unknown keyword or none at all.
int choose_keyword(GlobalRecord *ctx, const char *list, int n, const char *copt);

// The lit colour of a point (x, y, z) with the unit normal (nx, ny, nz), box
// coordinates: the global ambient light and every light that is on, with the
// front material; each component in 0..1.
void qqglit(const GlobalRecord *ctx, double x, double y, double z, double nx, double ny,
            double nz, double &r, double &g, double &b);
void release_graf3d_records(GlobalRecord *ctx);

// The 3D block's plot defaults (resall) and its part of reset.
void fill_graf3d_plot_defaults(const GlobalRecord *ctx, Graf3dFields &out);
void reset_graf3d_group(GlobalRecord *ctx, ResetGroup group);

// ---- View and projection (view_matrix.cpp) ----------------------------------------------
// Box coordinates: the box is centred at the origin, axis k spans -L_k/2..L_k/2
// (L = box3dLength). Clip coordinates: (X, Y, Z, W) = viewMatrix (x, y, z, 1);
// the view volume is -W <= X, Y <= W, 0 <= Z <= W, Z / W being the depth from
// 0 at the near plane to 1 at the far plane.

struct ClipPoint {
    double x, y, z, w;
};

struct ViewSettings {
    double eye[3], focus[3];
    double roll;       // radians
    double halfAngle;  // radians, perspective only
    double nearPlane;  // > 0
    double farPlane;   // < 0: none
    double orthoScale; // > 0
    int orthographic;  // 1 orthographic, 0 perspective
};

// The row-major 4 by 4 view matrix of a view.
void qqgmat(const ViewSettings &view, double matrix[16]);
// The clip coordinates of a box point.
ClipPoint qqgsc3(const GlobalRecord *ctx, double x, double y, double z);
// Plot coordinates (internal, y down, no origin shift) of a clip point in
// front of the eye; false without output when W is not positive, so that a
// point behind the eye is never mirrored into the picture.
[[nodiscard]] bool project_clip_point(const GlobalRecord *ctx, const ClipPoint &p, double &xp,
                                      double &yp);
// Cuts the segment a-b of a perspective view where it passes behind the eye
// (W no longer positive), keeping all that lies in front of the eye, also
// before the near plane; false when none is left. Orthographic views keep the
// segment. The flags tell whether an end was moved.
[[nodiscard]] bool cut_behind_eye(const GlobalRecord *ctx, ClipPoint &a, ClipPoint &b,
                                  bool &start_moved, bool &end_moved);

// ---- Conversions (conversions_3d.cpp) ----------------------------------------------------

// User to box coordinates (log10 on logarithmic axes), without the user transformation.
void qqpos3(const GlobalRecord *ctx, double x, double y, double z, double &xb, double &yb,
            double &zb);
// qqpos3, then the user transformation when it is on.
void qqbas3(const GlobalRecord *ctx, double x, double y, double z, double &xb, double &yb,
            double &zb);
void qqbas3d(const GlobalRecord *ctx, double *x, double *y, double *z, int n); // in place
// Box to user coordinates; the user transformation is not undone.
void qqusr3(const GlobalRecord *ctx, double xb, double yb, double zb, double &x, double &y,
            double &z);
// A direction in user units to box units (no shift), through the user transformation.
void qqnorm3(const GlobalRecord *ctx, double x, double y, double z, double &xb, double &yb,
             double &zb);
// User point to plot coordinates without the user transformation; Y mirrored
// for a bottom page origin unless internal coordinates are on.
void qqrel3(const GlobalRecord *ctx, double x, double y, double z, double &xp, double &yp);
// The user transformation applied to a box point.
void apply_user_transform(const GlobalRecord *ctx, double &x, double &y, double &z);
// Region codes per axis (1 below, 2 inside, 3 above the box) and the number
// of axes outside; codes may be null.
int chkvl3(const GlobalRecord *ctx, double x, double y, double z, int *codes);

// ---- Clipping (clipping_3d.cpp) ----------------------------------------------------------

// Clips the box segment (element 0 start, 1 end) to the box; 0 when nothing is left.
int qqclp1(const GlobalRecord *ctx, double x[2], double y[2], double z[2]);
// Clips a segment in clip coordinates to the view volume; 0 when nothing is left.
int qqclp3(double x[2], double y[2], double z[2], double w[2]);
// 1 when the clip point lies outside the view volume.
int qqcsc3(double x, double y, double z, double w);
// Clips a polygon of n <= 8 vertices in place against the six box faces,
// carrying the colours while the z-buffer or image mode is on; the new count,
// 0 when nothing is left or more than 8 vertices would be needed.
int qqclp2(const GlobalRecord *ctx, double *x, double *y, double *z, double *r, double *g,
           double *b, int n);
// The colour value of a shaded 3D polygon (the background in mesh mode
// ONLY, the top colour of surclr when lighting is off); with the z-buffer or
// image mode on, its red, green and blue fractions in all n vertices.
int qqclr3d(const GlobalRecord *ctx, double *r, double *g, double *b, int n);
// The point of the line P1-P2 nearest to the line Q1-Q2 (P2 for parallel lines).
void qqcut3d(const double p1[3], const double p2[3], const double q1[3], const double q2[3],
             double &x, double &y, double &z);

// ---- The 3D pen (lines_3d.cpp) -----------------------------------------------------------

// Whether 3D output goes to the z-buffer or an image-mode raster: lines are
// depth tested there, and polygons carry a colour per vertex.
bool depth_tested(const GlobalRecord *ctx);
void qqst3d(GlobalRecord *ctx, double x, double y, double z); // pen up to a box point
void qqcn3d(GlobalRecord *ctx, double x, double y, double z); // draw to a box point
// A polyline of n user points, broken at the gaps of gapsiz.
void polyl3(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n);
// 1 when two consecutive user points are further apart than a gap threshold.
int jqqgap3(const GlobalRecord *ctx, double x1, double x0, double y1, double y0, double z1,
            double z0);

// ---- Shaded polygons (polygon_dispatcher.cpp) --------------------------------------------
// A shaded polygon has 3..8 vertices in box coordinates with red, green and
// blue 0..1 per vertex, and one colour value. Its arrays are work space: box
// clipping writes the clipped polygon (up to 8 vertices) back into them.

inline constexpr int kShadedPolygonCapacity = 8;

// Clips, projects and outputs one shaded polygon: into the depth-sort store
// while it collects, else filled at once as a fan of triangles, then
// outlined when the mesh mode is ON or ONLY.
void qqds3d(GlobalRecord *ctx, double *x, double *y, double *z, double *r, double *g, double *b,
            int n, int colour);
// The n edges of a closed polygon of box points in one colour; nothing
// while the depth sort collects filled cells (it outlines them itself).
void qqdl3d(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n,
            int colour);
// A plus sign at each of n box points, each in its own colour.
void qqdp3d(GlobalRecord *ctx, const double *x, const double *y, const double *z,
            const int *colours, int n);
// Fills a triangle of plot coordinates (no origin shift) in a colour value:
// pixels on raster devices and screens, the "tri" procedure on PostScript,
// the area fill elsewhere and wherever shielding, the plane projection or
// the base transformation must act on it. The arrays are work space.
void qqftri(GlobalRecord *ctx, double *x, double *y, int colour);
// Fills a projected polygon of n points as the triangles (0, 1, 2), (0, 3, 2),
// (0, 3, 4), ... through qqftri; the points stay as they are.
void fill_triangle_fan(GlobalRecord *ctx, const double *x, const double *y, int n, int colour);
// Outlines a projected polygon in a colour: the whole polygon for edge 0,
// only edge number edge (1..n, n the closing edge) otherwise; other edge
// numbers draw nothing. The colour stays current.
void outline_projected(GlobalRecord *ctx, const double *x, const double *y, int n, int edge,
                       int colour);
// 0 when shaded 3D output may go ahead, 1 after the warning that refuses it:
// no 3D axis system (35), smooth shading on a device without a raster (40)
// or, for mode 1, without an open z-buffer or image raster (115).
int qqini3d(GlobalRecord *ctx, int mode);
// 1 when the triangle (box points, taken backwards when reverse is not 0)
// faces away from the viewer, 2 when it faces the viewer or is degenerate.
int jqqbfc(const GlobalRecord *ctx, const double *x, const double *y, const double *z,
           int reverse);
// 1 when the sphere lies inside the box and no user transformation is on.
int qqcsph3d(const GlobalRecord *ctx, double x, double y, double z, double radius);

// ---- Z-buffer (z_buffer.cpp, z_buffer_triangles.cpp, z_buffer_lines.cpp) ---------------
// Pixel coordinates: x to the right, y down from the top row, as doubles;
// depths 0 (near plane) .. 1 (far plane), the depth array cleared to 2.

// Z-buffer control: mode 0 starts it (image mode, and the depth array when
// zbfmod is ON), 1 ends it, 2 resets the depths, 3 erases the picture. 0, or
// 1 after the message that refused it; a start that fails leaves nothing
// open.
int qqzzbf(GlobalRecord *ctx, int mode);
// The depth array of the thread's raster: mode 0 allocate and clear, 1 free,
// 2 clear, 3 erase the picture. 0, 1 no memory, 2 wrong state (allocate
// while it exists, anything else while it does not, or no raster).
int qqzbuf(GlobalRecord *ctx, int mode);
// Where the z-buffer's spans and lines draw: on a screen device the window
// bitmap held by image mode, else the memory raster's pixelRows (the page,
// or the transparency layer). False when there is neither.
bool z_buffer_pixels(GlobalRecord *ctx, SpanPixels &out);
// Whether the z-buffer draws through the OpenGL canvas of the current
// window (a screen device whose window is an OpenGL window, no transparency
// layer taking the drawing): OpenGL then tests the depths itself.
bool z_buffer_on_gl_window(GlobalRecord *ctx);
// Draws the lines still queued for the picture (the screen's polyline batch
// on a screen device, else the memory raster's line queue), so that they
// lie under what the z-buffer draws next.
void flush_z_buffer_picture(GlobalRecord *ctx);
// Composes the drawn pixels of the transparency layer (savedPicture) onto
// the memory raster or the window bitmap held in memory, within their
// bounding rectangle, and empties the layer; 0 (the composition needs no
// memory of its own).
int qqBlendImage(ScreenState *s);
// The bounding rectangle of the layer's pixels with non-zero alpha; an
// empty layer gives xmin = pictureWidth, ymin = pictureHeight and
// xmax = ymax = -1.
void qqGetCroppedRect(const ScreenState *s, int &xmin, int &ymin, int &xmax, int &ymax);
// Ends a z-buffer left open (kavfin).
void close_z_buffer(GlobalRecord *ctx);
// Error 115, a z-buffer routine called while no z-buffer is open.
void no_z_buffer_error(GlobalRecord *ctx);
// What zbftri and zbflin need: a 3D axis system (else warning 35) and an open
// z-buffer (else error 115).
bool z_buffer_drawing_usable(GlobalRecord *ctx);
// Tests make the depth array fail above this many pixels (0: no limit).
void set_depth_array_limit_for_testing(std::size_t pixels);

// A pixel coordinate made whole as the z-buffer walks count it: v + 0.5
// truncated toward zero, NaN as 0, kept within +-2^52 so that coordinates far
// outside the picture keep their place (and the slope they give) instead
// of being cut to the int range.
inline long long pixel_step(double v)
{
    constexpr double limit = 4503599627370496.0; // 2^52
    const double t = v + 0.5;
    if (!(t == t)) return 0;
    return static_cast<long long>(t < -limit ? -limit : (t > limit ? limit : t));
}

// The pixel position of a plot point (no origin shift) on the raster of the
// z-buffer or image mode, portrait pages turned.
void plot_to_pixels(const GlobalRecord *ctx, double x, double y, double &px, double &py);
// The indices of three values in ascending order, by one decision table for
// both; any NaN among them gives 0, 1, 2.
void qqSortTriangleFlt(const double v[3], int &i0, int &i1, int &i2);
void qqSortTriangleInt(const int v[3], int &i0, int &i1, int &i2);
// A Gouraud triangle in pixels with depths and colours 0..1 per vertex,
// depth-tested into the thread's raster; rows outside the clip are skipped
// without being walked. The reference walks every row of the triangle.
void qqztri(GlobalRecord *ctx, const double x[3], const double y[3], const double z[3],
            const double r[3], const double g[3], const double b[3]);
void qqztri_reference(GlobalRecord *ctx, const double x[3], const double y[3],
                      const double z[3], const double r[3], const double g[3], const double b[3]);
// A triangle of plot coordinates (no origin shift) with a colour value per
// corner, the colours running across it, at depth 0: in front of everything.
void qqtric(GlobalRecord *ctx, const double x[3], const double y[3], const int colours[3]);
// A depth-tested line of one pixel width between two pixel points in a
// colour value; a line pixel wins against a depth up to depthTolerance
// nearer, so that lines on a surface stay visible.
void qqzlin(GlobalRecord *ctx, const double x[2], const double y[2], int colour, const double z[2]);
// The same walking every pixel from the first end, for the tests.
void qqzlin_reference(GlobalRecord *ctx, const double x[2], const double y[2], int colour,
                      const double z[2]);
// A segment of box points clipped, projected and drawn by qqzlin.
void qqln3d(GlobalRecord *ctx, double x1, double y1, double z1, double x2, double y2, double z2,
            int colour);

// ---- Colour-index cells (colour_index_cells.cpp) ------------------------------------------
// Cells of colour indices 0..255 on the z-buffer or image raster, not depth
// tested: triangles with the index interpolated linearly, quadrangles
// bilinearly (split along the diagonal from corner 0 to corner 2).

// Plot coordinates (no origin shift) to whole pixels, then filled.
void qqtr2d(GlobalRecord *ctx, const double x[3], const double y[3], const int colours[3]);
void qquad2d(GlobalRecord *ctx, const double x[4], const double y[4], const int colours[4]);
// A triangle of whole pixels; half 1 (corners 0, 1, 2) or 2 (0, 3, 2) of a
// quadrangle, each pixel taking the quadrangle's bilinear index.
void qqdtri(GlobalRecord *ctx, const int ix[3], const int iy[3], const int colours[3]);
void qqdtri2(GlobalRecord *ctx, const int ix[4], const int iy[4], const int colours[4], int half);

// ---- Depth sort (depth_sort.cpp) -------------------------------------------------------------

// What outlines a stored polygon: a colour value, or for filled contours on
// surfaces the number of the one edge to draw. Which of the two is kept with
// the polygon, so that the painter never reads one as the other.
struct DepthSortOutline {
    int word;
    bool isEdge;
};

// Mode 0 opens the store for about n polygons (0: the default step), mode 1
// sorts, paints and frees it. 0, or 1 when the store cannot be made.
int qqzdbf(GlobalRecord *ctx, int mode, int n);
// Appends a projected polygon (plot coordinates) with its depth key; false,
// storing nothing, when there is no store or no memory for it.
[[nodiscard]] bool qqsput(GlobalRecord *ctx, const double *x, const double *y, int n,
                          double depth, int colour, DepthSortOutline outline);
// Sorts index so that keys[index[0]] <= keys[index[1]] <= ..., equal keys in
// descending index order.
void qquick(const double *keys, int *index, int n);
void release_depth_sort_store(GlobalRecord *ctx); // accepts none, may run twice

// ---- Lighting (lighting.cpp) ---------------------------------------------------------------

// The normal (P2 - P1) x (P3 - P2), of P3, P2, P1 when reverse is not 0;
// unit length unless it is shorter than 1e-35.
void qqgnvc(const double *p1, const double *p2, const double *p3, double &nx, double &ny,
            double &nz, int reverse);
// Lights a polygon with the normal of its first three vertices (qqlit3d) or
// with normals from the points (cx, cy, cz) to the vertices (qqlitn3d). The
// vertex colours become the lit ones; unless the z-buffer shades smoothly
// they are averaged, and without a z-buffer or image raster the average
// becomes the explicit colour value returned.
int qqlit3d(const GlobalRecord *ctx, const double *x, const double *y, const double *z,
            double *r, double *g, double *b, int n, int reverse);
int qqlitn3d(const GlobalRecord *ctx, const double *x, const double *y, const double *z,
             const double *cx, const double *cy, const double *cz, double *r, double *g,
             double *b, int n, int reverse);
// Exchanges the front and back colours and, with lighting on, materials:
// before and after drawing the back side of a surface or solid.
void qqmswp(GlobalRecord *ctx);

// ---- Solids (solid_output.cpp and the solid files) -----------------------------------------

// The mantle of a tube of radius r from P1 to P2 (box coordinates, len their
// distance), nsk1 segments around and nsk2 rings; pike 1 narrows it to a
// point at P2. back 1 draws the back-side pass.
void qqtube3d(GlobalRecord *ctx, const double p1[3], const double p2[3], double r, double len,
              int nsk1, int nsk2, int back, int pike);
// Symbol isym (modulo 6; -1 nothing) as a shaded solid at a box point.
void qqsym3d(GlobalRecord *ctx, int isym, double xb, double yb, double zb);

} // namespace kavrix
