#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <string>
#include <vector>

namespace vltest {

// The texts of the pages that `vellum build --json` printed, object by
// object in page order, the lines of each joined by '|'.
inline std::vector<std::string> PrintedTexts(const std::string& json) {
    std::vector<std::string> result;
    const QJsonObject document = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    for (const QJsonValue page : document[QStringLiteral("pages")].toArray())
        for (const QJsonValue object : page[QStringLiteral("objects")].toArray()) {
            QStringList lines;
            for (const QJsonValue line : object[QStringLiteral("text")].toArray())
                lines << line.toString();
            result.push_back(lines.join(QLatin1Char('|')).toStdString());
        }
    return result;
}

} // namespace vltest
