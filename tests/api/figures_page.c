/* The figure pages of the demo (examples/figure_pages.h) for the readers'
 * checks, with the places where ink must and must not be, computed here
 * from the geometry the pages use: circles and their centres, the polar
 * grid and curve, the Smith chart's circles, figures in plot and user
 * coordinates, the base transformation's image of a rectangle, and the
 * staffs and pennants of wind barbs.
 * Usage: figures_page DEVICE FILE EXPECTED; EXPECTED receives one line
 * "page ink|blank x y" per place, in plot units. */
#include <math.h>
#include <stdio.h>

#include "figure_pages.h"
#include "measured_page.h"

static FILE *expected;
static const double pi = 3.14159265358979;

static void at(int page, const char *kind, double x, double y)
{
    fprintf(expected, "%d %s %.2f %.2f\n", page, kind, x, y);
}

/* Ink on the circle of radius r about (cx, cy) at angles from the first,
 * n of them, step degrees apart. */
static void on_circle(int page, double cx, double cy, double r, double first, int n, double step)
{
    int i;
    for (i = 0; i < n; ++i) {
        const double a = (first + i * step) * pi / 180;
        at(page, "ink", cx + r * cos(a), cy - r * sin(a));
    }
}

static void polar_places(void)
{
    const double cx = POLAR_X + POLAR_SIDE / 2, cy = POLAR_Y - POLAR_SIDE / 2;
    const double unit = (POLAR_SIDE - 1) / 20.0; /* plot units per radius unit */
    const double a = 10 * pi / 180, r = 5 + 3 * cos(3 * a);
    on_circle(1, cx, cy, POLAR_SIDE / 2, 22.5, 8, 45);            /* the angle axis */
    on_circle(1, cx, cy, floor(3 * unit + 0.5), 45, 4, 90);       /* a grid circle */
    on_circle(1, cx, cy, POLAR_SIDE / 2 + 160, 45, 4, 90);        /* the months */
    at(1, "ink", cx + r * unit * cos(a), cy - r * unit * sin(a)); /* the curve */
    at(1, "blank", cx + 510 * cos(a), cy - 510 * sin(a));
}

/* A reflection coefficient (u, v) of the Smith chart on the page. */
static void smith_at(const char *kind, double u, double v)
{
    const double f = (SMITH_SIDE - 1) / 2.0;
    at(2, kind, SMITH_X + (u + 1) * f, SMITH_Y - (v + 1) * f);
}

static void smith_places(void)
{
    on_circle(2, SMITH_X + SMITH_SIDE / 2, SMITH_Y - SMITH_SIDE / 2, SMITH_SIDE / 2, 22.5, 8, 45);
    smith_at("ink", 0.5, 0.5);  /* on the resistance circle of 1 */
    smith_at("ink", 0.2, 0.4);  /* where the reactance 1 crosses it */
    smith_at("ink", 0.5, -0.5); /* the resistance circle of 1 below */
    smith_at("blank", -0.5, 0.1);
}

static void figure_places(void)
{
    const double unit = (USER_SIDE - 1) / 10.0;
#define UX(x) (USER_X + (x)*unit)
#define UY(y) (USER_Y - (y)*unit)
    on_circle(3, 250, 250, 150, 45, 4, 90);
    at(3, "ink", 650, 550); /* rectan's edges */
    at(3, "ink", 799, 675);
    at(3, "blank", 650, 675);
    at(3, "ink", 300, 1100);                                                    /* recfll */
    at(3, "ink", 1100, 960);                                                    /* sector */
    at(3, "blank", 1100, 1060);                                                 /* its hole */
    at(3, "ink", 250 - 75 * cos(15 * pi / 180), 700 - 75 * sin(15 * pi / 180)); /* pie */
    at(3, "blank", 325, 700);                                       /* its missing slice */
    on_circle(3, UX(2), UY(8), floor(1.5 * unit + 0.5), 45, 4, 90); /* rlcirc */
    at(3, "ink", UX(5), UY(5));                                     /* rlrec's top edge */
    at(3, "ink", UX(4), UY(4.25));                                  /* its left edge */
    at(3, "blank", UX(5), UY(4.25));
    at(3, "ink", UX(8.5), UY(4));                     /* rlpoin */
    at(3, "ink", UX(2) + unit, UY(1.5) - 0.2 * unit); /* rlsec */
#undef UX
#undef UY
}

/* A page point as the base transformation of the page moves it: turned
 * about the turn's centre (anticlockwise on the page), shifted, scaled. */
static void transformed_at(const char *kind, double x, double y)
{
    const double t = TURN_DEGREES * pi / 180, c = cos(t), s = sin(t);
    const double dx = x - TURN_X, dy = y - TURN_Y;
    const double tx = TURN_X + dx * c + dy * s + SHIFT_X, ty = TURN_Y - dx * s + dy * c;
    at(4, kind, tx * TURN_SCALE, ty * TURN_SCALE);
}

static void transformed_places(void)
{
    transformed_at("ink", 1484, 850); /* the rectangle's edges */
    transformed_at("ink", 1484, 1249);
    transformed_at("ink", 1184, 1050);
    transformed_at("ink", 1783, 1050);
    transformed_at("ink", TURN_X + 150, TURN_Y);     /* the circle */
    transformed_at("ink", TURN_X + 40, TURN_Y - 40); /* the pie */
    transformed_at("blank", TURN_X + 75, TURN_Y + 75);
}

/* The staff's middle of each barb (none for calm), and the pennant of 50. */
static void wind_places(void)
{
    int i, j;
    for (i = 0; i < 6; ++i) {
        for (j = 0; j < 4; ++j) {
            const int k = 4 * i + j;
            const double a = 15.0 * k * 3.1415927 / 180;
            const double x = 300 + 400 * i, y = 350 + 350 * j;
            at(5, k == 0 ? "blank" : "ink", x + 125 * sin(a), y - 125 * cos(a));
            if (k == 10) {
                const double u = 12, v = -250 + 4; /* inside the pennant */
                at(5, "ink", x + u * cos(a) - v * sin(a), y + u * sin(a) + v * cos(a));
            }
        }
    }
}

int main(int argc, char **argv)
{
    if (argc < 4) return 2;
    expected = open_measured_page(argv);
    if (expected == NULL) return 1;
    figure_pages();
    kavfin();
    polar_places();
    smith_places();
    figure_places();
    transformed_places();
    wind_places();
    fclose(expected);
    return 0;
}
