/*
 * Keeps a report's data dictionary in three name-value lists (variables grouped under category
 * headers, field aliases and data-source aliases), plus a cache that maps a variable name to a
 * table and field. IsVariable resolves a name into that cache, either through a variable whose
 * text is a dotted field reference or through a dotted name mapped by the field aliases, and
 * GetValue then reads the cached field or falls back to a global variable or the evaluated
 * variable text. A category header is a name starting with a space; the variables listed after it,
 * up to the next header, belong to it. Loading accepts a marked block or an older unmarked one;
 * saving always writes the marked form, in the code page when every text fits and otherwise in
 * UTF-8.
 */
#include "engine/script/TvlDataDictionary.h"

#include "engine/script/DataFieldRef.h"
#include "engine/script/Errors.h"
#include "engine/script/FieldAccess.h"
#include "engine/script/ScriptContext.h"
#include "engine/script/StreamIO.h"
#include "engine/script/TextUtils.h"
#include "engine/script/TvlParser.h"
#include "engine/script/TvlTable.h"

#include <algorithm>
#include <array>

namespace vl {

namespace {

bool lessText(const std::string& a, const std::string& b) {
    return CompareText(a, b) < 0;
}

bool startsWithText(std::string_view text, std::string_view prefix) {
    // Compares the leading part of text with prefix ignoring case, so "orders.Total" starts with
    // "Orders".
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

std::string afterLastDot(const std::string& text) {
    // "Orders.Total" gives "Total"; a text without a dot comes back whole.
    const auto dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(dot + 1);
}

// The built-in variable that a legacy entry of kind 2 names by number.
std::string legacyBuiltIn(std::int32_t number) {
    static const std::array<const char*, 9> names = {"PAGE#",   "(none)",   "DATE",
                                                     "TIME",    "LINE#",    "LINETHROUGH#",
                                                     "COLUMN#", "CURRENT#", "TOTALPAGES"};
    // Numbers outside the table give an empty name.
    if (number < 0 || number >= static_cast<std::int32_t>(names.size())) return {};
    return names[static_cast<std::size_t>(number)];
}

std::string readShortString(Stream& stream) {
    // One length byte, so at most 255 bytes, converted by the stream's storedText.
    std::string text(ReadByte(stream), '\0');
    stream.readBuffer(text.data(), text.size());
    return EngineForm(stream, std::move(text));
}

void writePairs(Stream& stream, const TvlVariables& list) {
    // Values are written as their text, so every Variant comes back from readPairs as a string.
    WriteInteger(stream, list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        WriteString(stream, list.GetName(i));
        WriteString(stream, list.GetValue(i).toString());
    }
}

void sortList(StringList& list) {
    // Stable, so names equal under the case-insensitive order keep their list order.
    std::stable_sort(list.begin(), list.end(), lessText);
}

// The text of an alias entry, empty when absent.
std::string aliasOf(const TvlVariables& list, std::string_view key) {
    const Variant* value = list.Find(key);
    // A missing entry and an entry with empty text both give an empty string, and callers treat
    // them alike.
    return value ? value->toString() : std::string();
}

} // namespace

TvlDataDictionary::TvlDataDictionary(const TvlDictionaryContext& context) : context_(context) {}

TvlDataDictionary::~TvlDataDictionary() {
    ClearCache();
}

const ComponentDirectory& TvlDataDictionary::components() const {
    return context_.dictionaryComponents();
}

const TvlComponent* TvlDataDictionary::owner() const {
    return context_.dictionaryOwner();
}

void TvlDataDictionary::Clear() {
    Variables.Clear();
    FieldAliases.Clear();
    DataSourceAliases.Clear();
}

void TvlDataDictionary::ClearCache() {
    cache_.clear();
    // An empty cache counts as sorted, so the next lookup may use binary search.
    cacheSorted_ = true;
}

void TvlDataDictionary::AddCacheItem(std::string_view name, TvlTable* dataSet,
                                     std::string_view fieldName) {
    auto item = std::make_unique<TvlCacheItem>();
    item->DataSet.reset(dataSet);
    item->FieldName = fieldName;
    cache_.emplace_back(std::string(name), std::move(item));
    // Appending breaks the order, so findInCache searches linearly until SortCache runs.
    cacheSorted_ = false;
}

void TvlDataDictionary::SortCache() {
    std::stable_sort(cache_.begin(), cache_.end(),
                     [](const auto& a, const auto& b) { return lessText(a.first, b.first); });
    cacheSorted_ = true;
}

TvlDataDictionary::Cache::iterator TvlDataDictionary::findInCache(std::string_view name) {
    if (!cacheSorted_)
        return std::find_if(cache_.begin(), cache_.end(),
                            [&](const auto& entry) { return SameText(entry.first, name); });
    // The binary search is valid only because SortCache orders entries by the same CompareText;
    // the SameText check then confirms the entry found really matches.
    const auto it = std::lower_bound(
        cache_.begin(), cache_.end(), name,
        [](const auto& entry, std::string_view n) { return CompareText(entry.first, n) < 0; });
    return it != cache_.end() && SameText(it->first, name) ? it : cache_.end();
}

const TvlCacheItem* TvlDataDictionary::FindCacheItem(std::string_view name) const {
    // The cast only reuses the lookup; findInCache changes nothing.
    const auto it = const_cast<TvlDataDictionary*>(this)->findInCache(name);
    return it == cache_.end() ? nullptr : it->second.get();
}

TvlTable* TvlDataDictionary::resolve(std::string_view reference, TvlComponent* defaultDataSet,
                                     std::string& field) const {
    TvlComponent* dataSet = defaultDataSet;
    field.clear();
    // Any VlError from the path lookup means "no field", and the result is null unless the lookup
    // reached a TvlTable and yielded a field name.
    try {
        GetDataSetAndField(components(), owner(), reference, dataSet, field);
    } catch (const VlError&) {
        // A path that leads nowhere names no field.
        field.clear();
    }
    auto* table = dynamic_cast<TvlTable*>(dataSet);
    if (!table) field.clear();
    return field.empty() ? nullptr : table;
}

bool TvlDataDictionary::cacheReference(std::string_view name, std::string_view reference) {
    std::string field;
    // The band's context table is passed as the default data set, and the cache is sorted after
    // each insertion so that later lookups can use binary search.
    TvlTable* table = resolve(reference, context_.bandContextTable(), field);
    if (!table) return false;
    AddCacheItem(name, table, field);
    SortCache();
    return true;
}

bool TvlDataDictionary::IsVariable(std::string_view name) {
    // Lookup order: cached names, then listed variables, then dotted names mapped through the
    // aliases.
    if (FindCacheItem(name)) return true;
    if (const int index = Variables.IndexOf(name); index >= 0) {
        const Variant value = Variables.GetValue(index);
        if (!value.isNull()) {
            const std::string text = value.toString();
            // The result is ignored: a listed variable stays a variable even when its text
            // resolves to no table.
            if (text.find('.') != std::string::npos) cacheReference(name, text);
        }
        return true;
    }
    std::string reference(name);
    if (name.find('.') != std::string_view::npos) {
        std::string dataSet, field;
        SplitFieldName(name, dataSet, field);
        // For example, with the field alias "Customers.CustName" = "Name" and a field alias keyed
        // "Customers" whose text is "Cust", the name "Cust.Name" splits into "Cust" and "Name",
        // the data set becomes "Customers", the field becomes "CustName", and the reference is
        // Customers."CustName".
        dataSet = RealDataSetName(dataSet);
        for (int i = 0; i < FieldAliases.Count(); ++i) {
            const std::string key = FieldAliases.GetName(i);
            if (SameText(FieldAliases.GetValue(i).toString(), field) &&
                startsWithText(key, dataSet)) {
                field = afterLastDot(key);
                break;
            }
        }
        // The field is quoted so that SplitFieldName, which skips dots inside quotes, keeps it
        // whole.
        reference = dataSet + ".\"" + field + "\"";
    }
    // A name without a dot is tried as a reference by itself.
    return cacheReference(name, reference);
}

void TvlDataDictionary::GetValue(std::string_view name, Variant& value) {
    value = Variant();
    if (const auto it = findInCache(name); it != cache_.end()) {
        TvlTable* table = it->second->DataSet.get();
        if (table) {
            // A closed table is opened on demand before the field is read.
            if (!table->Active()) table->Open();
            value = GetFieldValue(table->FieldByName(it->second->FieldName));
            return;
        }
        // The data set is gone: the name is resolved afresh next time.
        cache_.erase(it);
    }
    const int index = Variables.IndexOf(name);
    if (index < 0) return;
    TvlScriptContext& engine = context_.dictionaryEngine();
    // A global variable of the same name wins over the dictionary's own text, but only for names
    // listed in Variables.
    if (const Variant* global = engine.globalVariables().Find(name)) {
        value = *global;
        return;
    }
    value = Variables.GetValue(index);
    // A non-empty string is evaluated as an expression by the global parser; other values are
    // returned as stored.
    if (value.isString() && !value.toString().empty())
        value = engine.globalParser().Evaluate(value.toString());
}

bool TvlDataDictionary::IsDataSetEnabled(std::string_view dataSetName) const {
    for (const std::string& hidden : HiddenDataSets) {
        if (SameText(hidden, dataSetName)) return false;
        // A hidden entry ending in "*" hides every name beginning with what precedes it, compared
        // case-sensitively: "Temp*" hides "TempOrders" but not "tempOrders".
        if (!hidden.empty() && hidden.back() == '*') {
            const std::string_view prefix(hidden.data(), hidden.size() - 1);
            if (dataSetName.substr(0, prefix.size()) == prefix) return false;
        }
    }
    return true;
}

void TvlDataDictionary::SplitFieldName(std::string_view text, std::string& dataSet,
                                       std::string& field) {
    bool quoted = false;
    // Scanning from the end while toggling quoted at each quote splits at the last dot outside
    // quotes: DB.Orders."A.B" gives "DB.Orders" and "A.B". Without such a dot both outputs are
    // left unchanged.
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == '.' && !quoted) {
            dataSet = text.substr(0, i);
            field = RemoveQuotes(text.substr(i + 1));
            return;
        }
    }
}

std::string TvlDataDictionary::RealDataSetName(std::string_view alias) const {
    // Maps an alias back to its key: the first entry whose text equals alias, ignoring case.
    for (int i = 0; i < FieldAliases.Count(); ++i)
        if (SameText(FieldAliases.GetValue(i).toString(), alias)) return FieldAliases.GetName(i);
    return std::string(alias);
}

std::string TvlDataDictionary::RealFieldName(std::string_view alias) const {
    return afterLastDot(RealDataSetName(alias));
}

std::string TvlDataDictionary::RealDataSourceName(std::string_view alias) const {
    for (int i = 0; i < DataSourceAliases.Count(); ++i)
        if (SameText(DataSourceAliases.GetValue(i).toString(), alias))
            return DataSourceAliases.GetName(i);
    return std::string(alias);
}

std::string TvlDataDictionary::GetAliasName(std::string_view name) const {
    // Field aliases are tried before data-source aliases; with neither the name itself is
    // returned.
    if (std::string alias = aliasOf(FieldAliases, name); !alias.empty()) return alias;
    if (std::string alias = aliasOf(DataSourceAliases, name); !alias.empty()) return alias;
    return std::string(name);
}

void TvlDataDictionary::GetDataSetList(StringList& target) const {
    StringList all;
    GetComponentList(
        components(), owner(),
        [](const TvlComponent& c) { return dynamic_cast<const TvlTable*>(&c) != nullptr; }, all);
    target.clear();
    for (const std::string& name : all) {
        if (!IsDataSetEnabled(name)) continue;
        // With no field aliases every enabled table is listed; otherwise only tables that have an
        // alias entry, shown by their alias, or by their own name when the alias is empty.
        if (FieldAliases.Count() == 0) {
            target.push_back(name);
        } else if (FieldAliases.IndexOf(name) >= 0) {
            const std::string alias = aliasOf(FieldAliases, name);
            target.push_back(alias.empty() ? name : alias);
        }
    }
    sortList(target);
}

void TvlDataDictionary::GetFieldList(std::string_view dataSetName, StringList& target) const {
    target.clear();
    std::string realName(dataSetName);
    const TvlTable* table = nullptr;
    // The name is tried first as a component path, then as an alias; any lookup error counts as
    // not found.
    try {
        table = dynamic_cast<const TvlTable*>(FindComponentByPath(components(), owner(), realName));
    } catch (const VlError&) {
    }
    if (!table) {
        realName = RealDataSetName(dataSetName);
        try {
            table =
                dynamic_cast<const TvlTable*>(FindComponentByPath(components(), owner(), realName));
        } catch (const VlError&) {
        }
    }
    if (!table) return;
    StringList names;
    try {
        names = table->GetFieldNames();
    } catch (const VlError&) {
        return;
    }
    for (const std::string& name : names) {
        const std::string key = realName + "." + name;
        // Fields without an alias entry are listed by name, fields with a non-empty alias by that
        // alias, and fields whose entry is empty are left out.
        if (FieldAliases.IndexOf(key) < 0) {
            target.push_back(name);
        } else if (std::string alias = aliasOf(FieldAliases, key); !alias.empty()) {
            target.push_back(std::move(alias));
        }
    }
}

void TvlDataDictionary::GetDataSourceList(StringList& target) const {
    target.clear();
    if (const TvlComponent* o = owner()) {
        for (const TvlComponent* c : o->components()) {
            if (!c->isDataSource()) continue;
            // Only direct components of the owner are scanned; once any data-source alias exists,
            // only data sources with a non-empty alias are listed.
            if (DataSourceAliases.Count() == 0) {
                target.push_back(c->name());
            } else if (std::string alias = aliasOf(DataSourceAliases, c->name()); !alias.empty()) {
                target.push_back(std::move(alias));
            }
        }
    }
    sortList(target);
}

void TvlDataDictionary::GetCategoryList(StringList& target) const {
    target.clear();
    for (int i = 0; i < Variables.Count(); ++i) {
        const std::string name = Variables.GetName(i);
        // Headers are returned without their leading space, in list order.
        if (!name.empty() && name[0] == ' ') target.push_back(name.substr(1));
    }
}

void TvlDataDictionary::GetVariablesList(std::string_view category, StringList& target) const {
    target.clear();
    // The header is found by its spaced name, and the names after it are collected until the next
    // header or an empty name.
    int i = Variables.IndexOf(" " + std::string(category));
    if (i < 0) return;
    for (++i; i < Variables.Count(); ++i) {
        const std::string name = Variables.GetName(i);
        if (name.empty() || name[0] == ' ') break;
        target.push_back(name);
    }
}

void TvlDataDictionary::readPairs(Stream& stream, TvlVariables& list) {
    // A count of zero or less reads no pairs.
    const std::int32_t count = ReadInteger(stream);
    for (std::int32_t i = 0; i < count; ++i) {
        std::string name = ReadString(stream);
        list.SetVariable(name, Variant(ReadString(stream)));
    }
}

void TvlDataDictionary::readLegacyBlock(Stream& stream, int templateVersion) {
    TvlVariables expressions;
    const std::int32_t count = ReadInteger(stream);
    for (std::int32_t i = 0; i < count; ++i) {
        // Each entry holds a kind byte, a number and three short strings: kind 1 is a field of
        // data set s1 named s2; kind 2 is s2 when the number is 1, else a built-in name; other
        // kinds give an empty expression.
        const std::uint8_t kind = ReadByte(stream);
        const std::int32_t number = ReadInteger(stream);
        const std::string s1 = readShortString(stream);
        const std::string s2 = readShortString(stream);
        const std::string s3 = readShortString(stream);
        std::string expression;
        if (kind == 1)
            expression = s1 + ".\"" + s2 + "\"";
        else if (kind == 2)
            expression = number == 1 ? s2 : legacyBuiltIn(number);
        // Keyed by a space plus s3 so the spaced lines read next find it: an entry with s1
        // "Orders", s2 "Total" and s3 "Sum" gives the line " Sum" the text Orders."Total".
        expressions.SetVariable(" " + s3, Variant(expression));
    }
    for (const std::string& line : ReadStringsFor(stream, templateVersion)) {
        // In this block spaced lines are the variables and unspaced ones the headers, so headers
        // get empty texts until toggleLegacyBlanks swaps the convention.
        if (!line.empty() && line[0] != ' ')
            Variables.SetVariable(line, Variant(std::string()));
        else
            Variables.SetVariable(line, Variant(aliasOf(expressions, line)));
    }
}

void TvlDataDictionary::toggleLegacyBlanks() {
    if (Variables.Count() == 0) return;
    const std::string first = Variables.GetName(0);
    // A list whose first name is already a spaced header is taken to use the current convention
    // and left alone.
    if (first.empty() || first[0] == ' ') return;
    for (int i = 0; i < Variables.Count(); ++i) {
        const std::string name = Variables.GetName(i);
        // Every leading space is toggled, so ["Totals", " Sum"] becomes [" Totals", "Sum"].
        Variables.SetName(i, !name.empty() && name[0] == ' ' ? name.substr(1) : " " + name);
    }
}

void TvlDataDictionary::dropStaleAliases() {
    // Walking backwards keeps Delete from shifting entries not yet visited. Only aliases with
    // empty text are considered: a field alias goes when its key no longer resolves to a table
    // field, and an empty data-source alias always goes.
    for (int i = FieldAliases.Count() - 1; i >= 0; --i) {
        if (!FieldAliases.GetValue(i).toString().empty()) continue;
        std::string field;
        if (!resolve(FieldAliases.GetName(i), nullptr, field)) FieldAliases.Delete(i);
    }
    for (int i = DataSourceAliases.Count() - 1; i >= 0; --i)
        if (DataSourceAliases.GetValue(i).toString().empty()) DataSourceAliases.Delete(i);
}

void TvlDataDictionary::LoadFromStream(Stream& stream, int templateVersion) {
    Clear();
    const std::int16_t marker = ReadWord(stream);
    // An unknown marker means an unmarked block, so the two bytes are given back and the block is
    // read from its count.
    if (marker == kMarker || marker == kOldMarker) {
        readPairs(stream, Variables);
        readPairs(stream, FieldAliases);
        readPairs(stream, DataSourceAliases);
    } else {
        stream.seek(stream.position() - 2);
        readLegacyBlock(stream, templateVersion);
    }
    // Runs after either form, so both end with spaced headers.
    toggleLegacyBlanks();
    if (marker == kOldMarker) dropStaleAliases();
}

void TvlDataDictionary::SaveToStream(Stream& stream) const {
    // Always the current marker; the stream's storedText decides how the texts are encoded.
    WriteWord(stream, kMarker);
    writePairs(stream, Variables);
    writePairs(stream, FieldAliases);
    writePairs(stream, DataSourceAliases);
}

void TvlDataDictionary::LoadFromFile(const QString& path) {
    FileStream file(path, FileStream::Mode::Read);
    // The file's own version, not that of whichever template was read last.
    const int version = ReadByte(file);
    if (version > kUtf8TemplateVersion)
        throw VlError("The dictionary file is of version " + std::to_string(version) +
                      ", newer than " + std::to_string(kUtf8TemplateVersion));
    // Set before LoadFromStream, since every text read depends on it.
    file.setStoredText(StoredTextOfVersion(version));
    LoadFromStream(file, version);
}

// Version 25 when every text fits the code page, else 26 with UTF-8 texts,
// as templates are saved.
void TvlDataDictionary::SaveToFile(const QString& path) const {
    // Built in memory so a failed code-page attempt never touches the disk; on UnstorableTextError
    // the bytes are cleared and written again as version 26 in UTF-8.
    MemoryStream bytes;
    bytes.setStoredText(StoredText::CodePage);
    WriteByte(bytes, kCurrentTemplateVersion);
    try {
        SaveToStream(bytes);
    } catch (const UnstorableTextError&) {
        bytes.clear();
        bytes.setStoredText(StoredText::Utf8);
        WriteByte(bytes, kUtf8TemplateVersion);
        SaveToStream(bytes);
    }
    // The old file is replaced only once Commit has put the complete bytes in place.
    ReplacingFileStream file(path);
    file.write(bytes.data().data(), bytes.data().size());
    file.Commit();
}

} // namespace vl
