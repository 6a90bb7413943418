/* A PNG and a PDF plot of a curve load none of the libraries of windows and
 * system fonts: EGL, OpenGL and GLU are loaded when the first OpenGL window
 * is made, libX11 when a display is first opened, FreeType and fontconfig
 * when the first system font is made, so that other plots do not pay for
 * loading them. Exits 1 naming the library found in the process's mappings,
 * 0 when there is none. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <kavrix.h>

static void plot_curve_to(const char *format, const char *file)
{
    static double x[1000], y[1000];
    for (int i = 0; i < 1000; ++i) {
        x[i] = i / 100.0;
        y[i] = (i % 7) / 7.0;
    }
    metafl(format);
    setfil(file);
    kavini();
    errmod("PROT", "OFF");
    graf(0.0, 10.0, 0.0, 2.0, 0.0, 1.0, 0.0, 0.5);
    curve(x, y, 1000);
    endgrf();
    kavfin();
    unlink(file);
}

static const char *window_or_font_library_loaded(void)
{
    static const char *const names[] = {"libEGL.so",        "libOpenGL.so", "libGLU.so",
                                        "libGLdispatch.so", "libX11.so",    "libfreetype.so",
                                        "libfontconfig.so"};
    static char line[4096];
    FILE *maps = fopen("/proc/self/maps", "r");
    if (maps == NULL) return "/proc/self/maps unreadable";
    const char *found = NULL;
    while (found == NULL && fgets(line, sizeof line, maps) != NULL)
        for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
            if (strstr(line, names[i]) != NULL) found = names[i];
    fclose(maps);
    return found;
}

int main(void)
{
    char folder[] = "/tmp/kavrix-plot-without-gl-XXXXXX";
    if (mkdtemp(folder) == NULL) return 2;
    char png[64], pdf[64];
    snprintf(png, sizeof png, "%s/curve.png", folder);
    snprintf(pdf, sizeof pdf, "%s/curve.pdf", folder);
    plot_curve_to("PNG", png);
    plot_curve_to("PDF", pdf);
    rmdir(folder);
    const char *found = window_or_font_library_loaded();
    if (found == NULL) return 0;
    printf("loaded by a plot into files: %s\n", found);
    return 1;
}
