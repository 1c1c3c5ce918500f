/*
 * Tests the script function libraries through the global parser: text, number, date and dialog
 * functions, dispatch order, the library registry, descriptions by category, FIELDISNULL lookups
 * and the aggregate splitter. The fixture hooks the parser's OnGetValue to the global variables
 * and its OnCallFunction to the registered libraries followed by an optional user handler. All
 * tests share the one Globals() state, so TearDown unhooks the handlers and clears the variables
 * and the UI service. The registry and FIELDISNULL tests change global state and put it back
 * before they end.
 */
#include "engine/script/FunctionLibrary.h"

#include "engine/build/TvlEngine.h"
#include "engine/script/DataFieldRef.h"
#include "engine/script/DatabaseFunctionLibrary.h"
#include "engine/script/EngineText.h"
#include "engine/script/Errors.h"
#include "engine/script/FunctionDescriptions.h"
#include "engine/script/FunctionSplitter.h"
#include "engine/script/StdFunctionLibrary.h"
#include "engine/script/TextUtils.h"
#include "engine/script/TvlLocale.h"
#include "engine/script/TvlParser.h"
#include "engine/script/TvlVariables.h"
#include "engine/script/UiService.h"
#include "tests/support/MemoryTable.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

// GlobalParser bound as a report binds it: names from GlobalVariables, calls
// through the libraries and then a user handler.
class FunctionLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // en_US makes a text date such as '3/15/2024' read as month/day/year for every test.
        Globals().localeService().select("en_US");
        TvlParser& p = Globals().globalParser();
        p.OnGetValue = [](std::string_view name, Variant& value) {
            value = Globals().globalVariables().GetVariable(name);
        };
        p.OnCallFunction = [this](std::string_view name, const Variant& p1, const Variant& p2,
                                  const Variant& p3, Variant& val) {
            // Libraries answer first, so a user handler sees val already filled, which is how a
            // test observes "LENGTH:3".
            CallFunctionLibraries(Globals().functionLibraries(), name, p1, p2, p3, val);
            if (userFunction) userFunction(name, p1, p2, p3, val);
        };
    }
    // Globals() outlives each test; a handler left behind would still capture this fixture after
    // it is gone.
    void TearDown() override {
        Globals().globalParser().OnGetValue = nullptr;
        Globals().globalParser().OnCallFunction = nullptr;
        Globals().globalVariables().Clear();
        Globals().setUiService(nullptr);
    }

    Variant eval(const std::string& text) { return Globals().globalParser().Evaluate(text); }

    // Empty unless a test sets it to watch or answer calls after the libraries.
    TFunctionEvent userFunction;
};

// Keeps the arguments of the last dialog call joined by '|' and gives fixed answers, so tests can
// tell them from the answers given when there is no UI service.
class ScriptedUi : public UiService {
public:
    std::string inputBox(const std::string& caption, const std::string& prompt,
                         const std::string& defaultText) override {
        seen = caption + "|" + prompt + "|" + defaultText;
        return "typed";
    }
    int messageBox(const std::string& text, const std::string& caption, int flags) override {
        seen = text + "|" + caption + "|" + std::to_string(flags);
        return 6;
    }
    std::string seen;
};

} // namespace

TEST_F(FunctionLibraryTest, TextAndNumberFunctions) {
    EXPECT_TRUE(eval("MAXNUM(2, 3)").identical(Variant(3.0)));
    EXPECT_TRUE(eval("MINNUM(2, 3)").identical(Variant(2.0)));
    // With text arguments MAXNUM compares text and returns text, not a number.
    EXPECT_TRUE(eval("MAXNUM('b', 'a')").identical(Variant("b")));
    EXPECT_TRUE(eval("NAMECASE('hELLO wORLD')").identical(Variant("Hello world")));
    EXPECT_TRUE(eval("NAMECASE('')").identical(Variant("")));
    EXPECT_TRUE(eval("POS('b', 'abc')").identical(Variant(2)));
    EXPECT_TRUE(eval("POS('x', 'abc')").identical(Variant(0)));
    EXPECT_TRUE(eval("LENGTH('')").identical(Variant(0)));
    // A number is measured by its text: 12.5 becomes "12.5", four characters.
    EXPECT_TRUE(eval("LENGTH(12.5)").identical(Variant(4)));
    EXPECT_TRUE(eval("UPPERCASE('été')").identical(Variant("ÉTÉ")));
    EXPECT_TRUE(eval("LOWERCASE('ABC')").identical(Variant("abc")));
    EXPECT_TRUE(eval("TRIM(' \tx y\r\n')").identical(Variant("x y")));
    // 2/3 is 0.666…, rounded to two places as 0.67.
    EXPECT_TRUE(eval("FORMATFLOAT('0.00', 2/3)").identical(Variant("0.67")));
    EXPECT_TRUE(eval("FORMATTEXT('000-00', '12345')").identical(Variant("123-45")));
    // Each '0' takes the next character and '-' is kept; with only "12" the places left over
    // become blanks, giving "12 -  ".
    EXPECT_TRUE(eval("FORMATTEXT('000-00', '12')").identical(Variant("12 -  ")));
    EXPECT_THROW(eval("FORMATFLOAT('0', 'abc')"), ConversionError);
}

// Under UTF-8, lengths and positions count characters, not bytes: 'Ελένη Παπαδοπούλου' is 5 + 1 +
// 12 = 18.
TEST_F(FunctionLibraryTest, TextFunctionsCountCharactersOfUtf8Text) {
    const ScopedTextEncoding utf8(TextEncoding::Utf8);
    EXPECT_TRUE(eval("LENGTH('Ελένη Παπαδοπούλου')").identical(Variant(18)));
    EXPECT_TRUE(eval("LENGTH('王小明')").identical(Variant(3)));
    EXPECT_TRUE(eval("COPY('Ελένη', 2, 3)").identical(Variant("λέν")));
    // COPY stops at the last character: from position 2, nine wanted, only two remain.
    EXPECT_TRUE(eval("COPY('王小明', 2, 9)").identical(Variant("小明")));
    EXPECT_TRUE(eval("POS('ένη', 'Ελένη')").identical(Variant(3)));
    EXPECT_TRUE(eval("POS('明', '王小明')").identical(Variant(3)));
    EXPECT_TRUE(eval("UPPERCASE('Ελένη')").identical(Variant("ΕΛΈΝΗ")));
    EXPECT_TRUE(eval("LOWERCASE('ИВАН Петров')").identical(Variant("иван петров")));
    EXPECT_TRUE(eval("NAMECASE('ελένη')").identical(Variant("Ελένη")));
    EXPECT_TRUE(eval("UPPERCASE('王小明')").identical(Variant("王小明")));
    EXPECT_TRUE(eval("TRIM('  עברית ')").identical(Variant("עברית")));
    // The mask turns the text upper case while filling it: 'ελέν' gives "ΕΛΈ-Ν".
    EXPECT_TRUE(eval("FORMATTEXT('>ccc-c', 'ελέν')").identical(Variant("ΕΛΈ-Ν")));
    // Compared by the locale, not by their bytes: alpha before omega.
    EXPECT_TRUE(eval("MAXNUM('Ωμέγα', 'άλφα')").identical(Variant("Ωμέγα")));
    EXPECT_TRUE(eval("MINNUM('Ωμέγα', 'άλφα')").identical(Variant("άλφα")));
}

TEST_F(FunctionLibraryTest, DateFunctions) {
    // The fraction .75 is three quarters of a day, read back below as 18:00.
    Globals().globalVariables().SetVariable("D", Variant::dateTime(45366.75));
    EXPECT_TRUE(eval("YEAROF(D)").identical(Variant(2024)));
    EXPECT_TRUE(eval("FORMATDATETIME('yyyy', D)").identical(Variant("2024")));
    EXPECT_TRUE(eval("MONTHOF(D)").identical(Variant(3)));
    // Text is parsed as a date under en_US: March 15, so day 15.
    EXPECT_TRUE(eval("DAYOF('3/15/2024')").identical(Variant(15)));
    EXPECT_TRUE(eval("FORMATDATETIME('hh:nn', D)").identical(Variant("18:00")));
    // Both text that is no date and an unset name throw rather than give a default.
    EXPECT_THROW(eval("DAYOF('someday')"), ConversionError);
    EXPECT_THROW(eval("DAYOF(Missing)"), ConversionError);
}

TEST_F(FunctionLibraryTest, DialogsGoThroughTheUiService) {
    // With no UI service, INPUT returns its default text and MESSAGEBOX returns 1.
    EXPECT_TRUE(eval("INPUT('Name?', 'Bob')").identical(Variant("Bob")));
    EXPECT_TRUE(eval("MESSAGEBOX('Go?', 'Title', 4)").identical(Variant(1)));
    auto ui = std::make_unique<ScriptedUi>();
    // The raw pointer stays valid after the move because Globals() owns the service until TearDown
    // resets it.
    ScriptedUi* seen = ui.get();
    Globals().setUiService(std::move(ui));
    EXPECT_TRUE(eval("INPUT('Name?', 'Bob')").identical(Variant("typed")));
    // INPUT with two arguments passes an empty caption, then the prompt and the default.
    EXPECT_EQ(seen->seen, "|Name?|Bob");
    // The flags arrive summed: 4 + 32 = 36.
    EXPECT_TRUE(eval("MESSAGEBOX('Go?', 'Title', 4 + 32)").identical(Variant(6)));
    EXPECT_EQ(seen->seen, "Go?|Title|36");
}

TEST_F(FunctionLibraryTest, DispatchFallsThroughWithTextZero) {
    // A name no library or handler knows yields the text "0", not the number 0.
    EXPECT_TRUE(eval("NOBODY(1)").identical(Variant("0")));
    std::string userSaw;
    userFunction = [&](std::string_view name, const Variant& p1, const Variant&, const Variant&,
                       Variant& val) {
        userSaw = std::string(name) + ":" + val.toString();
        if (name == "LOADPHOTO") val = Variant(p1.toString() + "!");
    };
    // The handler gets the name upper-cased and val already holding the "0" fallback, then
    // overwrites it.
    EXPECT_TRUE(eval("LoadPhoto(x)").identical(Variant("x!")));
    EXPECT_EQ(userSaw, "LOADPHOTO:0");
    // The result is discarded; only the handler's record is checked.
    eval("LENGTH('abc')"); // the user handler runs after a library answered, too
    EXPECT_EQ(userSaw, "LENGTH:3");
}

TEST_F(FunctionLibraryTest, RegistryOrderAndUnregistering) {
    TvlFunctionLibraries& libs = Globals().functionLibraries();
    // By default the standard library comes first and the database library second.
    ASSERT_EQ(libs.Count(), 2);
    EXPECT_EQ(libs.Library(0).ClassName(), "TvlStdFunctionLibrary");
    EXPECT_EQ(libs.Library(1).ClassName(), "TDatabaseFunctionLibrary");
    // Registering a class that is already registered adds nothing.
    RegisterFunctionLibrary(ScriptGlobals(), FunctionLibraryClass::of<TvlStdFunctionLibrary>());
    EXPECT_EQ(libs.Count(), 2);

    TvlInstalledFunctions& described = Globals().installedFunctions();
    UnRegisterFunctionLibrary(ScriptGlobals(), TvlStdFunctionLibrary::kClassName);
    EXPECT_EQ(libs.Count(), 1);
    // Unregistering also drops the library's descriptions, so SUM's is empty.
    EXPECT_EQ(described.GetDescription("SUM"), "");
    // Without the standard library LENGTH falls through to the text "0".
    EXPECT_TRUE(eval("LENGTH('abc')").identical(Variant("0")));
    RegisterFunctionLibrary(ScriptGlobals(), FunctionLibraryClass::of<TvlStdFunctionLibrary>());
    // Registering again appends, so the standard library now follows the database one.
    EXPECT_EQ(libs.Library(1).ClassName(), "TvlStdFunctionLibrary");
    EXPECT_TRUE(eval("LENGTH('abc')").identical(Variant(3)));
    // put the registration order back for the tests that follow
    UnRegisterFunctionLibrary(ScriptGlobals(), TDatabaseFunctionLibrary::kClassName);
    RegisterFunctionLibrary(ScriptGlobals(), FunctionLibraryClass::of<TDatabaseFunctionLibrary>());
}

// Every function the standard library computes is found by its name and
// described, and each computes its own result (not a neighbour's).
TEST_F(FunctionLibraryTest, EveryStandardFunctionIsDescribedAndDispatchedByName) {
    const TvlFunctionLibrary* library =
        Globals().functionLibraries().Find(TvlStdFunctionLibrary::kClassName);
    ASSERT_NE(library, nullptr);
    const StringList& names = library->Names();
    EXPECT_EQ(names.size(), 21u);
    // rfind(…, 0) == 0 is a prefix test: each description must start with the name and "(".
    for (const std::string& name : names)
        EXPECT_EQ(Globals().installedFunctions().GetDescription(name).rfind(name + "(", 0), 0u)
            << name;
    EXPECT_TRUE(eval("UPPERCASE('ab')").identical(Variant("AB")));
    EXPECT_TRUE(eval("LOWERCASE('AB')").identical(Variant("ab")));
    EXPECT_TRUE(eval("NAMECASE('aB')").identical(Variant("Ab")));
    // Compared with what the parser makes of the literal 5, whatever numeric type that is.
    EXPECT_TRUE(eval("MAXNUM(2, 5)").identical(eval("5")));
    EXPECT_TRUE(eval("MINNUM(2, 5)").identical(eval("2")));
    EXPECT_TRUE(eval("POS('c', 'abc')").identical(Variant(3)));
}

TEST_F(FunctionLibraryTest, DescriptionsByCategory) {
    const TvlInstalledFunctions& described = Globals().installedFunctions();
    // Lookup ignores case: 'sum' finds SUM.
    EXPECT_EQ(described.GetDescription("sum").substr(0, 4), "SUM(");
    // A description is the signature, a '/', then the help text.
    EXPECT_EQ(described.GetDescription("FieldIsNull"),
              "FIELDISNULL(<FieldName>)/Returns 'true' if DB-field is null");
    StringList categories;
    described.GetCategories(categories);
    // Categories come back sorted.
    EXPECT_EQ(categories, (StringList{"Aggregate", "Boolean", "Database", "Date and time",
                                      "Interpreter", "Math", "Other", "Report info", "String"}));
    StringList names;
    // The category name matches ignoring case; its functions come back sorted.
    described.GetFunctionsOfCategory("aggregate", names);
    EXPECT_EQ(names, (StringList{"AVG", "COUNT", "MAX", "MIN", "SUM"}));
    // This category lists as many names as there are entries.
    described.GetFunctionsOfCategory(LoadResString(55348), names);
    EXPECT_EQ(names.size(), described.Entries().size());
    for (const TvlFunctionDesc& d : described.Entries())
        EXPECT_NE(d.Description.find('/'), std::string::npos) << d.Name;

    // A fresh list, so these adds leave the global descriptions alone.
    TvlInstalledFunctions list;
    const TvlFunctionLibrary& lib = Globals().functionLibraries().Library(0);
    list.Add(lib, "X", "", "ignored without a category");
    list.Add(lib, "X", "Cat", "first");
    list.Add(lib, "X", "Cat", "same name again");
    list.Add(lib, "x", "Cat", "other case");
    // The add with no category is skipped and the repeated "X" keeps "first", but Add compares
    // names by case, so "x" is a second entry.
    EXPECT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(list.GetDescription("X"), "first");
}

TEST_F(FunctionLibraryTest, FieldIsNull) {
    // Without a Context, any field reports null.
    EXPECT_TRUE(eval("FIELDISNULL('Notes')").identical(Variant(true)));
    TvlComponent form("Form1");
    vltest::MemoryTable table("Table1", &form);
    table.add("Notes", TFieldType::ftString, Variant());
    Globals().components().add(&form);
    auto* db = dynamic_cast<TDatabaseFunctionLibrary*>(
        Globals().functionLibraries().Find(TDatabaseFunctionLibrary::kClassName));
    ASSERT_NE(db, nullptr);
    // Context supplies the form and table that unqualified field names are looked up in; it
    // captures locals by reference.
    db->Context = [&] { return FieldLookupContext{&form, &table}; };
    EXPECT_TRUE(eval("FIELDISNULL('Notes')").identical(Variant(true)));
    // A new open "Table1" takes the name and the old table is renamed, so qualified names below
    // reach the filled table.
    table.Close();
    vltest::MemoryTable filled("Table1", &form);
    filled.add("Notes", TFieldType::ftString, Variant("text"));
    table.setName("Old");
    EXPECT_TRUE(eval("FIELDISNULL('Form1.Table1.Notes')").identical(Variant(false)));
    // The field name matches ignoring case.
    EXPECT_TRUE(eval("FIELDISNULL('Table1.notes')").identical(Variant(false)));
    // A missing field and a missing table throw different errors.
    EXPECT_THROW(eval("FIELDISNULL('Table1.Missing')"), VlError);
    EXPECT_THROW(eval("FIELDISNULL('NoTable.Notes')"), ClassNotFoundError);
    // Cleared before the locals go, since the Context lambda and the component list both point at
    // them.
    db->Context = nullptr;
    Globals().components().remove(&form);
}

TEST(FunctionSplitterTest, FindsCallsInnermostFirstAndThroughVariables) {
    TvlVariables dictionary;
    dictionary.SetVariable("Total", Variant("SUM([Amount]) * 2"));
    StringList found;
    TAggregateFunctionsSplitter splitter(found, &dictionary);
    // Only aggregate calls are reported, inner call first; the bracketed [Total] and the quoted
    // 'SUM(x)' add nothing.
    splitter.Split("MAX(SUM([Price], Band1), 1) + [Total] + 'SUM(x)'");
    EXPECT_EQ(found, (StringList{"SUM([Price], Band1)", "MAX(SUM([Price], Band1), 1)"}));
    found.clear();
    // The bare name Total is replaced by its text from the dictionary, giving SUM([Amount]); count
    // is kept as written.
    splitter.Split("Total / count(MasterData1)");
    EXPECT_EQ(found, (StringList{"SUM([Amount])", "count(MasterData1)"}));
    found.clear();
    // In a memo only text inside [...] is searched: IF is not reported but the AVG inside it is,
    // and the unclosed bracket adds nothing.
    splitter.SplitMemo({"Sum: [SUM([Price])] and [Total]", "[IF(1, AVG([X]), 0)] [unclosed"});
    EXPECT_EQ(found, (StringList{"SUM([Price])", "SUM([Amount])", "AVG([X])"}));
    found.clear();
    // Calls are found whatever bytes precede them on a line; the line with no call adds nothing.
    splitter.SplitScript({std::string("\x01\x05\x00", 3) + "SUM([A]) 1 >", "\x02\x00\x00",
                          "\x03MIN([B])", "x MAX([C])"});
    EXPECT_EQ(found, (StringList{"SUM([A])", "MIN([B])", "MAX([C])"}));

    TvlVariables loop;
    loop.SetVariable("A", Variant("B + SUM(1)"));
    loop.SetVariable("B", Variant("A"));
    found.clear();
    TAggregateFunctionsSplitter cyclic(found, &loop);
    // A and B refer to each other, yet the split ends and still reports the SUM it met.
    cyclic.Split("A");
    EXPECT_FALSE(found.empty());
}
