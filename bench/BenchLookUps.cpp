// Times what a screen reader asks of the library path line and of the result list after
// a scan of 600,000 folders: every look-up kind (character, word, sentence, line,
// paragraph, whole text; at, before and after), a plain text(start, end) and the value,
// at offsets spread over the whole text, through the accessible interfaces Qt hands to
// its bridges, on the offscreen platform. Prints the slowest answer of each kind (the goal
// is under 1 ms; each answer timed as the best of three tries) and the longest answer (at
// most 2,048 characters). Asserts nothing.
//
//   bench_look_ups [offsets]    offsets asked per kind (default 400)

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "CountArgument.h"
#include "LineEditAccessible.h"
#include "ListDocument.h"
#include "LongLineEdit.h"
#include "ResultMemo.h"
#include "TextBoundary.h"

namespace {

// 600,000 folders of a tree ten wide, depth first below C:\Proj, as a scan lists them
// (about 30 characters each, as in the trees where the line came to 17.9 million): the lines of the
// list, and the line of the edit (each followed by ';').
void AddFolders(const std::string& Parent, int Depth, std::size_t Limit,
                std::vector<std::string>& Folders) {
    for (int I = 0; I < 10 && Folders.size() < Limit; ++I) {
        const std::string Folder = Parent + "\\lb" + std::to_string(I);
        Folders.push_back(Folder);
        if (Depth < 6) AddFolders(Folder, Depth + 1, Limit, Folders);
    }
}

struct TKind {
    std::string Name;
    std::function<QString(QAccessibleInterface*, int)> Ask;
    // Untimed, before each question.
    std::function<void(QAccessibleInterface*, int)> Prepare = [](QAccessibleInterface*, int) {};
};

std::vector<TKind> Kinds() {
    std::vector<TKind> Found;
    const std::pair<const char*, QAccessible::TextBoundaryType> Types[] = {
        {"character", QAccessible::CharBoundary},      {"word", QAccessible::WordBoundary},
        {"sentence", QAccessible::SentenceBoundary},   {"line", QAccessible::LineBoundary},
        {"paragraph", QAccessible::ParagraphBoundary}, {"whole text", QAccessible::NoBoundary}};
    for (const auto& [Name, Type] : Types) {
        const auto T = Type;
        Found.push_back({std::string(Name) + " at", [T](QAccessibleInterface* A, int Offset) {
                             int S, E;
                             return A->textInterface()->textAtOffset(Offset, T, &S, &E);
                         }});
        Found.push_back({std::string(Name) + " before", [T](QAccessibleInterface* A, int Offset) {
                             int S, E;
                             return A->textInterface()->textBeforeOffset(Offset, T, &S, &E);
                         }});
        Found.push_back({std::string(Name) + " after", [T](QAccessibleInterface* A, int Offset) {
                             int S, E;
                             return A->textInterface()->textAfterOffset(Offset, T, &S, &E);
                         }});
    }
    Found.push_back({"text(offset, end)", [](QAccessibleInterface* A, int Offset) {
                         return A->textInterface()->text(Offset, -1);
                     }});
    Found.push_back({"value (caret there)",
                     [](QAccessibleInterface* A, int) { return A->text(QAccessible::Value); },
                     [](QAccessibleInterface* A, int Offset) {
                         A->textInterface()->setCursorPosition(Offset);
                     }});
    return Found;
}

void Measure(const char* Control, QAccessibleInterface* Accessible, int Count) {
    const int Size = Accessible->textInterface()->characterCount();
    std::mt19937 Random(42);
    std::vector<int> Offsets{0, 1, Size / 2, Size - 1, Size};
    std::uniform_int_distribution<int> Any(0, Size);
    while (static_cast<int>(Offsets.size()) < Count) Offsets.push_back(Any(Random));
    std::printf("\n%s: %d characters, %zu offsets per kind\n", Control, Size, Offsets.size());
    std::printf("  %-24s %12s %12s %14s\n", "look-up", "slowest ms", "median ms", "longest chars");
    double Slowest = 0;
    qsizetype Longest = 0;
    for (const TKind& Kind : Kinds()) {
        std::vector<double> Times;
        qsizetype KindLongest = 0;
        for (int Offset : Offsets) {
            Kind.Prepare(Accessible, Offset);
            // The best of three: what the answer costs, without the times the process
            // was not running (the machine's other work).
            double Best = 1e9;
            for (int Try = 0; Try < 3; ++Try) {
                QElapsedTimer Timer;
                Timer.start();
                const QString Answer = Kind.Ask(Accessible, Offset);
                Best = std::min(Best, double(Timer.nsecsElapsed()) / 1e6);
                KindLongest = std::max(KindLongest, Answer.size());
            }
            Times.push_back(Best);
        }
        std::sort(Times.begin(), Times.end());
        std::printf("  %-24s %12.3f %12.3f %14lld\n", Kind.Name.c_str(), Times.back(),
                    Times[Times.size() / 2], static_cast<long long>(KindLongest));
        Slowest = std::max(Slowest, Times.back());
        Longest = std::max(Longest, KindLongest);
    }
    std::printf("  slowest answer %.3f ms (goal under 1 ms), longest %lld characters\n", Slowest,
                static_cast<long long>(Longest));
}

int Run(int Count) {
    InstallLineEditAccessibility();

    std::vector<std::string> Folders;
    AddFolders("C:\\Proj", 1, 600000, Folders);
    std::string Line;
    TFolderRecords Lines;
    for (std::size_t I = 0; I < Folders.size(); ++I) {
        Line += Folders[I];
        Line += ';';
        Lines.Append({Folders[I], TEntryFault::None, false, {}, true});
    }

    QWidget Window;
    auto* Layout = new QVBoxLayout(&Window);
    auto* Edit = new TLongLineEdit(&Window);
    auto* List = new TResultMemo(&Window);
    Layout->addWidget(Edit);
    Layout->addWidget(List);
    Window.resize(521, 393);
    Window.show();
    if (!QTest::qWaitForWindowExposed(&Window))
        throw std::runtime_error("the window was never shown");
    Edit->setText(FromText(Line));
    Edit->home(false);
    ShowListDocument(List, BuildListDocument(std::move(Lines), {}));
    std::printf("%zu folders; platform %s.\n", Folders.size(),
                qPrintable(QGuiApplication::platformName()));
    Measure("library path line", QAccessible::queryAccessibleInterface(Edit), Count);
    Measure("result list", QAccessible::queryAccessibleInterface(List), Count);
    return 0;
}

}  // namespace

int main(int Argc, char** Argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(Argc, Argv);
    return RunWithArguments(
        "bench_look_ups", "usage: bench_look_ups [offsets]\n", Argc, Argv,
        [](const std::vector<std::string>& Arguments) {
            if (Arguments.size() > 1) throw TUsageError("too many arguments");
            const int Count = Arguments.empty() ? 400 : static_cast<int>(ParseCount(Arguments[0]));
            return Run(Count);
        });
}
