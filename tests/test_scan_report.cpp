// What the window reports after a scan beside the two results: the line's length against
// the limits of the commands it goes into, the folders it could not read, the folders
// kept out of the line, and the one announcement that says it all; and that none of it
// covers a control of the form.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "FakeFileSearch.h"
#include "ResultTexts.h"
#include "RunProgram.h"
#include "TempTree.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The controls of the form as designed, and what the window adds.
const char* const KFormControls[] = {"Label1",     "Label2",         "Label3",      "Label4",
                                     "Label5",     "Label6",         "Label7",      "Label8",
                                     "Label9",     "Image1",         "Image2",      "Label10",
                                     "Label11",    "Image3",         "ErrorLabel",  "FolderEdit",
                                     "ScanButton", "ScanResultMemo", "TypeLibEdit", "FilterEdit"};
const char* const KAddedControls[] = {"OptionsButton", "OptionsState", "LengthLabel",
                                      "LengthWarning", "UnreadLabel"};

// The digits of a label's text: the numbers it shows, group separators left out.
std::string Digits(const QString& Text) {
    std::string Result;
    for (const QChar Char : Text)
        if (Char.isDigit()) Result += static_cast<char>(Char.unicode());
    return Result;
}

class ScanReport : public WindowAfterScan {
  protected:
    QLabel* Label(const char* Name) const { return Form.findChild<QLabel*>(Name); }

    // Scans Folder through the window and waits for the scan's end, also when the list
    // stays empty.
    bool Scan(const std::string& Folder) {
        ClickScan(Form, Folder, "");
        return WaitForScanEnd(Form, 20000);
    }
};

// Each new control stays clear of every control of the form, at the design size and
// grown, and inside the window.
TEST_F(ScanReport, NoAddedControlCoversAControlOfTheForm) {
    for (const QSize Size : {QSize(521, 393), QSize(621, 453)}) {
        Form.resize(Size);
        QCoreApplication::processEvents();
        for (const char* Added : KAddedControls) {
            QWidget* New = Form.findChild<QWidget*>(Added);
            ASSERT_NE(New, nullptr) << Added;
            EXPECT_TRUE(Form.rect().contains(New->geometry())) << Added;
            for (const char* Specified : KFormControls) {
                QWidget* Old = Form.findChild<QWidget*>(Specified);
                ASSERT_NE(Old, nullptr) << Specified;
                EXPECT_FALSE(New->geometry().intersects(Old->geometry()))
                    << Added << " covers " << Specified << " at " << Size.width() << "x"
                    << Size.height();
            }
            for (const char* Other : KAddedControls) {
                if (Other == Added) continue;
                EXPECT_FALSE(
                    New->geometry().intersects(Form.findChild<QWidget*>(Other)->geometry()))
                    << Added << " covers " << Other;
            }
        }
    }
}

// Makes folders right below Tree's root so that the line (every folder's path, each
// followed by ';') is exactly Units UTF-16 code units long. Lead starts the first
// folder's name and is LeadUnits long in UTF-16. The root's path is ASCII.
void MakeLineOfLength(const TTempTree& Tree, std::size_t Units, const std::string& Lead = "",
                      std::size_t LeadUnits = 0) {
    const std::size_t Base = Tree.Root().size() + 2;  // the delimiter before a name, ';' after
    const std::size_t MaxName = 200;                  // well within 255 bytes
    const std::size_t Folders = (Units + Base + MaxName - 1) / (Base + MaxName);
    for (std::size_t I = 0; I < Folders; ++I) {
        // The remainder goes to the first folders, one unit each.
        const std::size_t Entry = Units / Folders + (I < Units % Folders ? 1 : 0);
        const std::size_t NameUnits = Entry - Base;
        std::string Name = (I == 0 ? Lead : "") + "n" + std::to_string(1000 + I);
        const std::size_t Used = (I == 0 ? LeadUnits : 0) + 5;
        ASSERT_GE(NameUnits, Used);
        Name.append(NameUnits - Used, 'x');
        Tree.Folder(Name);
    }
}

struct TLengthCase {
    const char* Title;
    std::size_t Units;
    const char* Lead;  // starts the first name
    std::size_t LeadUnits;
    bool Batch;  // past the batch file's limit
    bool Build;  // past MSBuild's
};

class LengthEdges : public ScanReport, public ::testing::WithParamInterface<TLengthCase> {};

// The length shown is the line's in UTF-16 code units, as Windows counts it: a character
// outside the BMP counts two. Past 8,191 a warning tells that a batch command fails, past
// 32,000 that MSBuild does; both name what shortens the line. The warning fits its label.
TEST_P(LengthEdges, LengthAndWarningAtTheLimits) {
    const TLengthCase& Case = GetParam();
    TTempTree Tree;
    MakeLineOfLength(Tree, Case.Units, Case.Lead, Case.LeadUnits);
    ASSERT_TRUE(Scan(Tree.Root()));
    ASSERT_EQ(static_cast<std::size_t>(LibraryLine().size()), Case.Units);
    QLabel* Length = Label("LengthLabel");
    QLabel* Warning = Label("LengthWarning");
    EXPECT_TRUE(Length->isVisible());
    EXPECT_TRUE(Length->text().startsWith(QString::fromUtf8("Длина строки: ")));
    EXPECT_EQ(Digits(Length->text()), std::to_string(Case.Units));
    EXPECT_FALSE(Length->text().contains(QString::fromUtf8("для сборки")));
    EXPECT_EQ(Warning->isVisible(), Case.Batch || Case.Build);
    if (!Warning->isVisible()) return;
    const QString Text = Warning->text();
    EXPECT_EQ(Text.contains("MSBuild"), Case.Build);
    EXPECT_EQ(Text.contains(QString::fromUtf8("пакетном файле")), !Case.Build);
    EXPECT_TRUE(Text.contains(QString::fromUtf8("на всю команду")));
    EXPECT_TRUE(Text.contains(QString::fromUtf8("уже под угрозой")));
    EXPECT_TRUE(Text.contains(QString::fromUtf8("маски файлов")));
    EXPECT_TRUE(Text.contains(QString::fromUtf8("более коротким путём")));
    EXPECT_EQ(Warning->styleSheet(), QStringLiteral("color: #ff0000;"));
    EXPECT_LE(Warning->heightForWidth(Warning->width()), Warning->height()) << "clipped";
}

const char* const KClef = "\xF0\x9D\x84\x9E";  // U+1D11E: four bytes, two UTF-16 units

INSTANTIATE_TEST_SUITE_P(
    Window, LengthEdges,
    ::testing::Values(TLengthCase{"Short", 300, "", 0, false, false},
                      TLengthCase{"BatchLimit", 8191, "", 0, false, false},
                      TLengthCase{"PastBatchLimit", 8192, "", 0, true, false},
                      TLengthCase{"BuildLimit", 32000, "", 0, true, false},
                      TLengthCase{"PastBuildLimit", 32001, "", 0, true, true},
                      TLengthCase{"OutsideBmpAtBatchLimit", 8191, KClef, 2, false, false},
                      TLengthCase{"OutsideBmpPastBatchLimit", 8192, KClef, 2, true, false},
                      TLengthCase{"OutsideBmpPastBuildLimit", 32001, KClef, 2, true, true}),
    [](const ::testing::TestParamInfo<TLengthCase>& Info) { return Info.param.Title; });

// Editing the line is followed once typing pauses: one character more crosses the
// batch limit and raises the warning, taking it away again drops it.
TEST_F(ScanReport, LengthFollowsAnEditAcrossALimit) {
    TTempTree Tree;
    MakeLineOfLength(Tree, 8191);
    ASSERT_TRUE(Scan(Tree.Root()));
    QLabel* Length = Label("LengthLabel");
    QLabel* Warning = Label("LengthWarning");
    ASSERT_EQ(Digits(Length->text()), "8191");
    ASSERT_FALSE(Warning->isVisible());

    Form.TypeLibEdit->setFocus();
    QTest::keyClick(Form.TypeLibEdit, Qt::Key_End);
    QTest::keyClick(Form.TypeLibEdit, Qt::Key_Z);
    // Not on every key: the count waits for the pause.
    EXPECT_EQ(Digits(Length->text()), "8191");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Digits(Length->text()) == "8192"; }, 5000));
    EXPECT_TRUE(Warning->isVisible());
    EXPECT_FALSE(Warning->text().contains("MSBuild"));

    QTest::keyClick(Form.TypeLibEdit, Qt::Key_Backspace);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Digits(Length->text()) == "8191"; }, 5000));
    EXPECT_FALSE(Warning->isVisible());
}

// A scan that reads everything says nothing of unread folders; a scan with a warning
// speaks even when short.
TEST_F(ScanReport, ShortScanSpeaksOnlyWhenThereIsSomethingToHeed) {
    TTempTree Tree;
    MakeLineOfLength(Tree, 100);
    ASSERT_TRUE(Scan(Tree.Root()));
    EXPECT_FALSE(Label("UnreadLabel")->isVisible());
    EXPECT_FALSE(Form.ScanStatus->isVisible());

    TTempTree Long;
    MakeLineOfLength(Long, 32001);
    ASSERT_TRUE(Scan(Long.Root()));
    ASSERT_TRUE(Form.ScanStatus->isVisible());
    const QString Said = Form.ScanStatus->text();
    EXPECT_TRUE(Said.startsWith(QString::fromUtf8("Сканирование завершено.")));
    EXPECT_TRUE(Said.contains(Label("LengthLabel")->text())) << Said.toStdString();
    EXPECT_TRUE(Said.contains(Label("LengthWarning")->text())) << Said.toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form.ScanStatus)->text(QAccessible::Name),
              Said);
}

}  // namespace
