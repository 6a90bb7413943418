/* 3D data drawn into curves_3d.pdf: a lit helix tube around a tapered,
 * coloured tube, with a dashed curve and its symbols; a screw field as
 * solid arrows coloured by length; and evenly seeded stream lines of the
 * same field with arrows.
 * Build: cc curves_3d.c -lkavrix -lm -o curves_3d, or scripts/demo.sh, which builds
 * every example as build/release/examples/<name>; it writes into the
 * current folder. */

#include <math.h>

#include "kavrix.h"

enum { NH = 200, N = 7 };

static double pos[N], u[N * N * N], v[N * N * N], w[N * N * N];

static void screw(void)
{
    int i, j, k;
    for (i = 0; i < N; ++i) pos[i] = 10.0 * i / (N - 1);
    for (i = 0; i < N; ++i)
        for (j = 0; j < N; ++j)
            for (k = 0; k < N; ++k) {
                const int at = (i * N + j) * N + k;
                u[at] = -(pos[k] - 5.0);
                v[at] = 1.0;
                w[at] = pos[i] - 5.0;
            }
}

static void box(const char *heading)
{
    titlin(heading, 4);
    graf3d(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0);
    box3d();
    title();
}

static void tubes(void)
{
    static double x[NH], y[NH], z[NH];
    static const double tx[4] = {5.0, 5.0, 5.0, 5.0}, ty[4] = {5.0, 5.0, 5.0, 5.0};
    static const double tz[4] = {1.0, 4.0, 6.0, 9.0}, tr[4] = {0.05, 0.15, 0.15, 0.05};
    int ic[4], i;
    for (i = 0; i < NH; ++i) {
        x[i] = 5.0 + 3.0 * cos(i * 0.15);
        y[i] = 5.0 + 3.0 * sin(i * 0.15);
        z[i] = 0.5 + 9.0 * i / (NH - 1);
    }
    ic[0] = intrgb(1.0, 0.2, 0.2);
    ic[1] = intrgb(1.0, 0.8, 0.2);
    ic[2] = intrgb(0.2, 0.8, 0.2);
    ic[3] = -1;
    box("A helix tube around a tapered tube");
    light("ON");
    shdmod("3D", "CURV");
    thkc3d(0.06);
    curv3d(x, y, z, NH);
    crvt3d(tx, ty, tz, tr, ic, 4);
    light("OFF");
    shdmod("2D", "CURV");
    lintyp(2);
    incmrk(20);
    marker(21);
    curv3d(y, x, z, NH);
    incmrk(0);
    lintyp(0);
    endgrf();
}

int main(void)
{
    screw();
    metafl("PDF");
    setfil("curves_3d.pdf");
    kavini();
    errmod("PROT", "OFF");
    tubes();

    newpag();
    box("A screw field as solid arrows");
    light("ON");
    vecclr(-2);
    vecmat3d(u, v, w, N, N, N, pos, pos, pos, -2);
    vecclr(-1);
    light("OFF");
    endgrf();

    newpag();
    box("Evenly seeded 3D stream lines");
    stmmod("ON", "ARRO");
    stmval(0.08, "DIST"); /* lines 4 x 0.08 of the X range apart */
    stream3d(u, v, w, N, N, N, pos, pos, pos, NULL, NULL, NULL, 0);
    endgrf();
    kavfin();
    return 0;
}
