#include "LibraryNotices.h"

#include <QLocale>

#include "TextBoundary.h"

namespace {

QString Number(std::size_t Value) {
    return QLocale(QLocale::Russian).toString(static_cast<qulonglong>(Value));
}

}  // namespace

QStringList LibraryNotices(std::size_t AlreadyThere, const std::vector<std::string>& Missing,
                           const std::vector<std::string>& Unresolved,
                           const std::vector<TUnitFoundTwice>& Units) {
    QStringList Parts;
    if (AlreadyThere != 0)
        Parts << QString::fromUtf8("Уже в пути среды, не добавлено папок: %1")
                     .arg(Number(AlreadyThere));
    if (!Missing.empty())
        Parts << QString::fromUtf8("Нет таких папок в пути среды: %1 (%2)")
                     .arg(Number(Missing.size()), FromText(Missing.front()));
    if (!Unresolved.empty()) {
        QStringList Names;
        for (const std::string& Name : Unresolved) Names << FromText(Name);
        Parts << QString::fromUtf8("Неизвестные макросы, посчитаны как написаны: %1")
                     .arg(Names.join(QStringLiteral(", ")));
    }
    if (!Units.empty())
        Parts << QString::fromUtf8("Модулей в двух папках и более: %1 (%2 берётся из %3)")
                     .arg(Number(Units.size()), FromText(Units.front().Unit),
                          FromText(Units.front().Taken));
    return Parts;
}
