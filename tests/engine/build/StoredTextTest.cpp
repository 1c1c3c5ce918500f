#include "engine/output/TvlEMFPages.h"
#include "engine/script/EngineText.h"
#include "engine/script/Errors.h"
#include "engine/script/StreamIO.h"
#include "tests/support/ReportFixture.h"
#include "tests/support/TemplateBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vltest {
namespace {

// How templates, dictionaries and prepared pages store their texts when the
// engine keeps UTF-8: in the code page while every text fits it (the bytes
// earlier versions wrote), as UTF-8 in version 26 when a text does not.
class StoredTextTest : public ReportFixture {
protected:
    std::vector<std::uint8_t> saved() {
        MemoryStream out;
        report.SaveToStream(out);
        return out.data();
    }
    // A template's bytes but for its last eight, the time of saving.
    static std::vector<std::uint8_t> content(std::vector<std::uint8_t> bytes) {
        bytes.resize(bytes.size() - 8);
        return bytes;
    }
    // A template's content without its time of creation either, the eight
    // bytes that end it once the time of saving is gone.
    static std::vector<std::uint8_t> withoutCreation(std::vector<std::uint8_t> bytes) {
        bytes.resize(bytes.size() >= 8 ? bytes.size() - 8 : 0);
        return bytes;
    }
    void load(const std::vector<std::uint8_t>& bytes) {
        MemoryStream in(bytes);
        report.LoadFromStream(in);
        page = &report.Pages()[0];
    }
    // The template's texts that a version change could lose.
    void fillTexts(const std::string& text) {
        TvlMemoView& m = memo("[\"" + text + "\"] " + text, 10, 10);
        m.Name = "Name" + text;
        m.Script = {"Tag := '" + text + "'"};
        m.Tag = text;
        report.Dictionary().Variables.SetVariable(" Names", Variant(""));
        report.Dictionary().Variables.SetVariable(text, Variant("'" + text + "'"));
        report.Info.Comment = text;
        report.Info.Password = text;
        page->Name = "Page" + text;
    }
    void expectTexts(const std::string& text) {
        ASSERT_EQ(report.Pages().Count(), 1);
        const TvlView& m = *report.Pages()[0].Objects.at(0);
        EXPECT_EQ(m.Memo, StringList{"[\"" + text + "\"] " + text});
        EXPECT_EQ(m.Name, "Name" + text);
        EXPECT_EQ(m.Script, StringList{"Tag := '" + text + "'"});
        EXPECT_EQ(m.Tag, text);
        EXPECT_EQ(report.Dictionary().Variables.GetName(1), text);
        EXPECT_EQ(report.Info.Comment, text);
        EXPECT_EQ(report.Info.Password, text);
        EXPECT_EQ(report.Pages()[0].Name, "Page" + text);
    }

    const ScopedTextEncoding utf8_{TextEncoding::Utf8};
};

TEST_F(StoredTextTest, CodePageTextsKeepVersion25AndItsBytes) {
    fillTexts("Zo\xEB \x80");
    std::vector<std::uint8_t> codePage;
    {
        const ScopedTextEncoding bytes(TextEncoding::CodePage);
        codePage = saved();
    }
    report.Pages()[0].Objects.clear();
    report.Dictionary().Clear();
    fillTexts("Zoë €");
    const std::vector<std::uint8_t> bytes = saved();
    EXPECT_EQ(bytes.front(), 25);
    EXPECT_EQ(content(bytes), content(codePage));

    load(codePage);
    expectTexts("Zoë €");
    EXPECT_EQ(content(saved()), content(codePage));
}

TEST_F(StoredTextTest, OtherTextsMakeVersion26AndComeBack) {
    const std::string text = "王小明 Ελένη עברית 😀 é";
    fillTexts(text);
    const std::vector<std::uint8_t> bytes = saved();
    EXPECT_EQ(bytes.front(), kUtf8TemplateVersion);
    load(bytes);
    expectTexts(text);
    EXPECT_EQ(report.Engine().views().templateVersion, 26);
    EXPECT_EQ(content(saved()), content(bytes));

    // version 26 holds only what it needs: back to the code page, back to 25
    report.Pages()[0].Objects.clear();
    report.Dictionary().Clear();
    fillTexts("plain");
    EXPECT_EQ(saved().front(), 25);
    report.SaveVersion = 26;
    const std::vector<std::uint8_t> forced = saved();
    EXPECT_EQ(forced.front(), 26);
    load(forced);
    expectTexts("plain");
}

// Version 25 on request refuses a text it cannot hold, naming the part of
// the template that holds it, and the file saved before stays as it was.
TEST_F(StoredTextTest, Version25RefusesTextsItCannotHoldNamingTheirPlace) {
    QTemporaryDir dir;
    const QString file = dir.filePath("kept.vlf");
    memo("Zoë", 10, 10);
    report.SaveToFile(file);
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray kept = before.readAll();
    before.close();

    report.SaveVersion = 25;
    const auto refusal = [&]() -> std::string {
        try {
            report.SaveToFile(file);
        } catch (const UnstorableTextError& e) {
            return e.what();
        }
        return "saved";
    };
    memo("Иван Петров", 10, 40).Name = "Customer";
    EXPECT_EQ(refusal().rfind("Object \"Customer\" on page 1: \"Иван Петров\" holds characters "
                              "that Windows-1252 cannot store",
                              0),
              0u)
        << refusal();
    report.Pages()[0].Objects.pop_back();
    report.Dictionary().Variables.SetVariable("王", Variant("1"));
    EXPECT_EQ(refusal().rfind("The data dictionary: \"王\"", 0), 0u) << refusal();
    report.Dictionary().Clear();
    page->Name = "Страница";
    EXPECT_EQ(refusal().rfind("Page 1 \"Страница\": ", 0), 0u) << refusal();
    page->Name = "Page1";
    report.Info.Author = "王";
    EXPECT_EQ(refusal().rfind("The report's description: ", 0), 0u) << refusal();

    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);
}

// A code-page engine reads version 26 while its texts fit the code page
// and refuses one whose texts do not, rather than show "?".
TEST_F(StoredTextTest, ACodePageEngineReadsVersion26OnlyWhenItsTextsFit) {
    fillTexts("Zoë");
    report.SaveVersion = 26;
    const std::vector<std::uint8_t> latin = saved();
    report.Pages()[0].Objects.clear();
    report.Dictionary().Clear();
    fillTexts("王");
    const std::vector<std::uint8_t> cjk = saved();

    const ScopedTextEncoding codePage(TextEncoding::CodePage);
    load(latin);
    expectTexts("Zo\xEB");
    EXPECT_THROW(load(cjk), UnsupportedTemplateError);
}

TEST_F(StoredTextTest, DictionaryFilesTakeVersion26OnlyWhenTheyNeedIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath("words.vld");
    const auto firstByte = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.read(1).at(0)) : -1;
    };
    TvlDataDictionary& dictionary = report.Dictionary();
    dictionary.Variables.SetVariable(" Sizes", Variant(""));
    dictionary.Variables.SetVariable("Größe", Variant("1"));
    dictionary.SaveToFile(file);
    EXPECT_EQ(firstByte(), 25);
    dictionary.Variables.SetVariable("Ελένη", Variant("'王'"));
    dictionary.SaveToFile(file);
    EXPECT_EQ(firstByte(), 26);
    dictionary.Clear();
    dictionary.LoadFromFile(file);
    ASSERT_EQ(dictionary.Variables.Count(), 3);
    EXPECT_EQ(dictionary.Variables.GetName(2), "Ελένη");
    EXPECT_EQ(dictionary.Variables.GetValue(2).toString(), "'王'");
}

// A built page stays in the code page until an object brings a text it
// cannot hold; then that page alone becomes UTF-8, with the records written
// before, and the file is of version 26.
TEST_F(StoredTextTest, BuiltPagesTurnUtf8OnlyWhereTheyMust) {
    addSource(
        "Rows",
        {{{"Name", Variant("Zoë")}}, {{"Name", Variant("Иван")}}, {{"Name", Variant("Zoë")}}});
    TvlBandView& data = band(btMasterData, 40, 20, "Data", "Rows");
    memo("Before [Name] €", 10, 40);
    TvlPage& second = report.Pages().Add();
    band(btReportTitle, 0, 40, "Title", {}, &second);
    memo("Only Zoë here", 10, 10, 200, 20, &second);
    (void)data;
    ASSERT_TRUE(build()) << report.LastBuildError();
    TvlEMFPages& pages = report.EMFPages();
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages.PageAt(0).Stream.data().front(), 26);
    EXPECT_EQ(pages.PageAt(1).Stream.data().front(), 25);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Before Zoë €", "Before Иван €", "Before Zoë €",
                                                 "Only Zoë here"}));

    MemoryStream file;
    pages.WriteToStream(file);
    EXPECT_EQ(file.data().front(), 26);
    TvlEMFPages read;
    file.seek(0);
    read.ReadFromStream(file);
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.PageAt(0).Stream.data(), pages.PageAt(0).Stream.data());
    EXPECT_EQ(read.PageAt(1).Stream.data(), pages.PageAt(1).Stream.data());
    read.LoadPageObjects(0);
    EXPECT_EQ(read.PageAt(0).Page->objects().at(1)->Memo.at(0), "Before Иван €");
}

// Without a text outside the code page a UTF-8 engine writes the prepared
// file a code-page engine writes.
TEST_F(StoredTextTest, PreparedFilesOfCodePageTextsKeepTheirBytes) {
    band(btReportTitle, 0, 40);
    memo("Zo\xEB \x80", 10, 10).Name = "Text";
    std::vector<std::uint8_t> codePage;
    {
        const ScopedTextEncoding bytes(TextEncoding::CodePage);
        ASSERT_TRUE(build());
        MemoryStream file;
        report.EMFPages().WriteToStream(file);
        codePage = file.data();
    }
    report.Pages()[0].Objects.pop_back();
    memo("Zoë €", 10, 10).Name = "Text";
    ASSERT_TRUE(build());
    MemoryStream file;
    report.EMFPages().WriteToStream(file);
    EXPECT_EQ(file.data().front(), 25);
    EXPECT_EQ(file.data(), codePage);

    // read and written back unchanged, and edited pages keep the code page
    TvlEMFPages read;
    file.seek(0);
    read.ReadFromStream(file);
    read.LoadPageObjects(0);
    ASSERT_EQ(read.PageAt(0).Page->objects().size(), 1u);
    EXPECT_EQ(read.PageAt(0).Page->objects().at(0)->Memo.at(0), "Zoë €");
    MemoryStream again;
    read.WriteToStream(again);
    EXPECT_EQ(again.data(), codePage);
    read.SavePageObjects(0);
    EXPECT_EQ(read.PageAt(0).Stream.data(), report.EMFPages().PageAt(0).Stream.data());
    read.LoadPageObjects(0);
    read.PageAt(0).Page->objects().at(0)->Memo = {"Ελένη"};
    read.SavePageObjects(0);
    EXPECT_EQ(read.PageAt(0).Stream.data().front(), 26);
}

std::vector<std::uint8_t> FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

QStringList StoredFiles(const char* folder, const QStringList& patterns) {
    const QDir dir(QStringLiteral(VELLUM_SOURCE_DIR "/") + QString::fromLatin1(folder));
    QStringList paths;
    for (const QString& name : dir.entryList(patterns, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

// The templates the project keeps (sample reports, fuzz seeds of every
// version, the example) are written the same whichever encoding the engine
// keeps, and those this engine wrote come back as they were read.
TEST_F(StoredTextTest, StoredTemplatesReadAndWriteTheSameInBothEncodings) {
    const QStringList files = StoredFiles("fuzz/corpus/build", {QStringLiteral("*.vlf")}) +
                              StoredFiles("fuzz/corpus/template", {QStringLiteral("*")}) +
                              StoredFiles("examples", {QStringLiteral("*.vlf")});
    ASSERT_GE(files.size(), 15);
    int compared = 0;
    for (const QString& file : files) {
        const std::vector<std::uint8_t> original = FileBytes(file);
        const auto resave = [&](TextEncoding encoding) -> std::vector<std::uint8_t> {
            const ScopedTextEncoding scope(encoding);
            TvlReport copy;
            MemoryStream in(original);
            try {
                copy.LoadFromStream(in);
            } catch (const VlError&) {
                return {};
            }
            MemoryStream out;
            copy.SaveToStream(out);
            return content(out.data());
        };
        const std::vector<std::uint8_t> codePage = resave(TextEncoding::CodePage);
        const std::vector<std::uint8_t> utf8 = resave(TextEncoding::Utf8);
        if (codePage.empty()) continue; // a seed that is meant not to load
        // A file older than the trailer is given the time of loading as its
        // creation time, which differs between the two loads.
        EXPECT_EQ(withoutCreation(utf8), withoutCreation(codePage)) << file.toStdString();
        // written by this engine (older seeds hold border codes that are
        // written back in their current form)
        if (file.endsWith(QStringLiteral("invoice.vlf")) ||
            file.contains(QStringLiteral("engine_v")))
            EXPECT_EQ(utf8, content(original)) << file.toStdString();
        ++compared;
    }
    EXPECT_GE(compared, 10);
}

// So are the prepared files: read and written again, byte for byte.
TEST_F(StoredTextTest, StoredPreparedFilesComeBackByteForByte) {
    for (const QString& file : StoredFiles("fuzz/corpus/prepared", {QStringLiteral("*")})) {
        const std::vector<std::uint8_t> original = FileBytes(file);
        const auto rewrite = [&](TextEncoding encoding) -> std::vector<std::uint8_t> {
            const ScopedTextEncoding scope(encoding);
            TvlEMFPages pages;
            MemoryStream in(original);
            try {
                pages.ReadFromStream(in);
            } catch (const VlError&) {
                return {};
            }
            MemoryStream out;
            pages.WriteToStream(out);
            return out.data();
        };
        const std::vector<std::uint8_t> utf8 = rewrite(TextEncoding::Utf8);
        EXPECT_EQ(utf8, rewrite(TextEncoding::CodePage)) << file.toStdString();
        if (file.endsWith(QStringLiteral("current_layout")) ||
            file.endsWith(QStringLiteral("utf8_pages")))
            EXPECT_EQ(utf8, original) << file.toStdString();
    }
}

} // namespace
} // namespace vltest
