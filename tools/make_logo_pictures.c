/* Makes the twelve GIF pictures of the logo that voklogo places, drawn by
 * the library itself: the emblem of urnepl with the name beside it (NOTE)
 * and, below them, a line of text (TEXT).
 *
 *     make_logo_pictures OUTPUT_FOLDER
 *
 * Each picture is as many pixels as voklogo's box has plot units: the
 * raster device draws a page of ten plot units a pixel into a picture of
 * that size (winsiz). Files are logo<size>.gif and logo<size>t.gif. */

#include <stdio.h>
#include <string.h>

#include "kavrix.h"

struct picture_size {
    int size;
    int width, height; /* pixels */
    int text;          /* 1: the line of text below */
};

static const struct picture_size pictures[] = {
    {100, 100, 40, 0},  {100, 100, 58, 1},  {125, 124, 52, 0},  {125, 124, 71, 1},
    {150, 149, 65, 0},  {150, 148, 82, 1},  {175, 176, 76, 0},  {175, 176, 96, 1},
    {200, 200, 100, 0}, {200, 200, 120, 1}, {300, 300, 130, 0}, {300, 300, 170, 1},
};

/* The NOTE picture's height for the size: the part above the line of text. */
static int note_height(int size)
{
    for (size_t i = 0; i < sizeof pictures / sizeof pictures[0]; ++i)
        if (pictures[i].size == size && !pictures[i].text) return pictures[i].height;
    return 0;
}

/* The largest character height up to most at which text fits into width. */
static int fitting_height(const char *text, int most, int room)
{
    int size = most;
    for (; size > 10; --size) {
        height(size);
        if (nlmess(text) <= room) break;
    }
    return size;
}

static void draw_logo(const struct picture_size *p)
{
    const int unit = 10; /* plot units per pixel */
    const int across = p->width * unit, band = note_height(p->size) * unit;
    const int margin = band / 10, emblem = band - 2 * margin;

    zlgpos(margin, margin);
    zlgsiz(emblem);
    urnepl(1);

    const char *name = "KAVRIX";
    const int x = emblem + 2 * margin;
    helve();
    shdcha();
    setrgb(0.1, 0.2, 0.5);
    const int name_height = fitting_height(name, band / 2, across - x - margin);
    messag(name, x, (band - name_height) / 2);

    if (!p->text) return;
    const char *caption = "Scientific plotting";
    const int rest = p->height * unit - band;
    setrgb(0.3, 0.3, 0.3);
    const int caption_height = fitting_height(caption, rest * 6 / 10, across - 2 * margin);
    messag(caption, (across - nlmess(caption)) / 2,
           band + (rest - caption_height) / 2 - margin / 2);
}

static int make_picture(const char *folder, const struct picture_size *p)
{
    char path[4096];
    int n = snprintf(path, sizeof path, "%s/logo%d%s.gif", folder, p->size, p->text ? "t" : "");
    if (n < 0 || (size_t)n >= sizeof path) return 1;
    remove(path);
    metafl("GIF");
    imgfmt("RGB");
    scrmod("REVERS"); /* white background */
    sclmod("FULL");
    page(p->width * 10 + 1, p->height * 10 + 1);
    winsiz(p->width, p->height);
    filmod("DELETE");
    setfil(path);
    kavini();
    if (getlev() != 1) return 1;
    errmod("PROTOCOL", "OFF");
    draw_logo(p);
    kavfin();
    int w = 0, h = 0;
    if (filtyp(path) != 2 || filsiz(path, &w, &h) != 2 || w != p->width || h != p->height) {
        fprintf(stderr, "make_logo_pictures: %s was not written as a %d x %d GIF\n", path, p->width,
                p->height);
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_logo_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    for (size_t i = 0; i < sizeof pictures / sizeof pictures[0]; ++i)
        if (make_picture(argv[1], &pictures[i]) != 0) return 1;
    return 0;
}
