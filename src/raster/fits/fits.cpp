// The FITS routines: one open file per thread (fitsopn, fitscls), the
// choice of its header-data unit (fitshdu), the keywords of the unit's
// header (fitsval, fitsflt, fitstyp, fitsstr) and its data array as the
// raw big-endian bytes of the file (fitsimg).
//
// Results besides the documented ones: a keyword that is not found gives
// -1, a value of another type -2 and a call without an open file -3.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "raster/fits/fits.h"

using namespace kavrix;

namespace {

enum LookupStatus : int { kNotFound = -1, kWrongType = -2, kNoFile = -3 };

FitsFile *open_fits(GlobalRecord *ctx)
{
    FitsFile *f = ctx->raster.fitsFile;
    if (f == nullptr) qqerror(ctx, 199, "No open FITS file");
    return f;
}

void close_fits(GlobalRecord *ctx)
{
    delete ctx->raster.fitsFile;
    ctx->raster.fitsFile = nullptr;
}

// The checks fitsopn and fitshdu make of a unit's header: 0, or -3 .. -5
// after their error.
int check_unit_header(GlobalRecord *ctx, const fits::UnitHeader &h)
{
    if (h.bitpix == -1) {
        qqerror(ctx, 196, "Keyword BITPIX is not defined");
        return -3;
    }
    if (h.naxis < 0) {
        qqerror(ctx, 197, "Keyword NAXIS is not defined");
        return -4;
    }
    if (std::any_of(h.axisSizes.begin(), h.axisSizes.end(), [](std::int64_t n) { return n < 0; })) {
        qqerror(ctx, 198, "Some NAXISn are not defined");
        return -5;
    }
    return 0;
}

// The card of the keyword in the current unit's header, up to its END card.
bool find_card(FitsFile &f, const char *key, char (&card)[fits::kCardBytes])
{
    char padded[8];
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, key, std::min<std::size_t>(std::strlen(key), sizeof padded));
    if (!f.stream.seek(f.unitOffset)) return false;
    while (f.stream.read(card, fits::kCardBytes)) {
        if (std::memcmp(card, padded, sizeof padded) == 0) return true;
        if (std::memcmp(card, "END", 3) == 0) return false;
    }
    return false;
}

// A keyword's card in the current unit for the lookup routines, with its
// value type; status 0, or the result after the routine's error.
struct Keyword {
    GlobalRecord *ctx = nullptr;
    int status = kNoFile;
    fits::ValueType type = fits::kUndefined;
    char card[fits::kCardBytes] = {};
};

Keyword find_keyword(GlobalRecord *ctx, const char *key)
{
    Keyword k;
    k.ctx = ctx;
    if (ctx == nullptr) return k;
    FitsFile *f = open_fits(ctx);
    if (f == nullptr) return k;
    if (key == nullptr || !find_card(*f, key, k.card)) {
        qqerror(ctx, 200, "Keyword is not defined in FITS file");
        k.status = kNotFound;
        return k;
    }
    k.type = fits::value_type(std::string_view(k.card, fits::kCardBytes));
    k.status = 0;
    return k;
}

std::string value_string(const char (&card)[fits::kCardBytes])
{
    return std::string(fits::value_text(std::string_view(card, fits::kCardBytes)));
}

// The floating-point value of a card; a Fortran exponent letter D reads as E.
double float_value(const char (&card)[fits::kCardBytes])
{
    std::string text = value_string(card);
    std::replace(text.begin(), text.end(), 'D', 'E');
    return leading_number(text.c_str());
}

int int_value(const char (&card)[fits::kCardBytes])
{
    const long long v = std::strtoll(value_string(card).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The string between the quotes, a doubled quote as one, with every blank
// the card holds before the closing quote (writers pad short strings to
// eight characters; the caller gets them as they stand).
std::string string_value(const char (&card)[fits::kCardBytes])
{
    const std::string_view text = fits::value_text(std::string_view(card, fits::kCardBytes));
    std::string out;
    for (std::size_t i = text.find('\'') + 1; i < text.size(); ++i) {
        if (text[i] == '\'') {
            if (i + 1 >= text.size() || text[i + 1] != '\'') break;
            ++i;
        }
        out += text[i];
    }
    return out;
}

// The header of unit nhdu and its offset; -1 when the file ends before it.
int find_unit(FitsFile &f, int nhdu, std::uint64_t &offset, fits::UnitHeader &header)
{
    offset = 0;
    for (int unit = 1;; ++unit) {
        if (offset >= f.stream.size()) return -1;
        header = fits::read_unit_header(f.stream, offset, unit > 1);
        if (header.headerBytes == 0) return -1;
        if (unit == nhdu) return 0;
        std::uint64_t data = 0;
        if (!fits::padded_unit_data_bytes(header, data)) return -1;
        if (data > f.stream.size() || header.headerBytes > f.stream.size() - data) return -1;
        offset += header.headerBytes + data;
    }
}

} // namespace

extern "C" {

KAVRIX_API int fitsopn(const char *cfil)
{
    GlobalRecord *ctx = jqqlev(0, 3, "fitsopn");
    if (ctx == nullptr) return -1;
    std::unique_ptr<FitsFile> f(new (std::nothrow) FitsFile);
    if (f == nullptr) {
        warnin(ctx, 53);
        return -2;
    }
    if (cfil == nullptr || !f->stream.open_file(cfil)) {
        qqerror(ctx, 195, "Open error in FITS file");
        return -1;
    }
    f->header = fits::read_unit_header(f->stream, 0, false);
    f->dataOffset = f->header.headerBytes;
    close_fits(ctx); // one file per thread: an open one is closed first
    ctx->raster.fitsFile = f.release();
    return check_unit_header(ctx, ctx->raster.fitsFile->header);
}

KAVRIX_API void fitscls(void)
{
    GlobalRecord *ctx = jqqlev(0, 3, "fitscls");
    if (ctx != nullptr && open_fits(ctx) != nullptr) close_fits(ctx);
}

KAVRIX_API int fitshdu(int nhdu)
{
    GlobalRecord *ctx = jqqlev(0, 3, "fitshdu");
    if (ctx == nullptr) return -6;
    FitsFile *f = open_fits(ctx);
    if (f == nullptr) return -6;
    if (jqqval(ctx, nhdu, 1, -1) != 0) return -1;
    std::uint64_t offset = 0;
    fits::UnitHeader header;
    if (find_unit(*f, nhdu, offset, header) != 0) {
        qqerror(ctx, 201, "No HDU in FITS file");
        return -1;
    }
    f->unitNumber = nhdu;
    f->unitOffset = offset;
    f->dataOffset = offset + header.headerBytes;
    f->header = std::move(header);
    const int status = check_unit_header(ctx, f->header);
    return status != 0 ? status : f->header.kind;
}

KAVRIX_API int fitsval(const char *ckey)
{
    const Keyword k = find_keyword(jqqlev(0, 3, "fitsval"), ckey);
    if (k.status != 0) return k.status;
    if (k.type == fits::kInteger) return int_value(k.card);
    if (k.type == fits::kTrue || k.type == fits::kFalse) return k.type == fits::kTrue ? 1 : 0;
    qqerror(k.ctx, 201, "Keyword does not match type in FITS file");
    return kWrongType;
}

KAVRIX_API double fitsflt(const char *ckey)
{
    const Keyword k = find_keyword(jqqlev(0, 3, "fitsflt"), ckey);
    if (k.status != 0) return k.status;
    if (k.type == fits::kInteger || k.type == fits::kFloat) return float_value(k.card);
    qqerror(k.ctx, 203, "Keyword does not match type in FITS file");
    return kWrongType;
}

KAVRIX_API int fitstyp(const char *ckey)
{
    const Keyword k = find_keyword(jqqlev(0, 3, "fitstyp"), ckey);
    return k.status != 0 ? k.status : k.type;
}

KAVRIX_API int fitsstr(const char *ckey, char *cbuf, int n)
{
    GlobalRecord *ctx = jqqlev(0, 3, "fitsstr");
    if (ctx == nullptr) return kNoFile;
    if (jqqval(ctx, n, 1, -1) != 0 || cbuf == nullptr) return kNoFile;
    cbuf[0] = '\0';
    const Keyword k = find_keyword(ctx, ckey);
    if (k.status != 0) return k.status;
    if (k.type == fits::kEmptyString) return 0;
    if (k.type != fits::kString) {
        qqerror(ctx, 201, "Keyword does not match type in FITS file");
        return kWrongType;
    }
    const std::string value = string_value(k.card);
    const std::size_t length = std::min(value.size(), static_cast<std::size_t>(n - 1));
    std::memcpy(cbuf, value.data(), length);
    cbuf[length] = '\0';
    if (length < value.size()) qqerror(ctx, 204, "String does not fit into buffer");
    return static_cast<int>(length);
}

KAVRIX_API int fitsimg(unsigned char *iray, int n)
{
    GlobalRecord *ctx = jqqlev(0, 3, "fitsimg");
    if (ctx == nullptr) return kNoFile;
    FitsFile *f = open_fits(ctx);
    if (f == nullptr) return kNoFile;
    if (jqqval(ctx, n, 0, -1) != 0) return -1;
    std::uint64_t size = 0;
    if (!fits::data_bytes(f->header, size) || size > INT_MAX) {
        qqerror(ctx, 201, "Not enough space in array for FITS image");
        return -1;
    }
    if (n == 0) return static_cast<int>(size);
    if (static_cast<std::uint64_t>(n) < size || iray == nullptr) {
        qqerror(ctx, 201, "Not enough space in array for FITS image");
        return -1;
    }
    if (!f->stream.seek(f->dataOffset) || !f->stream.read(iray, static_cast<std::size_t>(size))) {
        qqerror(ctx, 202, "Syntax error in FITS file");
        return -2;
    }
    return static_cast<int>(size);
}

} // extern "C"
