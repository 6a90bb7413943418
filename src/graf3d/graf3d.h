// 3D graphics as the other folders see it: its block of the per-thread record
// and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "graf3d.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;
struct DepthSortStore; // attached record of the depth-sort path
struct PlyStore;       // attached record of the PLY collector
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
    double viewPoint[3];  // view point: as view3d gave it, box coordinates once graf3d ran
    int solidRotationOn[3]; // 1 where solids are rotated about X, Y, Z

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
    int depthSortOn;      // dbfmod: 1 the depth sort may be used
    double zBufferScale;  // zbfscl: raster resolution factor on PostScript and PDF pages
    int zBufferDepthOn;   // zbfmod: 1 the z-buffer has a depth array
    int zBufferImageMode; // 1 while the z-buffer draws through an image-mode raster
    int noWhiteMask;      // 1 white is kept in placed z-buffer rasters
    int transparencyAuto; // tprmod FIGU: 1 figures are drawn transparently
    int transparencyBack; // tprmod BACK: 0 OPAQ, 1 NOOP
    int transparencyOn;   // nesting count of open transparent sections
    int transparencyAlpha; // tprval: opacity 0..255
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

// The lit colour of a point (x, y, z) with the unit normal (nx, ny, nz), box
// coordinates: the global ambient light and every light that is on, with the
// front material; each component in 0..1.
void qqglit(const GlobalRecord *ctx, double x, double y, double z, double nx, double ny,
            double nz, double &r, double &g, double &b);
void release_graf3d_records(GlobalRecord *ctx);

// The 3D block's plot defaults (resall) and its part of reset.
void fill_graf3d_plot_defaults(const GlobalRecord *ctx, Graf3dFields &out);
void reset_graf3d_group(GlobalRecord *ctx, ResetGroup group);

} // namespace kavrix
