/* The Kavrix side of the peer comparison (bench/peers/run): one axis system
 * with a title, a damped sine of one million points computed here, and a
 * legend, written to the file named on the command line.
 *   kavrix_plot PNG|PDF file */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kavrix.h"

enum { kPoints = 1000000 };

int main(int argc, char **argv)
{
    static char legend_lines[1 * 32 + 1];
    if (argc != 3 || (strcmp(argv[1], "PNG") != 0 && strcmp(argv[1], "PDF") != 0)) {
        fprintf(stderr, "usage: %s PNG|PDF file\n", argv[0]);
        return 2;
    }
    double *x = malloc(kPoints * sizeof *x);
    double *y = malloc(kPoints * sizeof *y);
    if (x == NULL || y == NULL) return 1;
    /* The same curve every peer computes: x = 0..100 in equal steps. */
    for (int i = 0; i < kPoints; ++i) {
        x[i] = 100.0 * i / (kPoints - 1);
        y[i] = exp(-x[i] / 25.0) * sin(x[i]);
    }

    /* Black on white, and for PNG smoothed lines on RGB pixels: the peers
     * draw that way. */
    metafl(argv[1]);
    scrmod("REVERS");
    imgfmt("RGB");
    setfil(argv[2]);
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
    linmod("ON", "SMOOTH");
    titlin("Damped sine, one million points", 1);
    name("x", "X");
    name("y", "Y");
    graf(0.0, 100.0, 0.0, 10.0, -1.0, 1.0, -1.0, 0.5);
    title();
    color("RED");
    curve(x, y, kPoints);
    color("FORE");
    legini(legend_lines, 1, 32);
    leglin(legend_lines, "exp(-x/25) sin x", 1);
    legend(legend_lines, 7);
    endgrf();
    kavfin();
    free(x);
    free(y);
    return 0;
}
