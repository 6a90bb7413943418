// WMF and EMF records, little-endian throughout.
//
// WMF: an 18-byte header (type 1, as readers expect of files too, 9 header words, version 0x0300,
// file size in words, object table size, largest record in words, 0), then
// records of a 32-bit size in words, a 16-bit function and 16-bit
// parameters, coordinates given Y before X; the object table hands out the
// lowest free index. Ends with the record of function 0.
//
// EMF: the header record (type 1) with bounds in device units, the frame in
// 0.01 mm, the signature " EMF", version 0x10000, file size, record and
// handle counts, the description "KAVRIX", and a reference device of 96
// pixels per inch; then records of a 32-bit type and size in bytes (a
// multiple of 4); handle 0 is the metafile itself. Ends with EMR_EOF.

#include <algorithm>

#include "device/metafiles/metafile_records.h"
#include "device/out_stream.h"

namespace kavrix {

namespace {

// WMF functions
constexpr int kWmfEof = 0x0000;
constexpr int kWmfSetBkMode = 0x0102;
constexpr int kWmfSetMapMode = 0x0103;
constexpr int kWmfSetTextColor = 0x0209;
constexpr int kWmfSetWindowOrg = 0x020B;
constexpr int kWmfSetWindowExt = 0x020C;
constexpr int kWmfLineTo = 0x0213;
constexpr int kWmfMoveTo = 0x0214;
constexpr int kWmfSelectObject = 0x012D;
constexpr int kWmfDeleteObject = 0x01F0;
constexpr int kWmfCreatePen = 0x02FA;
constexpr int kWmfCreateFont = 0x02FB;
constexpr int kWmfCreateBrush = 0x02FC;
constexpr int kWmfPolygon = 0x0324;
constexpr int kWmfRectangle = 0x041B;
constexpr int kWmfTextOut = 0x0521;
constexpr int kWmfSaveDc = 0x001E;
constexpr int kWmfSetBkColor = 0x0201;
constexpr int kWmfSetTextAlign = 0x012E;
constexpr int kWmfRestoreDc = 0x0127;
constexpr int kWmfIntersectClipRect = 0x0416;
constexpr int kWmfEllipse = 0x0418;
constexpr int kWmfSetPixel = 0x041F;
constexpr int kWmfPolyPolygon = 0x0538;
constexpr int kWmfArc = 0x0817;
constexpr int kWmfChord = 0x0830;
constexpr int kWmfExtTextOut = 0x0A32;
constexpr int kWmfHeaderBytes = 18;

// EMF record types
constexpr int kEmfHeader = 1;
constexpr int kEmfPolygon = 3;
constexpr int kEmfEof = 14;
constexpr int kEmfSetBkMode = 18;
constexpr int kEmfSetTextColor = 24;
constexpr int kEmfMoveTo = 27;
constexpr int kEmfSelectObject = 37;
constexpr int kEmfDeleteObject = 40;
constexpr int kEmfRectangle = 43;
constexpr int kEmfLineTo = 54;
constexpr int kEmfCreateBrush = 39;
constexpr int kEmfCreateFont = 82;
constexpr int kEmfExtTextOutW = 84;
constexpr int kEmfExtCreatePen = 95;
constexpr int kEmfPolyPolygon = 8;
constexpr int kEmfSetPixel = 15;
constexpr int kEmfSetTextAlign = 22;
constexpr int kEmfSetBkColor = 25;
constexpr int kEmfIntersectClipRect = 30;
constexpr int kEmfSaveDc = 33;
constexpr int kEmfRestoreDc = 34;
constexpr int kEmfEllipse = 42;
constexpr int kEmfArc = 45;
constexpr int kEmfChord = 46;
constexpr int kEmfSelectClipRgn = 67;
constexpr int kRegionCopy = 5;
constexpr std::uint32_t kEmfNullBrush = 0x80000005u;
constexpr int kBrushNull = 1;
constexpr int kOpaque = 2;
constexpr std::uint32_t kEmfStockObject = 0x80000000u;
constexpr std::uint32_t kEmfNullPen = kEmfStockObject | 8;
// The reference device: 96 pixels per inch, 960 pixels on 254 mm.
constexpr int kReferencePixels = 960;
constexpr int kReferenceMillimetres = 254;
constexpr int kEmfHeaderBytes = 108;
constexpr char16_t kEmfDescription[] = u"KAVRIX\0"; // the text and the closing empty text

constexpr int kMapAnisotropic = 8;
constexpr int kTransparent = 1;
constexpr int kPenGeometric = 0x00010000;
constexpr int kMaxWmfPoints = 32767;

// Appends values in little-endian byte order to a growing string; each writer returns the object
// so that the fields of a record can be chained in file order.
class Bytes {
public:
    Bytes &u16(int v)
    {
        // Going through unsigned keeps the two's complement bits of a negative value, so u16(-1)
        // appends FF FF and only the low 16 bits of any int are kept.
        const unsigned u = static_cast<unsigned>(v);
        text_ += static_cast<char>(u & 0xFF);
        text_ += static_cast<char>((u >> 8) & 0xFF);
        return *this;
    }
    Bytes &u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) text_ += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes &i32(int v) { return u32(static_cast<std::uint32_t>(v)); }
    Bytes &u8(int v)
    {
        text_ += static_cast<char>(v & 0xFF);
        return *this;
    }
    Bytes &raw(const std::string &t)
    {
        text_ += t;
        return *this;
    }
    // Appends zero bytes until the length is a multiple of the argument; an already aligned string
    // gets nothing, so pad_to(4) after 6 bytes adds 2.
    Bytes &pad_to(std::size_t multiple)
    {
        while (text_.size() % multiple != 0) text_ += '\0';
        return *this;
    }
    const std::string &text() const { return text_; }
    std::size_t size() const { return text_.size(); }

private:
    std::string text_;
};

// WMF coordinates are 16-bit; the writer keeps pictures below 32700 units,
// so only points far off the page are clamped here.
int wmf_coordinate(int v)
{
    return std::clamp(v, -32768, 32767);
}

// Every record, WMF or EMF, passes through here, so the running byte count, record count and
// largest size that the final header needs stay in step with what reached the file.
void put(MetafileRecords &m, const std::string &record)
{
    out_write(*m.out, record);
    m.bytes += record.size();
    ++m.records;
    // The largest record is kept in 16-bit words; only the WMF header reads it, and EMF records
    // are not limited by it.
    const std::uint32_t words = static_cast<std::uint32_t>(record.size() / 2);
    m.largestRecord = std::max(m.largestRecord, words);
}

// The size field counts 16-bit words including itself (two words) and the function word, hence 3
// plus the parameter words. A MoveTo with 4 parameter bytes is 3 + 2 = 5 words, 10 bytes. Callers
// keep parameters to whole words.
void wmf_record(MetafileRecords &m, int function, const Bytes &params)
{
    Bytes record;
    record.u32(static_cast<std::uint32_t>(3 + params.size() / 2)).u16(function).raw(params.text());
    put(m, record.text());
}

// The size field counts bytes including the 8 bytes of type and size, so a SetTextColor with one
// 4-byte colour is 12 bytes; callers keep parameters to multiples of 4.
void emf_record(MetafileRecords &m, int type, const Bytes &params)
{
    Bytes record;
    record.u32(static_cast<std::uint32_t>(type)).u32(static_cast<std::uint32_t>(8 + params.size()));
    record.raw(params.text());
    put(m, record.text());
}

// Reuses the lowest slot marked free, so deleted indices are handed out again before the table
// grows. With slots {true, false, true} the index is 1: WMF returns 1, EMF returns 2. With every
// slot taken, a new slot is appended at index size().
int allocate_object(MetafileRecords &m)
{
    const auto free_slot = std::find(m.objects.begin(), m.objects.end(), false);
    const std::size_t index = static_cast<std::size_t>(free_slot - m.objects.begin());
    if (free_slot == m.objects.end())
        m.objects.push_back(true);
    else
        *free_slot = true;
    // EMF handle 0 stands for the metafile itself.
    return static_cast<int>(index) + (m.kind == MetafileKind::Emf ? 1 : 0);
}

std::string wmf_header(const MetafileRecords &m)
{
    Bytes b;
    // Type 1 and a header of 9 words (18 / 2), then the format version.
    b.u16(1).u16(kWmfHeaderBytes / 2).u16(0x0300);
    // bytes counts from this header on, not the placeable header before it, so the file size
    // excludes those 22 bytes.
    b.u32(static_cast<std::uint32_t>(m.bytes / 2));
    // The table size is the number of slots ever used, since slots are only freed and never
    // removed, which is how many entries a reader must reserve.
    b.u16(static_cast<int>(m.objects.size())).u32(m.largestRecord).u16(0);
    return b.text();
}

// Converts device pixels of the reference device to hundredths of a millimetre in 64 bits; 960
// pixels give 960 * 254 * 100 / 960 = 25400, that is 254 mm.
int frame_hundredths_of_mm(int pixels)
{
    return static_cast<int>(static_cast<long long>(pixels) * kReferenceMillimetres * 100 /
                            kReferencePixels);
}

std::string emf_header(const MetafileRecords &m)
{
    Bytes b;
    // The header record's size includes the description that follows the fixed 108 bytes: 108 + 16
    // = 124.
    b.u32(kEmfHeader).u32(kEmfHeaderBytes + sizeof kEmfDescription);
    b.i32(0).i32(0).i32(m.width).i32(m.height);
    b.i32(0).i32(0).i32(frame_hundredths_of_mm(m.width)).i32(frame_hundredths_of_mm(m.height));
    // The signature " EMF" as a little-endian word, then the version.
    b.u32(0x464D4520u).u32(0x00010000u);
    b.u32(static_cast<std::uint32_t>(m.bytes)).u32(m.records);
    // The handle count reserves one more than the table for handle 0, the metafile itself.
    b.u16(static_cast<int>(m.objects.size()) + 1).u16(0);
    // Description length in UTF-16 units (8), its offset right after the fixed part, and no
    // palette.
    b.u32(sizeof kEmfDescription / 2).u32(kEmfHeaderBytes).u32(0);
    b.i32(kReferencePixels).i32(kReferencePixels);
    b.i32(kReferenceMillimetres).i32(kReferenceMillimetres);
    b.u32(0).u32(0).u32(0); // no pixel format, no OpenGL
    b.i32(kReferenceMillimetres * 1000).i32(kReferenceMillimetres * 1000); // micrometres
    for (char16_t c : kEmfDescription) b.u16(c);
    return b.text();
}

// Keeps at most 31 bytes, so the 32-unit face field of both font records always ends with at least
// one zero.
std::string font_face(const std::string &face)
{
    return face.substr(0, 31);
}

} // namespace

// Must be called before any other metafile_ function on m, since it resets the counts and the
// object table that every record and allocation updates.
void start_metafile(MetafileRecords &m, MetafileKind kind, OutStream &out,
                    std::uint64_t headerOffset, int width, int height)
{
    m.kind = kind;
    m.out = &out;
    m.headerOffset = headerOffset;
    m.bytes = 0;
    m.records = 0;
    m.largestRecord = 0;
    m.objects.clear();
    m.width = width;
    m.height = height;
    // Written now with zero sizes as a placeholder of the same length as the final one, which
    // finish_metafile patches over at headerOffset.
    const std::string header = kind == MetafileKind::Wmf ? wmf_header(m) : emf_header(m);
    out_write(out, header);
    // The header goes out directly rather than through put, so the counters are set by hand here;
    // EMF counts its header as a record, WMF does not.
    m.bytes = header.size();
    m.records = kind == MetafileKind::Emf ? 1 : 0;
}

// The end record is written before the header is rebuilt, so its bytes and, for EMF, its record
// count are in the patched totals. Nothing may be written to m afterwards.
void finish_metafile(MetafileRecords &m)
{
    if (m.kind == MetafileKind::Wmf) {
        wmf_record(m, kWmfEof, Bytes());
        out_patch(*m.out, m.headerOffset, wmf_header(m));
        return;
    }
    // EMR_EOF: no palette entries, the palette offset 16, and the record's own size, 8 + 12 = 20
    // bytes, repeated as its last word.
    emf_record(m, kEmfEof, Bytes().u32(0).u32(16).u32(20));
    out_patch(*m.out, m.headerOffset, emf_header(m));
}

void metafile_anisotropic_window(MetafileRecords &m, int width, int height)
{
    if (m.kind != MetafileKind::Wmf) return;
    // Anisotropic mapping scales the window independently in X and Y onto whatever size a reader
    // gives the picture.
    wmf_record(m, kWmfSetMapMode, Bytes().u16(kMapAnisotropic));
    wmf_record(m, kWmfSetWindowOrg, Bytes().u16(0).u16(0));
    // WMF parameters put Y before X, so the extent is written height first.
    wmf_record(m, kWmfSetWindowExt, Bytes().u16(wmf_coordinate(height)).u16(wmf_coordinate(width)));
}

int metafile_create_pen(MetafileRecords &m, int style, int width, ColourRef colour)
{
    // The slot is taken before the record is written, so the EMF record can carry its own handle,
    // and WMF readers assign the same lowest free index.
    const int object = allocate_object(m);
    if (m.kind == MetafileKind::Wmf) {
        // Style, width as the X of a point whose Y is 0, and the colour.
        wmf_record(m, kWmfCreatePen,
                   Bytes().u16(style).u16(wmf_coordinate(width)).u16(0).u32(colour));
    } else {
        // A geometric pen, so that its caps and joins hold at every width.
        Bytes b;
        // Handle, then zero offsets and sizes for the absent bitmap.
        b.i32(object).u32(0).u32(0).u32(0).u32(0);
        // Geometric pens need a width of at least one unit, so zero or negative widths become 1.
        b.u32(static_cast<std::uint32_t>(style | kPenGeometric)).i32(std::max(width, 1));
        // Solid brush style, the colour, no hatch and no style entries.
        b.u32(0).u32(colour).u32(0).u32(0);
        emf_record(m, kEmfExtCreatePen, b);
    }
    return object;
}

int metafile_null_pen(MetafileRecords &m)
{
    // The stock null pen is outside the object table's range, so metafile_delete leaves it alone
    // and no creation record is written.
    if (m.kind == MetafileKind::Emf) return static_cast<int>(kEmfNullPen);
    return metafile_create_pen(m, kPenNull, 0, 0);
}

int metafile_create_brush(MetafileRecords &m, ColourRef colour)
{
    const int object = allocate_object(m);
    // A solid brush of the colour with hatch 0.
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfCreateBrush, Bytes().u16(0).u32(colour).u16(0));
    else
        emf_record(m, kEmfCreateBrush, Bytes().i32(object).u32(0).u32(colour).u32(0));
    return object;
}

int metafile_create_font(MetafileRecords &m, const MetafileFont &font)
{
    const int object = allocate_object(m);
    const std::string face = font_face(font.face);
    Bytes b;
    if (m.kind == MetafileKind::Wmf) {
        // Height, width 0 (the font's default), then escapement and orientation both set to the
        // same angle so that characters turn with the line.
        b.u16(wmf_coordinate(font.height)).u16(0).u16(font.escapement).u16(font.escapement);
        b.u16(font.weight);
        // Italic, then underline, strike-out, character set, precisions, quality and pitch, all 0.
        b.u8(font.italic ? 1 : 0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
        std::string name = face;
        // The WMF face field is 32 bytes; since the face is at most 31 bytes, at least one zero
        // byte ends it.
        name.resize(32, '\0');
        b.raw(name);
        wmf_record(m, kWmfCreateFont, b);
    } else {
        b.i32(object).i32(font.height).i32(0).i32(font.escapement).i32(font.escapement);
        b.i32(font.weight);
        b.u8(font.italic ? 1 : 0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
        for (int i = 0; i < 32; ++i)
            b.u16(i < static_cast<int>(face.size()) ? static_cast<unsigned char>(face[i]) : 0);
        emf_record(m, kEmfCreateFont, b);
    }
    return object;
}

void metafile_select(MetafileRecords &m, int object)
{
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfSelectObject, Bytes().u16(object));
    else
        emf_record(m, kEmfSelectObject, Bytes().u32(static_cast<std::uint32_t>(object)));
}

void metafile_delete(MetafileRecords &m, int object)
{
    // Maps an EMF handle back to its slot; handle 3 is slot 2.
    const int index = object - (m.kind == MetafileKind::Emf ? 1 : 0);
    if (index < 0 || index >= static_cast<int>(m.objects.size())) return; // stock objects stay
    // The slot is freed before the delete record, so the next creation may reuse the index,
    // matching how readers fill their tables.
    m.objects[static_cast<std::size_t>(index)] = false;
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfDeleteObject, Bytes().u16(object));
    else
        emf_record(m, kEmfDeleteObject, Bytes().i32(object));
}

void metafile_move_to(MetafileRecords &m, int x, int y)
{
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfMoveTo, Bytes().u16(wmf_coordinate(y)).u16(wmf_coordinate(x)));
    else
        emf_record(m, kEmfMoveTo, Bytes().i32(x).i32(y));
}

void metafile_line_to(MetafileRecords &m, int x, int y)
{
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfLineTo, Bytes().u16(wmf_coordinate(y)).u16(wmf_coordinate(x)));
    else
        emf_record(m, kEmfLineTo, Bytes().i32(x).i32(y));
}

namespace {

// WMF boxes are written bottom, right, top, left; EMF boxes left, top,
// right, bottom.
Bytes &wmf_box(Bytes &b, int left, int top, int right, int bottom)
{
    // Each corner is clamped to 16 bits on its own, so a box reaching far off the page keeps its
    // visible part.
    return b.u16(wmf_coordinate(bottom))
        .u16(wmf_coordinate(right))
        .u16(wmf_coordinate(top))
        .u16(wmf_coordinate(left));
}

// A record whose only parameters are one box.
void box_record(MetafileRecords &m, int wmfFunction, int emfType, int left, int top, int right,
                int bottom)
{
    Bytes b;
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, wmfFunction, wmf_box(b, left, top, right, bottom));
    else
        emf_record(m, emfType, b.i32(left).i32(top).i32(right).i32(bottom));
}

} // namespace

void metafile_rectangle(MetafileRecords &m, int left, int top, int right, int bottom)
{
    box_record(m, kWmfRectangle, kEmfRectangle, left, top, right, bottom);
}

void metafile_polygon(MetafileRecords &m, const std::vector<std::int32_t> &xy)
{
    const int n = static_cast<int>(xy.size() / 2);
    // A polygon needs at least two points; with fewer, nothing is written.
    if (n < 2) return;
    Bytes b;
    if (m.kind == MetafileKind::Wmf) {
        // The point count is a 16-bit word; longer outlines are not written.
        if (n > kMaxWmfPoints) return;
        b.u16(n);
        for (int v : xy) b.u16(wmf_coordinate(v));
        wmf_record(m, kWmfPolygon, b);
        return;
    }
    // The EMF record starts with the bounds of all points, the smallest and largest X and Y; for
    // (0,0), (10,5), (3,20) that is 0, 0, 10, 20.
    int left = xy[0], right = xy[0], top = xy[1], bottom = xy[1];
    for (int i = 0; i < n; ++i) {
        left = std::min(left, xy[2 * i]);
        right = std::max(right, xy[2 * i]);
        top = std::min(top, xy[2 * i + 1]);
        bottom = std::max(bottom, xy[2 * i + 1]);
    }
    b.i32(left).i32(top).i32(right).i32(bottom).u32(static_cast<std::uint32_t>(n));
    for (int v : xy) b.i32(v);
    emf_record(m, kEmfPolygon, b);
}

void metafile_text_colour(MetafileRecords &m, ColourRef colour)
{
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfSetTextColor, Bytes().u32(colour));
    else
        emf_record(m, kEmfSetTextColor, Bytes().u32(colour));
}

void metafile_character(MetafileRecords &m, int x, int y, int code, int advance)
{
    if (m.kind == MetafileKind::Wmf) {
        // One byte, padded to a word; codes beyond Latin-1 have no byte here.
        const int byte = code >= 32 && code <= 255 ? code : '?';
        wmf_record(m, kWmfTextOut,
                   Bytes().u16(1).u8(byte).u8(0).u16(wmf_coordinate(y)).u16(wmf_coordinate(x)));
        return;
    }
    // A single UTF-16 unit: surrogate values and code points past 0xFFFF have none, so they become
    // '?', as do control codes below 32.
    const int unit = code >= 32 && code <= 0xFFFF && (code < 0xD800 || code > 0xDFFF) ? code : '?';
    // 76 = 8 record header + 16 bounds + 4 mode + 8 scales + 8 reference point + 4 count + 4
    // offset + 4 options + 16 rectangle + 4 spacing offset.
    constexpr std::uint32_t kTextOffset = 76; // header, bounds, mode, scales and the text record
    Bytes b;
    b.i32(0).i32(0).i32(-1).i32(-1); // no bounds computed
    b.u32(1);                        // compatible graphics mode
    b.u32(0).u32(0);                 // no scale factors
    b.i32(x).i32(y).u32(1).u32(kTextOffset).u32(0);
    b.i32(0).i32(0).i32(-1).i32(-1); // no clipping rectangle
    b.u32(kTextOffset + 4);          // one spacing value after the padded character
    // The unit is padded to 4 bytes, so the spacing value sits at 76 + 4 = 80, as given above.
    b.u16(unit).u16(0).i32(advance);
    emf_record(m, kEmfExtTextOutW, b);
}

int metafile_hollow_brush(MetafileRecords &m)
{
    // A stock handle, outside the table, so no record is written and delete writes none.
    if (m.kind == MetafileKind::Emf) return static_cast<int>(kEmfNullBrush);
    const int object = allocate_object(m);
    // A brush of the null style; colour and hatch are ignored.
    wmf_record(m, kWmfCreateBrush, Bytes().u16(kBrushNull).u32(0).u16(0));
    return object;
}

void metafile_background_colour(MetafileRecords &m, ColourRef colour)
{
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfSetBkColor, Bytes().u32(colour));
    else
        emf_record(m, kEmfSetBkColor, Bytes().u32(colour));
}

void metafile_background_mode(MetafileRecords &m, bool transparent)
{
    const int mode = transparent ? kTransparent : kOpaque;
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfSetBkMode, Bytes().u16(mode));
    else
        emf_record(m, kEmfSetBkMode, Bytes().u32(static_cast<std::uint32_t>(mode)));
}

void metafile_text_align(MetafileRecords &m, int align)
{
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfSetTextAlign, Bytes().u16(align));
    else
        emf_record(m, kEmfSetTextAlign, Bytes().u32(static_cast<std::uint32_t>(align)));
}

void metafile_save(MetafileRecords &m)
{
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfSaveDc, Bytes());
    else
        emf_record(m, kEmfSaveDc, Bytes());
}

void metafile_restore(MetafileRecords &m, int level)
{
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfRestoreDc, Bytes().u16(std::clamp(level, -32768, 32767)));
    else
        emf_record(m, kEmfRestoreDc, Bytes().i32(level));
}

void metafile_intersect_clip(MetafileRecords &m, int left, int top, int right, int bottom)
{
    box_record(m, kWmfIntersectClipRect, kEmfIntersectClipRect, left, top, right, bottom);
}

bool metafile_reset_clip(MetafileRecords &m)
{
    if (m.kind != MetafileKind::Emf) return false;
    // No region data with the copy mode: the default clip, the whole picture.
    emf_record(m, kEmfSelectClipRgn, Bytes().u32(0).u32(kRegionCopy));
    return true;
}

void metafile_ellipse(MetafileRecords &m, int left, int top, int right, int bottom)
{
    box_record(m, kWmfEllipse, kEmfEllipse, left, top, right, bottom);
}

void metafile_arc(MetafileRecords &m, bool chord, const int box[4], const int ends[4])
{
    Bytes b;
    if (m.kind == MetafileKind::Wmf) {
        // WMF order reverses everything: end point Y and X, start point Y and X, then the box
        // bottom, right, top, left.
        b.u16(wmf_coordinate(ends[3])).u16(wmf_coordinate(ends[2]));
        b.u16(wmf_coordinate(ends[1])).u16(wmf_coordinate(ends[0]));
        wmf_record(m, chord ? kWmfChord : kWmfArc, wmf_box(b, box[0], box[1], box[2], box[3]));
        return;
    }
    // EMF order: box left, top, right, bottom, then start x, y and end x, y as given.
    for (int i = 0; i < 4; ++i) b.i32(box[i]);
    for (int i = 0; i < 4; ++i) b.i32(ends[i]);
    emf_record(m, chord ? kEmfChord : kEmfArc, b);
}

void metafile_pixel(MetafileRecords &m, int x, int y, ColourRef colour)
{
    if (m.kind == MetafileKind::Wmf)
        wmf_record(m, kWmfSetPixel,
                   Bytes().u32(colour).u16(wmf_coordinate(y)).u16(wmf_coordinate(x)));
    else
        emf_record(m, kEmfSetPixel, Bytes().i32(x).i32(y).u32(colour));
}

void metafile_poly_polygon(MetafileRecords &m, const std::vector<std::int32_t> &xy,
                           const std::vector<int> &counts)
{
    std::size_t total = 0;
    for (int n : counts) {
        // Any polygon of fewer than two points drops the whole figure.
        if (n < 2) return;
        total += static_cast<std::size_t>(n);
    }
    // The counts must account for every pair: counts {3, 4} need exactly 14 values in xy.
    if (counts.empty() || 2 * total != xy.size()) return;
    // One polygon goes out as a plain polygon record.
    if (counts.size() == 1) {
        metafile_polygon(m, xy);
        return;
    }
    Bytes b;
    if (m.kind == MetafileKind::Wmf) {
        // Counts and the record's size are 16-bit and 32-bit words; larger
        // figures are not written.
        if (total > kMaxWmfPoints || counts.size() > kMaxWmfPoints) return;
        // Number of polygons, each one's count, then all points in order.
        b.u16(static_cast<int>(counts.size()));
        for (int n : counts) b.u16(n);
        for (int v : xy) b.u16(wmf_coordinate(v));
        wmf_record(m, kWmfPolyPolygon, b);
        return;
    }
    int left = xy[0], right = xy[0], top = xy[1], bottom = xy[1];
    // Bounds over all points of all polygons, as in metafile_polygon.
    for (std::size_t i = 0; i < total; ++i) {
        left = std::min(left, xy[2 * i]);
        right = std::max(right, xy[2 * i]);
        top = std::min(top, xy[2 * i + 1]);
        bottom = std::max(bottom, xy[2 * i + 1]);
    }
    b.i32(left).i32(top).i32(right).i32(bottom);
    // The polygon count and the total point count, then the counts and the points.
    b.u32(static_cast<std::uint32_t>(counts.size())).u32(static_cast<std::uint32_t>(total));
    for (int n : counts) b.u32(static_cast<std::uint32_t>(n));
    for (int v : xy) b.i32(v);
    emf_record(m, kEmfPolyPolygon, b);
}

void metafile_text(MetafileRecords &m, int x, int y, const std::u32string &text,
                   const std::vector<int> &advances)
{
    if (text.size() == 1) {
        // A single character goes out as metafile_character's record, with its advance, or 0 when
        // none is given.
        metafile_character(m, x, y, static_cast<int>(text[0]), advances.empty() ? 0 : advances[0]);
        return;
    }
    // Longer texts are cut to 32767 characters in both formats; an empty text writes nothing.
    const std::size_t n = std::min<std::size_t>(text.size(), kMaxWmfPoints);
    if (n == 0) return;
    const auto advance = [&](std::size_t i) { return i < advances.size() ? advances[i] : 0; };
    if (m.kind == MetafileKind::Wmf) {
        // Latin-1 bytes padded to a word, then one spacing value each.
        Bytes b;
        // Y, X, the character count, and options 0, so no clipping rectangle follows.
        b.u16(wmf_coordinate(y)).u16(wmf_coordinate(x)).u16(static_cast<int>(n)).u16(0);
        for (std::size_t i = 0; i < n; ++i)
            b.u8(text[i] >= 32 && text[i] <= 255 ? static_cast<int>(text[i]) : '?');
        // An odd number of bytes gets one zero so that the spacing words start on a word boundary.
        b.pad_to(2);
        for (std::size_t i = 0; i < n; ++i) b.u16(wmf_coordinate(advance(i)));
        wmf_record(m, kWmfExtTextOut, b);
        return;
    }
    constexpr std::uint32_t kTextOffset = 76;
    // The UTF-16 units rounded up to 4 bytes: 3 characters take 6 bytes, rounded to 8, so the
    // spacing values start at 76 + 8 = 84.
    const std::uint32_t textBytes = static_cast<std::uint32_t>((2 * n + 3) / 4 * 4);
    Bytes b;
    b.i32(0).i32(0).i32(-1).i32(-1).u32(1).u32(0).u32(0);
    b.i32(x).i32(y).u32(static_cast<std::uint32_t>(n)).u32(kTextOffset).u32(0);
    b.i32(0).i32(0).i32(-1).i32(-1);
    b.u32(kTextOffset + textBytes);
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = text[i];
        b.u16(c >= 32 && c <= 0xFFFF && (c < 0xD800 || c > 0xDFFF) ? static_cast<int>(c) : '?');
    }
    // The parameters before the text are 68 bytes, a multiple of 4, so padding this buffer to 4
    // gives the same padding that textBytes assumes.
    b.pad_to(4);
    for (std::size_t i = 0; i < n; ++i) b.i32(advance(i));
    emf_record(m, kEmfExtTextOutW, b);
}

} // namespace kavrix
