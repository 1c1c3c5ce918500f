#pragma once

#include "engine/build/TvlReport.h"
#include "engine/build/data/TvlFileTable.h"
#include "engine/build/sql/TvlSqlDatabase.h"
#include "engine/build/sql/TvlSqlTable.h"
#include "tools/vellum/DataOptions.h"

#include <memory>
#include <vector>

namespace vellum_cli {

class TemplateUsage;

// A report on a database and data files, as a form holding a report
// component and one table component per named query, table or file would
// give it: a band whose data source is "Orders" walks the table component
// "Orders", and [Orders."Total"] reads its field; the detail table "lines"
// of a JSON file's records is "Orders.lines". Without queries and tables
// every table of the database is offered under its own name. The database
// is only read: a SQLite file is opened read-only, and on other databases
// whatever a query changed is rolled back when the binding ends.
class DataBinding {
public:
    // The form that owns the report and the tables.
    static constexpr const char* kOwnerName = "DatabaseForm";

    // Opens the database and the named queries and tables, and reads the
    // data files, so that a missing file, a driver that is not installed,
    // SQL errors and malformed files are reported (as VlError) before
    // anything is built.
    explicit DataBinding(const DataOptions& options);
    ~DataBinding();
    DataBinding(const DataBinding&) = delete;
    DataBinding& operator=(const DataBinding&) = delete;

    vl::TvlReport& report() { return report_; }
    // The table components, in the order they were given.
    const std::vector<std::unique_ptr<vl::TvlSqlTable>>& tables() const { return tables_; }
    const std::vector<std::unique_ptr<vl::TvlFileTable>>& fileTables() const { return files_; }

    // Checks a loaded template against the tables: raises "Unable to open
    // dataset NAME" when a band walks a data source that no table answers,
    // and warns on standard error about each named query or table that the
    // template does not use.
    void checkTemplate(const TemplateUsage& usage) const;

private:
    vl::TvlSqlTable& addTable(const QString& name);
    void addNamedTables(const DataOptions& options);
    void addAllTables();
    void addFileTables(const DataOptions& options);
    // The table of an earlier --data of the same file whose path leads to
    // this one's: its detail table is this one's data.
    std::unique_ptr<vl::TvlFileTable> detailOfEarlier(const DataOptions& options, int index);
    void relate(const NamedText& relation);
    void beginReadOnly();
    void openDatabase(const DataOptions& options);

    // Qt's SQL drivers warn on standard error about statements they cannot
    // free once a server has dropped the connection; the build's error
    // says so already, in one line that programs read.
    class DriverNoiseFilter {
    public:
        DriverNoiseFilter();
        ~DriverNoiseFilter();
        DriverNoiseFilter(const DriverNoiseFilter&) = delete;
        DriverNoiseFilter& operator=(const DriverNoiseFilter&) = delete;
    };
    DriverNoiseFilter noiseFilter_;
    vl::TvlComponent form_{kOwnerName};
    vl::TvlSqlDatabase database_{"Database"};
    vl::TvlReport report_{"Report", &form_};
    std::vector<std::unique_ptr<vl::TvlSqlTable>> tables_;
    std::vector<std::unique_ptr<vl::TvlFileTable>> files_;
    // file tables with details, known to the engine as containers
    std::vector<vl::TvlComponent*> containers_;
    bool namedTables_ = false;
    bool inTransaction_ = false;
};

} // namespace vellum_cli
