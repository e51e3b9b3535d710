// A window left open for a day of scans: drives the real window (headless) through a
// cycle of five scans of a tree of 10,000 folders, again and again: plain; with the file
// masks on; with a prefix (and a filter); one stopped by Esc half-way; and one of a folder
// that does not exist (the notice and the shake). Every option is set through the options
// dialog, as a user sets it. Prints the process's memory after the first 10 scans and as
// the run goes on, the slowest click of each kind, and whether the memory after all the
// scans stays within 5% of that after 10. Figures only: nothing here fails on them.
//   bench_soak [SCANS]   (default 1000)

#include <malloc.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Application.h"
#include "CountArgument.h"
#include "Fonts.h"
#include "Interrupt.h"
#include "OptionsDialog.h"
#include "TempFolder.h"
#include "TextBoundary.h"
#include "TreeMaker.h"
#include "Unit1.h"

namespace {

constexpr std::size_t KFolders = 10000;
constexpr std::size_t KFirstMeasure = 10;

double Ms(const QElapsedTimer& Clock) {
    return static_cast<double>(Clock.nsecsElapsed()) / 1e6;
}

// The process's resident set and the heap in use, freed memory handed back first so
// that only what is still held counts.
struct TMemory {
    double ResidentMb = 0;
    double HeapMb = 0;
};

TMemory MemoryNow() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    TMemory Memory;
    std::ifstream Status("/proc/self/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("VmRSS:", 0) == 0) Memory.ResidentMb = std::stod(Line.substr(6)) / 1024.0;
    Memory.HeapMb = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
    return Memory;
}

enum TKind { Plain, Masked, Prefixed, Stopped, Missing, KKinds };
constexpr std::array<const char*, KKinds> KKindNames = {
    "plain", "masks on", "prefix and filter", "stopped half-way by Esc", "missing folder"};

// Sets the window's options through its dialog: the button, the fields, OK.
void SetOptions(TMainForm& Form, bool OnlyWithFiles, const QString& Masks, const QString& Prefix) {
    QTest::mouseClick(Form.findChild<QPushButton*>("OptionsButton"), Qt::LeftButton);
    TOptionsDialog* Dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (Dialog = Form.findChild<TOptionsDialog*>()) != nullptr; },
                         5000))
        throw std::runtime_error("the options dialog did not open");
    Dialog->OnlyWithFilesBox->setChecked(OnlyWithFiles);
    Dialog->MasksEdit->setText(Masks);
    Dialog->PrefixEdit->setText(Prefix);
    QTest::mouseClick(Dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return Form.findChild<TOptionsDialog*>() == nullptr; }, 5000))
        throw std::runtime_error("the options dialog did not close");
    // As a window manager does when the dialog goes: Esc then reaches the window.
    Form.activateWindow();
    if (!QTest::qWaitForWindowActive(&Form)) throw std::runtime_error("the window is not active");
}

void WaitForScanEnd(TMainForm& Form) {
    if (!Form.Scanning()) return;
    QEventLoop Loop;
    QObject::connect(&Form, &TMainForm::ScanEnded, &Loop, &QEventLoop::quit);
    Loop.exec();
}

// A click on Scan until the window is ready again, in milliseconds.
double Click(TMainForm& Form) {
    QElapsedTimer Clock;
    Clock.start();
    QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
    WaitForScanEnd(Form);
    return Ms(Clock);
}

class TSoak {
  public:
    TSoak(TMainForm& Form, std::string Root) : FForm(Form), FRoot(std::move(Root)) {}

    // One scan of the given kind; its click's time.
    double Scan(TKind Kind) {
        const QString Masks = QStringLiteral("*.pas;*.h");
        FForm.FolderEdit->setText(FromText(Kind == Missing ? FRoot + "/missing" : FRoot));
        FForm.FilterEdit->setText(Kind == Prefixed ? QStringLiteral(".svn") : QString());
        SetOptions(FForm, Kind == Masked, Masks,
                   Kind == Prefixed ? QStringLiteral("$(SOAK)") : QString());
        if (Kind != Stopped) return Click(FForm);
        // Esc half-way through the time a plain scan takes.
        const QString Before = FForm.TypeLibEdit->text();
        QElapsedTimer Clock;
        Clock.start();
        QTest::mouseClick(FForm.ScanButton, Qt::LeftButton);
        QTest::qWait(std::max(1, static_cast<int>(FPlainMs / 2)));
        QTest::keyClick(FForm.FolderEdit, Qt::Key_Escape);
        WaitForScanEnd(FForm);
        if (FForm.TypeLibEdit->text() == Before) ++FStoppedInTime;
        return Ms(Clock);
    }

    void NotePlain(double Ms) { FPlainMs = FPlainMs == 0 ? Ms : (FPlainMs * 7 + Ms) / 8; }
    std::size_t StoppedInTime() const { return FStoppedInTime; }

  private:
    TMainForm& FForm;
    const std::string FRoot;
    double FPlainMs = 0;  // a running mean of the plain clicks
    std::size_t FStoppedInTime = 0;
};

int Run(std::size_t Scans) {
    const TTempFolder Temp("varnel-soak-");
    CreateTree(Temp.Path(), PlanSourceTree(KFolders));
    TMainForm Form;
    // The shake pauses 40 ms at each of its 16 moves; the soak keeps the moves and drops
    // the pauses, so that a fifth of the scans does not spend its time asleep.
    Form.Shaker().setProperty("DelayTime", 0);
    Form.show();
    Form.activateWindow();  // Esc stops a scan through the window's shortcut
    if (!QTest::qWaitForWindowActive(&Form)) throw std::runtime_error("the window was never shown");
    std::printf("Varnel soak: %zu scans of %zu folders through the headless window, in turn: ",
                Scans, KFolders);
    for (const char* Name : KKindNames) std::printf("%s; ", Name);
    std::printf("\n%10s %14s %12s\n", "scans", "resident MB", "heap MB");

    TSoak Soak(Form, Temp.Path());
    std::array<std::vector<double>, KKinds> Clicks;
    TMemory AtFirst;
    TMemory AtLast;
    QElapsedTimer Whole;
    Whole.start();
    const std::size_t Every = std::max<std::size_t>(Scans / 10, KFirstMeasure);
    for (std::size_t I = 1; I <= Scans; ++I) {
        ThrowIfInterrupted();
        const auto Kind = static_cast<TKind>((I - 1) % KKinds);
        const double Took = Soak.Scan(Kind);
        Clicks[Kind].push_back(Took);
        if (Kind == Plain) Soak.NotePlain(Took);
        if (I == KFirstMeasure || I % Every == 0 || I == Scans) {
            const TMemory Now = MemoryNow();
            if (I == KFirstMeasure) AtFirst = Now;
            AtLast = Now;
            std::printf("%10zu %14.1f %12.1f\n", I, Now.ResidentMb, Now.HeapMb);
            std::fflush(stdout);
        }
    }
    const double Seconds = Ms(Whole) / 1000;

    std::printf("\n%-28s %8s %8s %10s\n", "click until ready", "scans", "median", "slowest ms");
    double Slowest = 0;
    const char* SlowestKind = "";
    for (int Kind = 0; Kind < KKinds; ++Kind) {
        std::vector<double> Samples = Clicks[Kind];
        if (Samples.empty()) continue;
        std::sort(Samples.begin(), Samples.end());
        std::printf("%-28s %8zu %8.1f %10.1f\n", KKindNames[Kind], Samples.size(),
                    Samples[Samples.size() / 2], Samples.back());
        if (Samples.back() > Slowest) {
            Slowest = Samples.back();
            SlowestKind = KKindNames[Kind];
        }
    }
    std::printf(
        "slowest click: %.1f ms (%s); %zu of %zu stops came before the scan's end; %.0f s in all\n",
        Slowest, SlowestKind, Soak.StoppedInTime(), Clicks[Stopped].size(), Seconds);
    if (Scans >= KFirstMeasure) {
        const double Growth = (AtLast.ResidentMb / AtFirst.ResidentMb - 1) * 100;
        std::printf(
            "goal: memory after %zu scans within 5%% of after %zu: %s (resident %.1f MB -> "
            "%.1f MB, %+.1f%%; heap in use %.1f MB -> %.1f MB)\n",
            Scans, KFirstMeasure, Growth <= 5 ? "met" : "NOT MET", AtFirst.ResidentMb,
            AtLast.ResidentMb, Growth, AtFirst.HeapMb, AtLast.HeapMb);
    }
    return 0;
}

}  // namespace

// The headless platform says at every dialog that it cannot pass on size hints; the rest
// goes where it would.
QtMessageHandler GOtherMessages = nullptr;

void DropSizeHintNotes(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Message.contains(QLatin1String("propagateSizeHints"))) return;
    if (GOtherMessages)
        GOtherMessages(Type, Context, Message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Message)));
}

int main(int Argc, char** Argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    GOtherMessages = qInstallMessageHandler(DropSizeHintNotes);
    InstallInterruptHandler();
    TApplication Application(Argc, Argv);
    ProvideTahoma();
    return RunWithArguments("bench_soak", "usage: bench_soak [scans]\n", Argc, Argv,
                            [](const std::vector<std::string>& Arguments) {
                                if (Arguments.size() > 1) throw TUsageError("too many arguments");
                                return Run(Arguments.empty() ? 1000 : ParseCount(Arguments[0]));
                            });
}
