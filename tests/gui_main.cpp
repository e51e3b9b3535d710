// Entry point of the window suites: GoogleTest first (test discovery runs the binary
// without a display), then the headless platform, then the application object. Windows
// has no headless platform in the Qt we ship: there the suites open real windows.

#include <gtest/gtest.h>

#include "Application.h"
#include "Fonts.h"

int main(int Argc, char** Argv) {
    ::testing::InitGoogleTest(&Argc, Argv);
#ifndef Q_OS_WIN
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TApplication Application(Argc, Argv);
    QApplication::setApplicationName("Varnel");
    QApplication::setApplicationDisplayName("Varnel");
    ProvideTahoma();
    return RUN_ALL_TESTS();
}
