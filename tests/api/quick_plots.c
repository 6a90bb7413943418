/* A fresh program that makes one quick plot with nothing but its data and
 * the file format: quick_plots FORMAT PLOT, PLOT one of qplot, qplsca,
 * qplcrv, qplbar, qplpie, qplcon, qplclr, qplsur. The plot writes
 * kavrix.<extension> into the current folder. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <kavrix.h>

int main(int argc, char **argv)
{
    double x[40], y[40], z[20 * 15];
    int i, j;
    if (argc != 3) {
        fprintf(stderr, "usage: quick_plots FORMAT PLOT\n");
        return 2;
    }
    for (i = 0; i < 40; ++i) {
        x[i] = i * 0.25;
        y[i] = 3.0 + 2.0 * sin(x[i]);
    }
    for (i = 0; i < 20; ++i)
        for (j = 0; j < 15; ++j) z[i * 15 + j] = sin(i * 0.3) * cos(j * 0.4);
    metafl(argv[1]);
    if (strcmp(argv[2], "qplot") == 0) qplot(x, y, 40);
    else if (strcmp(argv[2], "qplsca") == 0) qplsca(x, y, 40);
    else if (strcmp(argv[2], "qplcrv") == 0) {
        qplcrv(x, y, 40, "FIRS");
        qplcrv(x, x, 40, "NEXT");
        qplcrv(y, x, 40, "LAST");
    } else if (strcmp(argv[2], "qplbar") == 0) qplbar(y, 12);
    else if (strcmp(argv[2], "qplpie") == 0) qplpie(y, 6);
    else if (strcmp(argv[2], "qplcon") == 0) qplcon(z, 20, 15, 9);
    else if (strcmp(argv[2], "qplclr") == 0) qplclr(z, 20, 15);
    else if (strcmp(argv[2], "qplsur") == 0) qplsur(z, 20, 15);
    else return 2;
    return getlev() == 0 ? 0 : 1;
}
