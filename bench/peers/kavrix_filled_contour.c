/* The Kavrix side of the filled-contour comparison
 * (bench/peers/filled_contours): the filled contours of a 1000 x 1000 grid
 * at 20 levels drawn into an axis system and written to the file named on
 * the command line, and the Delaunay triangulations of 10^5 and 10^6
 * random points. Prints the seconds of the conshd call ("filled") and of
 * the two triang calls ("tri100k", "tri1m").
 *   kavrix_filled_contour PNG|PDF file */
#define _POSIX_C_SOURCE 199309L
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "kavrix.h"

enum { kSize = 1000, kLevels = 20 };
static const double kPi = 3.14159265358979323846;

static double seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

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
    static double x[kSize], z[kSize * kSize];
    double levels[kLevels], start, filled_seconds;
    int i, j, k;
    if (argc != 3 || (strcmp(argv[1], "PNG") != 0 && strcmp(argv[1], "PDF") != 0)) {
        fprintf(stderr, "usage: %s PNG|PDF file\n", argv[0]);
        return 2;
    }
    /* The surface of bench/peers/contours, z[i * n + j] at (x[i], x[j]). */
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
    titlin("Filled contours of a 1000 x 1000 grid, 20 levels", 1);
    graf(0.0, 6.3, 0.0, 1.0, 0.0, 6.3, 0.0, 1.0);
    title();
    start = seconds();
    conshd(x, kSize, x, kSize, z, levels, kLevels);
    filled_seconds = seconds() - start;
    endgrf();
    kavfin();
    printf("filled %.6f\n", filled_seconds);
    printf("tri100k %.6f\n", triangulate(100000));
    printf("tri1m %.6f\n", triangulate(1000000));
    return 0;
}
