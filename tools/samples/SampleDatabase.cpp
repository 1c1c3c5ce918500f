/*
 * Generates a sample shop from a seeded random generator and writes it as an SQLite database, a
 * nested JSON document and two CSV tables. makeRows runs once, so every output holds the same
 * orders and lines, and the same seed always gives the same rows. The database is written inside
 * one transaction into a ".partial" file that replaces the target only after it is complete. The
 * JSON and CSV files are written after the rename, each through QSaveFile.
 */
#include "tools/samples/SampleDatabase.h"

#include "engine/build/sql/TvlSqlDatabase.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace samples {

namespace {

// Customer ids are one plus the position in this array, so ids run from 1 to 12.
constexpr std::array kCustomers = {
    "Alder & Finch Ltd",  "Brightwater Studio", "Cobalt Engineering", "Dunmore Bakery",
    "Elm Street Books",   "Fairweather Travel", "Greenhill Farm",     "Harbour Lights Cafe",
    "Ironbridge Joinery", "Juniper Florists",   "Kestrel Print",      "Larkspur Gardens",
};
constexpr std::array kStreets = {"12 Mill Lane",    "4 Harbour Road",  "87 High Street",
                                 "3 Orchard Close", "21 Station Road", "9 Church Walk"};
constexpr std::array kCities = {"Bristol", "York", "Norwich", "Exeter", "Leeds", "Bath"};

// Streets and cities repeat by id modulo their count: customer 7 gets index 7 % 6 = 1, "4 Harbour
// Road" in "York".
const char* streetOf(int customer) {
    return kStreets[static_cast<std::size_t>(customer) % kStreets.size()];
}
const char* cityOf(int customer) {
    return kCities[static_cast<std::size_t>(customer) % kCities.size()];
}

struct Product {
    const char* name;
    double price;
};
constexpr std::array kProducts = {
    Product{"Notebook, A5 ruled", 3.20},
    Product{"Fountain pen", 24.50},
    Product{"Ink cartridges (10)", 4.75},
    Product{"Desk lamp", 39.90},
    Product{"Paper, A4 (500 sheets)", 6.40},
    Product{"Stapler", 12.00},
    Product{"Filing box", 8.25},
    Product{"Wall planner 2027", 14.99},
    Product{"Envelopes, C5 (50)", 5.60},
    Product{"Highlighters (4)", 3.95},
};

// Wraps one SQLite connection; CreateIfMissing is set before Open so that a new file is created.
class Writer {
public:
    explicit Writer(const QString& file) {
        database_.DatabaseName = vl::FromQt(file);
        database_.CreateIfMissing = true;
        database_.Open();
    }

    void execute(const char* sql) { database_.Execute(sql); }

    // Inserts one row through a statement prepared once per table.
    void insert(QSqlQuery& statement, const QVariantList& values) {
        for (qsizetype i = 0; i < values.size(); ++i)
            statement.bindValue(static_cast<int>(i), values[i]);
        if (!statement.exec())
            throw vl::VlError("Cannot write the sample database: " +
                              vl::FromQt(statement.lastError().text()));
    }

    QSqlQuery prepare(const char* sql) {
        // Prepared on the writer's own connection, so the insertions run inside the transaction
        // begun in writeDatabase.
        QSqlQuery statement(database_.connection());
        if (!statement.prepare(QLatin1String(sql)))
            throw vl::VlError("Cannot write the sample database: " +
                              vl::FromQt(statement.lastError().text()));
        return statement;
    }

private:
    vl::TvlSqlDatabase database_;
};

void createTables(Writer& db) {
    db.execute("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
               "street TEXT, city TEXT)");
    db.execute("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER NOT NULL "
               "REFERENCES customers(id), order_date TEXT NOT NULL)");
    db.execute("CREATE TABLE order_lines (id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL "
               "REFERENCES orders(id), position INTEGER NOT NULL, product TEXT NOT NULL, "
               "quantity INTEGER NOT NULL, unit_price REAL NOT NULL)");
    // Lets the detail lines of one order be found and read in position order.
    db.execute("CREATE INDEX order_lines_by_order ON order_lines (order_id, position)");
}

// The shop's rows, as the database and its JSON and CSV copies hold them.
struct ShopLine {
    int id, orderId, position;
    const char* product;
    int quantity;
    double price;
};
struct ShopOrder {
    int id, customer;
    QString date;
};
struct ShopRows {
    std::vector<ShopOrder> orders;
    std::vector<ShopLine> lines;
};

// Builds orders until exactly options.orderLines lines exist. Order dates advance one day for
// every three order ids: ids 1 and 2 fall on the first day, and ids 3 to 5 on the next. With zero
// or fewer lines requested, the loop never runs and no orders are made.
ShopRows makeRows(const ShopOptions& options) {
    std::mt19937 random(options.seed);
    // Returns a value from 0 to n − 1.
    const auto below = [&random](int n) { return static_cast<int>(random() % unsigned(n)); };
    ShopRows rows;
    const QDate first(2026, 1, 5);
    int lineId = 0;
    for (int orderId = 1; lineId < options.orderLines; ++orderId) {
        const QDate date = first.addDays(orderId / 3);
        rows.orders.push_back(
            {orderId, 1 + below(int(kCustomers.size())), date.toString(Qt::ISODate)});
        // Each order asks for 1 to 9 lines, capped by the lines still owed. If 3 remain and 9 are
        // drawn, the order gets 3, so the last order may be short.
        const int lines = std::min(1 + below(9), options.orderLines - lineId);
        for (int position = 1; position <= lines; ++position) {
            const Product& product = kProducts[static_cast<std::size_t>(below(kProducts.size()))];
            rows.lines.push_back(
                {++lineId, orderId, position, product.name, 1 + below(12), product.price});
        }
    }
    return rows;
}

void writeRows(Writer& db, const ShopRows& rows) {
    // All twelve customers are written, even those with no orders. Orders and then lines follow,
    // so that each reference points at a row already written.
    QSqlQuery customer = db.prepare("INSERT INTO customers VALUES (?, ?, ?, ?)");
    for (int id = 1; id <= int(kCustomers.size()); ++id)
        db.insert(customer, {id, QLatin1String(kCustomers[id - 1]), QLatin1String(streetOf(id)),
                             QLatin1String(cityOf(id))});
    QSqlQuery order = db.prepare("INSERT INTO orders VALUES (?, ?, ?)");
    for (const ShopOrder& o : rows.orders)
        db.insert(order, {o.id, o.customer, o.date});
    QSqlQuery line = db.prepare("INSERT INTO order_lines VALUES (?, ?, ?, ?, ?, ?)");
    for (const ShopLine& l : rows.lines)
        db.insert(line,
                  {l.id, l.orderId, l.position, QLatin1String(l.product), l.quantity, l.price});
}

void writeDatabase(const QString& file, const ShopRows& rows) {
    Writer db(file);
    // All tables and rows go into one transaction. If an insert throws, COMMIT is never reached,
    // and WriteShopDatabase deletes the partial file.
    db.execute("BEGIN");
    createTables(db);
    writeRows(db, rows);
    db.execute("COMMIT");
}

QJsonObject jsonLine(const ShopLine& l) {
    // The line and order ids are left out because each line is nested inside its order.
    return {{"position", l.position},
            {"product", QLatin1String(l.product)},
            {"quantity", l.quantity},
            {"unit_price", l.price}};
}

// The invoices' data as one document: the orders with their customer and,
// nested in each, its lines.
QByteArray shopJson(const ShopRows& rows) {
    QJsonArray orders;
    // One cursor walks the lines once. This relies on makeRows appending each order's lines right
    // after the order, so the lines appear grouped and in order.
    std::size_t next = 0;
    for (const ShopOrder& o : rows.orders) {
        QJsonArray lines;
        for (; next < rows.lines.size() && rows.lines[next].orderId == o.id; ++next)
            lines.append(jsonLine(rows.lines[next]));
        orders.append(QJsonObject{{"id", o.id},
                                  {"order_date", o.date},
                                  {"customer", QLatin1String(kCustomers[o.customer - 1])},
                                  {"street", QLatin1String(streetOf(o.customer))},
                                  {"city", QLatin1String(cityOf(o.customer))},
                                  {"lines", lines}});
    }
    return QJsonDocument(QJsonObject{{"shop", QStringLiteral("Sample shop")}, {"orders", orders}})
        .toJson(QJsonDocument::Indented);
}

QByteArray csvField(const QString& text) {
    // A field is quoted only when it holds a comma or a quote, with inner quotes doubled:
    // "Notebook, A5 ruled" becomes the same text in quotes, while "Stapler" stays bare.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))) return text.toUtf8();
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return "\"" + quoted.toUtf8() + "\"";
}

// The same as two tables: the orders with their customer, and the lines
// with the number of their order.
QByteArray ordersCsv(const ShopRows& rows) {
    // Each row ends in a carriage return and a line feed, the header included.
    QByteArray csv = "id,order_date,customer,street,city\r\n";
    for (const ShopOrder& o : rows.orders)
        csv += QByteArray::number(o.id) + ',' + o.date.toUtf8() + ',' +
               csvField(QLatin1String(kCustomers[o.customer - 1])) + ',' +
               csvField(QLatin1String(streetOf(o.customer))) + ',' +
               csvField(QLatin1String(cityOf(o.customer))) + "\r\n";
    return csv;
}

QByteArray linesCsv(const ShopRows& rows) {
    QByteArray csv = "order_id,position,product,quantity,unit_price\r\n";
    for (const ShopLine& l : rows.lines)
        csv += QByteArray::number(l.orderId) + ',' + QByteArray::number(l.position) + ',' +
               csvField(QLatin1String(l.product)) + ',' + QByteArray::number(l.quantity) + ',' +
               QByteArray::number(l.price, 'g', 15) + "\r\n";
    return csv;
}

// Writes a file whole or not at all.
void writeFile(const QString& path, const QByteArray& bytes) {
    // A short write counts as a failure too. If commit is not reached, the existing file is left
    // as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw vl::VlError("Cannot write \"" + vl::FromQt(path) + "\"");
}

} // namespace

// Makes the target's folder first, since the partial file is created beside the target.
void WriteShopDatabase(const ShopOptions& options) {
    const QFileInfo target(options.file);
    if (!QDir().mkpath(target.absolutePath()))
        throw vl::VlError("Cannot create folder \"" + vl::FromQt(target.absolutePath()) + "\"");
    const QString partial = options.file + QLatin1String(".partial");
    // A partial file left by an earlier run is removed, so the database starts empty and its
    // CREATE TABLE statements cannot meet existing tables.
    QFile::remove(partial);
    const ShopRows rows = makeRows(options);
    try {
        writeDatabase(partial, rows);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    // The old target is removed first, because QFile::rename does not overwrite an existing file.
    QFile::remove(options.file);
    if (!QFile::rename(partial, options.file))
        throw vl::VlError("Cannot write \"" + vl::FromQt(options.file) + "\"");
    const QDir folder = target.absoluteDir();
    // These files follow the rename, so if writing one of them throws, the new database is already
    // in place.
    writeFile(folder.filePath(QStringLiteral("shop.json")), shopJson(rows));
    writeFile(folder.filePath(QStringLiteral("orders.csv")), ordersCsv(rows));
    writeFile(folder.filePath(QStringLiteral("order_lines.csv")), linesCsv(rows));
}

} // namespace samples
