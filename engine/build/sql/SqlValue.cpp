/*
 * Converts values between Qt SQL's QVariant and the engine's Variant, in both directions, and maps
 * Qt metatypes to field types. Dates and times travel as OLE date values through DateTimeToOleDate
 * and OleDateToDateTime. Values of types the switches do not name pass as text.
 */
#include "engine/build/sql/SqlValue.h"

#include "engine/script/CodePage.h"
#include "engine/script/LocaleService.h"

#include <QDateTime>
#include <limits>

namespace vl {

// The result is the field type reported when a query opens, before any value is read; types not
// named give ftUnknown.
TFieldType FieldTypeOf(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Bool:
        return TFieldType::ftBoolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TFieldType::ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TFieldType::ftLargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return TFieldType::ftFloat;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return TFieldType::ftDateTime;
    case QMetaType::QByteArray:
        return TFieldType::ftBlob;
    case QMetaType::QString:
        return TFieldType::ftString;
    default:
        return TFieldType::ftUnknown;
    }
}

namespace {


Variant fromDateTime(const QDateTime& moment) {
    return Variant::dateTime(DateTimeToOleDate(moment));
}

} // namespace

// A SQL NULL becomes an empty Variant whatever the column's type.
Variant VariantFromSql(const QVariant& value) {
    if (value.isNull()) return Variant();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return Variant(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Variant(value.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // Unsigned 32-bit values can exceed int's range, so they go to the 64-bit path.
        return LargeIntegerValue(value.toLongLong());
    case QMetaType::ULongLong:
        // Values above the largest signed 64-bit integer, such as 18446744073709551615, cannot be
        // held in a large integer and are kept as their decimal text.
        if (value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return Variant(std::to_string(value.toULongLong()));
        return LargeIntegerValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Variant(value.toDouble());
    case QMetaType::QDate:
        // A date alone becomes that day at midnight.
        return fromDateTime(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        // 30 December 1899 is day zero of OLE dates, so a time alone becomes only the fraction of
        // a day.
        return fromDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()));
    case QMetaType::QDateTime:
        return fromDateTime(value.toDateTime());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // The bytes are copied unchanged into a string Variant, NUL bytes included, since the size
        // is given.
        return Variant(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    default:
        return Variant(FromQt(value.toString()));
    }
}

QVariant SqlValueOf(const Variant& value) {
    switch (value.kind()) {
    case Variant::Kind::Null:
        return QVariant();
    case Variant::Kind::Boolean:
        return QVariant(value.toBool());
    case Variant::Kind::Integer:
        return QVariant(value.toInt());
    case Variant::Kind::Double:
        return QVariant(value.toDouble());
    case Variant::Kind::DateTime:
        return QVariant(OleDateToDateTime(value.toDateTime()));
    case Variant::Kind::String:
        break;
    }
    // String, and any kind the switch does not name, is converted to Qt text.
    return QVariant(ToQt(value.toString()));
}

} // namespace vl
