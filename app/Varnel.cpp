// Varnel: lists every folder below a folder of source code for an IDE's library path.

#include <QIcon>
#include <memory>

#include "Application.h"
#include "Fonts.h"
#include "Unit1.h"

namespace {

// On Wayland a program cannot move its own window, and a shake would do nothing; when
// the user has chosen no platform and XWayland is there, take it.
void PreferMovableWindows() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    const bool Wayland =
        qgetenv("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (Wayland && qEnvironmentVariableIsSet("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace

int main(int Argc, char** Argv) {
    PreferMovableWindows();
    TApplication Application(Argc, Argv);
    QApplication::setApplicationName("Varnel");
    QApplication::setApplicationDisplayName("Varnel");
    QApplication::setWindowIcon(QIcon(":/images/varnel.png"));
    ProvideTahoma();

    auto Form = std::make_unique<TMainForm>();
    MainForm = Form.get();
    MainForm->show();
    const int Result = QApplication::exec();
    MainForm = nullptr;
    return Result;
}
