#include "Application.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>

#include "LineEditAccessible.h"
#include "QtTranslations.h"

namespace {

QString MessageOf(const std::exception_ptr& Error) {
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& E) {
        return QString::fromLocal8Bit(E.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

// Large blocks get pages of their own, which go back to the system when the block is
// freed. glibc would otherwise raise that bound to the largest block freed so far (up to
// 32 MB); the texts of a big scan, freed a megabyte at a time while their next forms grow,
// would then stay with the process and add to its peak.
void HandLargeBlocksBack() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    HandLargeBlocksBack();
    // The window speaks Russian whatever the system's language; Qt's own texts follow it.
    InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    // Every line edit of the program, those of Qt's dialogs too, before any exists.
    InstallLineEditAccessibility();
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

void TApplication::ShowException(const std::exception_ptr& Error) {
    const QString Message = MessageOf(Error);
    QMetaObject::invokeMethod(
        qApp,
        [Message] {
            auto* Box =
                new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(),
                                Message, QMessageBox::Ok);
            Box->setObjectName("ExceptionBox");
            Box->setAttribute(Qt::WA_DeleteOnClose);
            Box->setModal(true);
            Box->show();
        },
        Qt::QueuedConnection);
}
