/* The demo's contour pages (examples/contour_pages.h) for the readers'
 * checks: the circles every page's lines must follow, ink on the thin and
 * thick circles, paper between them, and on the labelled pages text near
 * the circles and nowhere else.
 * Usage: contour_page DEVICE FILE EXPECTED; EXPECTED receives lines
 * "page ink|blank x y", "page ring cx cy r" (a circle the page's lines
 * follow), "page near band x1 y1 x2 y2" (every ink inside the box lies
 * within band of a ring) and "page text count x1 y1 x2 y2" (at least count
 * pixels of ink inside the box lie off the rings), in plot units. */
#include <math.h>
#include <stdio.h>

#include "contour_pages.h"
#include "measured_page.h"

static FILE *expected;
static const double pi = 3.14159265358979;
/* The axis system's centre and its plot units per unit of X and Y. */
static const double cx = CONTOUR_X + (CONTOUR_SIDE - 1) / 2.0;
static const double cy = CONTOUR_Y - (CONTOUR_SIDE - 1) / 2.0;
static const double per_unit = (CONTOUR_SIDE - 1) / 2.0;

static void at(int page, const char *kind, double r, double degrees)
{
    const double a = degrees * pi / 180;
    fprintf(expected, "%d %s %.2f %.2f\n", page, kind, cx + r * per_unit * cos(a),
            cy - r * per_unit * sin(a));
}

/* The inside of the axis system, clear of the axis lines and ticks. */
static void box(int page, const char *kind, double value)
{
    const double margin = 40;
    fprintf(expected, "%d %s %g %.2f %.2f %.2f %.2f\n", page, kind, value, CONTOUR_X + margin,
            CONTOUR_Y - CONTOUR_SIDE + 1 + margin, CONTOUR_X + CONTOUR_SIDE - 1 - margin,
            CONTOUR_Y - margin);
}

int main(int argc, char **argv)
{
    int page, k, i;
    if (argc < 4) return 2;
    expected = open_measured_page(argv);
    if (expected == NULL) return 1;
    contour_pages();
    kavfin();
    for (page = 1; page <= 3; ++page)
        for (k = 0; k < CONTOUR_RINGS; ++k)
            fprintf(expected, "%d ring %.2f %.2f %.2f\n", page, cx, cy,
                    contour_radii[k] * per_unit);
    /* Page 1: every circle drawn all round, the thick one included, paper
     * between them; no ink off the circles (the thick one is 3 units wide,
     * the grid's interpolation keeps within a per_unit). */
    for (i = 0; i < 8; ++i) {
        for (k = 0; k < CONTOUR_RINGS; ++k) at(1, "ink", contour_radii[k], 22.5 + 45 * i);
        at(1, "blank", 0.45, 22.5 + 45 * i);
        at(1, "blank", 0.75, 22.5 + 45 * i);
        at(1, "blank", 0.1, 22.5 + 45 * i);
    }
    box(1, "near", 6);
    /* Pages 2 and 3: labels beside their circles, none away from them. A
     * label is centred on the chord of its stretch, which leaves the arc by
     * up to 25 units on the smallest circle, and reaches half a character
     * height (18 units) further. */
    box(2, "near", 60);
    box(2, "text", 200);
    box(3, "near", 60);
    box(3, "text", 200);
    for (i = 0; i < 8; ++i) {
        at(2, "blank", 0.45, 22.5 + 45 * i);
        at(3, "blank", 0.45, 22.5 + 45 * i);
    }
    fclose(expected);
    return 0;
}
