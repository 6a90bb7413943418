// The file checker: the kind of a file from its first bytes, with the
// width and height of pictures. Serves incfil, filtyp, filsiz and ldimg.
#pragma once
#ifndef KAVRIX_BUILDING
#error "file_checker.h is internal to the Kavrix library"
#endif

#include "kernel/global_record.h"
#include "raster/images/image_store.h"

namespace kavrix {

class ByteReader;

enum class FileKind : int {
    CannotOpen = -1,
    Unknown = 0, // also an empty file
    Gkslin = 1,  // any other text with a first line
    Cgm = 2,
    Bmp = 3,
    Gif = 4,
    WindowsMetafile = 5,
    Hpgl = 6,
    PostScript = 7,
    Png = 8,
    Tiff = 9,
    FiveSampleTiff = 10,
    PictureFile = 11,
    Pdf = 12,
    PlaceableMetafile = 13,
};

// The kind of the file and, for pictures, its size (else 0, 0). A file too
// short to hold a signature gives error 194 and Unknown rather than ending
// the program.
FileKind qqchkfil(GlobalRecord *ctx, const char *fileName, int &width, int &height);

// The same over any bounded reader (the fuzz target reads memory).
FileKind check_file_kind(ByteReader &in, int &width, int &height);

// The kinds the image readers decode: BMP, GIF, PNG, TIFF, 5-sample TIFF.
bool is_picture_kind(FileKind kind);

// Decodes a picture file of such a kind with its reader to the target;
// the reader's status.
[[nodiscard]] int read_picture_kind(GlobalRecord *ctx, const char *fileName, FileKind kind,
                                    const ImageTarget &target);

// The code filtyp (sizeCode false) or filsiz (true) returns for a kind.
int public_file_code(FileKind kind, bool sizeCode);

} // namespace kavrix
