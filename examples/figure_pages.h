/* Five pages of round axis systems and figures through the C API, drawn into
 * the open plot: a polar plot with its grid and a further angle axis; a
 * Smith chart with resistance and reactance curves; every figure in plot
 * coordinates beside its twin in user coordinates; a page drawn turned,
 * shifted and scaled by the base transformation; a field of wind barbs and
 * arrows. The demo writes them, and the API tests have readers look at them
 * at the places the constants below give. */
#ifndef KAVRIX_EXAMPLES_FIGURE_PAGES_H
#define KAVRIX_EXAMPLES_FIGURE_PAGES_H

#include <math.h>

#include "kavrix.h"

/* The polar system: a square of 1400 at (400, 1700), radius end 10. */
enum { POLAR_X = 400, POLAR_Y = 1700, POLAR_SIDE = 1400 };
/* The Smith chart: a square of 1600 at (600, 1800). */
enum { SMITH_X = 600, SMITH_Y = 1800, SMITH_SIDE = 1600 };
/* The user-coordinate half of the figure page: 0..10 on 1101 units. */
enum { USER_X = 1650, USER_Y = 1800, USER_SIDE = 1101 };
/* The base transformation: a turn of 30 degrees about (1484, 1050), then a
 * shift of 300 to the right and a scaling of 0.8 about the page corner. */
enum { TURN_X = 1484, TURN_Y = 1050, SHIFT_X = 300 };
#define TURN_DEGREES 30.0
#define TURN_SCALE 0.8

static void polar_page(void)
{
    double r[181], a[181];
    int i;
    for (i = 0; i <= 180; ++i) {
        a[i] = i * 3.14159265358979 / 90;
        r[i] = 5 + 3 * cos(3 * a[i]);
    }
    axspos(POLAR_X, POLAR_Y);
    axslen(POLAR_SIDE, POLAR_SIDE);
    name("Radius", "X");
    name("Angle in degrees", "Y");
    labdig(-1, "X");
    labdig(-1, "Y");
    titlin("A polar plot: r = 5 + 3 cos 3a", 1);
    grafp(10.0, 0.0, 2.0, 0.0, 30.0);
    title();
    color("GRAY");
    grdpol(2, 12);
    color("RED");
    curve(r, a, 181);
    color("BLUE");
    ypolar(0.0, 12.0, 0.0, 1.0, "Months", 160);
    color("FORE");
    endgrf();
}

static void smith_page(void)
{
    static const double zre[6] = {0.0, 0.2, 0.5, 1.0, 2.0, 5.0};
    static const double zim[9] = {-5.0, -2.0, -1.0, -0.5, 0.0, 0.5, 1.0, 2.0, 5.0};
    double x[50], y[50];
    int i;
    for (i = 0; i < 50; ++i) {
        x[i] = 0.3 + 0.04 * i;
        y[i] = -1.5 + 0.06 * i;
    }
    axspos(SMITH_X, SMITH_Y);
    axslen(SMITH_SIDE, SMITH_SIDE);
    name("Resistance", "X");
    name("Reactance", "Y");
    labdig(1, "X");
    labdig(1, "Y");
    grafr(zre, 6, zim, 9);
    color("GRAY");
    for (i = 1; i < 6; ++i) gridre(zre[i], -50.0, 50.0, 400);
    for (i = 0; i < 9; ++i)
        if (zim[i] != 0.0) gridim(zim[i], 0.0, 50.0, 400);
    color("RED");
    polcrv("CURV");
    curve(x, y, 50);
    polcrv("LINE");
    color("FORE");
    endgrf();
}

/* Every figure at a page position, in the colours and patterns it may take. */
static void plot_figures(void)
{
    static const double bx[4] = {150, 250, 350, 450}, by[4] = {1900, 1600, 2000, 1700};
    double xp[30], yp[30];
    int i;
    circle(250, 250, 150);
    ellips(650, 250, 200, 100);
    arcell(1100, 250, 200, 120, 300, 60, 20);
    shdpat(16);
    color("GREEN");
    pie(250, 700, 150, 30, 300);
    color("FORE");
    shdpat(0);
    rectan(500, 550, 300, 250);
    rndrec(900, 550, 300, 250, 6);
    recfll(150, 1000, 300, 200, intrgb(0.0, 0.0, 1.0));
    point(700, 1100, 200, 100, intrgb(1.0, 0.5, 0.0));
    sector(1100, 1100, 80, 200, 20, 160, intrgb(1.0, 0.0, 0.0));
    for (i = 0; i < 12; ++i) symbol(i, 170 + 90 * i, 1400);
    bezier(bx, by, 4, xp, yp, 30);
    strtpt(xp[0], yp[0]);
    for (i = 1; i < 30; ++i) connpt(xp[i], yp[i]);
    frmess(3);
    messag("A framed text", 600, 1850);
    frmess(0);
    vector(900, 1600, 1300, 1500, 2301);
}

/* The same figures in user coordinates of an axis system, 0 to 10 on both axes. */
static void user_figures(void)
{
    static const double ax[5] = {6.0, 8.0, 9.5, 8.0, 6.5}, ay[5] = {1.0, 0.5, 2.0, 3.0, 2.5};
    axspos(USER_X, USER_Y);
    axslen(USER_SIDE, USER_SIDE);
    name("user X", "X");
    name("user Y", "Y");
    graf(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0);
    rlcirc(2.0, 8.0, 1.5);
    rlell(6.0, 8.5, 2.5, 1.0);
    rlarc(6.0, 6.0, 2.0, 1.0, 300, 60, 0);
    shdpat(16);
    color("GREEN");
    rlpie(2.0, 4.5, 1.5, 30, 300);
    rlarea(ax, ay, 5);
    color("FORE");
    shdpat(0);
    rlrec(4.0, 5.0, 2.0, 1.5);
    rlrnd(4.0, 3.0, 2.0, 1.5, 5);
    rlpoin(8.5, 4.0, 100, 60, intrgb(0.0, 0.0, 1.0));
    rlsec(2.0, 1.5, 0.5, 1.5, 0, 90, intrgb(1.0, 0.0, 0.0));
    rlsymb(3, 8.5, 5.5);
    rline(0.5, 9.5, 9.5, 9.5);
    rlstrt(0.5, 0.5);
    rlconn(5.0, 0.2);
    rlvec(6.0, 4.0, 7.5, 5.0, 2301);
    rlmess("user coordinates", 4.0, 7.0);
    endgrf();
}

static void figures_page(void)
{
    plot_figures();
    user_figures();
}

/* The page as it would be drawn plainly, turned, shifted and scaled. */
static void transformed_page(void)
{
    color("GRAY");
    rectan(1184, 850, 600, 400);
    circle(TURN_X, TURN_Y, 150);
    color("FORE");
    trfrot(TURN_DEGREES, TURN_X, TURN_Y);
    trfshf(SHIFT_X, 0);
    trfscl(TURN_SCALE, TURN_SCALE);
    rectan(1184, 850, 600, 400);
    circle(TURN_X, TURN_Y, 150);
    shdpat(16);
    color("RED");
    pie(TURN_X, TURN_Y, 120, 0, 90);
    color("FORE");
    shdpat(0);
    messag("turned text", 1250, 700);
    trfres();
}

/* Wind barbs for speeds 0 to 115 in steps of 5, turning round the page, and
 * arrows of four forms. */
static void wind_page(void)
{
    int i, j;
    for (i = 0; i < 6; ++i) {
        for (j = 0; j < 4; ++j) {
            const int k = 4 * i + j;
            windbr(5.0 * k, 300 + 400 * i, 350 + 350 * j, 250, 15.0 * k);
        }
    }
    for (i = 0; i < 4; ++i) vector(2700, 300 + 350 * i, 2900, 500 + 350 * i, 1101 + 10 * i);
    axspos(300, 1950);
    axslen(2400, 250);
    name("Day", "X");
    name("", "Y");
    graf(0.0, 12.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0);
    for (i = 1; i < 12; ++i) rlwind(10.0 * i, i, 0.2, 120, 30.0 * i);
    endgrf();
}

/* The five pages, each after the previous one. */
static void figure_pages(void)
{
    polar_page();
    newpag();
    smith_page();
    newpag();
    figures_page();
    newpag();
    transformed_page();
    newpag();
    wind_page();
}

#endif
