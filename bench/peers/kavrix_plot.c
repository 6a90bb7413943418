/* The Kavrix side of the peer comparison (bench/peers/run): one axis system
 * with a title, a damped sine of one million points computed here, and a
 * legend, written to the file named on the command line.
 *   kavrix_plot PNG|PDF file */
#define _POSIX_C_SOURCE 199309L
#include <math.h>
#include <stdlib.h>

#include "damped_sine.h"
#include "kavrix_peer.h"

enum { kPoints = kDampedSinePoints };

int main(int argc, char **argv)
{
    static char legend_lines[1 * 32 + 1];
    if (check_peer_arguments(argc, argv) != 0) return 2;
    double *x = malloc(kPoints * sizeof *x);
    double *y = malloc(kPoints * sizeof *y);
    if (x == NULL || y == NULL) return 1;
    compute_damped_sine(x, y); /* the same curve every peer computes */

    /* Smoothed lines on the RGB pixels of PNG: the peers draw that way. */
    open_peer_page(argv[1], argv[2]);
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
