/* The Kavrix side of the contour comparison (bench/peers/contours): the
 * contour lines of a 1000 x 1000 grid at 20 levels, computed here, drawn
 * into an axis system and written to the file named on the command line.
 * Prints the seconds of the 20 contur calls ("contour") and of the same
 * lines traced into arrays by conpts ("points").
 *   kavrix_contour PNG|PDF file */
#define _POSIX_C_SOURCE 199309L
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "kavrix.h"

enum { kSize = 1000, kLevels = 20, kMaxPoints = 4000000, kMaxLines = 100000 };
static const double kPi = 3.14159265358979323846;

static double seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

int main(int argc, char **argv)
{
    static double x[kSize], z[kSize * kSize];
    double levels[kLevels], start, contour_seconds, points_seconds;
    double *xray, *yray;
    int *nray, i, j, k, lines;
    if (argc != 3 || (strcmp(argv[1], "PNG") != 0 && strcmp(argv[1], "PDF") != 0)) {
        fprintf(stderr, "usage: %s PNG|PDF file\n", argv[0]);
        return 2;
    }
    /* The surface every side computes: hills and valleys over [0, 2 pi]^2,
     * z[i * n + j] at (x[i], x[j]), and 20 levels spread over its range. */
    for (i = 0; i < kSize; ++i) x[i] = 2 * kPi * i / (kSize - 1);
    for (i = 0; i < kSize; ++i)
        for (j = 0; j < kSize; ++j)
            z[i * kSize + j] = sin(3 * x[i]) * cos(2 * x[j]) + 0.5 * sin(x[i] + x[j]);
    for (k = 0; k < kLevels; ++k) levels[k] = -1.5 + 3.0 * (k + 0.5) / kLevels;

    metafl(argv[1]);
    scrmod("REVERS");
    imgfmt("RGB");
    setfil(argv[2]);
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
    linmod("ON", "SMOOTH");
    titlin("Contour lines of a 1000 x 1000 grid, 20 levels", 1);
    graf(0.0, 6.3, 0.0, 1.0, 0.0, 6.3, 0.0, 1.0);
    title();
    start = seconds();
    for (k = 0; k < kLevels; ++k) contur(x, kSize, x, kSize, z, levels[k]);
    contour_seconds = seconds() - start;
    endgrf();
    kavfin();

    xray = malloc(kMaxPoints * sizeof *xray);
    yray = malloc(kMaxPoints * sizeof *yray);
    nray = malloc(kMaxLines * sizeof *nray);
    if (xray == NULL || yray == NULL || nray == NULL) return 1;
    start = seconds();
    for (k = 0; k < kLevels; ++k)
        conpts(x, kSize, x, kSize, z, levels[k], xray, yray, kMaxPoints, nray, kMaxLines, &lines);
    points_seconds = seconds() - start;
    printf("contour %.6f\npoints %.6f\n", contour_seconds, points_seconds);
    free(xray);
    free(yray);
    free(nray);
    return 0;
}
