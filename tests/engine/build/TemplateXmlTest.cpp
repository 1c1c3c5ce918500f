/*
 * Checks the XML template export of TvlReport. The fixture turns the report's XmlExport switch on
 * around SaveToStream and splits the written bytes at CR LF, so each test can compare whole lines.
 * Tests fill pages with views and check the declaration, the report element's attributes, one
 * element per page and view, and the generated script, whose procedure names the page elements
 * refer to. The last test writes through ExportXml to a file instead of a stream.
 */
#include "engine/build/TemplateXml.h"

#include "engine/build/TvlReport.h"
#include "engine/model/TvlBandView.h"
#include "engine/model/TvlLineView.h"
#include "engine/script/EngineText.h"
#include "tests/engine/model/ViewTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vl;

namespace {

class TemplateXmlTest : public ::testing::Test {
protected:
    test::ViewStateGuard guard;
    TvlReport report;

    // Sets XmlExport only around the save and clears it after, so the report is left in its
    // ordinary save mode; the stream's bytes become the returned string.
    std::string xml() {
        MemoryStream m;
        report.XmlExport = true;
        report.SaveToStream(m);
        report.XmlExport = false;
        return std::string(m.data().begin(), m.data().end());
    }
    StringList lines() {
        StringList result;
        const std::string text = xml();
        std::size_t start = 0;
        // Each CR LF found closes one line, and start jumps past its two characters, so when the
        // loop ends start sits just after the last CR LF.
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            result.push_back(text.substr(start, end - start));
        // Equal only when nothing follows the last CR LF; a final line without its ending would
        // leave start short of the size and be missing from the result.
        EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
        return result;
    }
    // Names a new view of type T, hands its ownership to the page and casts the returned reference
    // back to T, so a test can set fields of that type.
    template <class T> T& add(TvlPage& page, const std::string& name) {
        auto view = std::make_unique<T>();
        view->Name = name;
        return static_cast<T&>(page.AddObject(std::move(view)));
    }
};

} // namespace

TEST_F(TemplateXmlTest, APageWithoutObjectsIsOneClosedElement) {
    TvlPage& page = report.Pages().Add();
    page.Name = "Anything";
    page.LeftMargin = 38;
    const StringList l = lines();
    // Declaration, report opening tag, the page as one self-closing element and the closing tag;
    // the page is written as Page1 although its Name was set to Anything.
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], "<?xml version=\"1.0\"?>");
    EXPECT_EQ(l[1].rfind("<TvlReport ScriptLanguage=\"PascalScript\" ScriptText.text=\"", 0), 0u);
    // A4 on the virtual printer: 758 x 1071 pixels, 5 mm unprintable edges.
    EXPECT_EQ(l[2], "<TvlReportPage Name=\"Page1\" Orientation=\"poPortrait\" PaperWidth=\"210\" "
                    "PaperHeight=\"297\" PaperSize=\"9\" LeftMargin=\"11\" RightMargin=\"5\" "
                    "TopMargin=\"5\" BottomMargin=\"5\" Columns=\"1\" ColumnWidth=\"0\"/>");
    EXPECT_EQ(l[3], "</TvlReport>");
    // text kept in the code page is named in the declaration
    const ScopedTextEncoding codePage(TextEncoding::CodePage);
    EXPECT_EQ(lines().at(0), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
}

TEST_F(TemplateXmlTest, ReportAttributesCarryScriptVariablesAndOptions) {
    report.Pages().Add();
    // The angle brackets check that attribute text is escaped as character references.
    report.Info.Name = "N<1>";
    report.Info.Author = "A";
    report.Info.Comment = "c";
    report.Info.Created = 45000.5;
    report.Info.LastChange = 45001;
    report.Info.VersionMajor = "1";
    report.Info.Password = "KL";
    report.Dictionary().Variables.SetVariable("V", Variant("x"));
    const std::string l1 = lines().at(1);
    // An empty report script is still written as a begin and end. block, its CR LF breaks as
    // &#13;&#10;.
    EXPECT_NE(l1.find(" ScriptText.text=\"begin&#13;&#10;&#13;&#10;end.&#13;&#10;\" "),
              std::string::npos)
        << l1;
    // "Datasets" 14 0 "Variables" 14, then 14 "Name" 6 1 V "Value" 6 1 x 0, and 0
    EXPECT_NE(l1.find(" Propdata=\"084461746173657473"
                      "0E00095661726961626C65730E0E044E616D65060156"
                      "0556616C756506017800"
                      "00\" "),
              std::string::npos)
        << l1;
    // Empty version parts still get attributes, and the password is written as AB, not as the KL
    // set above.
    EXPECT_NE(l1.find(" ReportOptions.Name=\"N&#60;1&#62;\" ReportOptions.Author=\"A\" "
                      "ReportOptions.Description.text=\"c\" ReportOptions.CreateDate=\"45000.5\" "
                      "ReportOptions.LastChange=\"45001\" ReportOptions.VersionMajor=\"1\" "
                      "ReportOptions.VersionMinor=\"\" ReportOptions.VersionRelease=\"\" "
                      "ReportOptions.VersionBuild=\"\" ReportOptions.Password=\"AB\">"),
              std::string::npos)
        << l1;
}

TEST_F(TemplateXmlTest, TheScriptHasOneProcedurePerPageAndObjectWithAScript) {
    TvlPage& p1 = report.Pages().Add();
    TvlPage& p2 = report.Pages().Add();
    p1.Script = {"begin", "  a := 1;", "end"};
    // Only views with a script get a procedure: Line2 has none and neither has the second page, so
    // both are absent below.
    add<TvlLineView>(p1, "Line1").Script = {"b := 2;"};
    add<TvlLineView>(p1, "Line2");
    add<TvlLineView>(p2, "Line3").Script = {"c := 3;", "d := 4;"};
    // Each procedure wraps its lines in a with block on the object and Engine; the script lines go
    // in unchanged, and an empty main block ends the script.
    const StringList expected = {"procedure Page1OnBeforePrint(Sender: TvlComponent);",
                                 "begin",
                                 "  with Page1, Engine do",
                                 "  begin",
                                 "  a := 1;",
                                 "  end",
                                 "end;",
                                 "",
                                 "procedure Line1OnBeforePrint(Sender: TvlComponent);",
                                 "begin",
                                 "  with Line1, Engine do",
                                 "  begin",
                                 "b := 2;",
                                 "  end",
                                 "end;",
                                 "",
                                 "procedure Line3OnBeforePrint(Sender: TvlComponent);",
                                 "begin",
                                 "  with Line3, Engine do",
                                 "  begin",
                                 "c := 3;",
                                 "d := 4;",
                                 "  end",
                                 "end;",
                                 "",
                                 "begin",
                                 "",
                                 "end."};
    EXPECT_EQ(GeneratedScript(report), expected);
}

TEST_F(TemplateXmlTest, ObjectsAreShiftedByTheLeftEdgeOnReportPagesOnly) {
    TvlPage& page = report.Pages().Add();
    page.LeftMargin = 40;
    page.Script = {"x"};
    auto& line = add<TvlLineView>(page, "Line1");
    line.Left = 100;
    auto& band = add<TvlBandView>(page, "Overlay1");
    band.FrameTyp = 13; // a band type the later format has no class for
    TvlPage& dialog = report.Pages().Add();
    dialog.PageType = ptDialog;
    dialog.Script = {"y"};
    add<TvlLineView>(dialog, "Line2").Left = 100;
    const StringList l = lines();
    // Nine lines: the band gets no element, so Page1 holds only Line1 and the dialog holds only
    // Line2.
    ASSERT_EQ(l.size(), 9u);
    EXPECT_NE(l[2].find(" OnBeforePrint=\"Page1OnBeforePrint\">"), std::string::npos) << l[2];
    // On the report page Line1's Left of 100 is written as 60, that is 100 minus the page's
    // LeftMargin of 40; the dialog's Line2 below keeps 100.
    EXPECT_EQ(l[3].rfind("<TvlLineView Name=\"Line1\" Left=\"60\" ", 0), 0u) << l[3];
    EXPECT_EQ(l[3].substr(l[3].size() - 2), "/>");
    EXPECT_EQ(l[4], "</TvlReportPage>");
    // A dialog page gets fixed form attributes, and its script procedure is bound to OnActivate
    // instead of OnBeforePrint.
    EXPECT_EQ(l[5], "<TvlDialogPage Name=\"Page2\" Height=\"300\" Left=\"220\" Top=\"120\" "
                    "Width=\"380\" BorderStyle=\"3\" Caption=\"Form\" Color=\"-16777201\" "
                    "Position=\"4\" OnActivate=\"Page2OnBeforePrint\">");
    EXPECT_EQ(l[6].rfind("<TvlLineView Name=\"Line2\" Left=\"100\" ", 0), 0u) << l[6];
    EXPECT_EQ(l[7], "</TvlDialogPage>");
    // The shift is applied to the written text only: the view's own Left is unchanged after the
    // export.
    EXPECT_EQ(line.Left, 100);
}

TEST_F(TemplateXmlTest, ExportingWritesAVl3FileAndClearsTheSwitch) {
    report.Pages().Add();
    QTemporaryDir dir;
    // Given a .vlf path, the export writes report.vl3 in the same folder, which is read back
    // below.
    report.ExportXml(dir.filePath("report.vlf"));
    EXPECT_FALSE(report.XmlExport);
    const std::vector<std::uint8_t> bytes = ReadWholeFile(dir.filePath("report.vl3"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "<?xml");
    // 758 is the A4 pixel width from the first test and converts to the 210 written there as
    // PaperWidth.
    EXPECT_EQ(XmlPaperUnits(758), 210);
}
