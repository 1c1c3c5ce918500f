/*
 * Tests for reading and writing report templates. Each test builds a stream byte by byte with
 * TemplateBuilder at a chosen version between 21 and 27, loads it into the fixture's report, and
 * checks which fields each version carries. Other tests cover how damaged, newer or unknown
 * streams are refused and what the report keeps afterwards, and how objects whose class is missing
 * are skipped or listed. They also cover how protected files ask for a password through the UI
 * service, and that a save, load and save again gives the same bytes. The fixture holds the report
 * under test; load feeds it a builder's stream, and loadError turns any VlError into its message.
 */
#include "engine/build/TvlEngine.h"
#include "engine/build/TvlReport.h"
#include "engine/model/ModelContext.h"
#include "engine/model/ObjectFactory.h"
#include "engine/model/TvlBandView.h"
#include "engine/model/TvlLineView.h"
#include "engine/model/TvlPictureView.h"
#include "engine/model/TvlSubReportView.h"
#include "engine/script/CodePage.h"
#include "engine/script/UiService.h"
#include "tests/engine/model/ViewTestSupport.h"
#include "tests/support/TemplateBuilder.h"
#include "tests/support/ThreadEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vl;
using vltest::TemplateBuilder;

namespace {

using Page = TemplateBuilder::Page;
using View = TemplateBuilder::View;
using Info = TemplateBuilder::Info;

// The message that refused versions, unknown parts and damaged streams all produce; the causes are
// kept separately, as AnUnsupportedStreamKeepsItsCause shows.
const std::string kUnsupported = "Unsupported VLF format";

class TemplateStreamTest : public ::testing::Test {
protected:
    // Declared before report, so it is constructed first and destroyed last, after the report and
    // its views are gone.
    test::ViewStateGuard guard;
    TvlReport report;

    // Replaces the report's content with what the builder wrote; any error thrown while reading
    // reaches the test unchanged.
    void load(const TemplateBuilder& b) {
        MemoryStream s = b.stream();
        report.LoadFromStream(s);
    }
    // Returns "(no error)" on success, so a stream that loads by mistake fails the comparison with
    // the expected message.
    std::string loadError(const TemplateBuilder& b) {
        try {
            load(b);
        } catch (const VlError& e) {
            return e.what();
        }
        return "(no error)";
    }
    TvlPage& page(int i) { return report.Pages()[i]; }
    // at() with a size_t index throws on a wrong index instead of reading past the end of the
    // vector.
    TvlView& object(int p, int i) { return *page(p).Objects.at(static_cast<std::size_t>(i)); }
    // One band on page 0, the frame closed.
    static void addBand(TemplateBuilder& b, const std::string& name, int pageIndex = 0) {
        View v;
        v.name = name;
        // Frame type 5 is the value the band records in these tests use.
        v.frameTyp = 5;
        // bandFields takes the child band, the column count and the master, as the Version25 test
        // reads them back; here that means no child, one column and no master.
        b.beginFrame(otBand, pageIndex).view(v).bandFields("", 1, "").endFrame();
    }
    // A report with some content, for the tests that need one to be kept
    // or replaced.
    void fillReport() {
        // Three marks, each checked by some test to see what a load keeps: the line named Keep1 on
        // its own page, the information name and one dictionary variable.
        report.Pages().Add().AddObject(std::make_unique<TvlLineView>()).Name = "Keep1";
        report.Info.Name = "kept";
        report.Dictionary().Variables.SetVariable("V", Variant("1"));
    }
};

// Returns every byte, including the last eight that hold the time of saving; tests that compare
// two saves leave those eight out.
std::vector<std::uint8_t> saved(TvlReport& report) {
    MemoryStream m;
    report.SaveToStream(m);
    return m.data();
}

} // namespace

TEST_F(TemplateStreamTest, Version25ReadsEveryPartOfTheStream) {
    TemplateBuilder b(25);
    // The two flags become PrintToDefault and TwoPass; with no printer name given, the header is
    // read back as the virtual printer.
    b.header(true, true);
    Page p1;
    // Paper size 9 gives a width of 2100, while the bin stays at kDefaultBin because the builder
    // does not set one.
    p1.paperSize = 9;
    p1.margins[0] = 40;
    p1.columns = 2;
    p1.columnGap = 12;
    p1.script = {"begin", "end"};
    b.page(p1);
    Page p2;
    // Type 1 makes a dialog page; border style 1 reads as bsSizeable and position 7 as
    // poScreenCenter. The colour checked below is the builder's default.
    p2.type = 1;
    p2.name = "Dialog";
    p2.borderStyle = 1;
    p2.position = 7;
    b.page(p2);
    View band;
    band.name = "MasterData1";
    band.minor = 1;
    band.frameTyp = 5;
    band.formatStr = "Tasks";
    band.script = {"x := 1"};
    // Restrictions come back unchanged as 40, and a band alignment of 3 reads as baCenter.
    band.restrictions = 40;
    band.tag = "t";
    band.bandAlign = 3;
    b.beginFrame(otBand, 0).view(band).bandFields("Child1", 3, "Master1").endFrame();
    View line;
    line.name = "Line1";
    line.frameTyp = 8;
    b.beginFrame(otLine, 1).view(line).endFrame();
    View picture;
    picture.name = "Picture1";
    // The second argument is the blob type, read back as BlobType 2.
    b.beginFrame(otPicture, 0).view(picture).pictureFields(0, 2, {}).endFrame();
    // The entry whose name starts with a space is counted among the variables too, so the
    // dictionary holds 2.
    b.dictionary({{" Cat", ""}, {"Var", "Tasks.\"Name\""}});
    // 252 ends the page part; the information trailer follows it.
    b.u8(252);
    Info info;
    info.name = "Tasks";
    info.author = "Me";
    // The password is stored as hex digits and comes back as "abc". The two dates checked at the
    // end are the builder's default trailer dates.
    info.passwordHex = "616263";
    info.generator = 77;
    b.trailer(info);

    load(b);
    EXPECT_TRUE(report.PrintToDefault);
    EXPECT_TRUE(report.TwoPass);
    EXPECT_EQ(report.PrinterName, "Virtual printer");
    ASSERT_EQ(report.Pages().Count(), 2);
    EXPECT_EQ(page(0).Name, "Page1");
    EXPECT_EQ(page(0).LeftMargin, 40);
    EXPECT_EQ(page(0).Columns, 2);
    EXPECT_EQ(page(0).ColumnGap, 12);
    EXPECT_EQ(page(0).PaperWidth, 2100);
    EXPECT_EQ(page(0).PaperBin, TvlPage::kDefaultBin);
    EXPECT_EQ(page(0).Script, (StringList{"begin", "end"}));
    EXPECT_EQ(page(1).PageType, ptDialog);
    EXPECT_EQ(page(1).Name, "Dialog");
    EXPECT_EQ(page(1).Dialog.BorderStyle, TvlDialogForm::bsSizeable);
    EXPECT_EQ(page(1).Dialog.Position, TvlDialogForm::poScreenCenter);
    EXPECT_EQ(page(1).Dialog.Color, 0x00FF00);

    ASSERT_EQ(page(0).Objects.size(), 2u);
    ASSERT_EQ(page(1).Objects.size(), 1u);
    auto& bandView = dynamic_cast<TvlBandView&>(object(0, 0));
    EXPECT_EQ(bandView.Name, "MasterData1");
    EXPECT_EQ(bandView.FormatStr, "Tasks");
    EXPECT_EQ(bandView.ChildBand, "Child1");
    EXPECT_EQ(bandView.Master, "Master1");
    EXPECT_EQ(bandView.Columns, 3);
    EXPECT_EQ(bandView.Restrictions, 40);
    EXPECT_EQ(bandView.BandAlign, baCenter);
    EXPECT_EQ(dynamic_cast<TvlPictureView&>(object(0, 1)).BlobType, 2);
    EXPECT_EQ(object(1, 0).Name, "Line1");

    EXPECT_EQ(report.Dictionary().Variables.Count(), 2);
    EXPECT_EQ(report.Info.Name, "Tasks");
    EXPECT_EQ(report.Info.Author, "Me");
    EXPECT_EQ(report.Info.Password, "abc");
    EXPECT_EQ(report.Info.GeneratorVersion, 77);
    EXPECT_DOUBLE_EQ(report.Info.Created, 45000.25);
    EXPECT_DOUBLE_EQ(report.Info.LastChange, 45001.5);
}

TEST_F(TemplateStreamTest, Version24RecordsOfVersionOneHaveNoAlignmentOrBlobType) {
    TemplateBuilder b(24);
    b.header();
    b.page(Page{});
    View v;
    v.name = "Picture1";
    v.major = 1;
    // A view with major version 1 leaves out both the alignment and the blob type, so the defaults
    // baNone and btBMP are what the reader finds.
    v.bandAlign = 5; // not written for record version 1
    b.beginFrame(otPicture, 0).view(v).pictureFields(0, -1, {}).endFrame();
    addBand(b, "Band7");
    b.u8(252);
    load(b);
    ASSERT_EQ(page(0).Objects.size(), 2u);
    EXPECT_EQ(object(0, 0).BandAlign, baNone);
    EXPECT_EQ(dynamic_cast<TvlPictureView&>(object(0, 0)).BlobType, btBMP);
    EXPECT_EQ(object(0, 1).Name, "Band7");
}

TEST_F(TemplateStreamTest, Version23PagesWithoutMarkerAndFramesWithoutEnds) {
    TemplateBuilder b(23);
    b.header();
    Page old;
    // A page without the marker still reads its paper size. It gets no script, a generated name
    // and the default dialog caption and width.
    old.marker = false;
    old.paperSize = 11; // A5
    old.width = 1480;
    old.height = 2100;
    b.page(old);
    b.page(Page{});
    View v;
    v.name = "Line9";
    // The Line9 frame has no end. The reader still places it on page 1, and the classless code 7
    // that follows adds nothing before Band3 is read onto page 0.
    b.beginFrame(otLine, 1).view(v);
    b.beginFrame(7, 0); // no class: nothing follows, reading goes on
    addBand(b, "Band3");
    b.u8(252);
    load(b);
    ASSERT_EQ(report.Pages().Count(), 2);
    EXPECT_EQ(page(0).PaperSize, 11);
    EXPECT_TRUE(page(0).Script.empty());
    EXPECT_EQ(page(0).Name, "Page1");
    EXPECT_EQ(page(1).Name, "Page2");
    EXPECT_EQ(page(0).PageType, ptReport);
    EXPECT_EQ(page(0).Dialog.Caption, "Form");
    EXPECT_EQ(page(0).Dialog.Width, 380);
    EXPECT_EQ(page(0).PaperBin, TvlPage::kDefaultBin);
    ASSERT_EQ(page(1).Objects.size(), 1u);
    EXPECT_EQ(object(1, 0).Name, "Line9");
    EXPECT_EQ(object(1, 0).VersionMajor, 0);
    ASSERT_EQ(page(0).Objects.size(), 1u);
    EXPECT_EQ(object(0, 0).Name, "Band3");
}

TEST_F(TemplateStreamTest, Version22UsesLegacyStringsAndGeneratedNames) {
    // Below version 23 there are no names, so each object is named by its class plus a running
    // count, here Band1 and Band2.
    TemplateBuilder b(22);
    b.header(false, false, "Some printer");
    Page p;
    p.script = {"a", "", "b"};
    b.page(p);
    View band;
    band.frameTyp = 5;
    band.formatStr = "Contacts";
    band.memo = {"m1", "m2"};
    band.script = {"ignored"}; // not in the stream below version 23
    b.beginFrame(otBand, 0).view(band);
    b.beginFrame(otBand, 0).view(band);
    b.u8(252);
    load(b);
    EXPECT_EQ(report.PrinterName, "Some printer");
    EXPECT_EQ(page(0).Script, (StringList{"a", "", "b"}));
    ASSERT_EQ(page(0).Objects.size(), 2u);
    EXPECT_EQ(object(0, 0).Name, "Band1");
    EXPECT_EQ(object(0, 1).Name, "Band2");
    EXPECT_EQ(object(0, 1).FormatStr, "Contacts");
    EXPECT_EQ(object(0, 1).Memo, (StringList{"m1", "m2"}));
    EXPECT_TRUE(object(0, 1).Script.empty());
}

TEST_F(TemplateStreamTest, AFirstByteOfZeroIsAVersion21StreamWithoutVersionByte) {
    TemplateBuilder b(21);
    // With no version byte, a first 16-bit zero is the print-to-default flag. 0xFFFF is taken as
    // two-pass, and the one-character string is the printer.
    b.u16(0).u16(0xFFFF).str("\x01"); // no version byte: print-to-default 0 starts it
    b.page(Page{});
    View line;
    line.frameTyp = 4;
    b.beginFrame(otLine, 0).view(line);
    b.u8(252);
    load(b);
    EXPECT_TRUE(report.TwoPass);
    ASSERT_EQ(report.Pages().Count(), 1);
    ASSERT_EQ(page(0).Objects.size(), 1u);
    EXPECT_EQ(object(0, 0).Name, "Line1");
    EXPECT_EQ(object(0, 0).FrameTyp, 4);
}

// An empty stream changes neither the pages nor the information, yet the dictionary ends up empty.
TEST_F(TemplateStreamTest, RefusedAndEmptyStreamsKeepTheTemplate) {
    fillReport();
    MemoryStream empty;
    report.LoadFromStream(empty);
    EXPECT_EQ(report.Pages().Count(), 1);
    EXPECT_EQ(report.Info.Name, "kept");
    EXPECT_EQ(report.Dictionary().Variables.Count(), 0);

    // The variable is set again so the refusal below can show that it clears the dictionary once
    // more, while the page and the name stay.
    report.Dictionary().Variables.SetVariable("V", Variant("1"));
    TemplateBuilder b(27);
    b.header().page(Page{}).u8(252);
    EXPECT_EQ(loadError(b), kUnsupported);
    EXPECT_EQ(report.Pages().Count(), 1);
    EXPECT_EQ(object(0, 0).Name, "Keep1");
    EXPECT_EQ(report.Info.Name, "kept");
    EXPECT_EQ(report.Dictionary().Variables.Count(), 0);
}

// With no trailer, the information is reset. The name is emptied, the generator becomes the
// engine's own 88, protection is off, and both dates take the time of loading.
TEST_F(TemplateStreamTest, ATemplateEndingAfterThePagePartGetsFreshInformation) {
    fillReport();
    report.Info.GeneratorVersion = 5;
    TemplateBuilder b(25);
    b.header().page(Page{}).u8(252);
    const double before = CurrentOleDate();
    load(b);
    EXPECT_EQ(report.Info.Name, "");
    EXPECT_EQ(report.Info.GeneratorVersion, 88);
    EXPECT_FALSE(report.Info.Protected);
    EXPECT_GE(report.Info.Created, before - 1e-6);
    EXPECT_EQ(report.Info.Created, report.Info.LastChange);
}

// For each damage, fillReport first adds a page. Afterwards exactly one empty page named Page1
// must remain, so the earlier content is dropped rather than kept.
TEST_F(TemplateStreamTest, DamagedStreamsLeaveOneEmptyPage) {
    const auto expectDamaged = [&](const TemplateBuilder& b) {
        fillReport();
        EXPECT_EQ(loadError(b), kUnsupported);
        ASSERT_EQ(report.Pages().Count(), 1);
        EXPECT_TRUE(page(0).Objects.empty());
        EXPECT_EQ(page(0).Name, "Page1");
    };
    TemplateBuilder stray(25); // a byte of 11-251 where a record should start
    stray.header().page(Page{}).u8(100).u8(252);
    expectDamaged(stray);

    TemplateBuilder cut(25); // a page record that ends early
    // 255 opens a page record; after two 32-bit values the stream simply ends.
    cut.header().u8(255).i32(-1).i32(9);
    expectDamaged(cut);

    TemplateBuilder back(25); // an end position that points backwards
    back.header().page(Page{});
    View v;
    v.name = "Line1";
    // The frame's end position is rewritten to 3, before the frame's own start.
    back.beginFrame(otLine, 0).view(v).patchEnd(3).u8(252);
    expectDamaged(back);

    TemplateBuilder beyond(25); // an end position past the stream
    beyond.header().page(Page{});
    beyond.beginFrame(otLine, 0).view(v).patchEnd(100000).u8(252);
    expectDamaged(beyond);

    TemplateBuilder trailer(25); // a trailer that stops in the middle
    // The trailer stops after the comment and one more byte.
    trailer.header().page(Page{}).u8(252).pstr("comment").u8(3);
    expectDamaged(trailer);
}

TEST_F(TemplateStreamTest, ObjectsThatCannotBeReadAreSkippedByTheirFrame) {
    TemplateBuilder b(25);
    b.header().page(Page{});
    // The three bytes of a code without a class are skipped by using the frame's end position.
    b.beginFrame(7, 0).raw({1, 2, 3}).endFrame(); // no class for code 7
    View v;
    v.name = "Memo1";
    b.beginFrame(otMemo, 0).view(v).memoFields().endFrame();
    // The framed memo carries eight bytes beyond its memo fields; the frame end lets the reader
    // pass over whatever the class does not read.
    b.beginFrame(10, 0, "TvlFramedMemoView").view(v).memoFields().raw({0, 0, 0, 0, 0, 0, 0, 0});
    b.endFrame();
    b.beginFrame(otBand, 3).view(v).endFrame(); // no page 3
    View picture;
    picture.name = "Picture1";
    // A graphic claiming 2^30 bytes cannot be read, yet the test still expects Picture1 to be on
    // the page.
    b.beginFrame(otPicture, 0).view(picture).u8(1).u8(0).i32(1 << 30).endFrame(); // bad graphic
    addBand(b, "Band1");
    b.u8(252);
    load(b);
    // The two memo records load only when a memo class can be created, so the expected count
    // depends on that.
    const std::size_t memos = CreateObject(ModelGlobals(), otMemo) ? 2 : 0;
    ASSERT_EQ(page(0).Objects.size(), memos + 2);
    EXPECT_EQ(page(0).Objects[memos]->Name, "Picture1");
    EXPECT_EQ(page(0).Objects[memos + 1]->Name, "Band1");
}

TEST_F(TemplateStreamTest, MissingAddInClassesAreReportedOnceTheOthersAreRead) {
    TemplateBuilder b(25);
    b.header().page(Page{});
    addBand(b, "Band1");
    View v;
    v.name = "Chart1";
    b.beginFrame(10, 0, "TvlChartView").view(v).raw({9, 9, 9}).endFrame();
    addBand(b, "Band2");
    b.u8(252);
    Info info;
    info.name = "never read";
    b.trailer(info);
    // Reading goes on past the missing class, so Band2 is kept, but the trailer is never reached
    // and Info.Name stays empty. Each missing name ends with a carriage return in the message.
    EXPECT_EQ(loadError(b), NonPluggedComponentsText("TvlChartView\r"));
    EXPECT_EQ(loadError(b), "Report contains the following non-plugged components:\r"
                            "TvlChartView\rYou must include these components into your project.");
    ASSERT_EQ(page(0).Objects.size(), 2u);
    EXPECT_EQ(object(0, 1).Name, "Band2");
    EXPECT_EQ(report.Info.Name, "");
}

namespace {

// A minimal view that reports the class name registered in the next test.
class LookupControl : public TvlView {
public:
    std::string className() const override { return "TvlDBLookupControl"; }
};

} // namespace

TEST_F(TemplateStreamTest, OlderLookupControlNamesReadAsTheRegisteredClass) {
    TemplateBuilder b(25);
    b.header().page(Page{});
    View v;
    v.name = "Lookup1";
    // Both the older name and an all-lowercase one are read as TvlDBLookupControl; before it is
    // registered, both are listed under that name.
    b.beginFrame(10, 0, "TvlBDELookupControl").view(v).endFrame();
    b.beginFrame(10, 0, "tvlibxlookupcontrol").view(v).endFrame();
    b.u8(252);
    EXPECT_EQ(loadError(b), NonPluggedComponentsText("TvlDBLookupControl\rTvlDBLookupControl\r"));

    ASSERT_TRUE(ViewState().addIns.add(
        {"TvlDBLookupControl", [] { return std::make_unique<LookupControl>(); }, {}, {}, {}}));
    load(b);
    ASSERT_EQ(page(0).Objects.size(), 2u);
    EXPECT_EQ(object(0, 1).className(), "TvlDBLookupControl");
    EXPECT_EQ(object(0, 1).Name, "Lookup1");
}

TEST_F(TemplateStreamTest, TheDataManagerTagEndsThePagePartAfterOneMoreByte) {
    TemplateBuilder b(25);
    // After tag 253 exactly one more byte is skipped, and then the trailer is read, as the comment
    // it carries shows.
    b.header().page(Page{}).u8(253).u8(0);
    Info info;
    info.comment = "after";
    b.trailer(info);
    load(b);
    EXPECT_EQ(report.Info.Comment, "after");
}

namespace {

// Answers the password prompt with a fixed value, where nullopt means nothing was entered. asked
// is static, so it counts calls across the fresh instance each loop step installs.
class PasswordAnswer : public HeadlessUiService {
public:
    explicit PasswordAnswer(std::optional<std::string> answer) : answer_(std::move(answer)) {}
    std::optional<std::string> askPassword(const std::string& caption,
                                           const std::string&) override {
        ++asked;
        EXPECT_EQ(caption, "Password");
        return answer_;
    }
    static inline int asked = 0;

private:
    std::optional<std::string> answer_;
};

} // namespace

TEST_F(TemplateStreamTest, ProtectedTemplatesFromFilesAskForThePassword) {
    TemplateBuilder b(25);
    b.header().page(Page{});
    addBand(b, "Band1");
    b.u8(252);
    Info info;
    info.name = "secret";
    info.passwordHex = "416263"; // "Abc"
    info.protectedFlag = true;
    b.trailer(info);
    QTemporaryDir dir;
    const QString path = dir.filePath("r.vlf");
    {
        FileStream f(path, FileStream::Mode::Create);
        f.write(b.data().data(), b.size());
    }
    // Puts the headless service back even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { Globals().setUiService(nullptr); }
    } restore;

    PasswordAnswer::asked = 0;
    // The password is only asked for when loading from a file, so this load succeeds without a
    // prompt.
    load(b); // memory streams are not protected
    EXPECT_EQ(PasswordAnswer::asked, 0);
    EXPECT_EQ(report.Info.Name, "secret");

    for (const std::optional<std::string>& answer :
         std::vector<std::optional<std::string>>{std::nullopt, "abc", "Abc"}) {
        Globals().setUiService(std::make_unique<PasswordAnswer>(answer));
        // The comparison is case-sensitive: "abc" fails like an absent answer, and each failure
        // leaves one empty page, no name and the file name "Untitled".
        const bool right = answer == "Abc";
        const TvlLoadOutcome loaded = report.LoadFromFile(path);
        EXPECT_EQ(loaded.kind, right ? TvlLoadOutcome::Loaded : TvlLoadOutcome::WrongPassword);
        EXPECT_EQ(report.Info.Name, right ? "secret" : "");
        EXPECT_EQ(report.FileName, right ? FromQt(path) : "Untitled");
        ASSERT_EQ(report.Pages().Count(), 1);
        EXPECT_EQ(page(0).Objects.size(), right ? 1u : 0u);
    }
    EXPECT_EQ(PasswordAnswer::asked, 3);

    // With no UI service nothing is asked. The load reports that no password was given and leaves
    // the report unprotected.
    Globals().setUiService(nullptr); // headless: nothing entered
    const TvlLoadOutcome loaded = report.LoadFromFile(path);
    EXPECT_EQ(loaded.kind, TvlLoadOutcome::WrongPassword);
    EXPECT_NE(loaded.message.find("none was given"), std::string::npos);
    EXPECT_TRUE(page(0).Objects.empty());
    EXPECT_FALSE(report.Info.Protected);
}

TEST_F(TemplateStreamTest, WritingFramesEveryObjectAndStoresThePasswordInHex) {
    TvlPage& p1 = report.Pages().Add();
    TvlPage& p2 = report.Pages().Add();
    auto band = std::make_unique<TvlBandView>();
    band->Name = "Band1";
    p2.AddObject(std::move(band));
    auto line = std::make_unique<TvlLineView>();
    line->Name = "Line1";
    p1.AddObject(std::move(line));
    report.Info.Password = "abc";
    const std::vector<std::uint8_t> bytes = saved(report);
    ASSERT_GT(bytes.size(), 60u);
    EXPECT_EQ(bytes[0], 25);
    // print-to-default, two-pass, then the virtual printer as the character 1
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 1, bytes.begin() + 9),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 1, 0}));

    MemoryStream m(bytes);
    TvlReport back;
    back.LoadFromStream(m);
    EXPECT_EQ(back.Pages()[0].Objects.at(0)->Name, "Line1");
    EXPECT_EQ(back.Pages()[1].Objects.at(0)->Name, "Band1");
    EXPECT_EQ(back.Info.Password, "abc");
    // The trailer ends: pstr password (length 6), generator, flag, two dates.
    const std::size_t at = bytes.size() - 8 - 8 - 1 - 1 - 6 - 2;
    EXPECT_EQ(bytes[at], 6);
    EXPECT_EQ(bytes[at + 1], 0);
    EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(at) + 2,
                          bytes.begin() + static_cast<long>(at) + 8),
              "616263");
    EXPECT_EQ(bytes[at + 8], 88);
}

TEST_F(TemplateStreamTest, SaveLoadSaveGivesTheSameBytesButTheLastChange) {
    TvlPage& p1 = report.Pages().Add();
    p1.LeftMargin = 30;
    p1.Columns = 2;
    p1.Script = {"begin", "  x := 1;", "end"};
    p1.SetPaper(11, 0, 0, -1, poLandscape);
    TvlPage& dialog = report.Pages().Add();
    dialog.PageType = ptDialog;
    dialog.Dialog.BorderStyle = TvlDialogForm::bsSizeable;
    dialog.Dialog.Caption = "Ask";
    auto band = std::make_unique<TvlBandView>();
    band->Name = "MasterData1";
    band->FrameTyp = 5;
    band->FormatStr = "Tasks";
    band->ChildBand = "Child1";
    band->FrameWidth = 1.5f;
    p1.AddObject(std::move(band));
    auto sub = std::make_unique<TvlSubReportView>();
    sub->Name = "SubReport1";
    sub->SubPage = 1;
    p1.AddObject(std::move(sub));
    auto picture = std::make_unique<TvlPictureView>();
    picture->Name = "Picture1";
    picture->BlobType = btJPG;
    picture->Memo = {"[Photo]"};
    dialog.AddObject(std::move(picture));
    report.TwoPass = true;
    report.Dictionary().Variables.SetVariable(" Totals", Variant(""));
    report.Dictionary().Variables.SetVariable("Count", Variant("Tasks.\"Count\""));
    report.Dictionary().FieldAliases.SetVariable("Tasks", Variant("Task list"));
    report.Info.Comment = "line 1\r\nline 2";
    report.Info.Password = "pw";
    report.Info.VersionMajor = "2";

    const std::vector<std::uint8_t> first = saved(report);
    MemoryStream m(first);
    TvlReport copy;
    copy.LoadFromStream(m);
    // The read must consume the whole stream, so nothing is written that the reader ignores.
    EXPECT_EQ(m.position(), m.size());
    const std::vector<std::uint8_t> second = saved(copy);
    ASSERT_EQ(first.size(), second.size());
    // Every byte but the final eight, the time of saving, must match between the two saves.
    EXPECT_TRUE(std::equal(first.begin(), first.end() - 8, second.begin()));

    EXPECT_EQ(copy.Pages()[0].Orientation, poLandscape);
    EXPECT_EQ(copy.Pages()[0].PaperSize, 11);
    EXPECT_EQ(copy.Pages()[0].Objects.size(), 2u);
    EXPECT_FLOAT_EQ(copy.Pages()[0].Objects[0]->FrameWidth, 1.5f);
    EXPECT_EQ(dynamic_cast<TvlSubReportView&>(*copy.Pages()[0].Objects[1]).SubPage, 1);
    EXPECT_EQ(copy.Pages()[1].Dialog.Caption, "Ask");
    EXPECT_EQ(copy.Dictionary().FieldAliases.GetVariable("Tasks").toString(), "Task list");
    EXPECT_EQ(copy.Info.Comment, report.Info.Comment);
    EXPECT_DOUBLE_EQ(copy.Info.Created, report.Info.Created);
}

TEST_F(TemplateStreamTest, DialogBorderStylesSurviveLoadAndSave) {
    // Stored border styles 0 and 3 read as 3, 1 and 2 read as 2, and 5 stays 5. The read style
    // must survive a save and a reload.
    const std::pair<int, int> storedAndRead[] = {{0, 3}, {1, 2}, {2, 2}, {3, 3}, {5, 5}};
    for (const auto& [stored, style] : storedAndRead) {
        SCOPED_TRACE(stored);
        TemplateBuilder b(25);
        b.header();
        Page p;
        p.type = 1;
        p.borderStyle = stored;
        b.page(p);
        b.u8(252);
        load(b);
        EXPECT_EQ(page(0).Dialog.BorderStyle, style);
        MemoryStream m(saved(report));
        TvlReport copy;
        copy.LoadFromStream(m);
        EXPECT_EQ(copy.Pages()[0].Dialog.BorderStyle, style);
    }
}

TEST_F(TemplateStreamTest, FilesThatDoNotExistAreNotLoaded) {
    fillReport();
    QTemporaryDir dir;
    // LoadFromFile's result converts to false for a missing file, and the report keeps its name.
    EXPECT_FALSE(report.LoadFromFile(dir.filePath("none.vlf")));
    EXPECT_EQ(report.Info.Name, "kept");

    const QString path = dir.filePath("kept.vlf");
    report.SaveToFile(path);
    TvlReport other;
    ASSERT_TRUE(other.LoadFromFile(path));
    EXPECT_EQ(other.FileName, FromQt(path));
    EXPECT_EQ(other.Pages()[0].Objects.at(0)->Name, "Keep1");
}

TEST_F(TemplateStreamTest, TheFormPropertyHoldsTheTemplateOnlyWhenAsked) {
    fillReport();
    MemoryStream without;
    report.WriteFormProperty(without);
    // Without StoreInDFM only the four-byte head is written, with no template.
    EXPECT_EQ(without.data(), (std::vector<std::uint8_t>{25, 0, 0, 0}));

    report.StoreInDFM = true;
    MemoryStream with;
    report.WriteFormProperty(with);
    const std::vector<std::uint8_t> templ = saved(report);
    ASSERT_EQ(with.size(), static_cast<std::int64_t>(8 + templ.size()));
    // After the four-byte head comes the template's size, whose low byte sits at offset 4, and
    // then the template itself.
    EXPECT_EQ(with.data()[4], templ.size() & 0xFF);

    TvlReport onForm;
    with.seek(0);
    onForm.ReadFormProperty(with);
    // Reading the property alone creates no pages; the template is applied only when FormLoaded
    // runs.
    EXPECT_EQ(onForm.Pages().Count(), 0); // loaded once the form has loaded
    onForm.FormLoaded();
    ASSERT_EQ(onForm.Pages().Count(), 1);
    EXPECT_EQ(onForm.Pages()[0].Objects.at(0)->Name, "Keep1");

    // The size claims 100 bytes but only one follows, so the read throws StreamReadError.
    MemoryStream cut(std::vector<std::uint8_t>{25, 0, 0, 0, 100, 0, 0, 0, 25});
    EXPECT_THROW(onForm.ReadFormProperty(cut), StreamReadError);
}

namespace {

// An add-in whose record reading fails in the way its name says.
template <typename Failure> class FailingView : public TvlView {
public:
    static inline std::string name;
    std::string className() const override { return name; }
    // The base record is read first, then the failure is thrown with the stream partway through
    // the frame.
    void LoadFromStream(Stream& stream) override {
        TvlView::LoadFromStream(stream);
        throw Failure("failing record");
    }
};

} // namespace

// A damaged object is skipped for the engine's own errors only: a fault of
// another kind (here a programming error) is not swallowed by the reader.
TEST_F(TemplateStreamTest, OnlyTheEnginesOwnErrorsSkipAnObject) {
    // Each instantiation has its own static name, so the two add-ins are told apart by it.
    FailingView<VlError>::name = "TvlEngineFailure";
    FailingView<std::logic_error>::name = "TvlProgramFailure";
    ASSERT_TRUE(ViewState().addIns.add(
        {"TvlEngineFailure", [] { return std::make_unique<FailingView<VlError>>(); }, {}, {}, {}}));
    ASSERT_TRUE(
        ViewState().addIns.add({"TvlProgramFailure",
                                [] { return std::make_unique<FailingView<std::logic_error>>(); },
                                {},
                                {},
                                {}}));
    View v;
    v.name = "Failing";
    TemplateBuilder skipped(25);
    skipped.header().page(Page{});
    skipped.beginFrame(otAddIn, 0, "TvlEngineFailure").view(v).endFrame();
    addBand(skipped, "Band1");
    skipped.u8(252);
    load(skipped);
    ASSERT_EQ(page(0).Objects.size(), 2u);
    EXPECT_EQ(object(0, 1).Name, "Band1");

    TemplateBuilder fault(25);
    fault.header().page(Page{});
    fault.beginFrame(otAddIn, 0, "TvlProgramFailure").view(v).endFrame();
    fault.u8(252);
    // A std::logic_error is not a VlError, so it escapes the reader instead of having the object
    // skipped.
    EXPECT_THROW(load(fault), std::logic_error);
}

// "Unsupported VLF format" stays the message and keeps what made the stream
// unreadable.
TEST_F(TemplateStreamTest, AnUnsupportedStreamKeepsItsCause) {
    TemplateBuilder newer(27);
    newer.header().page(Page{});
    try {
        load(newer);
        ADD_FAILURE() << "no error";
    } catch (const UnsupportedTemplateError& e) {
        EXPECT_EQ(std::string(e.what()), kUnsupported);
        // The cause names the version read and the newest one accepted.
        EXPECT_EQ(e.cause(), "version 27, newer than 26");
    }
    TemplateBuilder unknown(25);
    unknown.header().page(Page{}).u8(99);
    try {
        load(unknown);
        ADD_FAILURE() << "no error";
    } catch (const UnsupportedTemplateError& e) {
        EXPECT_EQ(e.cause(), "unknown part 99");
    }
}

// Reading a file says what happened instead of raising: a missing file
// changes nothing, missing classes are listed, damage keeps its cause, and
// a template not read whole keeps the previous name.
TEST_F(TemplateStreamTest, LoadingAFileSaysWhatHappened) {
    QTemporaryDir dir;
    const auto write = [&dir](const QString& name, const TemplateBuilder& b) {
        const QString path = dir.filePath(name);
        FileStream f(path, FileStream::Mode::Create);
        f.write(b.data().data(), b.size());
        return path;
    };
    TemplateBuilder whole(25);
    whole.header().page(Page{});
    addBand(whole, "Band1");
    whole.u8(252);
    const QString wholePath = write("whole.vlf", whole);
    EXPECT_EQ(report.LoadFromFile(wholePath).kind, TvlLoadOutcome::Loaded);
    EXPECT_EQ(report.FileName, FromQt(wholePath));

    const TvlLoadOutcome missing = report.LoadFromFile(dir.filePath("none.vlf"));
    EXPECT_EQ(missing.kind, TvlLoadOutcome::NoFile);
    // A missing file yields NoFile and leaves the previously loaded band in place.
    EXPECT_EQ(page(0).Objects.size(), 1u) << "nothing changed";

    TemplateBuilder partial(25);
    partial.header().page(Page{});
    View chart;
    chart.name = "Chart1";
    partial.beginFrame(10, 0, "TvlChartView").view(chart).raw({9}).endFrame();
    partial.beginFrame(10, 0, "TvlGauge").view(chart).raw({9}).endFrame();
    addBand(partial, "Band2");
    partial.u8(252);
    const TvlLoadOutcome lost = report.LoadFromFile(write("partial.vlf", partial));
    EXPECT_EQ(lost.kind, TvlLoadOutcome::PartlyLoaded);
    // The missing classes are listed in the order they were met, and the message still names them
    // as non-plugged.
    EXPECT_EQ(lost.lost, (std::vector<std::string>{"TvlChartView", "TvlGauge"}));
    EXPECT_NE(lost.message.find("non-plugged"), std::string::npos);
    // A partial load keeps the earlier file name, so a later save cannot overwrite the file that
    // was only partly read.
    EXPECT_EQ(report.FileName, FromQt(wholePath)) << "saving cannot replace the partial file";

    TemplateBuilder damaged(25);
    damaged.header().page(Page{}).u8(99);
    const TvlLoadOutcome unreadable = report.LoadFromFile(write("damaged.vlf", damaged));
    EXPECT_EQ(unreadable.kind, TvlLoadOutcome::Unreadable);
    // fullMessage joins the fixed message and the cause with ": ".
    EXPECT_EQ(unreadable.fullMessage(), kUnsupported + ": unknown part 99");
    EXPECT_EQ(report.FileName, FromQt(wholePath));
}
