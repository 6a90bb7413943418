/* Three pages of charts through the C API, drawn into the open plot: a
 * titled plot with a curve with symbols, a spline and points with error
 * bars under a legend; a grouped bar chart with value labels; a flat pie
 * with external labels beside a tilted one. The demo writes them, and the
 * API tests have readers look at them. */
#ifndef KAVRIX_EXAMPLES_CHART_PAGES_H
#define KAVRIX_EXAMPLES_CHART_PAGES_H

#include <math.h>

#include "kavrix.h"

static void curves_page(void)
{
    static char cbuf[3 * 24 + 1];
    double x[20], y1[20], y2[20], e[20];
    const double sx[6] = {0.5, 2.0, 3.5, 5.0, 6.5, 8.0};
    const double sy[6] = {1.0, 4.0, 2.5, 6.0, 3.0, 5.0};
    int i;
    for (i = 0; i < 20; ++i) {
        x[i] = 0.5 + 0.45 * i;
        y1[i] = 5 + 3 * sin(x[i]);
        y2[i] = 2 + 0.3 * x[i];
        e[i] = 0.3 + 0.05 * i;
    }
    titlin("Curves, a spline and error bars", 1);
    name("X axis", "X");
    name("Y axis", "Y");
    graf(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0);
    title();
    chncrv("COLO");
    marker(3);
    incmrk(2);
    curve(x, y1, 20);
    incmrk(0);
    polcrv("SPLI");
    curve(sx, sy, 6);
    polcrv("LINE");
    marker(16);
    errbar(x, y2, e, e, 20);
    incmrk(-1);
    curve(x, y2, 20);
    legini(cbuf, 3, 24);
    leglin(cbuf, "sine with symbols", 1);
    leglin(cbuf, "spline", 2);
    leglin(cbuf, "measured", 3);
    legtit("Legend");
    legend(cbuf, 7);
    endgrf();
}

static void bars_page(void)
{
    double x[4] = {1, 2, 3, 4}, y1[4] = {0, 0, 0, 0};
    double a[4] = {3, 5, 2, 7}, b[4] = {4, 2, 6, 5}, c[4] = {1, 3, 4, 2};
    graf(0.0, 5.0, 0.0, 1.0, 0.0, 8.0, 0.0, 2.0);
    bargrp(3, 0.1);
    labels("SECO", "BARS");
    labpos("OUTS", "BARS");
    shdpat(16);
    color("RED");
    bars(x, y1, a, 4);
    shdpat(16);
    color("GREEN");
    bars(x, y1, b, 4);
    shdpat(16);
    color("BLUE");
    bars(x, y1, c, 4);
    color("FORE");
    endgrf();
}

static void pies_page(void)
{
    static char cbuf[4 * 12 + 1];
    const double values[4] = {4, 2, 3, 1};
    /* The flat pie keeps room for its labels outside it, beside the page's
     * edge and the tilted pie. */
    axspos(400, 1650);
    axslen(1000, 1000);
    legini(cbuf, 4, 12);
    leglin(cbuf, "north", 1);
    leglin(cbuf, "east", 2);
    leglin(cbuf, "south", 3);
    leglin(cbuf, "west", 4);
    labels("PERC", "PIE");
    labpos("EXTE", "PIE");
    chnpie("BOTH");
    piegrf(cbuf, 1, values, 4);
    endgrf();
    axspos(1800, 1650);
    pietyp("3D");
    labpos("INTE", "PIE");
    piegrf(cbuf, 0, values, 4);
    endgrf();
}

/* The three pages, each after the previous one. */
static void chart_pages(void)
{
    curves_page();
    newpag();
    bars_page();
    newpag();
    pies_page();
}

#endif
