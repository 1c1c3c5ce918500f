/*
 * Checks TextTable, which parses tab-separated "number, tab, text" lines into texts looked up by
 * id, and LoadResString, which serves the engine's built-in texts. Parsed text is UTF-8 and is
 * converted to the engine's current encoding. A localisation handler installed on the global
 * locale can replace a text, but only with a non-empty answer, so each test that installs a
 * handler clears it again before it ends.
 */
#include "engine/script/TextTable.h"

#include "engine/build/TvlEngine.h"
#include "engine/script/EngineText.h"
#include "engine/script/TvlLocale.h"

#include <gtest/gtest.h>

using namespace vl;

TEST(TextTable, ParsesEscapesCommentsAndBadLines) {
    const TextTable t =
        TextTable::parse("# comment\n1\tone\r\n2\ta\\tb\\\\c\\n\nbad line\nx\ty\n3\t\n");
    EXPECT_EQ(*t.find(1), "one");
    EXPECT_EQ(*t.find(2), "a\tb\\c\n");
    EXPECT_EQ(*t.find(3), "");
    EXPECT_EQ(t.find(4), nullptr);
    EXPECT_EQ(t.size(), 3u);
}

TEST(TextTable, Utf8BecomesEngineText) {
    EXPECT_EQ(*TextTable::parse("7\tM\xC3\xBCller\n").find(7), "Müller");
    const ScopedTextEncoding codePage(TextEncoding::CodePage);
    // Under the code-page engine the same UTF-8 bytes become the single code-page byte \xFC.
    EXPECT_EQ(*TextTable::parse("7\tM\xC3\xBCller\n").find(7), "M\xFCller");
}

TEST(TextTable, BuiltInTableHoldsTheEngineTexts) {
    EXPECT_EQ(LoadResString(55207), "Preview");
    EXPECT_EQ(LoadResString(55203), "Preparing report");
    EXPECT_EQ(LoadResString(55206), "Error");
    EXPECT_EQ(LoadResString(55077 + 16), "Group header");
    EXPECT_EQ(LoadResString(55170), "0;1");
    EXPECT_EQ(LoadResString(55200), "An error occured during calculating");
    EXPECT_EQ(LoadResString(55337), "1");
    // An id with no entry gives an empty string rather than an error.
    EXPECT_EQ(LoadResString(1), "");
}

TEST(TextTable, LocalisationHandlerWinsOnlyWithText) {
    TvlLocale& locale = Globals().locale();
    // The handler gets the id and the table's text by reference and may overwrite it.
    locale.setLocalizeHandler([](int id, std::string& text) {
        if (id == 55207) text = "Vorschau";
        if (id == 55206) text = ""; // an empty answer does not hide the table entry
    });
    EXPECT_EQ(LoadResString(55207), "Vorschau");
    EXPECT_EQ(LoadResString(55206), "Error");
    EXPECT_EQ(LoadResString(55203), "Preparing report");
    // An empty function removes the handler; without this it would stay on the global locale for
    // later tests.
    locale.setLocalizeHandler({});
    EXPECT_EQ(LoadResString(55207), "Preview");
}

TEST(TextTable, HandlerAnswerIsTakenWhole) {
    TvlLocale& locale = Globals().locale();
    locale.setLocalizeHandler([](int, std::string& text) { text = std::string(2000, 'x'); });
    // The handler's text is returned in full, with no length limit.
    EXPECT_EQ(LoadResString(55207).size(), 2000u);
    locale.setLocalizeHandler({});
}
