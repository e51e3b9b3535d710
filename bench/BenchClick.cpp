// Times the whole Scan click through the real window (headless) on a generated source
// tree, against the bare folder scan on the same tree in the same run, and shows where
// the rest of the click goes: the memo, the library-path line, the repaint.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Application.h"
#include "Fonts.h"
#include "TamoScanDirectory.h"
#include "TempFolder.h"
#include "TextBoundary.h"
#include "TreeMaker.h"
#include "Unit1.h"

namespace {

constexpr int KRuns = 5;

double Median(std::vector<double> Samples) {
    std::sort(Samples.begin(), Samples.end());
    const std::size_t Mid = Samples.size() / 2;
    return Samples.size() % 2 ? Samples[Mid] : (Samples[Mid - 1] + Samples[Mid]) / 2;
}

double TimeMs(const std::function<void()>& Work) {
    QElapsedTimer Clock;
    Clock.start();
    Work();
    return static_cast<double>(Clock.nsecsElapsed()) / 1e6;
}

double MedianMs(const std::function<void()>& Work, const std::function<void()>& Before = {}) {
    std::vector<double> Samples;
    for (int I = 0; I < KRuns; ++I) {
        if (Before) Before();
        Samples.push_back(TimeMs(Work));
    }
    return Median(Samples);
}

void BenchTree(std::size_t Folders) {
    std::printf("\n== %zu folders ==\n", Folders);
    const TTempFolder Temp("varnel-click-");
    CreateTree(Temp.Path(), PlanSourceTree(Folders));

    TMainForm Form;
    Form.show();
    (void)QTest::qWaitForWindowExposed(&Form);
    Form.FolderEdit->setText(FromText(Temp.Path()));
    const auto Clear = [&] {
        Form.TypeLibEdit->clear();
        Form.ScanResultMemo->clear();
        QCoreApplication::processEvents();
    };
    const auto Click = [&] { QTest::mouseClick(Form.ScanButton, Qt::LeftButton); };

    TStringList Warm;
    ScanDirectory(Temp.Path(), true, &Warm, "", "", true);

    const double Scan = MedianMs([&] {
        TStringList List;
        ScanDirectory(Temp.Path(), true, &List, "", "", true);
    });
    const double ClickOnly = MedianMs(Click, Clear);
    const double ClickShown = MedianMs(
        [&] {
            Click();
            Form.repaint();
        },
        Clear);

    // The parts, each on its own with the click's texts.
    const QString Line = Form.TypeLibEdit->property("text").toString();
    const QString Lines = Form.ScanResultMemo->toPlainText();
    const double Memo = MedianMs([&] { Form.ScanResultMemo->setPlainText(Lines); }, Clear);
    const double LineEdit = MedianMs([&] { Form.TypeLibEdit->setProperty("text", Line); }, Clear);
    const double Repaint = MedianMs([&] { Form.repaint(); });

    QLineEdit Plain;
    Plain.setMaxLength(std::numeric_limits<int>::max());
    const double PlainSet = MedianMs([&] { Plain.setText(Line); }, [&] { Plain.clear(); });

    std::printf("line %lld characters, %lld folders listed\n", static_cast<long long>(Line.size()),
                static_cast<long long>(Lines.count('\n') + 1));
    std::printf("%-46s %10s %8s\n", "", "median ms", "vs scan");
    const auto Row = [&](const char* Label, double Ms) {
        std::printf("%-46s %10.1f %7.2fx\n", Label, Ms, Ms / Scan);
    };
    Row("bare ScanDirectory", Scan);
    Row("click: controls filled", ClickOnly);
    Row("click: controls filled and window repainted", ClickShown);
    Row("  memo setPlainText", Memo);
    Row("  library-path line setText", LineEdit);
    Row("  window repaint", Repaint);
    Row("  for comparison: QLineEdit setText", PlainSet);
    std::fflush(stdout);
}

}  // namespace

int main(int Argc, char** Argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication Application(Argc, Argv);
    ProvideTahoma();
    std::printf("Varnel click benchmark: median of %d runs, headless window\n", KRuns);
    for (const std::size_t Folders : {std::size_t{10000}, std::size_t{100000}}) BenchTree(Folders);
    return 0;
}
