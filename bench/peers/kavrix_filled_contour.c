/* The Kavrix side of the filled-contour comparison
 * (bench/peers/filled_contours): the filled contours of a 1000 x 1000 grid
 * at 20 levels drawn into an axis system and written to the file named on
 * the command line, and the Delaunay triangulations of 10^5 and 10^6
 * random points. Prints the seconds of the conshd call ("filled") and of
 * the two triang calls ("tri100k", "tri1m").
 *   kavrix_filled_contour PNG|PDF file */
#define _POSIX_C_SOURCE 199309L
#include <stdlib.h>

#include "kavrix_peer.h"

/* Seconds to triangulate n points of a fixed pseudo-random sequence. */
static double triangulate(int n)
{
    double *x = malloc(n * sizeof *x), *y = malloc(n * sizeof *y), start, spent;
    int *i1 = malloc((2 * n + 1) * sizeof *i1), *i2 = malloc((2 * n + 1) * sizeof *i2);
    int *i3 = malloc((2 * n + 1) * sizeof *i3), i;
    unsigned long long state = 25;
    if (x == NULL || y == NULL || i1 == NULL || i2 == NULL || i3 == NULL) exit(1);
    for (i = 0; i < n; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        x[i] = (state >> 11) * (1.0 / 9007199254740992.0);
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        y[i] = (state >> 11) * (1.0 / 9007199254740992.0);
    }
    start = seconds();
    if (triang(x, y, n, i1, i2, i3, 2 * n + 1) < n) exit(1);
    spent = seconds() - start;
    free(x);
    free(y);
    free(i1);
    free(i2);
    free(i3);
    return spent;
}

int main(int argc, char **argv)
{
    static double x[kSurfaceSize], z[kSurfaceSize * kSurfaceSize];
    double levels[kSurfaceLevels], start, filled_seconds;
    if (check_peer_arguments(argc, argv) != 0) return 2;
    compute_surface(x, z, levels);

    open_peer_page(argv[1], argv[2]);
    titlin("Filled contours of a 1000 x 1000 grid, 20 levels", 1);
    graf(0.0, 6.3, 0.0, 1.0, 0.0, 6.3, 0.0, 1.0);
    title();
    start = seconds();
    conshd(x, kSurfaceSize, x, kSurfaceSize, z, levels, kSurfaceLevels);
    filled_seconds = seconds() - start;
    endgrf();
    kavfin();
    printf("filled %.6f\n", filled_seconds);
    printf("tri100k %.6f\n", triangulate(100000));
    printf("tri1m %.6f\n", triangulate(1000000));
    return 0;
}
