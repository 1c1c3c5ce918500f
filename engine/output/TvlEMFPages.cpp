/*
 * Holds the prepared pages of a report. Each page keeps a stream of a version byte followed by
 * object records. While a page is drawn, hit-tested or edited, BuildLivePage reads that stream
 * into live objects, and SavePageObjects writes them back. AppendRecord adds records during a
 * build and rewrites the page as UTF-8 when its text does not fit the code page. Reading, drawing
 * and hit testing set the shared views().currentPage to the page at hand and restore it
 * afterwards.
 */
#include "engine/output/TvlEMFPages.h"

#include "engine/model/ModelContext.h"
#include "engine/model/ObjectFactory.h"
#include "engine/model/TvlPictureView.h"
#include "engine/model/ViewState.h"
#include "engine/output/LinkOpener.h"
#include "engine/output/OutputContext.h"
#include "engine/output/TvlPrinter.h"
#include "engine/script/Errors.h"
#include "engine/script/ScopedValue.h"
#include "engine/script/StreamIO.h"
#include "engine/script/TextUtils.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace vl {

// Drawing, hit testing and width settling skip a view with any coordinate, size or gap beyond
// ±16777216 (1 << 24).
bool SaneGeometry(const TvlView& view) {
    constexpr int kLimit = 1 << 24;
    for (int v : {view.Left, view.Top, view.Width, view.Height, view.GapX, view.GapY})
        if (v < -kLimit || v > kLimit) return false;
    return true;
}

namespace {

// Text objects that size themselves to their text settle their width once
// they are read, by drawing onto an off-screen bitmap.
void SettleAutoWidth(TvlView& view) {
    const Variant autoWidth = view.GetProperty("AutoWidth");
    // Only a Boolean true AutoWidth triggers the settling; a missing or non-Boolean property
    // leaves the width as read.
    if (autoWidth.kind() != Variant::Kind::Boolean || !autoWidth.toBool()) return;
    if (!SaneGeometry(view)) return;
    QImage bitmap(1, 1, QImage::Format_RGB32);
    QPainter painter(&bitmap);
    view.Draw(TvlDrawContext::at(&painter));
    // The painter is local, so the view must not keep pointing at it.
    view.Canvas = nullptr;
}

bool IsPrinterCanvas(const QPainter& canvas, const TvlPrinter& printer) {
    const QPaintDevice* device = canvas.device();
    if (!device || device->devType() != QInternal::Printer) return false;
    const PrinterSystem* system = printer.System();
    // A printer device alone is not enough; the printer system must also be printing.
    return system && system->printing();
}

bool IsMetafileCanvas(const QPainter& canvas) {
    const QPaintDevice* device = canvas.device();
    return device && device->devType() == QInternal::Picture;
}

// Whether any part of r (logical coordinates) can show on the canvas.
bool RectVisible(const QPainter& canvas, const QRect& r) {
    if (canvas.hasClipping()) return canvas.clipRegion().intersects(r);
    const QPaintDevice* device = canvas.device();
    if (!device) return true;
    bool invertible = false;
    const QTransform inverse = canvas.combinedTransform().inverted(&invertible);
    // A transform that cannot be inverted, such as a zero scale, shows nothing.
    if (!invertible) return false;
    // Maps the device's full area back into logical coordinates and tests overlap there.
    return inverse.mapRect(QRect(0, 0, device->width(), device->height())).intersects(r);
}

bool IsLinkObject(const TvlView& view) {
    // A name starting with "URL" in any letter case marks a link object.
    return view.Name.size() >= 3 && SameText(std::string_view(view.Name).substr(0, 3), "URL");
}

} // namespace

TvlEMFPages::TvlEMFPages(TvlOutputContext& engine) : engine_(engine) {}

TvlEMFPages::TvlEMFPages() : TvlEMFPages(OutputGlobals()) {}

TvlViewState& TvlEMFPages::views() const {
    return engine_.model().views();
}

TvlEMFPages::~TvlEMFPages() {
    Clear();
}

PreparedPage& TvlEMFPages::PageAt(int i) {
    if (i < 0 || i >= Count())
        throw VlError("Prepared page " + std::to_string(i + 1) + " does not exist");
    // The message counts from one: index 4 reports page 5.
    return *pages_[static_cast<std::size_t>(i)];
}

const PreparedPage& TvlEMFPages::PageAt(int i) const {
    return const_cast<TvlEMFPages*>(this)->PageAt(i);
}

// Pages go from the first to the last (their live objects first), in one
// sweep: deleting the first page over and over would move the rest each time.
void TvlEMFPages::Clear() {
    for (auto& page : pages_)
        page->Page.reset();
    pages_.clear();
    graphics_.clear();
}

void TvlEMFPages::InsertPage(int i, const PageSettings& settings) {
    auto page = std::make_unique<PreparedPage>();
    // Copies only the PageSettings part; the stream holds just its version byte, so
    // KnowsRecordOrigins treats the new page as empty.
    static_cast<PageSettings&>(*page) = settings;
    WriteByte(page->Stream, kStreamVersion);
    // A negative index inserts first; an index past the end appends.
    const auto at = i < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(i), pages_.size());
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(at), std::move(page));
}

void TvlEMFPages::AddPage(const PageSettings& settings) {
    InsertPage(Count(), settings);
    if (Events.BeginPage) Events.BeginPage(Count() - 1);
}

void TvlEMFPages::DeletePage(int i) {
    // PageAt inside ReleasePageObjects throws on a bad index before anything is erased.
    ReleasePageObjects(i);
    pages_.erase(pages_.begin() + i);
}

void TvlEMFPages::ReleasePageObjects(int i) {
    PreparedPage& page = PageAt(i);
    TvlViewState& state = views();
    // Clears the shared current page so it does not refer to the live page freed next.
    if (page.Page && state.currentPage == page.Page.get()) state.currentPage = nullptr;
    page.Page.reset();
}

int TvlEMFPages::LivePageCount() const {
    int n = 0;
    for (const auto& page : pages_)
        n += page->Page ? 1 : 0;
    return n;
}

void TvlEMFPages::LoadPageObjects(int i) {
    PreparedPage& page = PageAt(i);
    if (!page.Page) BuildLivePage(page);
}

PreparedLivePage& TvlEMFPages::BuildLivePage(PreparedPage& page) {
    // the objects read before a failure stay on the page
    page.Page = std::make_unique<PreparedLivePage>(page, views());
    // Objects are read with this page as the current page; the previous one returns when the scope
    // ends.
    const ScopedValue<TvlViewPage*> current(views().currentPage, page.Page.get());
    ReadObjects(page, *page.Page);
    return *page.Page;
}

void TvlEMFPages::ReadObjects(PreparedPage& page, PreparedLivePage& live) {
    ReadRecords(page.Stream, [&](std::unique_ptr<TvlView> view) {
        // The reference is taken before the move, because the owning pointer goes into the live
        // page.
        TvlView& added = *view;
        live.add(std::move(view));
        if (auto* picture = dynamic_cast<TvlPictureView*>(&added))
            graphics_.share(picture->Picture);
        SettleAutoWidth(added);
    });
}

void TvlEMFPages::ReadRecords(MemoryStream& stream,
                              const std::function<void(std::unique_ptr<TvlView>)>& take) {
    stream.seek(0);
    // New records are appended at the end, also after a failed read.
    struct AtEnd {
        MemoryStream& s;
        ~AtEnd() { s.seek(s.size()); }
    } atEnd{stream};
    // An empty stream has no version byte and yields no objects.
    if (stream.size() == 0) return;
    const int version = ReadByte(stream);
    stream.setStoredText(StoredTextOfVersion(version));
    // the objects read at the page's version; template reading keeps its own
    const ScopedValue versionScope(views().templateVersion, version);
    while (stream.remaining() > 0) {
        const std::uint8_t type = ReadByte(stream);
        // Only add-in records carry a class name, read according to the page's version.
        const std::string className = type == otAddIn ? ReadStringFor(stream, version) : "";
        std::unique_ptr<TvlView> view = CreateObject(engine_.model(), type, className);
        if (!view)
            throw VlError("Prepared page holds an object of unknown type " +
                          std::to_string(static_cast<int>(type)));
        {
            const ScopedValue mode(view->WriteMode, wmPrepared);
            view->LoadFromStream(stream);
        }
        take(std::move(view));
    }
}

MemoryStream TvlEMFPages::WriteRecords(const std::vector<std::unique_ptr<TvlView>>& objects,
                                       bool utf8) {
    // Tries the code-page version first; an UnstorableTextError restarts the whole list as UTF-8,
    // and a failure in UTF-8 is passed on.
    const std::uint8_t version = utf8 ? kUtf8StreamVersion : kStreamVersion;
    const ScopedValue<int> versionScope(views().templateVersion, version);
    MemoryStream stream;
    stream.setStoredText(StoredTextOfVersion(version));
    WriteByte(stream, version);
    try {
        for (const auto& object : objects) {
            TvlView& view = *object;
            view.EvaluatedText = view.Memo;
            const ScopedValue mode(view.WriteMode, wmPrepared);
            view.WriteRecordWithType(stream);
        }
    } catch (const UnstorableTextError&) {
        if (utf8) throw;
        return WriteRecords(objects, true);
    }
    return stream;
}

void TvlEMFPages::SavePageObjects(int i) {
    PreparedPage& page = PageAt(i);
    if (!page.Page) return;
    page.Stream = WriteRecords(page.Page->objects());
    // the edit may have added, dropped or reordered records
    page.RecordOrigins.clear();
}

void TvlEMFPages::AppendRecord(int i, TvlView& view) {
    // The start is kept so that a record that fails half-written can be cut off again.
    const std::int64_t start = PageAt(i).Stream.position();
    const ScopedValue mode(view.WriteMode, wmPrepared);
    view.EvaluatedText = view.Memo;
    try {
        view.WriteRecordWithType(PageAt(i).Stream);
    } catch (const UnstorableTextError&) {
        // Cuts the partial record, rewrites the earlier records as UTF-8 and retries once; a page
        // already in UTF-8 rethrows.
        if (!StorePageAsUtf8(i, start)) throw;
        view.WriteRecordWithType(PageAt(i).Stream);
    }
    std::vector<RecordOrigin>& bands = PageAt(i).RecordOrigins;
    // Keeps the origin list in step with the records: a page whose origins are tracked gets an
    // empty origin, and a page without origins stays unknown.
    if (!bands.empty()) bands.push_back(RecordOrigin{});
}

bool TvlEMFPages::StorePageAsUtf8(int i, std::int64_t dropFrom) {
    PreparedPage& page = PageAt(i);
    if (page.Stream.storedText() == StoredText::Utf8) return false;
    // A negative dropFrom keeps the whole stream.
    if (dropFrom >= 0) {
        page.Stream.seek(dropFrom);
        page.Stream.truncate();
    }
    std::vector<std::unique_ptr<TvlView>> objects;
    ReadRecords(page.Stream,
                [&](std::unique_ptr<TvlView> view) { objects.push_back(std::move(view)); });
    page.Stream = WriteRecords(objects, true);
    // Leaves the position at the end so the next AppendRecord appends.
    page.Stream.seek(page.Stream.size());
    return true;
}

void TvlEMFPages::DrawPage(int i, QPainter* canvas, const TvlRect& rect) {
    PreparedPage& page = PageAt(i);
    const bool printing = canvas && IsPrinterCanvas(*canvas, engine_.printer());
    // A page that is not Shown has its live objects released instead, even when there is no
    // canvas.
    if (!page.Shown) {
        ReleasePageObjects(i);
        return;
    }
    if (!canvas) return;
    PreparedLivePage& live = page.Page ? *page.Page : BuildLivePage(page);
    const ScopedValue<TvlViewPage*> current(views().currentPage, &live);
    const PageMetrics& m = page.Metrics;
    // A zero paper size would divide by zero below.
    if (m.PixelPaperWidth <= 0 || m.PixelPaperHeight <= 0) return;
    // A rect 1200 pixels wide over a paper 600 pixels wide gives kx = 2, so a view at Left 50
    // draws at rect.Left + 100.
    const double kx = static_cast<double>(rect.width()) / m.PixelPaperWidth;
    const double ky = static_cast<double>(rect.height()) / m.PixelPaperHeight;
    // Printer and metafile canvases get every object; only screen drawing skips what cannot show.
    const bool testVisibility = !printing && !IsMetafileCanvas(*canvas);
    for (const auto& object : live.objects()) {
        TvlView& view = *object;
        if (!SaneGeometry(view)) continue;
        if (testVisibility) {
            // Each bound is widened by 10 pixels, so an object just outside the visible area, or
            // drawn beyond its bounds, is still drawn.
            const int left = Nearest(view.Left * kx) + rect.Left - 10;
            const int top = Nearest(view.Top * ky) + rect.Top - 10;
            const int right = Nearest(kx * (view.Left + view.Width)) + rect.Left + 10;
            const int bottom = Nearest(ky * (view.Top + view.Height)) + rect.Top + 10;
            if (!RectVisible(*canvas, QRect(left, top, right - left, bottom - top))) continue;
        }
        TvlDrawContext context = TvlDrawContext::at(canvas);
        context.scaleX = kx;
        context.scaleY = ky;
        context.offsetX = rect.Left;
        context.offsetY = rect.Top;
        context.printing = printing;
        view.Draw(context);
        view.Canvas = nullptr;
    }
}

TvlObjectHit TvlEMFPages::ObjectAt(int i, QPoint point, bool click) {
    PreparedPage& page = PageAt(i);
    PreparedLivePage& live = page.Page ? *page.Page : BuildLivePage(page);
    const PageMetrics& m = page.Metrics;
    double kx = 1, ky = 1, ox = 0, oy = 0;
    // Page-relative coordinates are mapped into the printable area inside the margins. With a
    // print width of 4800, margins of 100 and a paper width of 5000, kx = 4600 / 5000 = 0.92.
    if (!page.PaperCoordinates) {
        if (m.PixelPaperWidth <= 0 || m.PixelPaperHeight <= 0) return {};
        kx = static_cast<double>(m.PixelPrintWidth - page.LeftMargin - page.RightMargin) /
             m.PixelPaperWidth;
        ky = static_cast<double>(m.PixelPrintHeight - page.TopMargin - page.BottomMargin) /
             m.PixelPaperHeight;
        ox = m.PixelOffsetX + page.LeftMargin;
        oy = m.PixelOffsetY + page.TopMargin;
    }
    const auto& objects = live.objects();
    // Searching from the last object finds the topmost drawn object first.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        TvlView& view = **it;
        if (!SaneGeometry(view)) continue;
        const int left = Nearest(view.Left * kx + ox), top = Nearest(view.Top * ky + oy);
        const int right = Nearest(ox + kx * (view.Left + view.Width));
        const int bottom = Nearest(oy + ky * (view.Top + view.Height));
        // Right and bottom edges are excluded, so adjacent objects never both match a point.
        if (point.x() < left || point.x() >= right || point.y() < top || point.y() >= bottom)
            continue;
        TvlObjectHit hit;
        if (click) {
            if (Events.ObjectClick) {
                Events.ObjectClick(view);
                hit.Handled = true;
            }
            // A non-link object ends the search, handled only if ObjectClick was set.
            if (!IsLinkObject(view)) return hit;
            hit.Handled = true;
            // Only web and mail addresses leave the program; a page jump
            // goes back to the preview; anything else (a file, a program)
            // is reported and never run.
            if (IsOpenableLink(view.Tag)) {
                if (TvlLinkOpener* opener = engine_.linkOpener()) opener->open(view.Tag);
            } else if (view.Tag.find('@') != std::string::npos) {
                hit.Text = view.Tag;
            } else {
                hit.RefusedLink = view.Tag;
            }
            return hit;
        }
        if (Events.MouseOverObject) {
            Events.MouseOverObject(view, hit.Cursor);
            hit.Handled = true;
        }
        // A hovered link overrides any cursor the event chose with a pointing hand, and shows its
        // Tag.
        if (!IsLinkObject(view)) return hit;
        hit.Handled = true;
        hit.Cursor = Qt::PointingHandCursor;
        hit.Text = view.Tag;
        return hit;
    }
    // No object under the point gives an unhandled default hit.
    return {};
}

} // namespace vl
