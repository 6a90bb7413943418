/* A vortex with a drift, drawn three ways into vector_fields.pdf: its
 * vectors on a grid, coloured by length; evenly spaced stream lines with
 * arrows; and stream lines through a row of given start points.
 * Build: cc vector_fields.c -lkavrix -o vector_fields, or scripts/demo.sh, which builds
 * every example as build/release/examples/<name>; it writes into the
 * current folder. */

#include "kavrix.h"

enum { N = 25 };

static double pos[N], u[N * N], v[N * N];

static void vortex(void)
{
    int i, j;
    for (i = 0; i < N; ++i) pos[i] = -1.0 + 2.0 * i / (N - 1);
    for (i = 0; i < N; ++i)
        for (j = 0; j < N; ++j) {
            u[i * N + j] = -pos[j] + 0.3;
            v[i * N + j] = pos[i];
        }
}

static void axes(const char *heading)
{
    axspos(700, 1900);
    axslen(1600, 1600);
    titlin(heading, 1);
    graf(-1.0, 1.0, -1.0, 0.5, -1.0, 1.0, -1.0, 0.5);
    title();
}

int main(void)
{
    static const double xp[] = {-0.8, -0.4, 0.0, 0.4, 0.8}, yp[] = {0.0, 0.0, 0.0, 0.0, 0.0};
    vortex();
    metafl("PDF");
    setfil("vector_fields.pdf");
    kavini();
    errmod("PROT", "OFF");

    vecclr(-2);
    axes("Vectors coloured by length");
    vecmat(u, v, N, N, pos, pos, 1201);
    endgrf();
    vecclr(-1);

    newpag();
    stmmod("ON", "ARRO");
    stmmod("ON", "CLOS"); /* lines round the vortex end where they close */
    axes("Evenly spaced stream lines");
    stream(u, v, N, N, pos, pos, NULL, NULL, 0);
    endgrf();

    newpag();
    axes("Stream lines through five points");
    stream(u, v, N, N, pos, pos, xp, yp, 5);
    endgrf();
    kavfin();
    return 0;
}
