// Entry point of the window suites: GoogleTest first (test discovery runs the binary
// without a display), then the headless platform, then the application object.

#include <gtest/gtest.h>

#include "Application.h"
#include "Fonts.h"

int main(int Argc, char** Argv) {
    ::testing::InitGoogleTest(&Argc, Argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication Application(Argc, Argv);
    QApplication::setApplicationName("Varnel");
    QApplication::setApplicationDisplayName("Varnel");
    ProvideTahoma();
    return RUN_ALL_TESTS();
}
