#pragma once

#include <QApplication>
#include <exception>
#include <utility>

// The application object. An exception that leaves an event handler is shown in a
// message box captioned with the application's title, and the program goes on.
class TApplication : public QApplication {
    Q_OBJECT

  public:
    TApplication(int& Argc, char** Argv);

    bool notify(QObject* Receiver, QEvent* Event) override;

    // The one place that shows an escaped exception. The box opens from the event loop,
    // not inside the failing handler, and does not block the caller.
    static void ShowException(const std::exception_ptr& Error);
};

// Wraps an event handler so that an exception it throws ends at ShowException instead of
// unwinding through the toolkit, which was not built to pass exceptions.
template <typename Handler>
auto GuardedHandler(Handler Run) {
    return [Run = std::move(Run)](auto&&...) {
        try {
            Run();
        } catch (...) {
            TApplication::ShowException(std::current_exception());
        }
    };
}
