#include "FolderNotices.h"

#include <QLocale>

#include "LineEntry.h"
#include "TextBoundary.h"

namespace {

// Why a folder's entry would name another folder for the IDE, in the list's words.
const char* FaultReason(TEntryFault Fault) {
    switch (Fault) {
        case TEntryFault::None:
            break;
        case TEntryFault::NotUtf8:
            return "имя не в UTF-8";
        case TEntryFault::ControlCharacter:
            return "управляющий знак в имени";
        case TEntryFault::Semicolon:
            return "«;» в имени разделил бы строку";
        case TEntryFault::Variable:
            return "«$(» в имени прочтётся как переменная";
        case TEntryFault::BlankAtEnd:
            return "пробел в начале или в конце пути";
        case TEntryFault::DeviceName:
            return "имя устройства Windows в пути";
        case TEntryFault::DotAtSegmentEnd:
            return "точка в конце имени папки, Windows её отбросит";
        case TEntryFault::DotOrBlankAtPathEnd:
            return "точка или пробел в конце пути, Windows их отбросит";
    }
    return "";
}

}  // namespace

std::string FolderNotice(const TFolderRecord& Folder) {
    std::string Notice;
    if (Folder.Fault != TEntryFault::None) {
        Notice += "  [";
        Notice += FaultReason(Folder.Fault);
        Notice += ": в строку не вошла]";
    }
    if (Folder.NotRead) {
        // The reason comes from the system: kept on the folder's one line whatever it holds.
        Notice += "  [не удалось прочитать: ";
        Notice += ShownPath(Folder.Reason);
        Notice += "]";
        // Kept out for its files being unknown, when only folders holding files are wanted.
        if (!Folder.InLine && Folder.Fault == TEntryFault::None)
            Notice += "  [файлы неизвестны: в строку не вошла]";
    }
    return Notice;
}

QString UnreadNotice(std::size_t Count, const std::string& Reason, bool Listed) {
    if (Count == 0) return {};
    if (Count == 1) {
        const QString Why = FromText(ShownPath(Reason));
        return Listed ? QString::fromUtf8("Не прочитана папка: %1, см. список").arg(Why)
                      : QString::fromUtf8("Не прочитана сама папка: %1").arg(Why);
    }
    return QString::fromUtf8("Не прочитано папок: %1, см. список")
        .arg(QLocale(QLocale::Russian).toString(static_cast<qulonglong>(Count)));
}
