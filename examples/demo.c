/* The Kavrix demo: writes its plots into the folder given as the first
 * argument (default "kavrix-demo") and says where they are. */
#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "chart_pages.h"
#include "contour_pages.h"
#include "figure_pages.h"
#include "formula_pages.h"
#include "kavrix.h"

/* Opens a plot on the device, replacing the file (none for a screen),
 * without the end-of-plot protocol. */
static void open_plot(const char *device, const char *file)
{
    metafl(device);
    if (file != NULL) setfil(file);
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
}

/* A small picture: lines in several colours, styles and widths, clipped by a
 * window, written in one of the vector or raster formats. */
static void lines_picture_body(void)
{
    int i;
    clpwin(300, 300, 2369, 1499);
    for (i = 0; i < 8; ++i) {
        setclr(30 + 30 * i);
        lintyp(i);
        linwid(1 + 3 * (i % 3));
        line(100, 350 + 180 * i, 2869, 150 + 200 * i);
    }
    linwid(1);
    solid();
    color("RED");
    pagera();
}

static void lines_picture(const char *device, const char *file)
{
    open_plot(device, file);
    lines_picture_body();
    kavfin();
}

/* A titled, gridded axis system with named axes and a logarithmic Y axis
 * that carries decade ticks and powers of ten. */
static void axis_picture(const char *device, const char *file)
{
    open_plot(device, file);
    name("Frequency in kHz", "X");
    name("Amplitude", "Y");
    titlin("Response of the filter", 1);
    titlin("measured at room temperature", 3);
    axsscl("LOG", "Y");
    labels("LOG", "Y");
    digits(-1, "Y");
    ticks(9, "Y");
    graf(0, 10, 0, 1, -2, 2, -2, 1);
    grid(1, 1);
    title();
    endgrf();
    kavfin();
}

/* Charts: curves with symbols, a spline and error bars under a legend;
 * grouped, labelled bars; a flat and a tilted pie. */
static void charts_picture(const char *device, const char *file)
{
    open_plot(device, file);
    chart_pages();
    kavfin();
}

/* Round axis systems and figures: a polar plot, a Smith chart, every figure
 * in plot and user coordinates, a transformed page and wind barbs. */
static void figures_picture(const char *device, const char *file)
{
    open_plot(device, file);
    figure_pages();
    kavfin();
}

/* Contour lines: circles of a grid, the same labelled with their levels,
 * and the circles of a triangulated surface labelled with a text. */
static void contours_picture(const char *device, const char *file)
{
    open_plot(device, file);
    contour_pages();
    kavfin();
}

/* Formulas: scripts, fractions, roots, limits, brackets, Greek letters,
 * symbols and accents in three fonts. */
static void formula_picture(const char *device, const char *file)
{
    open_plot(device, file);
    formula_page();
    kavfin();
}

/* The height of the surface page: two waves crossing. */
static double waves(double x, double y)
{
    return 2 * sin(x) * cos(y / 2);
}

/* A 3D axis system seen from the front left, its box, and the hidden-line
 * grid of a function of X and Y. */
static void surface_picture(const char *device, const char *file)
{
    open_plot(device, file);
    titlin("Hidden-line surface of 2 sin(x) cos(y/2)", 2);
    axspos(700, 1950);
    axslen(1500, 1500);
    name("X", "X");
    name("Y", "Y");
    name("Z", "Z");
    view3d(-5, -5, 4, "ABS");
    graf3d(0, 6, 0, 1, 0, 6, 0, 1, -2, 2, -2, 1);
    box3d();
    surfun(waves, 1, 0.1, 1, 0.1);
    title();
    endgrf();
    kavfin();
}

/* The waves on a 40 by 40 grid, for the lit surface pages. */
enum { WAVES_GRID = 40 };
static double waves_x[WAVES_GRID], waves_z[WAVES_GRID * WAVES_GRID];

static void waves_grid(void)
{
    const int n = WAVES_GRID;
    for (int i = 0; i < n; ++i) waves_x[i] = 6.0 * i / (n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) waves_z[i * n + j] = waves(waves_x[i], waves_x[j]);
}

/* A page with the 3D axis system of the waves, its box and a light beside
 * the view point; the back sides are drawn too. */
static void open_lit_waves(const char *device, const char *file, const char *heading)
{
    waves_grid();
    open_plot(device, file);
    titlin(heading, 2);
    axspos(700, 1950);
    axslen(1500, 1500);
    view3d(-5, -5, 4, "ABS");
    graf3d(0, 6, 0, 1, 0, 6, 0, 1, -2, 2, -2, 1);
    box3d();
    light("ON");
    litpos(1, -3, -6, 6, "ABS");
    shdmod("OFF", "CULL");
}

static void close_lit_waves(void)
{
    title();
    endgrf();
    kavfin();
}

/* The waves as a lit shaded surface, coloured by height and painted from
 * back to front. */
static void shaded_surface_picture(const char *device, const char *file)
{
    open_lit_waves(device, file, "Lit shaded surface of 2 sin(x) cos(y/2)");
    surshd(waves_x, WAVES_GRID, waves_x, WAVES_GRID, waves_z);
    close_lit_waves();
}

/* The waves again, lit and smoothly shaded through the depth test of an
 * OpenGL window (metafl "GL"), saved from the window as a PNG file. The
 * window is drawn but not shown (x11mod PIXM): OpenGL windows need no
 * display. */
static void gl_window_picture(const char *file)
{
    x11mod("PIXM");
    winsiz(800, 566);
    imgfmt("RGB");
    open_lit_waves("GL", NULL, "Lit waves in an OpenGL window");
    shdmod("SMOOTH", "SURFACE");
    surshd(waves_x, WAVES_GRID, waves_x, WAVES_GRID, waves_z);
    title();
    endgrf();
    rpng(file);
    kavfin();
    imgfmt("IND");
    x11mod("STOR");
}

/* The same waves with filled contours: bands of height between eight
 * levels, their borders outlined along the levels. */
static void surface_contours_picture(const char *device, const char *file)
{
    enum { nlev = 8 };
    double levels[nlev];
    for (int k = 0; k < nlev; ++k) levels[k] = -2.0 + 0.5 * k; /* -2 .. 1.5 */
    open_lit_waves(device, file, "Filled contours on the surface of 2 sin(x) cos(y/2)");
    surmsh("ON");
    conshd3d(waves_x, WAVES_GRID, waves_x, WAVES_GRID, waves_z, levels, nlev);
    close_lit_waves();
}

/* Lit solids in one depth sort: a sphere, a torus, a cone, an icosahedron,
 * a pyramid and a solid arrow, each hiding what lies behind it. */
static void solids_picture(const char *device, const char *file)
{
    open_plot(device, file);
    titlin("Lit 3D solids", 2);
    axspos(700, 1950);
    axslen(1500, 1500);
    view3d(-5, -6, 4, "ABS");
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    box3d();
    light("ON");
    dbfini();
    sphe3d(3, 3, 6, 2, 32, 16);
    torus3d(7, 7, 3, 1, 3, 1.5, 0, 360, 32, 16);
    cone3d(7, 2.5, 0.5, 1.5, 4, 4, 32, 4);
    plat3d(3, 7, 7, 2.5, "ICOS");
    pyra3d(2, 8, 0.5, 3, 3, 3, 4);
    vecopt(0.3, "LENG");
    vectr3(0.2, -0.6, 0.8, 0.8, -0.2, 0.9, -2);
    dbffin();
    title();
    endgrf();
    kavfin();
}

/* Map axis systems: a Mercator world map and an orthographic globe, with
 * meridians, parallels and degree labels. */
static void map_picture(const char *device, const char *file)
{
    open_plot(device, file);
    labels("MAP", "XY");
    labdig(-1, "XY");
    axspos(300, 1100);
    axslen(1200, 800);
    projct("MERC");
    grafmp(-180, 180, -180, 90, -80, 80, -80, 40);
    gridmp(1, 1);
    endgrf();
    axspos(1800, 1300);
    axslen(1000, 1000);
    projct("ORTH");
    grafmp(-180, 180, -180, 30, -90, 90, -90, 30);
    gridmp(1, 1);
    endgrf();
    kavfin();
}

/* The world from the library's map data: a Winkel tripel map with shaded
 * land, sea and borders, the countries of Europe in their own colours on a
 * conformal cone, the logo in the lower right corner and its picture in the
 * lower left. */
static void world_picture(const char *device, const char *file)
{
    enum { NEUROPE = 8 };
    static const int codes[NEUROPE] = {7, 8, 13, 21, 24, 18, 42, 17};
    static const int patterns[NEUROPE] = {16, 16, 16, 16, 16, 16, 16, 16};
    static const double rgb[NEUROPE][3] = {{0.3, 0.4, 0.9}, {0.9, 0.8, 0.2}, {0.2, 0.7, 0.3},
                                           {0.9, 0.4, 0.2}, {0.6, 0.3, 0.7}, {0.9, 0.3, 0.4},
                                           {0.5, 0.7, 0.8}, {0.4, 0.6, 0.2}};
    int colours[NEUROPE];
    int i;

    open_plot(device, file);
    labels("MAP", "XY");
    labdig(-1, "XY");
    axspos(150, 1300);
    axslen(1700, 850);
    projct("WINK");
    grafmp(-180, 180, -180, 90, -90, 90, -90, 30);
    setrgb(0.75, 0.85, 1.0);
    shdmap("SEA");
    setrgb(0.85, 0.8, 0.6);
    shdmap("LAND");
    color("FORE");
    mapopt("BOTH", "WORL");
    world();
    gridmp(1, 1);
    endgrf();

    for (i = 0; i < NEUROPE; ++i) colours[i] = intrgb(rgb[i][0], rgb[i][1], rgb[i][2]);
    axspos(2000, 1300);
    axslen(850, 850);
    projct("CONF");
    grafmp(-15, 45, -10, 10, 35, 70, 40, 10);
    shdeur(codes, patterns, colours, NEUROPE);
    color("FORE");
    world();
    endgrf();
    zlgsiz(200);
    urnepl(2);
    voklogo(150, 1550, 150, "TEXT");
    kavfin();
}

/* A colour axis system: a function of X and Y shown as coloured rectangles,
 * one per grid point, with the colour bar of its values beside the system. */
static void colour_picture(const char *device, const char *file)
{
    enum { NX = 81, NY = 61 };
    static double x[NX * NY], y[NX * NY], z[NX * NY];
    int i, j, n = 0;
    for (i = 0; i < NX; ++i) {
        for (j = 0; j < NY; ++j) {
            x[n] = -2.0 + 4.0 * i / (NX - 1);
            y[n] = -1.5 + 3.0 * j / (NY - 1);
            z[n] = x[n] * exp(-x[n] * x[n] - y[n] * y[n]);
            ++n;
        }
    }
    open_plot(device, file);
    titlin("z = x exp(-x^2 - y^2)", 2);
    name("X axis", "X");
    name("Y axis", "Y");
    name("Z", "Z");
    labdig(2, "Z");
    autres(NX, NY);
    graf3(-2.0, 2.0, -2.0, 1.0, -1.5, 1.5, -1.5, 0.5, -0.5, 0.5, -0.5, 0.25);
    curve3(x, y, z, n);
    color("FORE");
    title();
    endgrf();
    kavfin();
}

/* The colour picture in the memory raster alone (VIRT writes no file),
 * exported as raster PostScript and raster PDF pages. */
static void raster_pages(void)
{
    imgfmt("RGB");
    metafl("VIRT");
    kavini();
    errmod("PROT", "OFF");
    lines_picture_body();
    filmod("DELETE");
    expimg("lines_raster.ps", "PS");
    expimg("lines_raster.pdf", "PDF");
    kavfin();
    imgfmt("IND");
}

/* Filled areas in every shading pattern, a region that shields lines, and
 * thick lines with each cap, written as PostScript or EPS. */
static void areas_picture(const char *device, const char *file)
{
    static const char *caps[] = {"CUT", "ROUN", "LONG"};
    int i;
    psmeta("%%Title: Kavrix areas", "INFO");
    open_plot(device, file);
    for (i = 0; i < 18; ++i) {
        int x = 150 + 150 * i;
        int xs[4], ys[4];
        xs[0] = x, xs[1] = x + 120, xs[2] = x + 120, xs[3] = x;
        ys[0] = 200, ys[1] = 200, ys[2] = 500, ys[3] = 500;
        setclr(20 + 12 * i);
        shdpat(i);
        areaf(xs, ys, 4);
    }
    color("FORE");
    shlcir(1500, 1100, 150);
    for (i = 0; i < 7; ++i) line(600, 800 + 100 * i, 2400, 800 + 100 * i);
    linwid(40);
    for (i = 0; i < 3; ++i) {
        lncap(caps[i]);
        line(300 + 800 * i, 1800, 800 + 800 * i, 1800);
    }
    kavfin();
}

int main(int argc, char **argv)
{
    const char *folder = argc > 1 ? argv[1] : "kavrix-demo";
    FILE *info;

    if (mkdir(folder, 0777) != 0 && errno != EEXIST) {
        fprintf(stderr, "Kavrix demo: cannot create %s: %s\n", folder, strerror(errno));
        return 1;
    }
    if (chdir(folder) != 0) {
        fprintf(stderr, "Kavrix demo: cannot enter %s: %s\n", folder, strerror(errno));
        return 1;
    }
    /* The first file written tells whether the plots can be (a read-only
     * folder, another user's). */
    info = fopen("version.txt", "w");
    if (info == NULL) {
        fprintf(stderr, "Kavrix demo: cannot write into %s: %s\n", folder, strerror(errno));
        return 1;
    }
    fprintf(info, "Kavrix %.1f patch level %d\n", getver(), getplv());
    fclose(info);
    lines_picture("GKSL", "lines.met");
    lines_picture("HPGL", "lines.hpg");
    lines_picture("JAVA", "Lines.java");
    lines_picture("PS", "lines.ps");
    areas_picture("POST", "areas.ps");
    areas_picture("EPS", "areas.eps");
    lines_picture("PDF", "lines.pdf");
    lines_picture("SVG", "lines.svg");
    lines_picture("IPE", "lines.ipe");
    cgmver(4);
    lines_picture("CGM", "lines.cgm");
    wmfmod("PLAC", "FORM");
    lines_picture("WMF", "lines.wmf");
    lines_picture("EMF", "lines.emf");
    lines_picture("PNG", "lines.png");
    imgfmt("RGB"); /* 24-bit pixels instead of colour-table indices */
    lines_picture("PNG", "lines_rgb.png");
    imgfmt("IND");
    lines_picture("GIF", "lines.gif");
    lines_picture("BMP", "lines.bmp");
    lines_picture("TIFF", "lines.tif");
    lines_picture("PPM", "lines.ppm");
    imgfmt("BIL"); /* one bit per pixel */
    lines_picture("TIFF", "lines_bilevel.tif");
    imgfmt("IND");
    raster_pages();
    axis_picture("PS", "axes.ps");
    charts_picture("PS", "charts.ps");
    figures_picture("PS", "figures.ps");
    figures_picture("PDF", "figures.pdf");
    contours_picture("PS", "contours.ps");
    contours_picture("PDF", "contours.pdf");
    formula_picture("PS", "formulas.ps");
    surface_picture("PS", "surface.ps");
    surface_picture("PDF", "surface.pdf");
    shaded_surface_picture("PS", "shaded_surface.ps");
    shaded_surface_picture("PDF", "shaded_surface.pdf");
    shaded_surface_picture("SVG", "shaded_surface.svg");
    gl_window_picture("gl_window.png");
    surface_contours_picture("PS", "surface_contours.ps");
    surface_contours_picture("PDF", "surface_contours.pdf");
    solids_picture("PS", "solids.ps");
    solids_picture("PDF", "solids.pdf");
    map_picture("PDF", "maps.pdf");
    world_picture("PDF", "world.pdf");
    imgfmt("RGB");
    world_picture("PNG", "world.png");
    imgfmt("IND");
    formula_picture("PNG", "formulas.png");
    imgfmt("RGB");
    colour_picture("PNG", "colours.png");
    colour_picture("GIF", "colours.gif"); /* true colours reduced to 256 */
    imgfmt("IND");
    colour_picture("PDF", "colours.pdf");
    printf("Kavrix demo: output written to %s\n", folder);
    return 0;
}
