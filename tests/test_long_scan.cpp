// Long scans through the real window, headless: the scan runs on its own thread, shows
// its progress, stops on the button or Esc, and ends cleanly when the window closes. A
// slow layer over an in-memory tree makes a small scan last for seconds.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <memory>

#include "AccessibleEvents.h"
#include "ClickScan.h"
#include "ExceptionBox.h"
#include "FakeFileSearch.h"
#include "FileSearch.h"
#include "ScanCommand.h"
#include "ScanThreads.h"
#include "SlowFileSearch.h"
#include "TempTree.h"
#include "TextBoundary.h"
#include "TextPieces.h"
#include "Unit1.h"

namespace {

using namespace std::chrono_literals;

// The list and the line a scan must show, worked out here apart from the command: folders
// given as the in-memory layer delivers them, each subtree before its folder.
struct TExpectedTexts {
    std::string Lines;  // one folder per line, as shown
    std::string Line;

    // Adds a folder the filter keeps, shown as Shown, in the line unless Shown differs
    // from its path (a folder the list notes is shown escaped and is not in the line).
    void Add(const std::string& Path, const std::string& Shown) {
        if (!Lines.empty()) Lines += '\n';
        Lines += Shown;
        if (Shown == Path) Line += Path + ";";
    }
    void Add(const std::string& Path) { Add(Path, Path); }
};

// The folders proj/aA/bB/cC of the long scan's tree, A below 3, B below 6, C below 4,
// those whose paths hold "b3" left out.
TExpectedTexts ExpectedProj() {
    TExpectedTexts Expected;
    for (int A = 0; A < 3; ++A) {
        const std::string PathA = NativePath("proj/a" + std::to_string(A));
        for (int B = 0; B < 6; ++B) {
            if (B == 3) continue;
            const std::string PathB = PathA + PathDelim + "b" + std::to_string(B);
            for (int C = 0; C < 4; ++C) Expected.Add(PathB + PathDelim + "c" + std::to_string(C));
            Expected.Add(PathB);
        }
        Expected.Add(PathA);
    }
    return Expected;
}

const QString KScanCaption = QString::fromUtf8("Сканировать");
const QString KStopCaption = QString::fromUtf8("Остановить");

class LongScan : public ::testing::Test {
  protected:
    void SetUp() override {
        // 3 x 6 x 4 folders: about 400 reads, two seconds or more at 5 ms a read.
        for (int A = 0; A < 3; ++A)
            for (int B = 0; B < 6; ++B)
                for (int C = 0; C < 4; ++C)
                    Fake.Folder("proj/a" + std::to_string(A) + "/b" + std::to_string(B) + "/c" +
                                std::to_string(C));
        Fake.Folder("small/one");
        Form.Shaker().setProperty("DelayTime", 1);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    void Click(const std::string& Folder, const std::string& Filter = "") {
        ClickScan(Form, Folder, Filter);
    }
    bool WaitForEnd() { return WaitForScanEnd(Form, 10000); }
    QLabel* Progress() const {
        return Form.ScanResultMemo->viewport()->findChild<QLabel*>("ScanProgress");
    }
    bool WaitForProgress() {
        return QTest::qWaitFor([&] { return Progress() && Progress()->isVisible(); }, 5000);
    }
    // Earlier results, from a quick scan, that a stopped or failed scan must leave alone.
    void ScanSmallFirst() {
        Click("small");
        ASSERT_TRUE(WaitForEnd());
        ASSERT_EQ(Form.ScanResultMemo->toPlainText(), FromText(NativePath("small/one")));
    }
    void ExpectIdleWith(const QString& Lines, const QString& Line) {
        EXPECT_FALSE(Form.Scanning());
        EXPECT_EQ(Form.ScanResultMemo->toPlainText(), Lines);
        EXPECT_EQ(Form.TypeLibEdit->property("text").toString(), Line);
        EXPECT_EQ(Form.ScanButton->text(), KScanCaption);
        EXPECT_TRUE(Form.ScanButton->isEnabled());
        EXPECT_EQ(Progress(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    TFakeFileSearch Fake;
    TSlowFileSearch Slow{Fake, 5ms};
    TFileSearchOverride Use{Slow};
    // Read by one thread, the small tree takes its seconds; read ahead on many it would
    // be over before the progress shows.
    TScanThreadsOverride OneReader{1};
    TMainForm Form;
};

TEST_F(LongScan, ShowsProgressThenTheSameResultsAsAQuickScan) {
    Click("proj", "b3");
    // The click has returned while the scan runs; nothing is shown before a third of a second.
    EXPECT_TRUE(Form.Scanning());
    EXPECT_EQ(Form.ScanButton->text(), KStopCaption);
    ASSERT_NE(Progress(), nullptr);
    EXPECT_FALSE(Progress()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ASSERT_TRUE(WaitForProgress());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_EQ(Progress()->geometry(), Form.ScanResultMemo->viewport()->rect());
    // Count of folders found, then the folder being read.
    const QStringList Shown = Progress()->text().split('\n');
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_TRUE(Shown[0].startsWith(QString::fromUtf8("Найдено папок: ")))
        << Shown[0].toStdString();
    EXPECT_TRUE(Shown[1].startsWith(FromText(NativePath("proj/")))) << Shown[1].toStdString();

    // A few refreshes a second at most, and the window keeps serving: it can be resized
    // and the panel follows the list.
    int Changes = 0;
    QString Last = Progress()->text();
    QElapsedTimer Watched;
    Watched.start();
    Form.resize(Form.width() + 100, Form.height() + 60);
    for (int I = 0; I < 100 && Form.Scanning(); ++I) {
        QTest::qWait(10);
        if (Progress() && Progress()->text() != Last) {
            ++Changes;
            Last = Progress()->text();
        }
    }
    // Every 250 ms (a coarse timer may come 5% early), plus the one the resize asks for.
    EXPECT_LE(Changes, Watched.elapsed() / 237 + 2);
    EXPECT_GT(Changes, 0);
    if (Progress()) {
        EXPECT_EQ(Progress()->geometry(), Form.ScanResultMemo->viewport()->rect());
    }

    ASSERT_TRUE(WaitForEnd());
    const TExpectedTexts Expected = ExpectedProj();
    ExpectIdleWith(FromText(Expected.Lines), FromText(Expected.Line));
    EXPECT_EQ(Slow.MostReadingAtOnce(), 1);

    // A screen reader hears how it ended: a notification that appears, with the number
    // of folders in the list.
    const qsizetype Folders = FromText(Expected.Lines).split('\n').size();
    ASSERT_GT(Folders, 1);
    QAccessibleInterface* Status = QAccessible::queryAccessibleInterface(Form.ScanStatus);
    ASSERT_NE(Status, nullptr);
    EXPECT_EQ(Status->role(), QAccessible::Notification);
    EXPECT_FALSE(Status->state().invisible);
    // Its end, the number of folders and the line's length, in one announcement.
    const QString Said = Status->text(QAccessible::Name);
    const QString Start =
        QString::fromUtf8("Сканирование завершено. Папок в списке: %1. Длина строки: ")
            .arg(Folders);
    ASSERT_TRUE(Said.startsWith(Start)) << Said.toStdString() << " / " << Start.toStdString();
    QString Length = Said.mid(Start.size()).section(u';', 0, 0);
    Length.remove(QRegularExpression(QStringLiteral("\\D")));
    EXPECT_EQ(Length, QString::number(FromText(Expected.Line).size())) << Said.toStdString();
    // A scan too short to show its progress says nothing, and takes the last word back.
    Click("small");
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(Status->state().invisible);
}

#ifdef Q_OS_WIN
// Qt's UI Automation bridge has no event for a notification that appears: the window
// hands Qt a value change with the notice's text, for the notice of a missing folder
// (at each failed scan) and for the end of a long scan. What the bridge makes of it for
// Narrator or NVDA lies beyond Qt and cannot be seen under Wine.
TEST_F(LongScan, WindowsHearsTheNoticeAndTheEndAsValueChanges) {
    const TAccessibleEvents Events(&Form);
    ASSERT_TRUE(QAccessible::isActive());
    const QString Notice = QString::fromUtf8("Меня написали за 15 минут, сам ищи, где накосячил.");
    Click("no such folder");
    Click("no such folder");
    std::vector<TSeenEvent> Told =
        TAccessibleEvents::Of(Form.ErrorLabel, QAccessible::ValueChanged);
    ASSERT_EQ(Told.size(), 2u);
    EXPECT_EQ(Told[0].Value, Notice);
    EXPECT_EQ(Told[1].Value, Notice);

    Click("proj");
    ASSERT_TRUE(WaitForEnd());
    Told = TAccessibleEvents::Of(Form.ScanStatus, QAccessible::ValueChanged);
    ASSERT_EQ(Told.size(), 1u);
    // The one announcement: the end, the folders, the line's length.
    EXPECT_EQ(Told[0].Value, Form.ScanStatus->text());
    EXPECT_TRUE(Told[0].Value.startsWith(
        QString::fromUtf8("Сканирование завершено. Папок в списке: %1. Длина строки: ")
            .arg(3 + 18 + 72)))
        << Told[0].Value.toStdString();
}
#endif

enum class TStopBy { Button, EscInFolderField, EscInList };

struct TStopCase {
    const char* Title;
    TStopBy By;
};

void PrintTo(const TStopCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class StoppedScan : public LongScan, public ::testing::WithParamInterface<TStopCase> {};

TEST_P(StoppedScan, LeavesTheEarlierResultsAndEndsAtOnce) {
    ScanSmallFirst();
    const QString Lines = Form.ScanResultMemo->toPlainText();
    const QString Line = Form.TypeLibEdit->property("text").toString();
    Click("proj");
    ASSERT_TRUE(WaitForProgress());
    switch (GetParam().By) {
        case TStopBy::Button:
            QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
            break;
        case TStopBy::EscInFolderField:
            QTest::keyClick(Form.FolderEdit, Qt::Key_Escape);
            break;
        case TStopBy::EscInList:
            QTest::keyClick(Form.ScanResultMemo, Qt::Key_Escape);
            break;
    }
    // The stop has been asked for when the click or key returns; the read under way and
    // at most one more in the same step follow: the stop is heard within two reads.
    const int ReadsAtStop = Slow.Reads();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_LE(Slow.Reads() - ReadsAtStop, 2);
    ExpectIdleWith(Lines, Line);
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
    EXPECT_TRUE(Form.ScanStatus->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form.ScanStatus)->text(QAccessible::Name),
              QString::fromUtf8("Сканирование остановлено."));
    // Esc is the stop key only while a scan runs.
    QTest::keyClick(Form.FolderEdit, Qt::Key_Escape);
    EXPECT_FALSE(Form.Scanning());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoppedScan,
    ::testing::Values(TStopCase{"ByTheButton", TStopBy::Button},
                      TStopCase{"ByEscInTheFolderField", TStopBy::EscInFolderField},
                      TStopCase{"ByEscInTheList", TStopBy::EscInList}),
    [](const ::testing::TestParamInfo<TStopCase>& Info) { return Info.param.Title; });

// A name that is not UTF-8 and holds a line break is shown as the list shows it: escaped,
// on the progress's one line for the folder, never as replacement characters.
TEST_F(LongScan, ProgressShowsAnOddNameEscaped) {
    for (int A = 0; A < 150; ++A) Fake.Folder("odd/caf\xE9\nx/" + std::to_string(A));
    Click("odd");
    ASSERT_TRUE(WaitForProgress());
    bool SawEscape = false;
    while (Form.Scanning()) {
        if (Progress() && Progress()->isVisible()) {
            const QString Shown = Progress()->text();
            EXPECT_FALSE(Shown.contains(QChar::ReplacementCharacter)) << Shown.toStdString();
            EXPECT_EQ(Shown.count('\n'), 1) << Shown.toStdString();
            SawEscape = SawEscape || Shown.contains(QStringLiteral("caf\\xE9\\x0Ax"));
        }
        QTest::qWait(20);
    }
    EXPECT_TRUE(SawEscape);
}

TEST_F(LongScan, FilterIsTheOneInTheFieldAtTheClick) {
    Click("proj", "a1,a2");
    Form.FilterEdit->setText("");
    QTest::keyClicks(Form.FilterEdit, "a0");
    ASSERT_TRUE(WaitForEnd());
    const QStringList Lines = Form.ScanResultMemo->toPlainText().split('\n');
    EXPECT_EQ(Lines.size(), 1 + 6 + 24);  // a0, its b folders and their c folders
    for (const QString& Path : Lines) EXPECT_TRUE(Path.contains("a0")) << Path.toStdString();
}

TEST_F(LongScan, NeverTwoScansAtOnce) {
    // Start, stop, and click again while the stop may still be under way.
    for (int I = 0; I < 5; ++I) {
        Click("proj");
        QTest::qWait(30);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (Form.Scanning()) QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
            return !Form.Scanning();
        },
        10000));
    EXPECT_EQ(Slow.MostReadingAtOnce(), 1);
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
}

TEST_F(LongScan, ClosingTheWindowStopsTheScanAndJoinsItsThread) {
    QSignalSpy Ended(&Form, &TMainForm::ScanEnded);
    Click("proj");
    ASSERT_TRUE(WaitForProgress());
    Form.close();
    // close() returns with the thread joined: no read after it.
    EXPECT_FALSE(Form.Scanning());
    EXPECT_EQ(Ended.count(), 1);
    const int Reads = Slow.Reads();
    QTest::qWait(100);
    EXPECT_EQ(Slow.Reads(), Reads);
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LongScan, DestroyingTheWindowDuringAScanJoinsItsThread) {
    auto Other = std::make_unique<TMainForm>();
    Other->show();
    Other->FolderEdit->setText("proj");
    QTest::mouseClick(Other->ScanButton, Qt::LeftButton);
    ASSERT_TRUE(Other->Scanning());
    QTest::qWait(50);
    Other.reset();
    const int Reads = Slow.Reads();
    QTest::qWait(100);
    EXPECT_EQ(Slow.Reads(), Reads);
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
}

TEST_F(LongScan, ExceptionReachesTheBoxAndTheWindowGoesOn) {
    ScanSmallFirst();
    const QString Lines = Form.ScanResultMemo->toPlainText();
    const QString Line = Form.TypeLibEdit->property("text").toString();
    Fake.ThrowAtFetch("proj/a1/b2", 3);
    Click("proj");
    QMessageBox* Box = WaitForExceptionBox();
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->windowTitle(), "Varnel");
    EXPECT_EQ(Box->text(), "injected fault in " + FromText(NativePath("proj/a1/b2/")));
    ExpectIdleWith(Lines, Line);
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
    // The message box speaks for a failed scan; the status stays silent.
    EXPECT_FALSE(Form.ScanStatus->isVisible());
    Box->close();
    QCoreApplication::processEvents();
    // The next scan works (typed as the system writes paths: the in-memory tree knows no other).
    Click(NativePath("proj/a0/b0"));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Form.ScanResultMemo->toPlainText().count('\n') + 1, 4);
}

// Each of 24 folders holds two links to the next: the listing grows as 2^24 paths, so
// only a stop ends the scan in reasonable time.
TEST(LongScanOnDisk, FanOutLinksAreStoppedByEsc) {
    TTempTree Tree;
    constexpr int KLevels = 24;
    // Appended, not concatenated: MinGW's GCC 12 warns falsely on "f" + std::string.
    const auto Level = [](int I) { return std::string("f").append(std::to_string(I)); };
    for (int I = 0; I <= KLevels; ++I) Tree.Folder(Level(I));
    for (int I = 0; I < KLevels; ++I)
        for (const char* Name : {"/x", "/y"})
            if (!Tree.FolderLink(Level(I).append(Name), Tree.Path(Level(I + 1))))
                GTEST_SKIP() << "no folder links here";
    TMainForm Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    Form.ScanResultMemo->setPlainText("before");
    Form.FolderEdit->setText(FromText(Tree.Path("f0")));
    QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
    const auto Progress = [&] {
        return Form.ScanResultMemo->viewport()->findChild<QLabel*>("ScanProgress");
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return Progress() && Progress()->isVisible(); }, 5000));
    QTest::qWait(300);
    EXPECT_TRUE(Form.Scanning());
    QTest::keyClick(Form.FilterEdit, Qt::Key_Escape);
    ASSERT_TRUE(WaitForScanEnd(Form, 5000));
    EXPECT_EQ(Form.ScanResultMemo->toPlainText(), "before");
    EXPECT_EQ(Form.TypeLibEdit->property("text").toString(), "");
}

// Long lists are built with several lines to a text block; the list's text, and what a
// copy of all of it gives, stay one folder per line.
TEST(LongList, ManyLinesKeepTheirTextThroughTheListAndACopy) {
    TFakeFileSearch Fake;
    for (int A = 0; A < 30; ++A)
        for (int B = 0; B < 400; ++B)
            Fake.Folder("big/a" + std::to_string(A) + "/b" + std::to_string(B));
    TFileSearchOverride Use(Fake);
    TMainForm Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    Form.FolderEdit->setText("big");
    QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
    ASSERT_TRUE(WaitForScanEnd(Form, 20000));
    TExpectedTexts Expected;
    for (int A = 0; A < 30; ++A) {
        const std::string PathA = NativePath("big/a" + std::to_string(A));
        for (int B = 0; B < 400; ++B) Expected.Add(PathA + PathDelim + "b" + std::to_string(B));
        Expected.Add(PathA);
    }
    const QString Text = Form.ScanResultMemo->toPlainText();
    EXPECT_EQ(Text.count('\n') + 1, 30 * 401);
    EXPECT_TRUE(Text == FromText(Expected.Lines));
    EXPECT_LT(Form.ScanResultMemo->document()->blockCount(), 30 * 401);
    EXPECT_TRUE(Form.TypeLibEdit->property("text").toString() == FromText(Expected.Line));
    Form.ScanResultMemo->selectAll();
    Form.ScanResultMemo->copy();
    EXPECT_TRUE(QApplication::clipboard()->text() == Text);
}

// Texts of several megabytes are built and shown a piece at a time: the list and the
// line are those of a scan into a whole list, names that are not UTF-8 and blanks at the
// ends included, wherever the pieces meet.
TEST(LongList, TextsOfSeveralPiecesReachTheWindowWhole) {
    TFakeFileSearch Fake;
    for (int A = 0; A < 30; ++A) {
        for (int B = 0; B < 400; ++B) {
            // Appended, not concatenated: MinGW's GCC 12 warns falsely on "b" + std::string.
            std::string Name = std::string("b").append(std::to_string(B)).append("-");
            Name.append(180, 'x');
            if (B % 97 == 5) Name += "caf\xE9";
            if (B % 89 == 7) Name = std::string(" ").append(Name).append(" ");
            Fake.Folder("big/a" + std::to_string(A) + "/" + Name);
        }
    }
    TFileSearchOverride Use(Fake);
    TMainForm Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    ClickScan(Form, "big", "b3-");
    ASSERT_TRUE(WaitForScanEnd(Form, 20000));
    // The folders named b3-... are filtered out; a name that is not UTF-8 shows its odd
    // byte as \xE9, a blank at the path's end as \x20, and the escaped form doubles
    // backslashes.
    const auto Escaped = [](const std::string& Path) {
        std::string Shown;
        for (std::size_t At = 0; At < Path.size(); ++At) {
            if (Path[At] == '\\')
                Shown += "\\\\";
            else if (Path[At] == '\xE9')
                Shown += "\\xE9";
            else if (Path[At] == ' ' && At + 1 == Path.size())
                Shown += "\\x20";
            else
                Shown += Path[At];
        }
        return Shown;
    };
    TExpectedTexts Expected;
    std::size_t Noted = 0;
    for (int A = 0; A < 30; ++A) {
        const std::string PathA = NativePath("big/a" + std::to_string(A));
        for (int B = 0; B < 400; ++B) {
            if (B == 3) continue;
            std::string Name = std::string("b").append(std::to_string(B)).append("-");
            Name.append(180, 'x');
            const std::string Path = PathA + PathDelim;
            if (B % 97 == 5) {
                Expected.Add(Path + Name + "caf\xE9", Escaped(Path + Name + "caf\xE9") +
                                                          "  [имя не в UTF-8: в строку не вошла]");
                ++Noted;
            } else if (B % 89 == 7) {
                Expected.Add(Path + " " + Name + " ",
                             Escaped(Path + " " + Name + " ") +
                                 "  [пробел в начале или в конце пути: в строку не вошла]");
                ++Noted;
            } else {
                Expected.Add(Path + Name);
            }
        }
        Expected.Add(PathA);
    }
    ASSERT_GT(Expected.Lines.size(), 2 * TTextPieces::KPieceBytes);
    ASSERT_GT(Noted, 0u);
    const std::string& Shown = Expected.Lines;
    EXPECT_TRUE(Form.ScanResultMemo->toPlainText() == FromText(Shown));
    EXPECT_TRUE(Form.TypeLibEdit->property("text").toString() == FromText(Expected.Line));
}

}  // namespace
