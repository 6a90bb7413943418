/* A page of strings for the text checks: rotated and centred simplex text,
 * an exponent written with instruction codes of the mixed alphabet, a UTF-8
 * string with letters outside ASCII, underlines and tab positions, and a
 * number. Usage: text_page DEVICE FILE BOXES; BOXES receives, per string,
 * where its first cell starts and what nlmess measured:
 *
 *   x y angle height length
 *
 * in plot units and degrees (x, y the upper left corner of the first cell). */
#include <math.h>
#include <stdio.h>

#include "measured_page.h"

static FILE *boxes;

/* messag with centre justification, and the corner it draws at. */
static void centred(const char *text, int nx, int ny, int degrees)
{
    const double a = degrees * 3.1415927410125732 / 180.0;
    const double dx = 0.5 * nlmess(text);
    const int x = (int)(nx - dx * cos(a) + 0.5);
    const int y = (int)(ny + dx * sin(a) + 0.5);
    messag(text, nx, ny);
    fprintf(boxes, "%d %d %d %d %d\n", x, y, degrees, 48, nlmess(text));
}

static void left(const char *text, int x, int y, int degrees, int h)
{
    messag(text, x, y);
    fprintf(boxes, "%d %d %d %d %d\n", x, y, degrees, h, nlmess(text));
}

int main(int argc, char **argv)
{
    if (argc < 4) return 2;
    boxes = open_measured_page(argv);
    if (boxes == NULL) return 1;

    simplx();
    height(48);
    txtjus("CENT");
    angle(30);
    centred("Rotated, centred simplex", 900, 900, 30);
    angle(-90);
    centred("Down the page", 2700, 1000, -90);
    angle(0);
    txtjus("LEFT");

    smxalf("INST", "{", "}", 1);
    complx();
    left("E = mc{E}2{R}, e{E}ix{R} + 1", 200, 1300, 0, 48);
    chacod("UTF8");
    left("Gr\xc3\xb6\xc3\x9f" "e \xc3\x86r\xc3\xb8 \xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1 \xd0\x96\xd1\x83\xd0\xba", 200, 1500, 0, 48);
    chacod("STAN");
    duplx();
    left("Tabs: A{P1}BC{L1} x{T600}y{H0.7}small{HX}", 200, 1700, 0, 48);
    angle(15);
    kavalf();
    number(-12345.678, 2, 1600, 1900);
    fprintf(boxes, "%d %d %d %d %d\n", 1600, 1900, 15, 48, nlnumb(-12345.678, 2));
    kavfin();
    fclose(boxes);
    return 0;
}
