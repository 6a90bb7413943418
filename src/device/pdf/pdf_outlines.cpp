// PDF outlines (bookmarks): pdfmrk collects them during a plot, and the
// document end writes them as an outline tree (ISO 32000-1, 12.3.3) whose
// items point at the page that was current when each was added.
//
// Levels are 0 CHAP to 4 SUBP. An item's parent is the nearest earlier item
// of a lower level, so its descendants are the run of following items of
// higher levels; all are shown open, and /Count is the length of that run.
// Titles are written as escaped literal strings: no title can end its string.

#include <new>

#include "device/pdf/pdf_writer.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

struct OutlineLinks {
    int parent = -1;     // index of the parent item, -1 the root
    int previous = -1;   // index of the previous sibling
    int next = -1;       // index of the next sibling
    int first = -1;      // first child
    int last = -1;       // last child
    int descendants = 0; // items below, all shown open
};

// The tree of the items in one pass. An item's parent is the nearest
// earlier item of a lower level; siblings are the items of one parent in
// their order, so that a level left out (a SUBS right under a CHAP, then a
// SECT) still gives one chain from /First to /Last. Levels are 0..4, so an
// item has at most four ancestors.
std::vector<OutlineLinks> outline_tree(const std::vector<PdfBookmark> &items, int &first_top,
                                       int &last_top)
{
    const int n = static_cast<int>(items.size());
    std::vector<OutlineLinks> links(items.size());
    std::vector<int> open; // the chain of ancestors of the next item
    first_top = last_top = -1;
    for (int i = 0; i < n; ++i) {
        const int level = items[static_cast<std::size_t>(i)].level;
        while (!open.empty() && items[static_cast<std::size_t>(open.back())].level >= level)
            open.pop_back();
        OutlineLinks &item = links[static_cast<std::size_t>(i)];
        item.parent = open.empty() ? -1 : open.back();
        int &last_sibling =
            item.parent < 0 ? last_top : links[static_cast<std::size_t>(item.parent)].last;
        if (last_sibling >= 0) {
            item.previous = last_sibling;
            links[static_cast<std::size_t>(last_sibling)].next = i;
        } else if (item.parent < 0) {
            first_top = i;
        } else {
            links[static_cast<std::size_t>(item.parent)].first = i;
        }
        last_sibling = i;
        for (int ancestor : open) ++links[static_cast<std::size_t>(ancestor)].descendants;
        open.push_back(i);
    }
    return links;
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
    int first_top = 0, last_top = 0;
    const std::vector<OutlineLinks> links = outline_tree(items, first_top, last_top);
    const std::vector<int> pages = pdf_page_objects(w);

    begin_pdf_object(w, root, kPdfOutline);
    pdf_write(w, "<< /Type /Outlines\n   /First" + reference(number_of(first_top)) + "   /Last" +
                     reference(number_of(last_top)) + "   /Count " + std::to_string(count) +
                     "\n>>\nendobj\n");

    for (int i = 0; i < count; ++i) {
        const PdfBookmark &item = items[static_cast<std::size_t>(i)];
        const OutlineLinks &l = links[static_cast<std::size_t>(i)];
        std::string text = "<< /Title " + pdf_literal(item.title) + "\n   /Parent" +
                           reference(l.parent < 0 ? root : number_of(l.parent));
        if (l.previous >= 0) text += "   /Prev" + reference(number_of(l.previous));
        if (l.next >= 0) text += "   /Next" + reference(number_of(l.next));
        if (l.descendants > 0) {
            text += "   /First" + reference(number_of(l.first)) + "   /Last" +
                    reference(number_of(l.last)) + "   /Count " + std::to_string(l.descendants) +
                    "\n";
        }
        if (item.page >= 1 && item.page <= static_cast<int>(pages.size()))
            text += "   /Dest [" + std::to_string(pages[static_cast<std::size_t>(item.page - 1)]) +
                    " 0 R /XYZ 0 " + std::to_string(w.mediaHeight) + " 0]\n";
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
