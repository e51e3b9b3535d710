// Times the whole Scan click through the real window (headless) on generated trees:
// from the click to both results shown, against the bare folder scan on the same tree;
// the longest stretch in which the window served no events meanwhile; the click's peak
// memory; and, for comparison, the same click done the earlier way, all on the window's
// thread. With every core reading folders, and with one. The million-folder tree runs only
// when VARNEL_BENCH_LARGE=1.

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Application.h"
#include "Blanks.h"
#include "Fonts.h"
#include "Interrupt.h"
#include "ScanThreads.h"
#include "TamoScanDirectory.h"
#include "TempFolder.h"
#include "TextBoundary.h"
#include "TreeMaker.h"
#include "UniqueFd.h"
#include "Unit1.h"

namespace {

double Median(std::vector<double> Samples) {
    std::sort(Samples.begin(), Samples.end());
    const std::size_t Mid = Samples.size() / 2;
    return Samples.size() % 2 ? Samples[Mid] : (Samples[Mid - 1] + Samples[Mid]) / 2;
}

double Ms(const QElapsedTimer& Clock) {
    return static_cast<double>(Clock.nsecsElapsed()) / 1e6;
}

// A "Vm...: 1234 kB" line of /proc/self/status, in bytes.
double StatusMb(const char* Field) {
    std::ifstream Status("/proc/self/status");
    std::string Line;
    const std::string Prefix = std::string(Field) + ":";
    while (std::getline(Status, Line))
        if (Line.compare(0, Prefix.size(), Prefix) == 0)
            return std::stod(Line.substr(Prefix.size())) / 1024.0;
    return -1;
}

struct TPeak {
    double GrowthMb = 0;   // above the resident set just before
    double ProcessMb = 0;  // the whole process's peak
    double KeptMb = 0;     // still resident afterwards: what the window holds
};

// Peak of the resident set while Work runs: the kernel's peak mark is reset first, and
// freed memory handed back so that reuse does not hide the need.
TPeak PeakOf(const std::function<void()>& Work) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const double Before = StatusMb("VmRSS");
    Work();
    const double Peak = StatusMb("VmHWM");
    malloc_trim(0);
    return {Peak - Before, Peak, StatusMb("VmRSS") - Before};
}

// The window made wider and back, as a user does: the list lays its text out again.
void Resize(TMainForm& Form) {
    Form.resize(Form.width() + 40, Form.height());
    QCoreApplication::processEvents();
    Form.repaint();
    Form.resize(Form.width() - 40, Form.height());
    QCoreApplication::processEvents();
    Form.repaint();
}

// Watches the event loop: the longest gap between two ticks of a 1 ms timer.
class TStallWatch {
  public:
    TStallWatch() {
        FTimer.setInterval(1);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            FLongest = std::max(FLongest, Ms(FSince));
            FSince.restart();
        });
    }
    void Start() {
        FLongest = 0;
        FSince.start();
        FTimer.start();
    }
    double Stop() {
        FTimer.stop();
        return std::max(FLongest, Ms(FSince));
    }

  private:
    QTimer FTimer;
    QElapsedTimer FSince;
    double FLongest = 0;
};

// Serves events as the program's own loop does until the running scan, if any, ends.
void WaitForScanEnd(TMainForm& Form) {
    if (!Form.Scanning()) return;
    QEventLoop Loop;
    QObject::connect(&Form, &TMainForm::ScanEnded, &Loop, &QEventLoop::quit);
    Loop.exec();
}

struct TClickFigures {
    double Ms = 0;       // click until both results are shown
    double StallMs = 0;  // longest stretch without events, repaint included
};

TClickFigures ClickAndWait(TMainForm& Form) {
    TStallWatch Watch;
    QElapsedTimer Clock;
    Watch.Start();
    Clock.start();
    QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
    WaitForScanEnd(Form);
    Form.repaint();
    const double Took = Ms(Clock);
    QCoreApplication::processEvents();
    return {Took, Watch.Stop()};
}

// The click as it was: scan, results and list all built on the window's thread.
TClickFigures OldClick(TMainForm& Form, const std::string& Folder) {
    TStallWatch Watch;
    QElapsedTimer Clock;
    Watch.Start();
    Clock.start();
    QTimer::singleShot(0, [&] {
        std::string Line;
        std::string Lines;
        {
            TStringList FolderList;
            ScanDirectory(Folder, KRecursive, &FolderList, KAnyExtension, KAnyName,
                          KDirectoriesOnly);
            for (const std::string& Path : FolderList) {
                Line.append(TrimmedBlanks(Path)).push_back(';');
                Lines.append(Path).push_back('\n');
            }
        }
        if (!Lines.empty()) Lines.pop_back();
        Form.TypeLibEdit->setText(FromText(Line));
        Form.ScanResultMemo->setPlainText(FromText(Lines));
        Form.repaint();
    });
    QCoreApplication::processEvents();
    const double Took = Ms(Clock);
    QCoreApplication::processEvents();
    return {Took, Watch.Stop()};
}

void Clear(TMainForm& Form) {
    Form.TypeLibEdit->setText("");
    Form.ScanResultMemo->setPlainText("");
    QCoreApplication::processEvents();
}

void BenchTree(const std::string& Root, std::size_t Folders, int Runs) {
    std::printf("\n== %zu folders, %d runs ==\n", Folders, Runs);
    TMainForm Form;
    Form.show();
    (void)QTest::qWaitForWindowExposed(&Form);
    Form.FolderEdit->setText(FromText(Root));

    TStringList Warm;
    ScanDirectory(Root, KRecursive, &Warm, KAnyExtension, KAnyName, KDirectoriesOnly);
    const std::size_t Found = Warm.size();
    TStringList().swap(Warm);

    // Memory first, in a process that has not yet held a list of this size.
    const TPeak PeakNew = PeakOf([&] { ClickAndWait(Form); });
    QElapsedTimer ResizeClock;
    ResizeClock.start();
    const TPeak ResizeNew = PeakOf([&] { Resize(Form); });
    const double ResizeNewMs = Ms(ResizeClock);
    Clear(Form);
    const TPeak PeakOld = PeakOf([&] { OldClick(Form, Root); });
    ResizeClock.restart();
    const TPeak ResizeOld = PeakOf([&] { Resize(Form); });
    const double ResizeOldMs = Ms(ResizeClock);
    Clear(Form);

    std::vector<double> Scan, ThreadScan, Click, Stall, OldMs, OldStall, StopMs;
    for (int I = 0; I < Runs; ++I) {
        ThrowIfInterrupted();
        QElapsedTimer Clock;
        Clock.start();
        TStringList List;
        ScanDirectory(Root, KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly);
        Scan.push_back(Ms(Clock));
        TStringList().swap(List);
        Clock.restart();
        std::thread([&] {
            ScanDirectory(Root, KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly);
        }).join();
        ThreadScan.push_back(Ms(Clock));
        TStringList().swap(List);

        const TClickFigures New = ClickAndWait(Form);
        Click.push_back(New.Ms);
        Stall.push_back(New.StallMs);
        Clear(Form);
        const TClickFigures Old = OldClick(Form, Root);
        OldMs.push_back(Old.Ms);
        OldStall.push_back(Old.StallMs);
        Clear(Form);

        // A stop a third into the scan: from the key to the button back.
        QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
        QTest::qWait(static_cast<int>(Scan.back() / 3));
        QElapsedTimer Stop;
        Stop.start();
        QTest::keyClick(Form.FolderEdit, Qt::Key_Escape);
        WaitForScanEnd(Form);
        StopMs.push_back(Ms(Stop));
    }
    const double ScanMs = Median(Scan);
    std::printf("%zu folders listed\n", Found);
    std::printf("%-52s %10s %8s   %s\n", "", "median ms", "vs scan", "runs");
    const auto Row = [&](const char* Label, const std::vector<double>& Samples) {
        std::string All;
        for (double S : Samples) All += std::to_string(static_cast<long>(S + 0.5)) + " ";
        std::printf("%-52s %10.1f %7.2fx   %s\n", Label, Median(Samples), Median(Samples) / ScanMs,
                    All.c_str());
    };
    Row("bare ScanDirectory", Scan);
    Row("bare ScanDirectory on a thread of its own", ThreadScan);
    Row("click to results shown (scan on its own thread)", Click);
    Row("  longest stretch without events", Stall);
    Row("  Esc a third into the scan, until the button is back", StopMs);
    Row("the earlier click, all on the window's thread", OldMs);
    Row("  longest stretch without events", OldStall);
    const auto Memory = [](const char* Label, const TPeak& Peak) {
        std::printf("%-52s %10.1f MB   kept %.1f MB, process peak %.1f MB\n", Label, Peak.GrowthMb,
                    Peak.KeptMb, Peak.ProcessMb);
    };
    Memory("peak memory of one click, above the idle window", PeakNew);
    Memory("  then the window resized and back", ResizeNew);
    Memory("the earlier click", PeakOld);
    Memory("  then the window resized and back", ResizeOld);
    std::printf("%-52s %10.1f ms, the earlier click %.1f ms\n", "resize and back", ResizeNewMs,
                ResizeOldMs);
    std::fflush(stdout);
}

void MakeFolder(int Parent, const std::string& Name) {
    if (::mkdirat(Parent, Name.c_str(), 0755) != 0 && errno != EEXIST)
        throw std::system_error(errno, std::generic_category(), "mkdir " + Name);
}

// Outer folders each holding Inner folders, no files: Outer * (Inner + 1) folders.
void MakeWideTree(const std::string& Root, int Outer, int Inner) {
    const TUniqueFd RootFd(::open(Root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (int I = 0; I < Outer; ++I) {
        ThrowIfInterrupted();
        const std::string Name = "d" + std::to_string(I);
        MakeFolder(RootFd.Get(), Name);
        const TUniqueFd Fd(
            ::openat(RootFd.Get(), Name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        for (int J = 0; J < Inner; ++J) MakeFolder(Fd.Get(), "s" + std::to_string(J));
    }
}

// Removes what MakeWideTree made, one folder at a time: the library's remove_all takes
// many minutes over folders this wide.
void RemoveWideTree(const std::string& Root, int Outer, int Inner) {
    const TUniqueFd RootFd(::open(Root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (int I = 0; I < Outer; ++I) {
        const std::string Name = "d" + std::to_string(I);
        {
            const TUniqueFd Fd(
                ::openat(RootFd.Get(), Name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            for (int J = 0; J < Inner; ++J)
                (void)::unlinkat(Fd.Get(), ("s" + std::to_string(J)).c_str(), AT_REMOVEDIR);
        }
        (void)::unlinkat(RootFd.Get(), Name.c_str(), AT_REMOVEDIR);
    }
}

}  // namespace

int main(int Argc, char** Argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    InstallInterruptHandler();
    TApplication Application(Argc, Argv);
    ProvideTahoma();
    std::printf("Varnel click benchmark: headless window\n");
    {
        const TTempFolder Temp("varnel-click-");
        CreateTree(Temp.Path(), PlanSourceTree(111110));
        // The window's own choice (every core) first, so that its memory is measured in a
        // process that has not yet held such a list; then one reading thread.
        for (const unsigned Threads : {MachineThreads(), 1u}) {
            const TScanThreadsOverride Use(Threads);
            std::printf("\n-- scans reading on %u thread%s --", Threads, Threads == 1 ? "" : "s");
            BenchTree(Temp.Path(), 111110, 5);
        }
    }
    if (qEnvironmentVariable("VARNEL_BENCH_LARGE") == "1") {
        const TTempFolder Temp("varnel-click-");
        MakeWideTree(Temp.Path(), 1000, 999);
        BenchTree(Temp.Path(), 1000000, 3);
        RemoveWideTree(Temp.Path(), 1000, 999);
    } else {
        std::printf("\n(1,000,000 folders: set VARNEL_BENCH_LARGE=1)\n");
    }
    return 0;
}
