/*
 * Runs the vellum command line in process through vellum_cli::RunCommandLine and checks its exit
 * status, its standard output and its standard error, which the fixture captures on each run.
 * Input files are written into a temporary folder first: prepared pages through TvlEMFPages and
 * templates through TvlReport, some built in the tests themselves. Status 0 is success, 2 a wrong
 * request such as no arguments, an unknown command or a bad option value, and 1 a failure while
 * working, such as a damaged file or an output that cannot be written, reported on standard error
 * as lines starting "vellum: ". The stop tests also check that the timeout deadline and the Ctrl-C
 * flags in ScriptGlobals are cleared once a command ends.
 */
#include "tools/vellum/CommandLine.h"

#include "engine/build/TvlReport.h"
#include "engine/model/TvlBandView.h"
#include "engine/model/TvlBarcodeView.h"
#include "engine/model/TvlLineView.h"
#include "engine/model/TvlMemoView.h"
#include "engine/script/EngineText.h"
#include "tests/engine/model/ViewTestSupport.h"
#include "tests/engine/output/PreparedPagesTestSupport.h"
#include "tools/vellum/CommandStop.h"
#include "tools/vellum/Commands.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class CommandLineTest : public ::testing::Test {
protected:
    // Every test starts with no system printer, so no command reaches a real one.
    void SetUp() override { Globals().startPrinter(nullptr); }

    // Runs "vellum ARGS"; returns the exit status and keeps both outputs.
    int run(const QStringList& args) {
        // Both streams are captured before the command runs and read back right after, so out and
        // err hold only this run's output; the next run overwrites them.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = vellum_cli::RunCommandLine(args);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return status;
    }
    // Parses the last captured standard output as one JSON object; output that is not JSON gives
    // an empty object.
    QJsonObject json() const {
        return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A prepared report of three pages, the last in landscape.
    QString writePreparedReport() {
        TvlEMFPages pages;
        pages.AddPage(Paper());
        pages.AddPage(Paper());
        // The third paper is landscape, which the tests read back as orientation 1; each of the
        // three pages also gets a line object.
        pages.AddPage(Paper(9, 2970, 2100, 1));
        for (int i = 0; i < 3; ++i)
            Put(pages, i, *Make<TvlLineView>("Line1", 0, 10 * i, 300, 0));
        const QString file = path("three.vlp");
        pages.SaveToFile(file);
        return file;
    }
    // A template of one empty landscape page.
    QString writeTemplate() {
        TvlReport report;
        // Only the landscape orientation of this page is checked later, as 1.
        report.Pages().Add().SetPaper(11, 0, 0, -1, poLandscape);
        const QString file = path("landscape.vlf");
        report.SaveToFile(file);
        return file;
    }

    ViewStateGuard guard;
    // The temporary folder holds every file a test writes and is removed with the fixture.
    QTemporaryDir dir;
    std::string out, err;
};

TEST_F(CommandLineTest, ShowPrintsThePagesOfATruncatedFileBeforeItsError) {
    const QString file = writePreparedReport();
    QFile vlp(file);
    // Cutting 20 bytes lands inside the third page, so show prints the two pages before it as
    // JSON, then the read error, and ends with status 1.
    ASSERT_TRUE(vlp.resize(vlp.size() - 20)); // inside the third page
    EXPECT_EQ(run({QStringLiteral("show"), file}), 1);
    EXPECT_EQ(json()[QStringLiteral("pages")].toArray().size(), 2);
    EXPECT_EQ(err, "vellum: Stream read error\n");

    // With --png the same damage leaves images of pages 1 and 2 only.
    EXPECT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--png"), path("png")}), 1);
    EXPECT_TRUE(QFile::exists(path("png/page-2.png")));
    EXPECT_FALSE(QFile::exists(path("png/page-3.png")));
    EXPECT_EQ(err, "vellum: Stream read error\n");

    // A file that cannot be opened prints nothing at all to standard output.
    EXPECT_EQ(run({QStringLiteral("show"), path("missing.vlp")}), 1);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(err.empty());
}

// Every command that writes pages or papers writes them with the same keys,
// the orientation as the number files store.
TEST_F(CommandLineTest, AllCommandsWritePapersAlike) {
    // QJsonObject::keys() comes back sorted, so the list is written alphabetically; every command
    // must give exactly these keys.
    const QStringList keys = {QStringLiteral("bin"), QStringLiteral("height"),
                              QStringLiteral("orientation"), QStringLiteral("size"),
                              QStringLiteral("width")};
    const auto lastPaper = [&] {
        const QJsonArray pages = json()[QStringLiteral("pages")].toArray();
        return pages.last()[QStringLiteral("paper")].toObject();
    };
    const QString vlf = writeTemplate();
    // info reads the template, build builds it, show reads prepared pages and printers --landscape
    // reports its paper; each must write landscape as orientation 1.
    ASSERT_EQ(run({QStringLiteral("info"), vlf}), 0) << err;
    EXPECT_EQ(lastPaper().keys(), keys);
    EXPECT_EQ(lastPaper()[QStringLiteral("orientation")], 1);

    ASSERT_EQ(run({QStringLiteral("build"), vlf}), 0) << err;
    EXPECT_EQ(lastPaper().keys(), keys);
    EXPECT_EQ(lastPaper()[QStringLiteral("orientation")], 1);

    ASSERT_EQ(run({QStringLiteral("show"), writePreparedReport()}), 0) << err;
    EXPECT_EQ(lastPaper().keys(), keys);
    EXPECT_EQ(lastPaper()[QStringLiteral("orientation")], 1);

    ASSERT_EQ(run({QStringLiteral("printers"), QStringLiteral("--landscape")}), 0) << err;
    const QJsonObject printerPaper = json()[QStringLiteral("paper")].toObject();
    EXPECT_EQ(printerPaper.keys(), keys);
    EXPECT_EQ(printerPaper[QStringLiteral("orientation")], 1);
}

TEST_F(CommandLineTest, EverySubcommandExplainsItselfOnAskingForHelp) {
    for (const auto& command : vellum_cli::Commands()) {
        const QString name = QString::fromLatin1(command.name);
        for (const char* ask : {"--help", "-h"}) {
            SCOPED_TRACE(name.toStdString() + " " + ask);
            EXPECT_EQ(run({name, QString::fromLatin1(ask)}), 0);
            // rfind at position 0 tests that the output starts with the usage line from the
            // command's own table entry; both --help and -h must do so with status 0 and nothing
            // on standard error.
            EXPECT_EQ(out.rfind("usage: vellum " + std::string(command.usage) + "\n", 0), 0u);
            EXPECT_TRUE(err.empty());
        }
    }
    // also after other arguments, which are then not looked at
    EXPECT_EQ(run({QStringLiteral("show"), path("missing.vlp"), QStringLiteral("--help")}), 0);
    EXPECT_TRUE(err.empty());
}

TEST_F(CommandLineTest, VersionAndOverview) {
    EXPECT_EQ(run({QStringLiteral("--version")}), 0);
    // The version line is built from the VELLUM_VERSION macro.
    EXPECT_EQ(out, "vellum " VELLUM_VERSION "\n");
    EXPECT_EQ(run({QStringLiteral("-h")}), 0);
    EXPECT_NE(out.find("vellum <command> --help"), std::string::npos);
    // No arguments and an unknown command are both wrong requests with status 2; the unknown one
    // is named and the message points to --help.
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({QStringLiteral("nonsense")}), 2);
    EXPECT_EQ(err, "vellum: unknown command \"nonsense\"; see vellum --help\n");
}

// "show --svg" writes one picture per page into a folder
// they make; a folder that cannot be made is one line and status 1.
TEST_F(CommandLineTest, SvgPicturesOfPreparedAndBuiltPages) {
    // The folder is two levels deep and does not exist yet, so show must make both; writing
    // pictures prints nothing to standard output.
    EXPECT_EQ(run({QStringLiteral("show"), writePreparedReport(), QStringLiteral("--svg"),
                   path("pictures/new")}),
              0)
        << err;
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(QDir(path("pictures/new")).entryList(QDir::Files),
              (QStringList{QStringLiteral("page-1.svg"), QStringLiteral("page-2.svg"),
                           QStringLiteral("page-3.svg")}));
    QFile landscape(path("pictures/new/page-3.svg"));
    ASSERT_TRUE(landscape.open(QIODevice::ReadOnly));
    // Page 3 is landscape, so its view box is wider than it is high.
    EXPECT_TRUE(landscape.readAll().contains("viewBox=\"0 0 1122 794\""));

    // A plain file named blocker stands where a parent folder would have to be made, so making
    // blocker/sub fails with status 1 and one message.
    QFile blocker(path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(run({QStringLiteral("show"), writePreparedReport(), QStringLiteral("--svg"),
                   path("blocker/sub")}),
              1);
    EXPECT_EQ(err.rfind("vellum: Cannot make the folder ", 0), 0u) << err;
}

// "export" writes the pages it is asked for in the format it is asked for;
// every wrong request is one line and a status, and writes nothing.
TEST_F(CommandLineTest, ExportWritesThePagesAskedForAndRefusesWrongRequests) {
    const QString vlp = writePreparedReport();
    // Runs export on the three-page report with the extra arguments given.
    const auto exported = [&](const QStringList& more) {
        return run(QStringList{QStringLiteral("export"), vlp} + more);
    };
    // The format name is accepted in upper case here and lower case below; the range 2-3 writes
    // only those two pictures.
    EXPECT_EQ(exported({QStringLiteral("--to"), QStringLiteral("SVG"), path("svg"),
                        QStringLiteral("--pages"), QStringLiteral("2-3")}),
              0)
        << err;
    EXPECT_EQ(QDir(path("svg")).entryList(QDir::Files),
              (QStringList{QStringLiteral("page-2.svg"), QStringLiteral("page-3.svg")}));
    EXPECT_EQ(exported({QStringLiteral("--to"), QStringLiteral("pdf"), path("two.pdf"),
                        QStringLiteral("--pages"), QStringLiteral("1,3")}),
              0)
        << err;
    QFile pdf(path("two.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF of pages 1 and 3 holds two page objects, counted by their "/Type /Page" lines.
    EXPECT_EQ(pdf.readAll().count("/Type /Page\n"), 2);

    struct Wrong {
        QStringList args;
        int status;
        const char* says;
    };
    // Each wrong request, the status it must give and a piece of its message: 2 where the
    // arguments themselves are wrong, 1 where they are well formed but cannot be carried out on
    // this report or path.
    const Wrong wrong[] = {
        {{path("x.pdf")}, 2, "--to names the format"},
        {{QStringLiteral("--to"), QStringLiteral("docx"), path("x.docx")},
         2,
         "--to docx: the formats are"},
        {{QStringLiteral("--to"), QStringLiteral("pdf")}, 2, "output file or folder"},
        {{QStringLiteral("--to"), QStringLiteral("pdf"), path("x.pdf"), QStringLiteral("--pages"),
          QStringLiteral("7")},
         1,
         "--pages 7 names no page of the report; it has 3"},
        {{QStringLiteral("--to"), QStringLiteral("xlsx"), path("x.xlsx"),
          QStringLiteral("--xlsx-mode"), QStringLiteral("grid")},
         2,
         "--xlsx-mode takes layout or data"},
        {{QStringLiteral("--to"), QStringLiteral("csv"), path("x.csv"),
          QStringLiteral("--csv-encoding"), QStringLiteral("latin1")},
         2,
         "--csv-encoding takes"},
        // pages that do not know their bands have no data rows
        {{QStringLiteral("--to"), QStringLiteral("csv"), path("x.csv")},
         1,
         "build the report again"},
        {{QStringLiteral("--to"), QStringLiteral("pdf"), path("no/such/folder/x.pdf")}, 1, "x.pdf"},
    };
    // Each case must give its status, mention its text and write exactly one line on standard
    // error.
    for (const Wrong& w : wrong) {
        EXPECT_EQ(exported(w.args), w.status) << w.says;
        EXPECT_NE(err.find(w.says), std::string::npos) << w.says << " / " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // None of the cases may leave a file named x.* in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("x.*")}, QDir::Files), QStringList());
}

// "save" keeps the code page when the texts fit it and stores UTF-8 when
// they do not; --version 25 refuses such a template, naming the object.
// "info" shows a barcode's settings; "build" says which data it could not
// encode, as a warning that does not fail the build.
TEST_F(CommandLineTest, BarcodesShowInInfoAndWarnInBuild) {
    TvlReport report;
    TvlPage& page = report.Pages().Add();
    auto title = Make<TvlBandView>("Title", 0, 20, 700, 100);
    title->FrameTyp = btReportTitle;
    page.AddObject(std::move(title));
    auto code = Make<TvlBarcodeView>("Barcode1", 20, 30, 300, 80);
    code->setSymbology(BarcodeSymbology::Ean13);
    // EAN-13 takes digits only, so "12AB" is data the barcode cannot encode.
    code->Memo = {"12AB"};
    page.AddObject(std::move(code));
    const QString file = path("codes.vlf");
    report.SaveToFile(file);

    ASSERT_EQ(run({QStringLiteral("info"), file}), 0) << err;
    QJsonObject barcode;
    const QJsonArray pages = json()[QStringLiteral("pages")].toArray();
    ASSERT_FALSE(pages.isEmpty());
    // info lists the barcode object by its class on the first page, with its symbology, its data
    // and error correction M.
    for (const QJsonValue object : pages[0][QStringLiteral("objects")].toArray())
        if (object[QStringLiteral("class")] == QStringLiteral("TvlBarcodeView"))
            barcode = object[QStringLiteral("barcode")].toObject();
    EXPECT_EQ(barcode[QStringLiteral("symbology")], QStringLiteral("EAN-13"));
    EXPECT_EQ(barcode[QStringLiteral("data")], QStringLiteral("12AB"));
    EXPECT_EQ(barcode[QStringLiteral("errorCorrection")], QStringLiteral("M"));

    // build still ends with status 0; the failed encoding is only a warning line naming the
    // object, the data and the reason.
    ASSERT_EQ(run({QStringLiteral("build"), file}), 0) << err;
    EXPECT_EQ(err, "vellum: warning: Barcode1: cannot encode \"12AB\" as EAN-13: the data holds "
                   "a character other than a digit\n");
}

TEST_F(CommandLineTest, SaveChoosesTheVersionTheTextsNeed) {
    // Holds the text encoding at Utf8 for the whole test.
    const ScopedTextEncoding utf8(TextEncoding::Utf8);
    TvlReport report;
    auto customer = std::make_unique<TvlMemoView>();
    customer->Name = "Customer";
    customer->Memo = {"王小明"};
    report.Pages().Add().AddObject(std::move(customer));
    const QString source = path("names.vlf");
    report.SaveToFile(source);
    // Reads the first byte of a file, or -1 when it cannot be opened; the test compares it with
    // the version numbers 25 and 26.
    const auto firstByte = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.read(1).at(0)) : -1;
    };
    // The Chinese name does not fit Windows-1252, so the saved template starts with 26, and save
    // keeps 26 for its copy.
    EXPECT_EQ(firstByte(source), 26);

    EXPECT_EQ(run({QStringLiteral("save"), source, path("copy.vlf")}), 0) << err;
    EXPECT_EQ(firstByte(path("copy.vlf")), 26);
    // --version 25 fails with status 1, naming the object, its page and its text, and writes no
    // file.
    EXPECT_EQ(run({QStringLiteral("save"), source, path("old.vlf"), QStringLiteral("--version"),
                   QStringLiteral("25")}),
              1);
    EXPECT_EQ(err, "vellum: Object \"Customer\" on page 1: \"王小明\" holds characters that "
                   "Windows-1252 cannot store; version 26 stores them as UTF-8\n");
    EXPECT_FALSE(QFile::exists(path("old.vlf")));
    // 24 is not a version save accepts: a wrong request with status 2 and the usage.
    EXPECT_EQ(run({QStringLiteral("save"), source, path("old.vlf"), QStringLiteral("--version"),
                   QStringLiteral("24")}),
              2);
    EXPECT_EQ(err.rfind("vellum: --version takes 25 or 26, not \"24\" (usage: vellum save", 0), 0u)
        << err;

    // A template with no text needing UTF-8 may be forced to 26, and saving it again without
    // --version goes back to 25.
    EXPECT_EQ(run({QStringLiteral("save"), writeTemplate(), path("plain.vlf"),
                   QStringLiteral("--version"), QStringLiteral("26")}),
              0);
    EXPECT_EQ(firstByte(path("plain.vlf")), 26);
    EXPECT_EQ(run({QStringLiteral("save"), path("plain.vlf"), path("back.vlf")}), 0);
    EXPECT_EQ(firstByte(path("back.vlf")), 25);
}

// A template whose report title runs a script that never ends.
QString writeEndlessTemplate(const QString& file) {
    TvlReport report;
    TvlPage& page = report.Pages().Add();
    auto title = std::make_unique<TvlBandView>();
    title->FrameTyp = btReportTitle;
    title->SetBounds(0, 20, 700, 20);
    title->Name = "Title";
    // The loop condition is always true, so only a stop from outside ends the build.
    title->Script = {"while 1 = 1 do i := 1"};
    page.AddObject(std::move(title));
    report.SaveToFile(file);
    return file;
}

TEST_F(CommandLineTest, BuildStopsAtItsTimeoutWithAMessage) {
    const QString file = writeEndlessTemplate(path("endless.vlf"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        run({QStringLiteral("build"), file, QStringLiteral("--timeout"), QStringLiteral("1")}), 1);
    // The 3-second bound shows the build was stopped at its 1-second timeout and not left to run.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(err, "vellum: stopped after 1 seconds (--timeout)\n");
    EXPECT_TRUE(out.empty());
    // the deadline ends with the command: the engine builds without it again
    EXPECT_EQ(ScriptGlobals().deadline(), 0);
    // --timeout 0 is not accepted: a wrong request with status 2.
    EXPECT_EQ(
        run({QStringLiteral("build"), file, QStringLiteral("--timeout"), QStringLiteral("0")}), 2);
    EXPECT_NE(err.find("--timeout takes a number of seconds"), std::string::npos) << err;
}

// Ctrl-C while a command runs stops the engine until the command ends.
TEST_F(CommandLineTest, CtrlCInterruptsTheRunningCommandOnly) {
    {
        // Arguments with only the stop option; the CommandStop built from them handles Ctrl-C for
        // as long as it lives.
        const vellum_cli::CommandArgs args({}, {vellum_cli::CommandStop::Option()}, {});
        const vellum_cli::CommandStop stop(args);
        EXPECT_FALSE(stop.Stopped());
        // Raising SIGINT in the process reaches the stop handler; the stop object and
        // ScriptGlobals then both report the stop.
        std::raise(SIGINT);
        EXPECT_TRUE(stop.Stopped());
        EXPECT_TRUE(ScriptGlobals().stopDue());
        // a build that clears the stop flag as it starts is still stopped
        ScriptGlobals().stopRequested() = false;
        EXPECT_TRUE(ScriptGlobals().stopDue());
        try {
            // ThrowIfStopped turns the stop into a VlError reading "interrupted".
            stop.ThrowIfStopped();
            ADD_FAILURE() << "no error";
        } catch (const VlError& e) {
            EXPECT_STREQ(e.what(), "interrupted");
        }
    }
    // With the stop object gone the interrupted flag is cleared; once stopRequested is cleared
    // too, nothing remains due.
    EXPECT_FALSE(ScriptGlobals().interrupted());
    ScriptGlobals().stopRequested() = false;
    EXPECT_FALSE(ScriptGlobals().stopDue());
}

// A page image larger than the pixel budget stops with the reason instead
// of a failed write.
TEST_F(CommandLineTest, ShowRefusesPageImagesBeyondThePixelBudget) {
    TvlEMFPages pages;
    // A square custom paper, code 256, rendered at 1200 dpi needs more pixels than one page image
    // may take.
    pages.AddPage(Paper(256, 20000, 20000)); // two metres of custom paper
    const QString file = path("huge.vlp");
    pages.SaveToFile(file);
    // The command fails with status 1 and gives the reason before any image is written.
    EXPECT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--png"), path("png"),
                   QStringLiteral("--dpi"), QStringLiteral("1200")}),
              1);
    EXPECT_NE(err.find("pixels one page image may take; choose a lower resolution"),
              std::string::npos)
        << err;
    EXPECT_FALSE(QFile::exists(path("png/page-1.png")));
}

} // namespace
} // namespace vl::test
