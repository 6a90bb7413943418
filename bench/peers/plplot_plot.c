/* The PLplot side of the peer comparison (bench/peers/run): the same plot as
 * kavrix_plot.c through PLplot's cairo drivers, the same one million points
 * computed here in the same loop.
 *   plplot_plot PNG|PDF file */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <plplot.h>

#include "damped_sine.h"

enum { kPoints = kDampedSinePoints };

int main(int argc, char **argv)
{
    if (argc != 3 || (strcmp(argv[1], "PNG") != 0 && strcmp(argv[1], "PDF") != 0)) {
        fprintf(stderr, "usage: %s PNG|PDF file\n", argv[0]);
        return 2;
    }
    const int png = strcmp(argv[1], "PNG") == 0;
    PLFLT *x = malloc(kPoints * sizeof *x);
    PLFLT *y = malloc(kPoints * sizeof *y);
    if (x == NULL || y == NULL) return 1;
    compute_damped_sine(x, y);

    plsdev(png ? "pngcairo" : "pdfcairo");
    plsfnam(argv[2]);
    /* The cairo drivers take the page in pixels for PNG and in points for
     * PDF: 853 by 603 pixels, or A4 landscape (842 by 595 points). */
    if (png)
        plspage(0.0, 0.0, 853, 603, 0, 0);
    else
        plspage(0.0, 0.0, 842, 595, 0, 0);
    plscolbg(255, 255, 255);
    plscol0(15, 0, 0, 0);
    plinit();
    plcol0(15);
    plenv(0.0, 100.0, -1.0, 1.0, 0, 0);
    pllab("x", "y", "Damped sine, one million points");
    plcol0(1);
    plline(kPoints, x, y);

    PLINT opt[1] = {PL_LEGEND_LINE};
    PLINT text_colors[1] = {15}, line_colors[1] = {1}, line_styles[1] = {1};
    PLFLT line_widths[1] = {1.0};
    const char *texts[1] = {"exp(-x/25) sin x"};
    PLFLT legend_width, legend_height;
    plcol0(15);
    pllegend(&legend_width, &legend_height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_RIGHT | PL_POSITION_TOP | PL_POSITION_INSIDE, 0.0, 0.0, 0.1, 0, 15, 1, 0,
             0, 1, opt, 1.0, 1.0, 2.0, 1.0, text_colors, texts, NULL, NULL, NULL, NULL,
             line_colors, line_styles, line_widths, NULL, NULL, NULL, NULL);
    plend();
    free(x);
    free(y);
    return 0;
}
