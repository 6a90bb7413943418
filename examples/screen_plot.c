/* A plot drawn on the screen: axes with labels, a wide curve, symbols, a
 * filled box and text in a Windows font, in a window with a white
 * background; kavfin waits for the right mouse button.
 *
 * Build: cc screen_plot.c -lkavrix -lm -o screen_plot. Without a display
 * the wait returns at once, as if the user had clicked. */
#include <kavrix.h>
#include <math.h>

int main(void)
{
    double x[91], y[91];
    for (int i = 0; i <= 90; ++i) {
        x[i] = 4.0 * i;
        y[i] = sin(x[i] * 3.14159265 / 180.0);
    }
    scrmod("REVERS");                /* white background */
    metafl("XWIN");
    kavini();
    pagera();
    winfnt("Times New Roman Bold");  /* text in a screen font */
    axspos(450, 1800);
    axslen(2200, 1200);
    name("Angle", "X");
    name("Sine", "Y");
    titlin("A plot on the screen", 1);
    graf(0.0, 360.0, 0.0, 90.0, -1.0, 1.0, -1.0, 0.5);
    title();
    color("BLUE");
    shdpat(16);
    rlrec(30.0, -0.8, 60.0, 0.6);    /* a filled box */
    color("RED");
    linwid(5);                       /* a wide line */
    curve(x, y, 91);
    linwid(1);
    color("FORE");
    incmrk(-1);
    marker(21);
    curve(x + 10, y + 10, 5);        /* symbols only */
    endgrf();
    kavfin();
    return 0;
}
