/*
 * Drives a TvlSyntaxMemo widget through key and mouse events, then checks the lines, caret,
 * selection and per-column class codes read back from its text(). The fixture shows and focuses
 * the memo so QTest events reach it. classesOf turns one line's class codes into a string, so a
 * whole line is compared at once. Some checks use a bare TvlSyntaxMemoText without a widget. The
 * search test registers an answer for the modal TSynMemoSearch dialog with ModalDialogs before
 * pressing Ctrl+F opens it.
 */
#include "designer/editors/TSynMemoSearch.h"
#include "designer/editors/TvlSyntaxMemo.h"
#include "tests/designer/editors/EditorTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vltest {
namespace {

class SyntaxMemoTest : public ::testing::Test {
protected:
    // The memo must be visible and focused, or the key clicks and mouse events sent by QTest would
    // not be delivered to it.
    SyntaxMemoTest() {
        memo.resize(400, 300);
        memo.show();
        memo.setFocus();
    }
    // The class codes of a line as one string.
    std::string classesOf(int line) const {
        std::string out;
        // Columns are numbered from 1 and each column's class fits in one character, so the string
        // is as long as the line has columns.
        for (int col = 1; col <= static_cast<int>(memo.text().columns(line).size()); ++col)
            out += static_cast<char>(memo.text().classAt(col, line));
        return out;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&memo, k, mods);
    }
    TvlTextPoint caret() const { return memo.text().caret(); }

    TvlSyntaxMemo memo;
};

TEST_F(SyntaxMemoTest, ClassifiesPascalAndSqlLines) {
    memo.setLines({"x := 'a' { note } // end"});
    // The 24 columns split as "x := " 5 plain, "'a'" 3 string, a blank, "{ note }" 8 comment, a
    // blank, and "// end" 6 comment.
    EXPECT_EQ(classesOf(1), "tttttssstcccccccctcccccc");
    // In SQL quotes, braces and "//" are plain; "end" is an SQL keyword.
    memo.setSyntaxType(stSQL);
    EXPECT_EQ(classesOf(1), std::string(21, 't') + "kkk");
    memo.setLines({"a -- b \"s\""});
    // In SQL, "--" opens a comment to the end of the line, so the double-quoted text after it is
    // comment too.
    EXPECT_EQ(classesOf(1), "ttcccccccc");
    memo.setSyntaxType(stText);
    EXPECT_EQ(classesOf(1), std::string(10, 't'));
}

TEST_F(SyntaxMemoTest, KeywordsIgnoreCaseButNotLongerIdentifiers) {
    memo.setLines({"BEGIN begin_x End"});
    // BEGIN and End match in any case, but begin_x stays nine plain columns even though it starts
    // with a keyword.
    EXPECT_EQ(classesOf(1), "kkkkk" + std::string(9, 't') + "kkk");
}

TEST_F(SyntaxMemoTest, BlockCommentsSpanLinesAndUnclosedOnesRunToTheEnd) {
    memo.setLines({"a (* one", "two *) b", "{ open", "end"});
    EXPECT_EQ(classesOf(1), "ttcccccc");
    EXPECT_EQ(classesOf(2), "cccccctt");
    EXPECT_EQ(classesOf(3), "cccccc");
    EXPECT_EQ(classesOf(4), "ccc");
    // Typing closes the comment: the whole text is classified again.
    memo.moveCaret(7, 3);
    QTest::keyClicks(&memo, "}");
    EXPECT_EQ(classesOf(4), "kkk");
}

TEST_F(SyntaxMemoTest, KeepsThirtyTwoUndoSteps) {
    QTest::keyClicks(&memo, QString(33, QLatin1Char('a')));
    // The 33rd keystroke pushes the first one out of the history, which holds at most 32 steps.
    EXPECT_EQ(memo.text().undoCount(), 32);
    for (int i = 0; i < 32; ++i)
        key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.lines(), StringList{"a"});
    key(Qt::Key_Z, Qt::ControlModifier);
    // Undo with an empty history leaves the text alone and keeps the caret after the remaining
    // "a".
    EXPECT_EQ(memo.lines(), StringList{"a"});
    EXPECT_EQ(caret(), (TvlTextPoint{2, 1}));
}

TEST_F(SyntaxMemoTest, EnterKeepsIndentationAndUndoesItFirst) {
    memo.setLines({"    abc"});
    key(Qt::Key_End);
    key(Qt::Key_Return);
    // The new line copies the four leading blanks of the line above, and the caret lands after
    // them.
    EXPECT_EQ(memo.text().line(2), "    ");
    EXPECT_EQ(caret(), (TvlTextPoint{5, 2}));
    key(Qt::Key_Z, Qt::ControlModifier);
    // The first undo removes only the copied indentation; the line break itself stays.
    EXPECT_EQ(memo.text().lineCount(), 2);
    EXPECT_EQ(memo.text().line(2), "");
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(memo.text().lineCount(), 2);
}

TEST_F(SyntaxMemoTest, BackspaceAndTabFollowTheLinesAbove) {
    memo.setLines({"begin", "  if x then", "    y := 1;", "      "});
    memo.moveCaret(5, 4);
    key(Qt::Key_Backspace);
    EXPECT_EQ(caret(), (TvlTextPoint{3, 4}));
    EXPECT_EQ(memo.text().line(4), "    ");
    memo.setLines({"x := 1;   y", ""});
    memo.moveCaret(1, 2);
    key(Qt::Key_Tab);
    // Tab stops come from the line above, whose non-blank runs start at columns 1, 3, 6 and 11.
    // From column 1 the caret goes to 3, then to 6.
    EXPECT_EQ(caret(), (TvlTextPoint{3, 2}));
    key(Qt::Key_Tab);
    EXPECT_EQ(caret(), (TvlTextPoint{6, 2}));
    EXPECT_EQ(memo.window()->focusWidget(), &memo) << "Tab must not move the focus";
}

TEST_F(SyntaxMemoTest, CtrlYDeletesALineAndEmptiesTheLast) {
    memo.setLines({"one", "two"});
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(memo.lines(), StringList{"two"});
    memo.moveCaret(3, 1);
    key(Qt::Key_Y, Qt::ControlModifier);
    // Ctrl+Y on the only remaining line empties it instead of removing it and puts the caret at
    // its start.
    EXPECT_EQ(memo.lines(), StringList{""});
    EXPECT_EQ(caret(), (TvlTextPoint{1, 1}));
}

TEST_F(SyntaxMemoTest, BlockUnindentRemovesAtMostTwoBlanks) {
    memo.setLines({"    a", "   b", "", "c"});
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_U, Qt::ControlModifier);
    // Four blanks and three blanks each lose two; the empty line and "c" are outside the
    // selection.
    EXPECT_EQ(memo.lines(), (StringList{"  a", " b", "", "c"}));
}

TEST_F(SyntaxMemoTest, SearchLooksBelowTheCaretLineOnly) {
    memo.setLines({"Find me", "x", "find me"});
    // Both matches lie on or above the caret's line, so the case-insensitive search from here must
    // fail and leave the caret where it is.
    memo.moveCaret(1, 3);
    ModalDialogs dialogs;
    dialogs.expect<TSynMemoSearch>([](TSynMemoSearch& box) {
        Child<QLineEdit>(box, "Edit1")->setText(QStringLiteral("FIND"));
        Child<QPushButton>(box, "SearchBtn")->click();
    });
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialogs.unanswered(), "");
    EXPECT_EQ(memo.text().message(), "Text \"FIND\" not found.");
    EXPECT_EQ(caret(), (TvlTextPoint{1, 3}));
    memo.moveCaret(3, 1);
    // Moving the caret clears the not-found message.
    EXPECT_EQ(memo.text().message(), "");
    key(Qt::Key_F3);
    EXPECT_EQ(caret(), (TvlTextPoint{1, 3}));
}

TEST_F(SyntaxMemoTest, BookmarksMoveWithTheirLines) {
    memo.setLines({"a", "b", "c"});
    memo.moveCaret(1, 3);
    key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    // The third line is reported as 2, so bookmark positions count from zero.
    EXPECT_EQ(memo.text().bookmark(3), 2);
    memo.moveCaret(1, 1);
    key(Qt::Key_Return);
    // Inserting a line above shifts the bookmark down along with its line.
    EXPECT_EQ(memo.text().bookmark(3), 3);
    key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(caret(), (TvlTextPoint{1, 4}));
    key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    // Setting the same bookmark again on its own line clears it, reported as -1.
    EXPECT_EQ(memo.text().bookmark(3), -1);
}

TEST_F(SyntaxMemoTest, MouseMovesTheCaretAndSelects) {
    memo.setLines({"alpha beta", "gamma"});
    auto cell = [this](int col, int line) {
        // One pixel into the cell and half a row down, so the point falls inside the cell rather
        // than on its edge.
        return memo.cellPosition(col, line) + QPoint(1, memo.cellHeight() / 2);
    };
    QTest::mouseClick(&memo, Qt::LeftButton, {}, cell(8, 1));
    EXPECT_EQ(caret(), (TvlTextPoint{8, 1}));
    QTest::mousePress(&memo, Qt::LeftButton, {}, cell(1, 1));
    QTest::mouseMove(&memo, cell(6, 2));
    QTest::mouseRelease(&memo, Qt::LeftButton, {}, cell(6, 2));
    // A drag across two lines joins them with CR LF in the selected text.
    EXPECT_EQ(memo.text().selectedText(), "alpha beta\r\ngamma");
    QTest::mouseDClick(&memo, Qt::LeftButton, {}, cell(8, 1));
    EXPECT_EQ(memo.text().selectedText(), "beta");
}

TEST_F(SyntaxMemoTest, ReadOnlyAllowsMovingAndCopyingOnly) {
    memo.setLines({"abc"});
    memo.setReadOnly(true);
    QTest::keyClicks(&memo, "xyz");
    key(Qt::Key_Backspace);
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.lines(), StringList{"abc"});
    // Copying still works: the clipboard holds the whole text selected by Ctrl+A.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
}

TEST_F(SyntaxMemoTest, HostileTextIsEditedAndDrawnSafely) {
    std::string big;
    for (int i = 0; big.size() < 40000; ++i)
        big += "  x" + std::to_string(i) + " := 'tab\there' { \x01\x1f } (* \r\n";
    big += std::string(5000, 'w');
    QApplication::clipboard()->setText(QString::fromLatin1(big.c_str()));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_GT(memo.text().lineCount(), 1000);
    key(Qt::Key_End);
    // End on the 5000-character last line stops at the column limit.
    EXPECT_EQ(caret().col, TvlSyntaxMemoText::kMaxColumn);
    for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_End}) {
        key(k, Qt::ControlModifier);
        key(k);
        // Every jump to the top, bottom and page edges must still paint.
        EXPECT_FALSE(memo.grab().isNull());
    }
    memo.moveCaret(3, 2);
    key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_Delete);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(memo.grab().isNull());
}

// Every character is one column, in any script: the caret, editing,
// selection and search step over whole characters, and the text comes back
// as it went in.
TEST_F(SyntaxMemoTest, EveryCharacterIsOneColumn) {
    memo.setLines({"s := 'Ελένη 王';"});
    // The quoted part is 9 columns: the quote, five Greek letters, a blank, one Han character and
    // the closing quote.
    EXPECT_EQ(classesOf(1), "ttttt" + std::string(9, 's') + "t");
    memo.moveCaret(8, 1);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    // Columns 8 and 9 hold the second and third Greek letters.
    EXPECT_EQ(memo.text().selectedText(), "λέ");
    for (const QString& typed : {QStringLiteral("Ж"), QStringLiteral("é")})
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, typed, Qt::NoModifier);
    // Typing Ж replaces the selection and é follows it, leaving the caret at column 10.
    EXPECT_EQ(caret().col, 10);
    key(Qt::Key_Backspace);
    EXPECT_EQ(memo.lines(), StringList{"s := 'ΕЖνη 王';"});

    TvlSyntaxMemoText text;
    text.setLines({"", "x := 'ΕΛΈΝΗ';"});
    EXPECT_TRUE(text.search("ελένη"));
    EXPECT_EQ(text.caret(), (TvlTextPoint{7, 2}));
}

} // namespace
} // namespace vltest
