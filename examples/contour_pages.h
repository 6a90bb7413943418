/* Three pages of contour lines through the C API, drawn into the open plot:
 * the circles of z = x^2 + y^2 over a grid, one of them thick and red; the
 * same circles labelled with their levels in blue; and the circles of the
 * same surface given as triangles, labelled with a text. The demo writes
 * them, and the API tests have readers look at them at the places the
 * constants below give. */
#ifndef KAVRIX_EXAMPLES_CONTOUR_PAGES_H
#define KAVRIX_EXAMPLES_CONTOUR_PAGES_H

#include "kavrix.h"

/* Each page's axis system: a square of 1600 at (700, 1900), -1..1 both ways. */
enum { CONTOUR_X = 700, CONTOUR_Y = 1900, CONTOUR_SIDE = 1600 };
/* The grid of the surface, and the radii of the circles drawn. */
enum { CONTOUR_GRID = 41, CONTOUR_RINGS = 3, TRIANGLE_GRID = 21 };
static const double contour_radii[CONTOUR_RINGS] = {0.3, 0.6, 0.9};

static double contour_grid_x[CONTOUR_GRID], contour_grid_z[CONTOUR_GRID * CONTOUR_GRID];

static void contour_surface(void)
{
    int i, j;
    for (i = 0; i < CONTOUR_GRID; ++i) contour_grid_x[i] = -1.0 + 2.0 * i / (CONTOUR_GRID - 1);
    for (i = 0; i < CONTOUR_GRID; ++i)
        for (j = 0; j < CONTOUR_GRID; ++j)
            contour_grid_z[i * CONTOUR_GRID + j] = contour_grid_x[i] * contour_grid_x[i] +
                                                   contour_grid_x[j] * contour_grid_x[j];
}

static void contour_axes(const char *heading)
{
    axspos(CONTOUR_X, CONTOUR_Y);
    axslen(CONTOUR_SIDE, CONTOUR_SIDE);
    name("X", "X");
    name("Y", "Y");
    titlin(heading, 1);
    graf(-1.0, 1.0, -1.0, 0.5, -1.0, 1.0, -1.0, 0.5);
    title();
}

static void contour_circles_page(int labelled)
{
    int k;
    contour_axes(labelled ? "Circles of x^2 + y^2, labelled" : "Circles of x^2 + y^2");
    if (labelled) {
        labels("FLOAT", "CONTUR");
        labdig(2, "CONTUR");
        labclr(intrgb(0.0, 0.0, 1.0), "CONTUR");
    }
    for (k = 0; k < CONTOUR_RINGS; ++k) {
        const double r = contour_radii[k];
        if (!labelled && k == 1) {
            color("RED");
            thkcrv(3);
        }
        contur(contour_grid_x, CONTOUR_GRID, contour_grid_x, CONTOUR_GRID, contour_grid_z, r * r);
        color("FORE");
        thkcrv(1);
    }
    labels("NONE", "CONTUR");
    endgrf();
}

/* The surface over a grid of 21 by 21 points, two triangles per cell. */
static void contour_triangles_page(void)
{
    enum { N = TRIANGLE_GRID, POINTS = N * N, TRIANGLES = 2 * (N - 1) * (N - 1) };
    static double x[POINTS], y[POINTS], z[POINTS];
    static int i1[TRIANGLES], i2[TRIANGLES], i3[TRIANGLES];
    int i, j, t = 0, k;
    for (i = 0; i < N; ++i) {
        for (j = 0; j < N; ++j) {
            x[i * N + j] = -1.0 + 2.0 * i / (N - 1);
            y[i * N + j] = -1.0 + 2.0 * j / (N - 1);
            z[i * N + j] = x[i * N + j] * x[i * N + j] + y[i * N + j] * y[i * N + j];
        }
    }
    for (i = 0; i + 1 < N; ++i) {
        for (j = 0; j + 1 < N; ++j) {
            const int a = i * N + j + 1, b = a + N, c = b + 1, d = a + 1;
            i1[t] = a, i2[t] = b, i3[t++] = c;
            i1[t] = a, i2[t] = c, i3[t++] = d;
        }
    }
    contour_axes("Circles of triangles, labelled with a text");
    labels("CONLAB", "CONTUR");
    conlab("Ring");
    for (k = 0; k < CONTOUR_RINGS; ++k)
        contri(x, y, z, POINTS, i1, i2, i3, TRIANGLES, contour_radii[k] * contour_radii[k]);
    labels("NONE", "CONTUR");
    endgrf();
}

static void contour_pages(void)
{
    contour_surface();
    contour_circles_page(0);
    newpag();
    contour_circles_page(1);
    newpag();
    contour_triangles_page();
}

#endif
