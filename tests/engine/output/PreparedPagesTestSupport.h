/*
 * Gives the output tests ready-made pieces for building prepared pages by hand: a paper taken from
 * the global virtual printer, views made at given bounds, and a test add-in that draws its lines
 * as text. A test calls RegisterStamp so the add-in can be created from the add-in list. It sets
 * up pages with Paper, then fills them with Put, which appends each view's prepared record as the
 * band engine does. StampView's static counters are shared by every instance and nothing here
 * resets them, so their values carry over from earlier tests.
 */
#pragma once

#include "engine/build/TvlEngine.h"
#include "engine/model/TvlView.h"
#include "engine/model/ViewDrawing.h"
#include "engine/model/ViewState.h"
#include "engine/output/PageSettings.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/output/TvlPrinter.h"
#include "engine/script/CodePage.h"
#include "engine/script/StreamIO.h"
#include "engine/script/TextUtils.h"
#include "tests/support/ThreadEngine.h"

#include <QFont>
#include <QPainter>
#include <memory>

namespace vl::test {

// An add-in object that writes its lines as text. It counts the instances
// alive and the draws, and with "AutoWidth" it takes the width of its text
// whenever it is drawn for output.
class StampView : public TvlView {
public:
    static constexpr const char* kClassName = "TvlTestStamp";
    // Rises in the constructor and falls in the destructor, so it holds the number of StampView
    // objects currently in existence.
    static inline int alive = 0;
    // Counts every Draw call over all instances, whether or not a canvas is set.
    static inline int draws = 0;

    StampView() {
        ++alive;
        Typ = otAddIn;
        BaseName = "Stamp";
    }
    ~StampView() override { --alive; }
    std::string className() const override { return kClassName; }

    Variant GetProperty(std::string_view name) override {
        // Only AutoWidth is answered here; every other name goes to the base view.
        if (SameText(name, "AutoWidth")) return autoWidth;
        return TvlView::GetProperty(name);
    }
    void SaveToStream(Stream& stream) override {
        TvlView::SaveToStream(stream);
        // The flag follows the base view's data as one byte, 1 or 0, and LoadFromStream reads it
        // back in the same place, after the base data; reading it anywhere else would put the
        // stream out of step.
        WriteByte(stream, autoWidth ? 1 : 0);
    }
    void LoadFromStream(Stream& stream) override {
        TvlView::LoadFromStream(stream);
        autoWidth = ReadByte(stream) != 0;
    }
    void Draw(const TvlDrawContext& context) override {
        ++draws;
        PrepareDraw(context);
        if (autoWidth && context.mode == rmOutput)
            Width = 10 * static_cast<int>(Memo.empty() ? 0 : Memo.front().size());
        ScaleForOutput();
        if (Canvas) {
            // Saving and restoring keep this font and pen from reaching whatever draws on the
            // canvas next.
            Canvas->save();
            QFont font(QStringLiteral("DejaVu Sans"));
            // The pixel size follows the vertical scale, 12 at scale 1, and never drops below 1,
            // so a tiny scale still gives a usable font.
            font.setPixelSize(std::max(1, Nearest(12 * ScaleY)));
            Canvas->setFont(font);
            Canvas->setPen(Qt::black);
            std::string text;
            // Every line, the last included, ends with a newline, so drawText sets them one below
            // another from the top left of the rectangle.
            for (const std::string& line : Memo)
                text += line + "\n";
            Canvas->drawText(QRect(DRect.Left, DRect.Top, DRect.width(), DRect.height()),
                             Qt::AlignLeft | Qt::AlignTop, ToQt(text));
            Canvas->restore();
        }
        RestoreGeometry();
    }

    bool autoWidth = false;
};

inline void RegisterStamp() {
    // The factory lambda gives each request a fresh StampView, which raises alive by one.
    ViewState().addIns.add({StampView::kClassName, [] { return std::make_unique<StampView>(); },
                            nullptr, QImage(), "stamp"});
}

// A paper of the virtual printer with its metrics.
inline PageSettings Paper(int code = 9, int width = 2100, int height = 2970, int orientation = 0,
                          bool paperCoordinates = true) {
    TvlPrinter& printer = GlobalPrinter();
    // The printer is set first so that FillMetrics below reads the metrics of this very paper; the
    // change stays on the global printer for whatever follows.
    printer.SetPaper(code, width, height, -1, orientation, true);
    PageSettings s;
    s.PaperSize = static_cast<std::int16_t>(code);
    s.PaperWidth = width;
    s.PaperHeight = height;
    s.Orientation = static_cast<std::uint8_t>(orientation);
    // Matches the -1 bin passed to SetPaper above.
    s.PaperBin = -1;
    s.PaperCoordinates = paperCoordinates;
    printer.FillMetrics(s.Metrics);
    return s;
}

// Appends an object's prepared record to page i, as the band engine does.
inline void Put(TvlEMFPages& pages, int i, TvlView& view) {
    pages.AppendRecord(i, view);
}

template <class T>
std::unique_ptr<T> Make(const char* name, int left, int top, int width, int height) {
    auto view = std::make_unique<T>();
    view->Name = name;
    // Bounds are given as left, top, width and height, not as a second corner.
    view->SetBounds(left, top, width, height);
    return view;
}

inline std::unique_ptr<StampView> Stamp(const char* name, int left, int top, const char* text) {
    // Every stamp is 200 by 20; with AutoWidth its width is replaced when it is drawn for output.
    auto view = Make<StampView>(name, left, top, 200, 20);
    view->Memo = {text};
    return view;
}

} // namespace vl::test
