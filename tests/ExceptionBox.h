#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTest>

// The box in which the application object shows an escaped exception, once it has
// opened from the event loop; null when none opened in time.
inline QMessageBox* WaitForExceptionBox() {
    QMessageBox* Box = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QWidget* Top : QApplication::topLevelWidgets())
            if (Top->objectName() == "ExceptionBox" && Top->isVisible())
                Box = qobject_cast<QMessageBox*>(Top);
        return Box != nullptr;
    });
    return Box;
}
