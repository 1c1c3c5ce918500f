/*
 * A Qt widget that draws and edits text on a grid of equal cells, on top of the text model held in
 * text_, which keeps the lines, caret, selection, bookmarks, scroll offsets and syntax classes.
 * Key, mouse, wheel, drop and clipboard input become calls on text_, and refresh() then lays the
 * area out again so the scroll bar and the model's visible size follow the line count. A single
 * cell size, measured from the bold font, lets cellPosition and cellAt convert between 1-based
 * column and line and pixels, using the model's offsets and the optional gutter. Painting walks
 * the visible rows and groups characters into runs of equal class and selection state. It then
 * draws bookmark badges in the gutter and a footer that shows either the caret position or a
 * message.
 */
#include "designer/editors/TvlSyntaxMemo.h"

#include "designer/editors/TSynMemoSearch.h"
#include "engine/script/CodePage.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>

namespace vl {

namespace {

using Move = TvlSyntaxMemoText::Move;

// Characters below 32 have no class and no glyph: they are drawn as a dot,
// so that a pasted tab is visible and never reaches the font engine.
QString displayChar(char32_t c) {
    if (c < 32) return QString(QChar(0x00B7));
    return QString::fromUcs4(&c, 1);
}

// Converts the model's text and turns each CRLF pair into a single newline, so "a\r\nb" becomes
// "a\nb"; a lone CR is left as it is.
QString clipboardText(const std::string& text) {
    QString out = ToQt(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

// The digit of Ctrl+(Shift+)0..9; shifted digits arrive as the symbols of
// the keyboard's digit row.
int digitOfKey(int key) {
    // Plain digit keys map by their distance from Key_0, so Key_7 gives 7.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
    // The symbols are ordered by the digit they sit on in a US layout, so ')' gives 0, '!' gives 1
    // and '#' gives 3.
    static const QString shifted = QStringLiteral(")!@#$%^&*(");
    // Key codes of 0x10000 and above are special keys, not characters, so they never become a
    // QChar; a symbol that is not found gives -1, which callers treat as no digit.
    const int i = key < 0x10000 ? static_cast<int>(shifted.indexOf(QChar(key))) : -1;
    return i;
}

// The text of the first item dragged from an item view, if any.
QString draggedItemText(const QMimeData& data) {
    if (data.hasText()) return data.text();
    const QString format = QStringLiteral("application/x-qabstractitemmodeldatalist");
    if (!data.hasFormat(format)) return {};
    // A throwaway QStandardItemModel decodes the item view's list format by dropping the data at
    // row 0; if it refuses the data, an empty string tells callers that there is nothing to
    // insert.
    QStandardItemModel model;
    if (!model.dropMimeData(&data, Qt::CopyAction, 0, 0, QModelIndex())) return {};
    return model.rowCount() > 0 ? model.index(0, 0).data().toString() : QString();
}

} // namespace

// Input methods are switched off so that each key arrives as a QKeyEvent, and drops are accepted;
// comments and strings default to navy, while keywords and plain text use the palette's text
// colour.
TvlSyntaxMemo::TvlSyntaxMemo(QWidget* parent)
    : QWidget(parent), scrollBar_(new QScrollBar(Qt::Vertical, this)), menu_(new QMenu(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(true);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Courier New"), 10);
    f.setStyleHint(QFont::TypeWriter);
    setFont(f);
    blockColor = palette().color(QPalette::Highlight);
    blockFontColor = palette().color(QPalette::HighlightedText);
    const QColor navy(0, 0, 128);
    const QColor windowText = palette().color(QPalette::Text);
    commentAttr = {navy, false, true};
    keywordAttr = {windowText, true};
    stringAttr = {navy};
    textAttr = {windowText};
    // The bar starts hidden; layoutArea shows it only when there are more lines than rows that
    // fit.
    scrollBar_->hide();
    scrollBar_->setSingleStep(1);
    // Dragging the bar sets the model's top line directly; layoutArea blocks this signal while it
    // writes the value back, so the handler does not run again then.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        text_.setVOffset(value);
        update();
    });
    menu_->addAction(QStringLiteral("Cut"), this, &TvlSyntaxMemo::cutToClipboard);
    menu_->addAction(QStringLiteral("Copy"), this, &TvlSyntaxMemo::copyToClipboard);
    menu_->addAction(QStringLiteral("Paste"), this, &TvlSyntaxMemo::pasteFromClipboard);
    // Cell sizes must exist before any layout, since layoutArea divides by them.
    measureFont();
}

TvlSyntaxMemo::~TvlSyntaxMemo() = default;

// Each entry point that changes the text ends with refresh, so the scroll range and the visible
// area follow the new line count.
void TvlSyntaxMemo::setLines(const StringList& lines) {
    text_.setLines(lines);
    refresh();
}

void TvlSyntaxMemo::insertText(std::string_view text) {
    text_.insertText(text);
    refresh();
}

void TvlSyntaxMemo::moveCaret(int col, int line) {
    text_.moveCaret(col, line);
    refresh();
}

// A message or a syntax type changes only what is drawn, so a repaint is enough and no new layout
// is needed.
void TvlSyntaxMemo::setMessage(const std::string& text) {
    text_.setMessage(text);
    update();
}

void TvlSyntaxMemo::setSyntaxType(TSyntaxType type) {
    text_.setSyntaxType(type);
    update();
}

// The gutter and footer take width and height from the text area, so toggling either lays the area
// out again.
void TvlSyntaxMemo::setShowGutter(bool value) {
    showGutter_ = value;
    layoutArea();
}

void TvlSyntaxMemo::setShowFooter(bool value) {
    showFooter_ = value;
    layoutArea();
}

// ---- clipboard and search ----

void TvlSyntaxMemo::copyToClipboard() {
    // Without a selection the clipboard is left unchanged.
    if (text_.hasSelection())
        QApplication::clipboard()->setText(clipboardText(text_.selectedText()));
}

void TvlSyntaxMemo::cutToClipboard() {
    // Cutting does nothing when the editor is read-only or nothing is selected; the copy happens
    // before the deletion, while the text can still be read.
    if (readOnly() || !text_.hasSelection()) return;
    copyToClipboard();
    text_.deleteSelection();
    refresh();
}

void TvlSyntaxMemo::pasteFromClipboard() {
    if (readOnly()) return;
    const QString clip = QApplication::clipboard()->text();
    // An empty clipboard inserts nothing; otherwise the public insertText is used, which also
    // refreshes.
    if (clip.isEmpty()) return;
    insertText(FromQt(clip));
}

// The dialog starts with the previous search, and its text is stored back even when the dialog is
// cancelled, so a later F3 uses what was typed; only acceptance starts a search at once.
void TvlSyntaxMemo::searchDialog() {
    TSynMemoSearch box(this);
    box.setSearchText(ToQt(text_.lastSearch()));
    const bool accepted = box.exec() == QDialog::Accepted;
    text_.setLastSearch(FromQt(box.searchText()));
    if (accepted) searchAgain();
}

void TvlSyntaxMemo::searchAgain() {
    text_.search(text_.lastSearch());
    refresh();
}

// ---- geometry ----

void TvlSyntaxMemo::measureFont() {
    // Cells are sized from the bold variant, so bold keywords share the same grid as plain text;
    // max(1, ...) keeps the later divisions by cell size away from zero.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    cellHeight_ = std::max(1, fm.height());
    cellWidth_ = std::max(1, fm.horizontalAdvance(QLatin1Char('W')));
    layoutArea();
}

int TvlSyntaxMemo::clientWidth() const {
    // With the bar shown, its width plus four pixels is taken off: a 400-pixel widget with a
    // 17-pixel bar leaves 379.
    return scrollBar_->isVisible() ? width() - scrollBar_->width() - 4 : width();
}

void TvlSyntaxMemo::layoutArea() {
    const int gutter = showGutter_ ? kGutterWidth : 0;
    const int footer = showFooter_ ? kFooterHeight : 0;
    // Counts only whole rows: a height of 200 with a 20-pixel footer and 15-pixel cells gives
    // (200-20)/15 = 12.
    const int rows = std::max(0, (height() - footer) / cellHeight_);
    // The bar appears only when there are more lines than rows; with zero rows it stays hidden.
    const bool bar = text_.lineCount() > rows && rows > 0;
    const int barWidth = scrollBar_->sizeHint().width();
    scrollBar_->setGeometry(width() - barWidth, 0, barWidth, std::max(0, height() - footer));
    scrollBar_->setVisible(bar);
    // The model is told how many whole columns and rows are visible; paintLine and paintEvent read
    // these counts back.
    text_.setVisibleArea((clientWidth() - gutter) / cellWidth_, rows);
    const QSignalBlocker block(scrollBar_);
    // The range allows scrolling one line past the last full page: 30 lines with 12 rows give
    // 0..19.
    scrollBar_->setRange(0, std::max(0, text_.lineCount() - rows + 1));
    scrollBar_->setPageStep(std::max(1, rows));
    scrollBar_->setValue(text_.vOffset());
    update();
}

void TvlSyntaxMemo::refresh() {
    layoutArea();
}

// Maps a 1-based column and line to the top-left pixel of its cell; column 1 at hOffset 0 starts
// at the gutter's edge, and lines above the top row give negative y.
QPoint TvlSyntaxMemo::cellPosition(int col, int line) const {
    const int gutter = showGutter_ ? kGutterWidth : 0;
    return {(col - text_.hOffset() - 1) * cellWidth_ + gutter,
            (line - text_.vOffset() - 1) * cellHeight_};
}

TvlTextPoint TvlSyntaxMemo::cellAt(const QPoint& pos) const {
    const int gutter = showGutter_ ? kGutterWidth : 0;
    // The inverse of cellPosition, with clicks left of the text or above it clamped to the first
    // visible cell; with a 40-pixel gutter, 8-pixel cells and hOffset 0, x=57 gives 17/8+1 =
    // column 3.
    const int col = std::max(0, pos.x() - gutter) / cellWidth_ + text_.hOffset() + 1;
    const int line = std::max(0, pos.y()) / cellHeight_ + text_.vOffset() + 1;
    return {col, line};
}

// ---- events ----

bool TvlSyntaxMemo::event(QEvent* event) {
    // Tab belongs to the editor, not to focus navigation.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // keyPressEvent is called directly, so the event counts as handled here even when
            // keyPressEvent ignores the key.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void TvlSyntaxMemo::resizeEvent(QResizeEvent*) {
    layoutArea();
}

void TvlSyntaxMemo::changeEvent(QEvent* event) {
    // A font change measures the cells again and redoes the layout before the base class handles
    // the event.
    if (event->type() == QEvent::FontChange) measureFont();
    QWidget::changeEvent(event);
}

// Focus changes repaint because the caret is drawn only while the widget has focus.
void TvlSyntaxMemo::focusInEvent(QFocusEvent*) {
    update();
}

void TvlSyntaxMemo::focusOutEvent(QFocusEvent*) {
    update();
}

void TvlSyntaxMemo::keyPressEvent(QKeyEvent* event) {
    // The handlers are tried in order and the first that claims the key wins, so Ctrl+digit
    // bookmarks come before the other Ctrl shortcuts; a claimed key refreshes, and an unclaimed
    // one is ignored so it goes on to the parent.
    if (handleBookmarkKey(event) || handleControlKey(event) || handleMovementKey(event) ||
        handleEditingKey(event)) {
        refresh();
        return;
    }
    event->ignore();
}

bool TvlSyntaxMemo::handleBookmarkKey(QKeyEvent* event) {
    // The keypad flag is masked off so that keypad digits act like the main row.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl is needed and Alt is not allowed; Shift toggles instead of jumping, so Ctrl+Shift+3,
    // arriving as '#', toggles bookmark 3.
    if (!(mods & Qt::ControlModifier) || (mods & Qt::AltModifier)) return false;
    const int digit = digitOfKey(event->key());
    if (digit < 0) return false;
    if (mods & Qt::ShiftModifier)
        text_.toggleBookmark(digit);
    else
        text_.gotoBookmark(digit);
    return true;
}

bool TvlSyntaxMemo::handleControlKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Modifiers must match exactly, so Ctrl+Shift+C is not a copy and is passed on to the later
    // handlers.
    const bool ctrl = mods == Qt::ControlModifier;
    const bool shift = mods == Qt::ShiftModifier;
    if ((ctrl && key == Qt::Key_C) || (ctrl && key == Qt::Key_Insert)) {
        copyToClipboard();
    } else if ((ctrl && key == Qt::Key_X) || (shift && key == Qt::Key_Delete)) {
        cutToClipboard();
    } else if ((ctrl && key == Qt::Key_V) || (shift && key == Qt::Key_Insert)) {
        pasteFromClipboard();
    } else if (ctrl && key == Qt::Key_Z) {
        text_.undo();
    } else if (ctrl && key == Qt::Key_Y) {
        // In this editor Ctrl+Y deletes the current line.
        text_.deleteLine();
    } else if (ctrl && key == Qt::Key_U) {
        text_.unindentBlock();
    } else if (ctrl && key == Qt::Key_A) {
        text_.selectAll();
    } else if (ctrl && key == Qt::Key_F) {
        searchDialog();
    } else if (mods == Qt::NoModifier && key == Qt::Key_F3) {
        searchAgain();
    } else {
        return false;
    }
    return true;
}

bool TvlSyntaxMemo::handleMovementKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Any modifier other than Ctrl or Shift, such as Alt or Meta, leaves the key unhandled.
    if (mods & ~(Qt::ControlModifier | Qt::ShiftModifier)) return false;
    // Ctrl only changes the horizontal moves and Home/End; Up, Down and the paging keys ignore it.
    const bool ctrl = mods & Qt::ControlModifier;
    Move how;
    switch (event->key()) {
    case Qt::Key_Left:
        how = ctrl ? Move::WordLeft : Move::Left;
        break;
    case Qt::Key_Right:
        how = ctrl ? Move::WordRight : Move::Right;
        break;
    case Qt::Key_Up:
        how = Move::Up;
        break;
    case Qt::Key_Down:
        how = Move::Down;
        break;
    case Qt::Key_Home:
        how = ctrl ? Move::TextStart : Move::Home;
        break;
    case Qt::Key_End:
        how = ctrl ? Move::TextEnd : Move::End;
        break;
    case Qt::Key_PageUp:
        how = Move::PageUp;
        break;
    case Qt::Key_PageDown:
        how = Move::PageDown;
        break;
    default:
        return false;
    }
    // Whether Shift is held is passed on, so the model can extend the selection.
    text_.move(how, mods & Qt::ShiftModifier);
    return true;
}

bool TvlSyntaxMemo::handleEditingKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Return, Backspace, Delete and Tab are claimed with or without Shift, and Shift+Return is
    // swallowed without a new line; Shift+Delete never gets here because handleControlKey takes it
    // as a cut.
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (mods == Qt::NoModifier) text_.enter();
            return true;
        case Qt::Key_Backspace:
            text_.backspace();
            return true;
        case Qt::Key_Delete:
            text_.deleteForward();
            return true;
        case Qt::Key_Tab:
            text_.smartTab();
            return true;
        default:
            break;
        }
    }
    // Keys with Ctrl, Alt or Meta that no earlier handler took are not typed.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    QString typed;
    // Control characters and DEL are dropped from the key's text; if nothing printable is left,
    // the key stays unhandled.
    for (const QChar c : event->text())
        if (c.unicode() >= 32 && c.unicode() != 127) typed += c;
    if (typed.isEmpty()) return false;
    // Uses text_ directly because keyPressEvent refreshes afterwards.
    text_.insertText(FromQt(typed));
    return true;
}

void TvlSyntaxMemo::mousePressEvent(QMouseEvent* event) {
    // A right click only opens the menu and leaves the caret and selection as they are.
    if (event->button() == Qt::RightButton) {
        menu_->popup(event->globalPosition().toPoint());
        return;
    }
    const TvlTextPoint at = cellAt(event->position().toPoint());
    // Any other button clears the selection, puts the caret on the clicked cell and records that
    // cell as the anchor for drag selection.
    text_.clearSelection();
    text_.moveCaret(at.col, at.line);
    dragAnchor_ = text_.caret();
    dragging_ = true;
    refresh();
}

void TvlSyntaxMemo::mouseMoveEvent(QMouseEvent* event) {
    // Tracking needs a press that started a drag and a non-right button still held, so moves after
    // release do nothing.
    if (!dragging_ || !(event->buttons() & ~Qt::RightButton)) return;
    const TvlTextPoint at = cellAt(event->position().toPoint());
    text_.moveCaret(at.col, at.line);
    // The caret moves first, and then the selection is spanned from the press anchor to it.
    text_.extendSelection(dragAnchor_);
    refresh();
}

void TvlSyntaxMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return;
    const TvlTextPoint at = cellAt(event->position().toPoint());
    text_.moveCaret(at.col, at.line);
    text_.selectWordAtCaret();
    // Leaving drag mode keeps a move with the button still down from replacing the word selection.
    dragging_ = false;
    refresh();
}

void TvlSyntaxMemo::wheelEvent(QWheelEvent* event) {
    // Only whole notches of 120 units count, so a delta of 240 scrolls two lines toward the start;
    // smaller deltas give zero and are ignored.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) return;
    text_.setVOffset(text_.vOffset() - notches);
    refresh();
}

void TvlSyntaxMemo::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is accepted only when the editor is editable and the data carries text, either plain
    // or from the first item of an item view.
    if (!readOnly() && !draggedItemText(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TvlSyntaxMemo::dropEvent(QDropEvent* event) {
    const QString dropped = draggedItemText(*event->mimeData());
    if (dropped.isEmpty()) return;
    // The caret goes to the drop point, and insertText then adds the text there and refreshes.
    const TvlTextPoint at = cellAt(event->position().toPoint());
    text_.clearSelection();
    text_.moveCaret(at.col, at.line);
    insertText(FromQt(dropped));
    event->acceptProposedAction();
}

// ---- drawing ----

QFont TvlSyntaxMemo::attrFont(const TvlSyntaxAttr& attr) const {
    // Starts from the widget font, so family and size follow it; each class only changes the bold,
    // italic and underline flags.
    QFont f = font();
    f.setBold(attr.bold);
    f.setItalic(attr.italic);
    f.setUnderline(attr.underline);
    return f;
}

// The text class, and any value not listed, falls back to textAttr.
const TvlSyntaxAttr& TvlSyntaxMemo::attrOf(TvlSyntaxClass cls) const {
    switch (cls) {
    case scComment:
        return commentAttr;
    case scKeyword:
        return keywordAttr;
    case scString:
        return stringAttr;
    case scText:
        break;
    }
    return textAttr;
}

void TvlSyntaxMemo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int footer = showFooter_ ? kFooterHeight : 0;
    // Clipping keeps the runs off the scroll bar and the footer; it is lifted before the gutter
    // and footer are drawn over the same area.
    p.setClipRect(0, 0, clientWidth(), height() - footer);
    // Rows run up to visibleLines inclusive, so a partly visible last row is still drawn; the loop
    // stops at the last line.
    for (int row = 0; row <= text_.visibleLines(); ++row) {
        const int line = text_.vOffset() + row + 1;
        if (line > text_.lineCount()) break;
        paintLine(p, row, line);
    }
    if (hasFocus()) {
        // The caret is a two-pixel bar on the left edge of its cell.
        const QPoint at = cellPosition(text_.caret().col, text_.caret().line);
        p.fillRect(at.x(), at.y(), 2, cellHeight_, textAttr.color);
    }
    p.setClipping(false);
    paintGutter(p);
    paintFooter(p);
}

void TvlSyntaxMemo::paintLine(QPainter& p, int row, int line) {
    // Holds one character per column, so column c is text[c-1].
    const std::u32string_view text = text_.columns(line);
    const int gutter = showGutter_ ? kGutterWidth : 0;
    const int y = row * cellHeight_;
    // first is the leftmost shown column and last is clamped to the line length: with hOffset 0,
    // 80 visible columns and a 10-character line, columns 1..10 are painted.
    const int first = text_.hOffset() + 1;
    const int last = std::min(static_cast<int>(text.size()), first + text_.visibleCols());
    int col = first;
    // Neighbouring columns with the same syntax class and selection state form one run, so font
    // and colour change only at the borders between runs.
    while (col <= last) {
        const TvlSyntaxClass cls = text_.classAt(col, line);
        const bool selected = text_.isSelected(col, line);
        QString run;
        const int start = col;
        while (col <= last && text_.classAt(col, line) == cls &&
               text_.isSelected(col, line) == selected) {
            run += displayChar(text[static_cast<std::size_t>(col - 1)]);
            ++col;
        }
        paintRun(p, gutter + (start - first) * cellWidth_, y, run, cls, selected);
    }
    // A selection that goes on past this line fills the rest of the row.
    if (text_.hasSelection() && text_.selectionFirst().line <= line &&
        text_.selectionLast().line > line) {
        // The fill starts just past the line's last character, or at the selection start if that
        // lies further right on the first selected line, and reaches the widget's right edge.
        int from = std::max(first, static_cast<int>(text.size()) + 1);
        if (text_.selectionFirst().line == line) from = std::max(from, text_.selectionFirst().col);
        const int x = gutter + (from - first) * cellWidth_;
        p.fillRect(x, y, width() - x, cellHeight_, blockColor);
    }
}

void TvlSyntaxMemo::paintRun(QPainter& p, int x, int y, const QString& run, TvlSyntaxClass cls,
                             bool selected) {
    const TvlSyntaxAttr& attr = attrOf(cls);
    const QRect cells(x, y, static_cast<int>(run.size()) * cellWidth_, cellHeight_);
    if (selected) p.fillRect(cells, blockColor);
    p.setFont(attrFont(attr));
    p.setPen(selected ? blockFontColor : attr.color);
    // The baseline comes from the run's own font, so its variant lines up by its own ascent.
    const int baseline = y + QFontMetrics(p.font()).ascent();
    // Each character sits in its own cell: fractional advances of even a
    // fixed-pitch font would otherwise drift away from the caret columns.
    for (int i = 0; i < run.size(); ++i)
        p.drawText(x + i * cellWidth_, baseline, QString(run[i]));
}

void TvlSyntaxMemo::paintGutter(QPainter& p) {
    if (!showGutter_) return;
    const int footer = showFooter_ ? kFooterHeight : 0;
    const QPalette& pal = palette();
    // The gutter fill stops three pixels short of its width, with a light line one pixel further
    // in, which leaves a gap before the text.
    p.fillRect(0, 0, kGutterWidth - 3, height() - footer, pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(kGutterWidth - 4, 0, kGutterWidth - 4, height() - footer);
    QFont digitFont(QStringLiteral("Tahoma"), 7);
    digitFont.setBold(true);
    p.setFont(digitFont);
    // Only whole rows get a badge; a negative result from bookmarkOnLine means the line has no
    // bookmark.
    for (int row = 0; row < text_.visibleLines(); ++row) {
        const int digit = text_.bookmarkOnLine(text_.vOffset() + row + 1);
        if (digit < 0) continue;
        // The badge is at most 12 pixels square and is centred in the row: with 15-pixel cells it
        // is 12 pixels with a 1-pixel top margin.
        const int size = std::min(12, cellHeight_ - 2);
        const QRect box(3, row * cellHeight_ + (cellHeight_ - size) / 2, size, size);
        // A black copy offset by one pixel gives the badge a shadow.
        p.fillRect(box.translated(1, 1), Qt::black);
        p.fillRect(box, QColor(0, 128, 0));
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, QString::number(digit));
    }
}

void TvlSyntaxMemo::paintFooter(QPainter& p) {
    // A message is drawn even when the footer is hidden: a dark red strip, six pixels taller than
    // the text, replaces the caret position and the method returns early.
    if (!showFooter_ && text_.message().empty()) return;
    QFont f(QStringLiteral("Tahoma"), 8);
    const int textHeight = QFontMetrics(f).height();
    if (!text_.message().empty()) {
        const int strip = textHeight + 6;
        f.setBold(true);
        p.setFont(f);
        p.fillRect(0, height() - strip, width(), strip, QColor(128, 0, 0));
        p.setPen(Qt::white);
        p.drawText(QRect(6, height() - strip, width() - 6, strip), Qt::AlignVCenter,
                   ToQt(text_.message()));
        return;
    }
    const QPalette& pal = palette();
    p.fillRect(0, height() - kFooterHeight, width(), kFooterHeight, pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(0, height() - kFooterHeight, width(), height() - kFooterHeight);
    p.setFont(f);
    p.setPen(Qt::black);
    const int gutter = showGutter_ ? kGutterWidth : 0;
    // Shows the line and then the column of the caret, 1-based as the model keeps them.
    const QString pos =
        QStringLiteral("%1 : %2    ").arg(text_.caret().line).arg(text_.caret().col);
    p.drawText(QRect(gutter + 4, height() - kFooterHeight, width(), kFooterHeight),
               Qt::AlignVCenter, pos);
}

} // namespace vl
