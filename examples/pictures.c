/* Pictures into plots: a picture painted pixel by pixel and saved as PNG,
 * a drawing saved as a GKSLIN metafile, and a PDF page that places both
 * with incfil.
 *
 * Build: cc pictures.c -lkavrix -o pictures; run it in a folder of your
 * own: it writes gradient.png, drawing.met and pictures.pdf there. */

#include <kavrix.h>

static void paint_gradient(void)
{
    unsigned char row[3 * 64];
    imgfmt("RGB");
    metafl("VIRT");
    kavini();
    imgini();
    imgmod("RGB");
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            row[3 * x] = (unsigned char)(4 * x);
            row[3 * x + 1] = (unsigned char)(8 * y);
            row[3 * x + 2] = 160;
        }
        wpxrow(row, 0, y, 64);
    }
    imgfin();
    imgclp(0, 0, 64, 32); /* the exported part of the page */
    rpng("gradient.png");
    kavfin();
}

static void draw_figure(void)
{
    metafl("GKSL");
    setfil("drawing.met");
    filmod("DELETE");
    kavini();
    rectan(100, 100, 2769, 1899);
    circle(1485, 1050, 600);
    color("RED");
    line(300, 1800, 2669, 300);
    kavfin();
}

int main(void)
{
    paint_gradient();
    draw_figure();
    metafl("PDF");
    setfil("pictures.pdf");
    filmod("DELETE");
    kavini();
    filbox(100, 100, 1300, 650);
    incfil("gradient.png"); /* scaled into the rectangle, with a frame */
    filbox(1500, 100, 1300, 919);
    incfil("drawing.met"); /* the metafile's page, kept in its proportions */
    kavfin();
    return 0;
}
