/* The Kavrix side of the contour comparison (bench/peers/contours): the
 * contour lines of a 1000 x 1000 grid at 20 levels, computed here, drawn
 * into an axis system and written to the file named on the command line.
 * Prints the seconds of the 20 contur calls ("contour") and of the same
 * lines traced into arrays by conpts ("points").
 *   kavrix_contour PNG|PDF file */
#define _POSIX_C_SOURCE 199309L
#include <stdlib.h>

#include "kavrix_peer.h"

enum { kMaxPoints = 4000000, kMaxLines = 100000 };

int main(int argc, char **argv)
{
    static double x[kSurfaceSize], z[kSurfaceSize * kSurfaceSize];
    double levels[kSurfaceLevels], start, contour_seconds, points_seconds;
    double *xray, *yray;
    int *nray, k, lines;
    if (check_peer_arguments(argc, argv) != 0) return 2;
    compute_surface(x, z, levels);

    open_peer_page(argv[1], argv[2]);
    linmod("ON", "SMOOTH");
    titlin("Contour lines of a 1000 x 1000 grid, 20 levels", 1);
    graf(0.0, 6.3, 0.0, 1.0, 0.0, 6.3, 0.0, 1.0);
    title();
    start = seconds();
    for (k = 0; k < kSurfaceLevels; ++k) contur(x, kSurfaceSize, x, kSurfaceSize, z, levels[k]);
    contour_seconds = seconds() - start;
    endgrf();
    kavfin();

    xray = malloc(kMaxPoints * sizeof *xray);
    yray = malloc(kMaxPoints * sizeof *yray);
    nray = malloc(kMaxLines * sizeof *nray);
    if (xray == NULL || yray == NULL || nray == NULL) return 1;
    start = seconds();
    for (k = 0; k < kSurfaceLevels; ++k)
        conpts(x, kSurfaceSize, x, kSurfaceSize, z, levels[k], xray, yray, kMaxPoints, nray,
               kMaxLines, &lines);
    points_seconds = seconds() - start;
    printf("contour %.6f\npoints %.6f\n", contour_seconds, points_seconds);
    free(xray);
    free(yray);
    free(nray);
    return 0;
}
