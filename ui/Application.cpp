#include "Application.h"

#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>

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

}  // namespace

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    // The window speaks Russian whatever the system's language; Qt's own texts follow it.
    InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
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
