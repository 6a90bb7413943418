/* The points of the plot comparison alone (bench/peers/run): what
 * kavrix_plot.c and plplot_plot.c do before they call their library, with
 * the same allocation and loop, so that its CPU time can be taken off
 * theirs. Prints a sum of the points, so that none is left uncomputed.
 *   points_only */
#include <stdio.h>
#include <stdlib.h>

#include "damped_sine.h"

int main(void)
{
    double *x = malloc(kDampedSinePoints * sizeof *x);
    double *y = malloc(kDampedSinePoints * sizeof *y);
    if (x == NULL || y == NULL) return 1;
    compute_damped_sine(x, y);
    double sum = 0;
    for (int i = 0; i < kDampedSinePoints; ++i) sum += x[i] + y[i];
    printf("%.17g\n", sum);
    free(x);
    free(y);
    return 0;
}
