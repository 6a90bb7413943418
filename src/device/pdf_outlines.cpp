// PDF outlines (bookmarks): pdfmrk collects them during a plot, and the
// document end writes them as an outline tree (ISO 32000-1, 12.3.3) whose
// items point at the page that was current when each was added.
//
// Levels are 0 CHAP to 4 SUBP. An item's parent is the nearest earlier item
// of a lower level; its children are the run of following items of higher
// levels, all shown open, so /Count is the length of that run. Titles are
// written as escaped literal strings: no title can end its string.

#include <new>

#include "device/pdf_writer.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

struct OutlineLinks {
    int parent = 0;      // index of the parent item, -1 the root
    int previous = -1;   // index of the previous sibling
    int next = -1;       // index of the next sibling
    int first = -1;      // first child
    int last = -1;       // last child
    int descendants = 0; // items in the run below
};

OutlineLinks links_of(const std::vector<PdfBookmark> &items, int i)
{
    const int n = static_cast<int>(items.size());
    const int level = items[static_cast<std::size_t>(i)].level;
    auto level_of = [&](int k) { return items[static_cast<std::size_t>(k)].level; };
    OutlineLinks l;
    l.parent = -1;
    for (int k = i - 1; k >= 0; --k) {
        if (level_of(k) < level) {
            l.parent = k;
            break;
        }
    }
    for (int k = i - 1; k >= 0 && level_of(k) >= level; --k) {
        if (level_of(k) == level) {
            l.previous = k;
            break;
        }
    }
    for (int k = i + 1; k < n && level_of(k) >= level; ++k) {
        if (level_of(k) == level) {
            l.next = k;
            break;
        }
    }
    int end = i + 1;
    while (end < n && level_of(end) > level) ++end;
    l.descendants = end - i - 1;
    if (l.descendants > 0) {
        l.first = i + 1;
        // The last item of the run whose parent is i: the last one at the
        // lowest level in the run, which is the level of i's children.
        int child_level = level_of(i + 1);
        for (int k = i + 1; k < end; ++k) child_level = std::min(child_level, level_of(k));
        for (int k = i + 1; k < end; ++k)
            if (level_of(k) == child_level) l.last = k;
    }
    return l;
}

std::string reference(int number)
{
    return " " + std::to_string(number) + " 0 R\n";
}

} // namespace

int write_pdf_outlines(PdfWriter &w)
{
    const std::vector<PdfBookmark> &items = w.bookmarks;
    if (items.empty()) return 0;
    const int root = w.nextObject;
    const int count = static_cast<int>(items.size());
    auto number_of = [root](int index) { return root + 1 + index; };

    int last_top = 0;
    for (int i = 0; i < count; ++i)
        if (links_of(items, i).parent < 0) last_top = i;
    begin_pdf_object(w, root, kPdfOutline);
    pdf_write(w, "<< /Type /Outlines\n   /First" + reference(number_of(0)) + "   /Last" +
                     reference(number_of(last_top)) + "   /Count " + std::to_string(count) +
                     "\n>>\nendobj\n");

    for (int i = 0; i < count; ++i) {
        const PdfBookmark &item = items[static_cast<std::size_t>(i)];
        const OutlineLinks l = links_of(items, i);
        std::string text = "<< /Title " + pdf_literal(item.title) + "\n   /Parent" +
                           reference(l.parent < 0 ? root : number_of(l.parent));
        if (l.previous >= 0) text += "   /Prev" + reference(number_of(l.previous));
        if (l.next >= 0) text += "   /Next" + reference(number_of(l.next));
        if (l.descendants > 0) {
            text += "   /First" + reference(number_of(l.first)) + "   /Last" +
                    reference(number_of(l.last)) + "   /Count " + std::to_string(l.descendants) +
                    "\n";
        }
        const int page = pdf_page_object(w, item.page);
        if (page != 0)
            text += "   /Dest [" + std::to_string(page) + " 0 R /XYZ 0 " +
                    std::to_string(w.mediaHeight) + " 0]\n";
        begin_pdf_object(w, number_of(i), kPdfOutline);
        pdf_write(w, text + ">>\nendobj\n");
    }
    return root;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void pdfmrk(const char *text, const char *keyword)
{
    GlobalRecord *ctx = jqqlev(1, 3, "pdfmrk");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "CHAP+SECT+SUBS+PARA+SUBP", 5, keyword);
    if (k == 0) return;
    if (text == nullptr) {
        warnin(ctx, 2);
        return;
    }
    // Other devices have no outlines; a writer left by an earlier PDF plot
    // is not touched.
    PdfWriter *w = open_pdf_document(ctx);
    if (w == nullptr) return;
    const int level = k - 1;
    for (int above = 0; above < level; ++above) {
        bool found = false;
        for (const PdfBookmark &b : w->bookmarks) found = found || b.level == above;
        if (!found) {
            qqserr(ctx, "Bad structure for bookmarks");
            warnin(ctx, 131);
            return;
        }
    }
    try {
        w->bookmarks.push_back({level, w->pageNumber, text});
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
    }
}

} // extern "C"
