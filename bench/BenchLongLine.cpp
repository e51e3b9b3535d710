// Times QLineEdit against TLongLineEdit on library path lines of a 1,000-folder and a
// 111,110-folder tree, in one window on the offscreen platform, and prints the median
// of each operation. Prints figures only; it asserts nothing.
//
//   bench_long_line [runs]     runs per operation for TLongLineEdit (default 21);
//                              QLineEdit on the big line gets at most 3, as each of
//                              its operations there takes about a second.

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LongLineEdit.h"

namespace {

// Every folder of a tree ten wide and five deep below C:\Project, depth first, each
// followed by ';': 10 + 100 + ... + 100,000 = 111,110 folders of about 30 characters.
void addFolders(const QString& parent, int depth, int limit, QString& line, int& count) {
    for (int i = 0; i < 10 && count < limit; ++i) {
        const QString folder = parent + QStringLiteral("\\pk") + QString::number(i);
        line += folder;
        line += u';';
        ++count;
        if (depth < 5) addFolders(folder, depth + 1, limit, line, count);
    }
}

QString pathLine(int folders) {
    QString line;
    line.reserve(qsizetype(folders) * 32);
    int count = 0;
    addFolders(QStringLiteral("C:\\Project"), 1, folders, line, count);
    return line;
}

double medianMs(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// prepare runs untimed before each timed action.
double timeMs(int runs, const std::function<void()>& prepare, const std::function<void()>& action) {
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        action();
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return medianMs(samples);
}

struct TRow {
    std::string Name;
    double Long = 0;
    double Line = 0;
};

// The operations, on either widget type (both offer the same names).
template <class TEdit>
std::vector<double> measure(TEdit* edit, const QString& text, int runs) {
    // Two different texts, so that every setText really changes the text.
    const QString other = text + QStringLiteral("C:\\Other;");
    bool flip = false;
    const auto setNext = [&] {
        flip = !flip;
        edit->setText(flip ? other : text);
    };
    const auto nothing = [] {};
    const int middle = int(text.size() / 2);
    std::vector<double> figures;
    figures.push_back(timeMs(runs, nothing, setNext));
    edit->repaint();
    figures.push_back(timeMs(runs, nothing, [&] { edit->repaint(); }));
    figures.push_back(timeMs(runs, nothing, [&] {
        setNext();
        edit->repaint();
    }));
    figures.push_back(timeMs(
        runs,
        [&] {
            edit->setCursorPosition(0);
            edit->repaint();
        },
        [&] {
            QTest::keyClick(edit, Qt::Key_End);
            edit->repaint();
        }));
    figures.push_back(timeMs(
        runs,
        [&] {
            edit->setText(text);
            edit->setCursorPosition(middle);
            edit->repaint();
        },
        [&] {
            QTest::keyClick(edit, Qt::Key_X);
            edit->repaint();
        }));
    figures.push_back(timeMs(
        runs, [&] { edit->deselect(); },
        [&] {
            edit->selectAll();
            edit->copy();
        }));
    figures.push_back(timeMs(
        runs,
        [&] {
            edit->deselect();
            edit->repaint();
        },
        [&] {
            edit->selectAll();
            edit->copy();
            edit->repaint();
        }));
    edit->setText(QString());
    edit->repaint();
    QGuiApplication::clipboard()->clear();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* reference = new QLineEdit(&window);
    reference->setMaxLength(std::numeric_limits<int>::max());
    auto* edit = new TLongLineEdit(&window);
    layout->addWidget(reference);
    layout->addWidget(edit);
    window.resize(760, 100);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    edit->setFocus();

    const char* names[] = {
        "setText",
        "repaint",
        "setText + repaint",
        "End key + repaint",
        "type a character mid-line + repaint",
        "selectAll + copy",
        "selectAll + copy + repaint",
    };
    std::printf("Medians in ms; platform %s, widget width %d px.\n",
                qPrintable(QGuiApplication::platformName()), edit->width());
    for (int folders : {1000, 111110}) {
        const QString line = pathLine(folders);
        const int lineRuns = folders > 10000 ? std::min(runs, 3) : runs;
        edit->setFocus();
        const std::vector<double> mine = measure(edit, line, runs);
        reference->setFocus();
        const std::vector<double> theirs = measure(reference, line, lineRuns);
        std::printf("\n%d folders, %lld characters (%.2f MB as UTF-8); runs %d / %d\n", folders,
                    static_cast<long long>(line.size()), double(line.toUtf8().size()) / 1e6, runs,
                    lineRuns);
        std::printf("  %-38s %14s %12s\n", "operation", "TLongLineEdit", "QLineEdit");
        for (std::size_t i = 0; i < mine.size(); ++i)
            std::printf("  %-38s %14.3f %12.3f\n", names[i], mine[i], theirs[i]);
    }
    return 0;
}
