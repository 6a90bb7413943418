// Contours, shadings and fields as the other folders see them: their block of
// the per-thread record and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "contour.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;
struct SeedGrid; // attached record of the stream-line seed grid
enum class ResetGroup : int;

struct ContourFields {
    int contourDrawing; // 1 while a contour routine draws its lines and labels

    // Contour labels and colours
    int contourLabelDrawing;       // 1 while a contour label is drawn (no page checks)
    double contourLabelAngleTol;   // largest change of direction where a label may start, degrees
    double contourLabelFactors[2]; // conmod: room around a label in label widths; path/chord limit
    double contourLabelGap;        // congap: gap between line and label, factor of the height
    int contourCallCount;          // contour calls in the axis system
    int contourColourCount;        // conclr: colours set, 0 the colour scale is used
    int contourColours[256];       // conclr: colour index of each level, caller's numbering
    // 1..3: the edge of a filled 3D contour piece that lies on a level; -1
    // no such edge; 0 outside a filled 3D contour.
    int contourPolygonKind;
    int shadeCharacters;           // shdcha: 1 outline characters are filled
    char contourLabelText[21];     // conlab: text of CONL labels, up to 20 characters

    // Gridding of scattered data
    int gridIterX;     // mdfmat: window half-width in grid steps, X
    int gridIterY;     // mdfmat: window half-width in grid steps, Y
    double gridWeight; // mdfmat: weight exponent, > 0

    // Stream lines
    int streamIntegrator;      // stmmod INTE: 0 EULE, 1 RK2, 2 RK4
    int streamMaxPoints;       // stmopt POIN: points per half line
    int streamCloseTest;       // stmmod CLOS: 1 closed lines are detected
    int streamCloseMinPoints;  // stmopt CLOS: points before the closing test
    int streamArrows;          // stmmod ARRO: 1 arrows along the lines
    int streamArrowCode;       // stmopt ARRO: arrow code of line arrows
    int streamTubeSegments;    // stmopt STRE: candidate seeds around 3D line points
    double streamStep;         // stmval STEP: step as a fraction of the X range
    double streamSeparation;   // stmval DIST: line distance as a fraction of the X range
    double streamTestFactor;   // stmval TEST: stop distance as a fraction of the line distance
    double streamCloseFactor;  // stmval CLOS: closing distance as a fraction of the X range
    double streamArrowSpacing; // stmval ARRO: arrow spacing as a fraction of the X axis
    int licHits;               // stmopt HITS: values after which a cell is no seed
    int licKernelLength;       // stmopt LICL: points on each side of the window centre
    int licMaxReuse;           // stmopt LICM: points of each half line that get a value
    int licFast;               // licmod FAST: 1 traced lines serve the cells along them
    int licScale;              // licmod SCAL: 1 results weighted by vector length
    double licStreamLength;    // stmval LICS: tracer step in grid cells

    SeedGrid *seedGrid;
};

void release_contour_records(GlobalRecord *ctx);

// ---- Arrows -------------------------------------------------------------------------------

// Kinds of arrow: head lengths in plot units; head lengths in hundredths of
// the arrow's length; stream-line marks (no full-length shaft, and the
// symbol size as the two-stroke head's length).
inline constexpr int kAbsoluteArrow = 0;
inline constexpr int kRelativeArrow = 1;
inline constexpr int kStreamArrow = 2;

// Draws one arrow from (x1, y1) to (x2, y2), plot coordinates without the
// origin shift. code -1: shaft and a two-stroke head of arrowAngle and
// arrowLength; else up to four digits: head width, head length, head form
// 0..5 and heads 0..3 (warning 2 with a bad form or head digit; a code
// below -1 has no head: the full shaft alone, nothing for a stream-line
// arrow). noShaft 1: the caller has drawn the shaft. Nothing for an
// arrow shorter than 0.001 in both directions. Heads take arrowColour when
// it is 0 or more; colour and shading pattern are restored.
void qqvec(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int code, int kind,
           int noShaft);

// One arrow between two box points of the 3D axis system: code -2 a 3D
// shaft and a lit cone as head, any other code the 2D arrow of that code
// between the projected points. The user transformation applies once.
void qqvec3(GlobalRecord *ctx, double x1, double y1, double z1, double x2, double y2, double z2,
            int code, int kind);

// The contour block's plot defaults (resall) and its part of reset.
void fill_contour_plot_defaults(const GlobalRecord *ctx, ContourFields &out);
void reset_contour_group(GlobalRecord *ctx, ResetGroup group);

} // namespace kavrix
