// FITS header cards: their value types and the reading of one unit's
// header (BITPIX, NAXIS and the axis sizes, PCOUNT, GCOUNT, GROUPS and the
// extension's kind) with the size of its data.

#include <cstdlib>
#include <string>

#include "raster/fits/fits.h"

namespace kavrix::fits {

namespace {

// The value indicator sits in bytes 8 and 9 of a card, and a card has a value only when these two
// bytes are exactly "= ".
constexpr std::string_view kValueMark = "= ";

bool keyword_is(std::string_view card, std::string_view keyword)
{
    // The first 8 bytes are compared, so callers pass the keyword padded with blanks to 8
    // characters; "NAXIS   " then never matches "NAXIS1  ".
    return card.substr(0, 8) == keyword;
}

// The integer of a card's value; 0 for a text that holds none.
long long integer_value(std::string_view card)
{
    // The card view has no terminating null, so the text is copied for strtoll, which skips
    // leading blanks and stops at the first non-digit: "   16 / bits" gives 16.
    const std::string text(value_text(card));
    return std::strtoll(text.c_str(), nullptr, 10);
}

// NAXIS followed by 1 to 999 (no leading zero) and blanks: the axis
// number, else 0.
int axis_number(std::string_view card)
{
    // The first digit must be 1 to 9, so NAXIS0 and NAXIS01 give 0; "NAXIS12 " reads 12, stops at
    // byte 7 and passes because that byte is a blank.
    if (card.substr(0, 5) != "NAXIS" || card[5] < '1' || card[5] > '9') return 0;
    int n = 0, i = 5;
    for (; i < 8 && card[i] >= '0' && card[i] <= '9'; ++i) n = 10 * n + (card[i] - '0');
    for (; i < 8; ++i)
        if (card[i] != ' ') return 0;
    return n;
}

int extension_kind(std::string_view card)
{
    const std::string_view value = value_text(card);
    // BINTABLE is tested before TABLE because "BINTABLE" also contains "TABLE".
    if (value.find("IMAGE") != std::string_view::npos) return 1;
    if (value.find("BINTABLE") != std::string_view::npos) return 3;
    if (value.find("TABLE") != std::string_view::npos) return 2;
    return 0;
}

void read_naxis(UnitHeader &h, std::string_view card)
{
    const long long n = integer_value(card);
    if (n < 0 || n > kMaxAxes) {
        h.naxis = -2;
        return;
    }
    h.naxis = static_cast<int>(n);
    // Every axis size starts at -1 until its NAXISn card is read; an NAXISn card seen before NAXIS
    // finds an empty vector and is dropped.
    h.axisSizes.assign(static_cast<std::size_t>(n), -1);
}

void read_card(UnitHeader &h, std::string_view card, bool extension)
{
    if (keyword_is(card, "BITPIX  ")) {
        const long long v = integer_value(card);
        // A BITPIX outside -64 .. 64 is stored as 0, which value_bytes counts as 1 byte per value.
        h.bitpix = v < -64 || v > 64 ? 0 : static_cast<int>(v);
    } else if (keyword_is(card, "NAXIS   ")) {
        read_naxis(h, card);
    } else if (const int axis = axis_number(card); axis > 0) {
        // Axis numbers beyond NAXIS are ignored.
        if (axis <= static_cast<int>(h.axisSizes.size()))
            h.axisSizes[static_cast<std::size_t>(axis - 1)] = integer_value(card);
    } else if (keyword_is(card, "PCOUNT  ")) {
        h.pcount = integer_value(card);
    } else if (keyword_is(card, "GCOUNT  ")) {
        h.gcount = integer_value(card);
    } else if (keyword_is(card, "GROUPS  ")) {
        h.randomGroups = value_type(card) == kTrue;
    } else if (extension && keyword_is(card, "XTENSION")) {
        h.kind = extension_kind(card);
    }
}

std::uint64_t whole_blocks(std::uint64_t bytes)
{
    // Rounds up to whole 2880-byte blocks: 36 cards (2880 bytes) stay one block, 37 cards (2960
    // bytes) become 5760.
    return (bytes + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
}

bool multiply(std::uint64_t &product, std::uint64_t factor)
{
    // The division test catches a product that would pass 64 bits; a factor of 0 gives 0.
    if (factor != 0 && product > UINT64_MAX / factor) return false;
    product *= factor;
    return true;
}

// The same with a size read from the file, which must not be negative.
bool multiply(std::uint64_t &product, std::int64_t factor)
{
    // A negative size fails, which includes the -1 of an axis that was never found.
    return factor >= 0 && multiply(product, static_cast<std::uint64_t>(factor));
}

std::uint64_t value_bytes(const UnitHeader &h)
{
    // BITPIX -32 gives 4 bytes, 16 gives 2, and 0 .. 7 gives 1.
    const int bits = h.bitpix < 0 ? -h.bitpix : h.bitpix;
    return bits < 8 ? 1 : static_cast<std::uint64_t>(bits / 8);
}

} // namespace

std::string_view value_text(std::string_view card)
{
    if (card.size() < 10 || card.substr(8, 2) != kValueMark) return {};
    // The rest of the card, comment included, is returned; the numeric readers stop at the first
    // character that is not part of a number.
    return card.substr(10);
}

ValueType value_type(std::string_view card)
{
    if (card.size() < 10 || card.substr(8, 2) != kValueMark) return kUndefined;
    bool quoted = false, had_quote = false, dot = false, paren = false;
    int string_length = 0;
    char first = 0;
    for (std::size_t i = 10; i < card.size(); ++i) {
        const char c = card[i];
        if (c == '\'') {
            // A doubled quote inside a string is one quote of its text.
            if (quoted && i + 1 < card.size() && card[i + 1] == '\'') {
                ++string_length;
                ++i;
                continue;
            }
            // Quotes toggle string mode; outside a string, blanks are skipped and '/' ends the
            // value.
            quoted = !quoted;
            had_quote = true;
            continue;
        }
        if (quoted) {
            ++string_length;
            continue;
        }
        if (c == '/') break;
        if (c == ' ') continue;
        if (first == 0) first = c;
        dot = dot || c == '.';
        paren = paren || c == '(';
    }
    // A string that is never closed makes the value undefined.
    if (quoted) return kUndefined;
    if (had_quote) return string_length == 0 ? kEmptyString : kString;
    if (first == 0) return kNoValue;
    if (first == 'T') return kTrue;
    if (first == 'F') return kFalse;
    // Only '(' and '.' decide among the numeric types: "(1.5, 2.0)" is complex float and "42" is
    // integer.
    if (paren) return dot ? kComplexFloat : kComplexInteger;
    return dot ? kFloat : kInteger;
}

UnitHeader read_unit_header(ByteReader &in, std::uint64_t offset, bool extension)
{
    UnitHeader h;
    // A failed seek leaves headerBytes at 0, which find_unit takes as the end of the file.
    if (!in.seek(offset)) return h;
    char buffer[kCardBytes];
    std::uint64_t cards = 0;
    // The END card is counted too, so 35 cards plus END make 36 cards, one block.
    while (in.read(buffer, kCardBytes)) {
        ++cards;
        const std::string_view card(buffer, kCardBytes);
        if (card.substr(0, 3) == "END") break;
        read_card(h, card, extension);
    }
    h.headerBytes = whole_blocks(cards * kCardBytes);
    return h;
}

bool data_bytes(const UnitHeader &h, std::uint64_t &bytes)
{
    bytes = 0;
    if (h.naxis <= 0) return h.naxis == 0;
    bytes = value_bytes(h);
    for (const std::int64_t size : h.axisSizes)
        if (!multiply(bytes, size)) return false;
    return true;
}

bool padded_unit_data_bytes(const UnitHeader &h, std::uint64_t &bytes)
{
    bytes = 0;
    if (h.naxis <= 0) return h.naxis == 0;
    // Random groups leave NAXIS1 (0) out of the product.
    std::uint64_t values = 1;
    // Random groups with NAXIS1 = 0 skip that axis: NAXIS2 = 3 and NAXIS3 = 1 give 3 values per
    // group.
    const std::size_t first = h.randomGroups && h.axisSizes[0] == 0 ? 1 : 0;
    for (std::size_t i = first; i < h.axisSizes.size(); ++i)
        if (!multiply(values, h.axisSizes[i])) return false;
    if (h.pcount < 0 || h.gcount < 0) return false;
    const auto pcount = static_cast<std::uint64_t>(h.pcount);
    if (values > UINT64_MAX - pcount) return false;
    values += pcount;
    bytes = value_bytes(h);
    // BITPIX 16 with 100 x 50 values, PCOUNT 0 and GCOUNT 1 gives 10000 bytes, which round up to
    // 11520.
    if (!multiply(bytes, values) || !multiply(bytes, h.gcount))
        return false;
    // This keeps the addition inside whole_blocks from wrapping.
    if (bytes > UINT64_MAX - kBlockBytes) return false;
    bytes = whole_blocks(bytes);
    return true;
}

} // namespace kavrix::fits
