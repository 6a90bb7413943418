// The metafile device context (metafile_context.h): what a recording context
// of the drawing layer receives, written as metafile records.
//
// Clips: a metafile can only narrow its clip, so the first clip is written
// inside a save of the context's own; a wider clip, or none, restores that
// save and selects again what was selected since. Objects replaced while a
// save is open may come back with its restore, so they are deleted only when
// no save is open.

#include "device/metafiles/metafile_context.h"

#include <algorithm>

namespace kavrix {

namespace {

using drawing::Brush;
using drawing::BrushStyle;
using drawing::DeviceContext;
using drawing::Pen;
using drawing::PenStyle;
using drawing::RecordedCall;
using drawing::RecordedOp;
using drawing::Rect;

// Compares style, width, colour, cap, join and the geometric flag; with_objects treats any
// difference from the selected pen as a reason to draw with a pen of its own.
bool same_pen(const Pen &a, const Pen &b)
{
    return a.style == b.style && a.width == b.width && a.colour == b.colour && a.cap == b.cap &&
           a.join == b.join && a.geometric == b.geometric;
}

// The pattern is compared as it is stored, so two brushes alike in style and colour but with
// different patterns count as different.
bool same_brush(const Brush &a, const Brush &b)
{
    return a.style == b.style && a.colour == b.colour && a.pattern == b.pattern;
}

// Builds the style word of a pen record from the layer's pen: null, one of the four dashed styles,
// or solid with cap and join bits.
int pen_style_bits(const Pen &pen)
{
    switch (pen.style) {
    case PenStyle::Null:
        return kPenNull;
    case PenStyle::Dash:
    case PenStyle::Dot:
    case PenStyle::DashDot:
    case PenStyle::DashDotDot:
        // The records number them 1 to 4 in this order, as the layer does.
        return static_cast<int>(pen.style) - static_cast<int>(PenStyle::Dash) + 1;
    default:
        break;
    }
    // Any cap other than round or square is written as flat, and any join other than round or
    // bevel as miter.
    const int cap = pen.cap == drawing::LineCap::Round    ? kPenCapRound
                    : pen.cap == drawing::LineCap::Square ? kPenCapSquare
                                                          : kPenCapFlat;
    const int join = pen.join == drawing::LineJoin::Round   ? kPenJoinRound
                     : pen.join == drawing::LineJoin::Bevel ? kPenJoinBevel
                                                            : kPenJoinMiter;
    return kPenSolid | cap | join;
}

// The alignment bits of the records: left 0, right 2, centre 6; top 0,
// bottom 8, baseline 24.
int record_align(int align)
{
    // Right is tested before centre and bottom before baseline, so with both bits set the first
    // one wins. For example centre with baseline gives 6 | 24 = 30.
    const int h = (align & drawing::kAlignRight) != 0    ? 2
                  : (align & drawing::kAlignCenter) != 0 ? 6
                                                         : 0;
    const int v = (align & drawing::kAlignBottom) != 0     ? 8
                  : (align & drawing::kAlignBaseline) != 0 ? 24
                                                           : 0;
    return h | v;
}

// Writes one recorded call: the metafile, and the context the call came from.
class RecordWriter {
public:
    // A writer lives for one recorded call only (see record_into); everything that must last
    // between calls is in the MetafileContext it refers to.
    RecordWriter(MetafileContext &c, const DeviceContext &dc) : c_(c), m_(c.records), dc_(dc) {}

    void selection(RecordedOp op);
    void draw(const RecordedCall &call);
    void clip(const RecordedCall &call);
    void save();
    void restore(int level);

private:
    // Resolves the layer colour through the recording context, then keeps only the low 24 bits,
    // dropping anything above the RGB bytes.
    ColourRef colour(drawing::Colour v) const { return drawing::resolve_colour(dc_, v) & 0xFFFFFF; }
    // Null pens reuse the one null pen made at start, which retire and with_objects never delete;
    // negative widths are written as 0.
    int make_pen(const Pen &pen)
    {
        if (pen.style == PenStyle::Null) return c_.nullPen;
        return metafile_create_pen(m_, pen_style_bits(pen), std::max(pen.width, 0),
                                   colour(pen.colour));
    }
    // A null brush becomes the hollow brush; any other style becomes a solid brush.
    int make_brush(const Brush &brush)
    {
        if (brush.style == BrushStyle::Null) return metafile_hollow_brush(m_);
        // Pattern brushes are written in their colour.
        return metafile_create_brush(m_, colour(brush.colour));
    }
    void retire(int object);
    void release_retired();
    void select_pen_now();
    void select_brush_now();
    void select_font_now();
    void sync_text_state();
    void reselect(const MetafileSelection &wanted);
    // Draws with the context's pen (and brush) selected; a pen or brush set
    // directly in the context is made for this drawing only.
    template <typename Draw> void with_objects(bool filled, Draw draw);

    MetafileContext &c_;
    MetafileRecords &m_;
    const DeviceContext &dc_;
};

// Deleting an object while a save is open could break a later restore that selects it again, so it
// is queued in retired until every save is closed.
void RecordWriter::retire(int object)
{
    if (object == kNoMetafileObject || object == c_.nullPen) return;
    if (c_.saved.empty())
        metafile_delete(m_, object);
    else
        c_.retired.push_back(object);
}

// Objects that the current selection still uses are dropped from the queue without deletion; they
// are retired again when something replaces them.
void RecordWriter::release_retired()
{
    if (!c_.saved.empty()) return;
    const MetafileSelection &s = c_.current;
    for (int object : c_.retired)
        if (object != s.pen.object && object != s.brush.object && object != s.font)
            metafile_delete(m_, object);
    c_.retired.clear();
}

// The new pen is selected before the old one is retired, so the old object is no longer selected
// when it is deleted.
void RecordWriter::select_pen_now()
{
    const int object = make_pen(dc_.state.pen);
    metafile_select(m_, object);
    retire(c_.current.pen.object);
    c_.current.pen = MetafilePen{object, dc_.state.pen};
}

void RecordWriter::select_brush_now()
{
    const int object = make_brush(dc_.state.brush);
    metafile_select(m_, object);
    retire(c_.current.brush.object);
    c_.current.brush = MetafileBrush{object, dc_.state.brush};
}

void RecordWriter::select_font_now()
{
    const drawing::Font *font = dc_.state.font.get();
    // The font is remembered as the shared value too, so sync_text_state can tell by pointer
    // identity whether the context's font is the one already written.
    if (font == nullptr) return; // the metafile keeps the font it has
    const drawing::FontRequest &r = font->request;
    const int object =
        metafile_create_font(m_, {r.height, r.escapement, r.weight, r.italic, r.face});
    metafile_select(m_, object);
    retire(c_.current.font);
    c_.current.font = object;
    c_.current.fontValue = dc_.state.font;
}

// Writes the selection named by op from the context's state and records it in current; ops that
// are not selections return before releasing queued objects.
void RecordWriter::selection(RecordedOp op)
{
    const drawing::ContextState &s = dc_.state;
    MetafileSelection &cur = c_.current;
    switch (op) {
    case RecordedOp::Pen:
        select_pen_now();
        break;
    case RecordedOp::Brush:
        select_brush_now();
        break;
    case RecordedOp::Font:
        select_font_now();
        break;
    case RecordedOp::TextColour:
        metafile_text_colour(m_, colour(s.textColour));
        cur.textColour = s.textColour;
        break;
    case RecordedOp::Background:
        // Only what changed, so that a mode alone is one record.
        if (s.backgroundColour != cur.backgroundColour)
            metafile_background_colour(m_, colour(s.backgroundColour));
        if (s.transparentBackground != cur.transparent)
            metafile_background_mode(m_, s.transparentBackground);
        cur.backgroundColour = s.backgroundColour;
        cur.transparent = s.transparentBackground;
        break;
    case RecordedOp::TextAlign:
        metafile_text_align(m_, record_align(s.textAlign));
        cur.textAlign = s.textAlign;
        break;
    default:
        return;
    }
    release_retired();
}

// Text state set directly in the context is written before the text.
void RecordWriter::sync_text_state()
{
    const drawing::ContextState &s = dc_.state;
    const MetafileSelection &cur = c_.current;
    // A font is compared by pointer, so an equal font held in a different object is created and
    // selected again.
    if (s.font && s.font != cur.fontValue) selection(RecordedOp::Font);
    if (s.textColour != cur.textColour) selection(RecordedOp::TextColour);
    if (s.backgroundColour != cur.backgroundColour || s.transparentBackground != cur.transparent)
        selection(RecordedOp::Background);
    if (s.textAlign != cur.textAlign) selection(RecordedOp::TextAlign);
}

// If no object of that kind has been selected yet, the context's own becomes the lasting
// selection, so there is one to return to. Otherwise a differing pen or brush is made, used for
// draw() and deleted afterwards. Example: after a red pen is selected, a blue pen set directly
// draws one line; then red is selected again and blue is deleted.
template <typename Draw> void RecordWriter::with_objects(bool filled, Draw draw)
{
    MetafileSelection &cur = c_.current;
    const bool penDiffers = !same_pen(dc_.state.pen, cur.pen.pen);
    const bool brushDiffers = filled && !same_brush(dc_.state.brush, cur.brush.brush);
    // Nothing selected yet to go back to: the context's own becomes selected.
    if (penDiffers && cur.pen.object == kNoMetafileObject) select_pen_now();
    if (brushDiffers && cur.brush.object == kNoMetafileObject) select_brush_now();
    int tempPen = kNoMetafileObject, tempBrush = kNoMetafileObject;
    if (!same_pen(dc_.state.pen, cur.pen.pen)) {
        tempPen = make_pen(dc_.state.pen);
        metafile_select(m_, tempPen);
    }
    if (filled && !same_brush(dc_.state.brush, cur.brush.brush)) {
        tempBrush = make_brush(dc_.state.brush);
        metafile_select(m_, tempBrush);
    }
    draw();
    if (tempPen != kNoMetafileObject) {
        metafile_select(m_, cur.pen.object);
        if (tempPen != c_.nullPen) metafile_delete(m_, tempPen);
    }
    if (tempBrush != kNoMetafileObject) {
        metafile_select(m_, cur.brush.object);
        metafile_delete(m_, tempBrush);
    }
}

// Flattens points into x, y pairs: {(1,2),(3,4)} gives {1,2,3,4}.
std::vector<std::int32_t> xy_of(const std::vector<drawing::Point> &points)
{
    std::vector<std::int32_t> xy;
    xy.reserve(2 * points.size());
    for (const drawing::Point &p : points) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    return xy;
}

void RecordWriter::draw(const RecordedCall &call)
{
    const Rect &r = call.rect;
    const auto &p = call.points;
    switch (call.op) {
    case RecordedOp::Pixel:
        // A pixel carries its own colour and needs no pen or brush.
        if (!p.empty()) metafile_pixel(m_, p[0].x, p[0].y, colour(call.colour));
        break;
    case RecordedOp::MoveTo:
        if (!p.empty()) metafile_move_to(m_, p[0].x, p[0].y);
        break;
    case RecordedOp::LineTo:
        if (!p.empty()) with_objects(false, [&] { metafile_line_to(m_, p[0].x, p[0].y); });
        break;
    case RecordedOp::Polyline:
        // Fewer than two points write nothing, not even the move.
        if (p.size() < 2) break;
        with_objects(false, [&] {
            metafile_move_to(m_, p[0].x, p[0].y);
            for (std::size_t i = 1; i < p.size(); ++i) metafile_line_to(m_, p[i].x, p[i].y);
        });
        // A polyline leaves the current position where it was.
        metafile_move_to(m_, dc_.state.position.x, dc_.state.position.y);
        break;
    case RecordedOp::Polygon: {
        const std::vector<int> counts =
            call.counts.empty() ? std::vector<int>{static_cast<int>(p.size())} : call.counts;
        with_objects(true, [&] { metafile_poly_polygon(m_, xy_of(p), counts); });
        break;
    }
    case RecordedOp::FillRect: {
        // A brush of its own and no outline, as a fill draws; then the
        // selection as it was.
        if (call.brush.style == BrushStyle::Null) break;
        if (c_.current.pen.object == kNoMetafileObject) select_pen_now();
        if (c_.current.brush.object == kNoMetafileObject) select_brush_now();
        const int brush = make_brush(call.brush);
        metafile_select(m_, brush);
        metafile_select(m_, c_.nullPen);
        metafile_rectangle(m_, r.left, r.top, r.right, r.bottom);
        metafile_select(m_, c_.current.pen.object);
        metafile_select(m_, c_.current.brush.object);
        // The temporary brush is deleted only after the selected brush is restored, so it is not
        // selected when deleted.
        metafile_delete(m_, brush);
        break;
    }
    case RecordedOp::Rectangle:
        with_objects(true, [&] { metafile_rectangle(m_, r.left, r.top, r.right, r.bottom); });
        break;
    case RecordedOp::Ellipse:
        with_objects(true, [&] { metafile_ellipse(m_, r.left, r.top, r.right, r.bottom); });
        break;
    case RecordedOp::Arc:
    case RecordedOp::Chord: {
        if (p.size() < 2) break;
        // An arc draws only an outline, so only a chord makes with_objects bring in the brush.
        const bool chord = call.op == RecordedOp::Chord;
        const int box[4] = {r.left, r.top, r.right, r.bottom};
        const int ends[4] = {p[0].x, p[0].y, p[1].x, p[1].y};
        with_objects(chord, [&] { metafile_arc(m_, chord, box, ends); });
        break;
    }
    case RecordedOp::Text:
        if (p.empty() || call.text.empty()) break;
        // The text records must come before the text that uses them.
        sync_text_state();
        metafile_text(m_, p[0].x, p[0].y, call.text, call.advances);
        break;
    default:
        break;
    }
}

// Writes only the selections that differ between wanted and current, skipping objects that wanted
// never had. Then it takes wanted as current but keeps the clip state, which belongs to the save
// just restored.
void RecordWriter::reselect(const MetafileSelection &wanted)
{
    MetafileSelection &cur = c_.current;
    if (wanted.pen.object != kNoMetafileObject && wanted.pen.object != cur.pen.object)
        metafile_select(m_, wanted.pen.object);
    if (wanted.brush.object != kNoMetafileObject && wanted.brush.object != cur.brush.object)
        metafile_select(m_, wanted.brush.object);
    if (wanted.font != kNoMetafileObject && wanted.font != cur.font)
        metafile_select(m_, wanted.font);
    if (wanted.textColour != cur.textColour) metafile_text_colour(m_, colour(wanted.textColour));
    if (wanted.backgroundColour != cur.backgroundColour)
        metafile_background_colour(m_, colour(wanted.backgroundColour));
    if (wanted.transparent != cur.transparent) metafile_background_mode(m_, wanted.transparent);
    if (wanted.textAlign != cur.textAlign) metafile_text_align(m_, record_align(wanted.textAlign));
    const bool clipped = cur.clipped;
    const Rect clip = cur.clip;
    cur = wanted;
    cur.clipped = clipped;
    cur.clip = clip;
}

void RecordWriter::clip(const RecordedCall &call)
{
    MetafileSelection &cur = c_.current;
    // Level 0 asks for no clip. Example for narrower: from a clip of (0,0,100,100), (10,10,50,50)
    // only intersects further, while (0,0,200,100) first undoes the clip.
    const bool wanted = call.level != 0;
    const Rect &r = call.rect;
    if (!wanted && !cur.clipped) return;
    const bool narrower = cur.clipped && r.left >= cur.clip.left && r.top >= cur.clip.top &&
                          r.right <= cur.clip.right && r.bottom <= cur.clip.bottom;
    // Wider, or none: back to the save made for the clip when it is the last
    // one. A clip made before the context's own last save is reset in EMF;
    // in WMF it can only be narrowed further.
    if (!(wanted && narrower) && !c_.saved.empty() && c_.saved.back().forClip) {
        // After the restore the metafile holds the selection from the clip's save; reselect then
        // selects again what was selected before the restore.
        const MetafileSelection before = cur;
        metafile_restore(m_, -1);
        cur = c_.saved.back().selection;
        c_.saved.pop_back();
        reselect(before);
        release_retired();
    } else if (cur.clipped && !(wanted && narrower) && metafile_reset_clip(m_)) {
        cur.clipped = false;
    }
    if (!wanted) return;
    // Only the first clip opens a save, marked forClip, so that a wider clip can later return to
    // it.
    if (!cur.clipped) {
        metafile_save(m_);
        c_.saved.push_back(MetafileSave{cur, true});
    }
    metafile_intersect_clip(m_, r.left, r.top, r.right, r.bottom);
    cur.clipped = true;
    cur.clip = r;
}

void RecordWriter::save()
{
    metafile_save(m_);
    // The save holds a copy of the current selection, which restore brings back.
    c_.saved.push_back(MetafileSave{c_.current, false});
}

void RecordWriter::restore(int level)
{
    // The context's own saves, without the ones made for clips.
    std::vector<std::size_t> own;
    for (std::size_t i = 0; i < c_.saved.size(); ++i)
        if (!c_.saved[i].forClip) own.push_back(i);
    const int depth = static_cast<int>(own.size());
    // Negative levels count back from the last of the context's own saves. Example: saved = [own,
    // clip, own] gives own = {0, 2}; level -1 is target 2 and restores one save, while level 1
    // restores all three, including the clip's.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth) return;
    const std::size_t index = own[static_cast<std::size_t>(target - 1)];
    const MetafileSelection before = c_.current;
    // The metafile counts every save, its own and the clip saves alike, so the relative restore
    // spans all entries from index onward.
    metafile_restore(m_, -static_cast<int>(c_.saved.size() - index));
    c_.current = c_.saved[index].selection;
    c_.saved.resize(index);
    // What was selected before the restore and is not now goes.
    for (int object : {before.pen.object, before.brush.object, before.font})
        if (object != c_.current.pen.object && object != c_.current.brush.object &&
            object != c_.current.font)
            retire(object);
    release_retired();
}

// The recorder callback installed by start_metafile_context: self is the MetafileContext, and each
// call is passed on by kind to a short-lived writer.
void record_into(void *self, const DeviceContext &dc, const RecordedCall &call)
{
    RecordWriter w(*static_cast<MetafileContext *>(self), dc);
    switch (call.op) {
    case RecordedOp::Pen:
    case RecordedOp::Brush:
    case RecordedOp::Font:
    case RecordedOp::TextColour:
    case RecordedOp::Background:
    case RecordedOp::TextAlign:
        w.selection(call.op);
        break;
    case RecordedOp::Clip:
        w.clip(call);
        break;
    case RecordedOp::Save:
        w.save();
        break;
    case RecordedOp::Restore:
        w.restore(call.level);
        break;
    default:
        w.draw(call);
        break;
    }
}

} // namespace

void start_metafile_context(MetafileContext &context, const MetafileStart &start)
{
    // The context is reset before the recorder takes its address below.
    context = MetafileContext{}; // a writer kept from an earlier plot starts afresh
    MetafileRecords &m = context.records;
    start_metafile(m, start.kind, *start.out, start.headerOffset, start.width, start.height);
    metafile_anisotropic_window(m, start.windowWidth, start.windowHeight);
    context.dc = drawing::recording_context(drawing::Recorder{&context, record_into});
    // The first brush is chosen through the layer, so it reaches record_into and is written as a
    // selection; only after that is the null pen made.
    drawing::select_brush(context.dc, Brush{BrushStyle::Solid, start.brush, nullptr});
    context.nullPen = metafile_null_pen(m);
}

void finish_metafile_context(MetafileContext &context)
{
    // The context's selection, saves and queued objects are not changed here.
    finish_metafile(context.records);
}

} // namespace kavrix
