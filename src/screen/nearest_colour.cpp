// The nearest-colour search over the raster's copy of the colour table, with
// its cache, and the black-white exchange of reverse mode.
//
// Distances are the sum of the absolute differences of red, green and blue.
// The search order (downwards when blue is 0, else upwards) decides between
// entries at the same distance, so it is part of the result.

#include <cstdlib>
#include <cstring>

#include "kernel/global_record.h"

namespace kavrix {

namespace {

int last_searched_entry(const ScreenState *s)
{
    switch (s->screenColourTableKind) {
    case 0:
        return 8;
    case 7:
        return 15;
    default:
        return 255;
    }
}

bool entry_is(const ScreenState *s, int i, int r, int g, int b)
{
    return s->colourTableRed[i] == r && s->colourTableGreen[i] == g && s->colourTableBlue[i] == b;
}

int search_nearest(const ScreenState *s, int r, int g, int b)
{
    const int last = last_searched_entry(s);
    // Black and white are looked for at the ends of the table first, where
    // every predefined table keeps them.
    const bool black = r == 0 && g == 0 && b == 0;
    const bool white = r == 255 && g == 255 && b == 255;
    if (black || white) {
        if (entry_is(s, 0, r, g, b)) return 0;
        if (entry_is(s, last, r, g, b)) return last;
    }
    int best = 0, best_distance = 1 << 30;
    const int step = b == 0 ? -1 : 1;
    for (int i = b == 0 ? last : 0; i >= 0 && i <= last; i += step) {
        const int d = std::abs(s->colourTableRed[i] - r) + std::abs(s->colourTableGreen[i] - g) +
                      std::abs(s->colourTableBlue[i] - b);
        if (d < best_distance) {
            best = i;
            best_distance = d;
            if (d == 0) break;
        }
    }
    return best;
}

} // namespace

int qqGetIndex(ScreenState *s, int red, int green, int blue)
{
    const int r = red & 0xFF, g = green & 0xFF, b = blue & 0xFF;
    const std::uint32_t key = 0x01000000u | (static_cast<std::uint32_t>(r) << 16) |
                              (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
    NearestColourCache &cache = s->nearestColours;
    const std::uint32_t slot = ((key * 2654435761u) >> 22) & (NearestColourCache::kSlots - 1);
    if (cache.key[slot] == key) return cache.index[slot];
    const int index = search_nearest(s, r, g, b);
    cache.key[slot] = key;
    cache.index[slot] = static_cast<std::uint8_t>(index);
    return index;
}

void forget_nearest_colours(ScreenState *s)
{
    std::memset(s->nearestColours.key, 0, sizeof s->nearestColours.key);
}

void qqGetReverse(std::uint8_t rgb[3])
{
    if (rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255)
        rgb[0] = rgb[1] = rgb[2] = 0;
    else if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0)
        rgb[0] = rgb[1] = rgb[2] = 255;
}

} // namespace kavrix
