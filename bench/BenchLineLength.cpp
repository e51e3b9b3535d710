// What following the line's length costs on a line of 17.9 million characters (about
// 560,000 folders of 32 characters), in the real window on the offscreen platform: the
// count the window makes after each pause in typing, with and without a prefix, and a
// typed key's way to the new length (the pause included). Prints
// figures only; it asserts nothing.
//
//   bench_line_length [runs]   runs per figure (default 11); the median is printed

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "LengthDisplay.h"
#include "LongLineEdit.h"
#include "Unit1.h"

namespace {

// Entries of 31 characters and ';', each starting with Start.
QString LineOf(qsizetype Characters, const QString& Start) {
    QString Line;
    Line.reserve(Characters + 64);
    for (int I = 0; Line.size() + 32 <= Characters; ++I) {
        const QString Entry = Start + QStringLiteral("\\pk%1").arg(I, 8, 10, QChar('0'));
        Line += Entry.leftJustified(31, QChar('x'));
        Line += u';';
    }
    return Line;
}

double MedianMs(int Runs, const std::function<void()>& Prepare,
                const std::function<void()>& Action) {
    std::vector<double> Samples;
    for (int I = 0; I < Runs; ++I) {
        Prepare();
        QElapsedTimer Timer;
        Timer.start();
        Action();
        Samples.push_back(double(Timer.nsecsElapsed()) / 1e6);
    }
    std::sort(Samples.begin(), Samples.end());
    return Samples[Samples.size() / 2];
}

}  // namespace

int main(int Argc, char** Argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(Argc, Argv);
    const int Runs = Argc > 1 ? std::max(1, std::atoi(Argv[1])) : 11;
    const qsizetype Characters = 17'900'000;
    const QString Prefix = QStringLiteral("$(ACME)");
    const QString Plain = LineOf(Characters, QStringLiteral("C:\\Components"));
    const QString Prefixed = LineOf(Characters, Prefix);
    std::printf("line: %lld characters, %lld entries; runs: %d (median)\n",
                static_cast<long long>(Plain.size()), static_cast<long long>(Plain.count(u';')),
                Runs);

    std::size_t Sink = 0;
    const auto Nothing = [] {};
    const TLengthBasis Basis{"$(ACME)", "C:\\Components", LibraryMacroValues(nullptr)};
    // What the window does at each pause after a scan with a prefix: the line's build
    // command counted as the build sees it.
    std::printf("the build command's count with a prefix (at each pause): %.1f ms\n",
                MedianMs(Runs, Nothing, [&] { Sink += CountOfLine(Prefixed, Basis).Command; }));
    std::printf("length without a prefix (QString::size): %.4f ms\n",
                MedianMs(Runs, Nothing, [&] { Sink += static_cast<std::size_t>(Plain.size()); }));

    TMainForm Form;
    Form.show();
    if (!QTest::qWaitForWindowExposed(&Form)) {
        std::fprintf(stderr, "bench_line_length: the window did not show\n");
        return 1;
    }
    auto* Length = Form.findChild<QLabel*>("LengthLabel");
    // The window counts for the build only after a scan with a prefix; the count above is
    // what that adds to each pause.
    {
        const char* const Title = "plain";
        Form.TypeLibEdit->setText(Plain);
        QTest::qWait(2 * TLengthDisplay::KRecountPauseMs);
        Form.TypeLibEdit->setFocus();
        Form.TypeLibEdit->end(false);
        bool Add = true;
        int Missed = 0;
        const double Ms = MedianMs(
            Runs, [] {},
            [&] {
                const QString Before = Length->text();
                QTest::keyClick(Form.TypeLibEdit, Add ? Qt::Key_Z : Qt::Key_Backspace);
                Add = !Add;
                if (!QTest::qWaitFor([&] { return Length->text() != Before; }, 10000)) ++Missed;
            });
        std::printf("%s line, a key to the new length shown: %.1f ms (of them %d ms pause)\n",
                    Title, Ms, TLengthDisplay::KRecountPauseMs);
        if (Missed != 0) {
            std::fprintf(stderr, "bench_line_length: %d keys never reached the length\n", Missed);
            return 1;
        }
    }
    return Sink == 0 ? 1 : 0;
}
