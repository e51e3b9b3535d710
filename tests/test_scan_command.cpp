// The Scan command end to end: real window, real clicks, headless.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

#include "ClickScan.h"
#include "ExceptionBox.h"
#include "FakeFileSearch.h"
#include "FilterText.h"
#include "ScanHelpers.h"
#include "TempTree.h"
#include "TextBoundary.h"
#include "Unit1.h"

namespace {

class ScanCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        Form.Shaker().setProperty("DelayTime", 1);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    // Clicks Scan and waits until the scan, if one started, has ended.
    void Scan(const std::string& Folder, const std::string& Filter = "") {
        ClickScan(Form, Folder, Filter);
        EXPECT_TRUE(WaitForScanEnd(Form, 20000));
    }

    TStringList MemoLines() const {
        TStringList Lines;
        const QString Text = Form.ScanResultMemo->toPlainText();
        if (Text.isEmpty()) return Lines;
        for (const QString& Line : Text.split('\n')) Lines.push_back(ToText(Line));
        return Lines;
    }
    std::string LibraryLine() const {
        return ToText(Form.TypeLibEdit->property("text").toString());
    }

    TMainForm Form;
};

// The delivery order of the file system is fixed here, so the output is exact.
TEST_F(ScanCommand, RoadOfOneClick) {
    TFakeFileSearch Fake;
    Fake.Folder("proj/.svn/text-base");
    Fake.Folder("proj/Lib/Sub");
    TFileSearchOverride Use(Fake);
    Scan("proj", ".svn");
    const std::string Sub = NativePath("proj/Lib/Sub");
    const std::string Lib = NativePath("proj/Lib");
    EXPECT_EQ(MemoLines(), (TStringList{Sub, Lib}));
    EXPECT_EQ(LibraryLine(), Sub + ";" + Lib + ";");
    EXPECT_FALSE(Form.ErrorLabel->isVisible());
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
}

// A folder whose name ends in a blank; Windows drops trailing blanks from every name it
// creates, so there the fixture's folder has none.
#ifdef _WIN32
const char* const KTrail = "trail";
#else
const char* const KTrail = "trail ";
#endif

class ScanCommandOnTree : public ScanCommand {
  protected:
    void SetUp() override {
        ScanCommand::SetUp();
        for (const char* Folder :
             {"proj/.svn/text-base", "proj/Lib/Sub", "proj/Lib/.svn", "proj/Папка/Вложенная"})
            Tree.Folder(Folder);
        Tree.Folder(std::string("proj/") + KTrail);
    }
    std::string Proj() const { return Tree.Path("proj"); }
    TStringList Relative(const TStringList& Lines) const { return RelativeSorted(Lines, Proj()); }

    TTempTree Tree;
};

struct TFilterCase {
    const char* Title;
    const char* Filter;
    TStringList Kept;
};

void PrintTo(const TFilterCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class ScanCommandFilters : public ScanCommandOnTree,
                           public ::testing::WithParamInterface<TFilterCase> {};

TEST_P(ScanCommandFilters, KeepOnlyPathsWithoutAnItem) {
    Scan(Proj(), GetParam().Filter);
    const TStringList Lines = MemoLines();
    EXPECT_EQ(Relative(Lines), GetParam().Kept);
    EXPECT_TRUE(IsPostOrder(Lines));
    // The line holds the same folders in the same order, each closed by ";", but for the
    // one whose name ends in a blank: trimmed, its entry would name another folder.
    std::string Expected;
    for (const std::string& Line : Lines)
        if (Line.back() != ' ') Expected += Line + ";";
    EXPECT_EQ(LibraryLine(), Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanCommandFilters,
    ::testing::Values(TFilterCase{"WorkingCopyDropped",
                                  ".svn",
                                  {"Lib", "Lib/Sub", KTrail, "Папка", "Папка/Вложенная"}},
                      TFilterCase{"CaseSensitive",
                                  ".SVN",
                                  {".svn", ".svn/text-base", "Lib", "Lib/.svn", "Lib/Sub", KTrail,
                                   "Папка", "Папка/Вложенная"}},
                      TFilterCase{"EmptyFilterKeepsAll",
                                  "",
                                  {".svn", ".svn/text-base", "Lib", "Lib/.svn", "Lib/Sub", KTrail,
                                   "Папка", "Папка/Вложенная"}},
                      TFilterCase{"OnlyCommasKeepAll",
                                  ",,",
                                  {".svn", ".svn/text-base", "Lib", "Lib/.svn", "Lib/Sub", KTrail,
                                   "Папка", "Папка/Вложенная"}},
                      TFilterCase{"CyrillicItem", ".svn,Папка", {"Lib", "Lib/Sub", KTrail}},
                      TFilterCase{"SpaceBeforeItemIsPartOfIt",
                                  ".svn, Lib",
                                  {"Lib", "Lib/Sub", KTrail, "Папка", "Папка/Вложенная"}},
                      TFilterCase{"TrailingComma",
                                  "Lib,",
                                  {".svn", ".svn/text-base", KTrail, "Папка", "Папка/Вложенная"}},
                      TFilterCase{"TypedFolderItselfMatches", "proj", {}}),
    [](const ::testing::TestParamInfo<TFilterCase>& Info) { return Info.param.Title; });

TEST_F(ScanCommandOnTree, MemoListsAFolderEndingInABlankTheLineLeavesOut) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows holds no name that ends in a blank";
#endif
    Scan(Proj(), ".svn,Lib,Папка");
    EXPECT_EQ(MemoLines(), TStringList{Tree.Path("proj/trail ")});
    EXPECT_EQ(LibraryLine(), "");
}

TEST_F(ScanCommandOnTree, TrailingDelimiterGivesTheSameLines) {
    Scan(Proj(), ".svn");
    const TStringList Without = MemoLines();
    Scan(Proj() + PathDelim, ".svn");
    EXPECT_EQ(MemoLines(), Without);
}

TEST_F(ScanCommandOnTree, EveryScanReplacesTheResults) {
    Scan(Proj());
    Scan(Tree.Path("proj/Lib"));
    EXPECT_EQ(RelativeSorted(MemoLines(), Tree.Path("proj/Lib")), (TStringList{".svn", "Sub"}));
    Scan(Tree.Path("proj/Lib/Sub"));
    EXPECT_TRUE(MemoLines().empty());
    EXPECT_EQ(LibraryLine(), "");
}

TEST_F(ScanCommandOnTree, LongLibraryLineIsNotCut) {
    const std::string Name(60, 'n');
    for (int I = 0; I < 700; ++I) Tree.Folder("big/" + Name + std::to_string(I));
    Scan(Tree.Path("big"));
    const std::string Line = LibraryLine();
    EXPECT_GT(Line.size(), 32767u);
    EXPECT_EQ(MemoLines().size(), 700u);
    std::string Expected;
    for (const std::string& Path : MemoLines()) Expected += Path + ";";
    EXPECT_EQ(Line, Expected);
}

TEST_F(ScanCommand, InputFieldsTakeLongTexts) {
    const QString Long(40000, QChar('x'));
    for (QWidget* Edit :
         {static_cast<QWidget*>(Form.FolderEdit), static_cast<QWidget*>(Form.FilterEdit),
          static_cast<QWidget*>(Form.TypeLibEdit)}) {
        Edit->setProperty("text", Long);
        EXPECT_EQ(Edit->property("text").toString().size(), Long.size())
            << Edit->objectName().toStdString();
    }
}

struct TMissingCase {
    const char* Title;
    const char* Rel;  // below the tree; null for the empty text
};

void PrintTo(const TMissingCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class FailedCheck : public ScanCommandOnTree, public ::testing::WithParamInterface<TMissingCase> {};

TEST_P(FailedCheck, ShowsTheNoticeShakesAndKeepsTheResults) {
    Tree.File("plain.txt");
    Scan(Proj(), ".svn");
    const TStringList Before = MemoLines();
    const std::string LineBefore = LibraryLine();
    ASSERT_FALSE(Before.empty());
    const QPoint Start = Form.pos();
    bool EnabledDuringShake = true;
    QTimer::singleShot(0, &Form, [&] { EnabledDuringShake = Form.ScanButton->isEnabled(); });

    Scan(GetParam().Rel ? Tree.Path(GetParam().Rel) : "", ".svn");

    EXPECT_TRUE(Form.ErrorLabel->isVisible());
    EXPECT_TRUE(Form.Timer->isActive());
    EXPECT_FALSE(EnabledDuringShake);
    EXPECT_TRUE(Form.ScanButton->isEnabled());
    EXPECT_EQ(Form.pos(), Start);
    EXPECT_EQ(MemoLines(), Before);
    EXPECT_EQ(LibraryLine(), LineBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedCheck,
                         ::testing::Values(TMissingCase{"EmptyText", nullptr},
                                           TMissingCase{"MissingFolder", "nowhere"},
                                           TMissingCase{"PlainFile", "plain.txt"}),
                         [](const ::testing::TestParamInfo<TMissingCase>& Info) {
                             return Info.param.Title;
                         });

TEST_F(ScanCommandOnTree, NoticeIsHiddenAtStartAndASuccessDoesNotHideIt) {
    EXPECT_FALSE(Form.ErrorLabel->isVisible());
    EXPECT_FALSE(Form.Timer->isActive());
    Scan(Tree.Path("missing"));
    Scan(Proj());
    EXPECT_TRUE(Form.ErrorLabel->isVisible());
    EXPECT_FALSE(MemoLines().empty());
}

TEST_F(ScanCommand, NoticeGoesThreeSecondsAfterTheFirstOfTwoFailures) {
    QElapsedTimer Clock;
    Clock.start();
    Scan("");
    QTest::qWait(1000);
    Scan("");
    // The second failure did not restart the period (a restart would leave about 3000 ms,
    // give or take the 5% a coarse timer may shift).
    EXPECT_LT(Form.Timer->remainingTime(), 2500);
    EXPECT_TRUE(Form.ErrorLabel->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form.ErrorLabel->isVisible(); }, 5000));
    // Hidden by the first period's tick, then the timer stays off.
    EXPECT_GE(Clock.elapsed(), 2700);
    EXPECT_FALSE(Form.Timer->isActive());
}

TEST_F(ScanCommand, ExceptionIsShownAndTheWindowGoesOn) {
    TFakeFileSearch Fake;
    Fake.Folder("proj/a/b");
    Fake.Folder("proj/c");
    {
        TFileSearchOverride Use(Fake);
        Scan("proj");
        ASSERT_EQ(MemoLines().size(), 3u);
        Fake.ThrowAtFetch("proj/a", 2);
        Scan("proj");
    }
    QMessageBox* Box = WaitForExceptionBox();
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->windowTitle(), "Varnel");
    EXPECT_EQ(Box->text(), "injected fault in " + FromText(NativePath("proj/a/")));
    // The failed scan released its enumerations and left the earlier results alone.
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
    EXPECT_EQ(MemoLines().size(), 3u);
    EXPECT_TRUE(Form.ScanButton->isEnabled());
    Box->close();
    QCoreApplication::processEvents();
}

// A NUL pasted into the folder field names no folder: the notice and the shake, as for a
// missing folder, not a scan that opens the typed folder again and again.
TEST_F(ScanCommandOnTree, FolderTextHoldingANulIsNoFolder) {
    Scan(Proj(), ".svn");
    const TStringList Before = MemoLines();
    ASSERT_FALSE(Before.empty());
    const QPoint Start = Form.pos();
    bool EnabledDuringShake = true;
    QTimer::singleShot(0, &Form, [&] { EnabledDuringShake = Form.ScanButton->isEnabled(); });

    Scan(Proj() + std::string(1, '\0'), ".svn");

    ASSERT_TRUE(Form.FolderEdit->text().contains(QChar(u'\0')));  // the field kept it
    EXPECT_TRUE(Form.ErrorLabel->isVisible());
    EXPECT_FALSE(EnabledDuringShake);
    EXPECT_EQ(Form.pos(), Start);
    EXPECT_EQ(MemoLines(), Before);
}

}  // namespace

namespace {

// The keyboard road to the button: Tab from the folder field, as a user would.
class ScanFromTheKeyboard : public ScanCommandOnTree {
  protected:
    void SetUp() override {
        ScanCommandOnTree::SetUp();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        Form.FolderEdit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Form.FolderEdit, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Form.ScanButton);
    }
    // Presses Key on the focused control and waits until a scan it started has ended.
    void Press(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Key, Mods);
        EXPECT_TRUE(WaitForScanEnd(Form, 20000));
    }
};

struct TPressCase {
    const char* Title;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
};

void PrintTo(const TPressCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class KeyOnTheButton : public ScanFromTheKeyboard,
                       public ::testing::WithParamInterface<TPressCase> {};

TEST_P(KeyOnTheButton, Scans) {
    Form.FolderEdit->setText(FromText(Proj()));
    Press(GetParam().Key, GetParam().Mods);
    EXPECT_EQ(Relative(MemoLines()).size(), 8u);
    EXPECT_FALSE(LibraryLine().empty());
    EXPECT_EQ(QApplication::focusWidget(), Form.ScanButton);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnTheButton,
                         ::testing::Values(TPressCase{"Space", Qt::Key_Space, Qt::NoModifier},
                                           TPressCase{"Return", Qt::Key_Return, Qt::NoModifier},
                                           TPressCase{"Enter", Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const ::testing::TestParamInfo<TPressCase>& Info) {
                             return Info.param.Title;
                         });

// Disabling the focused button during the shake sends the focus on to the list; it
// must come back, or the next key lands in the list.
TEST_F(ScanFromTheKeyboard, FocusComesBackToTheButtonAfterTheShake) {
    Form.FolderEdit->setText(FromText(Tree.Path("nowhere")));
    const QPoint Start = Form.pos();
    Press(Qt::Key_Space);
    EXPECT_TRUE(Form.ErrorLabel->isVisible());
    EXPECT_EQ(Form.pos(), Start);
    EXPECT_EQ(QApplication::focusWidget(), Form.ScanButton);
    Press(Qt::Key_Space);
    Press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Form.ScanButton);
    EXPECT_TRUE(Form.ScanResultMemo->toPlainText().isEmpty());
    // Once the folder exists, the next Space scans it.
    Form.FolderEdit->setText(FromText(Proj()));
    Press(Qt::Key_Space);
    EXPECT_FALSE(MemoLines().empty());
}

// The platform's edit shows the start of a text it is given, caret at the beginning.
TEST_F(ScanCommandOnTree, LineShowsItsStartAfterAScan) {
    const std::string Name(60, 'n');
    for (int I = 0; I < 50; ++I) Tree.Folder("big/" + Name + std::to_string(I));
    Scan(Tree.Path("big"));
    auto* Line = Form.TypeLibEdit;
    ASSERT_GT(Line->text().size(), 3000);
    EXPECT_EQ(Line->cursorPosition(), 0);
    EXPECT_FALSE(Line->hasSelectedText());
    const QPoint LeftEnd(Line->cursorRect().left() + 1, Line->height() / 2);
    EXPECT_EQ(Line->cursorPositionAt(LeftEnd), 0);
    EXPECT_LT(Line->cursorRect().left(), 6);
}

// A precise timer never fires early; a coarse one may fire up to 5% (150 ms) early.
TEST_F(ScanCommand, NoticeGoesNoEarlierThanThreeSecondsAfterTheClick) {
    EXPECT_EQ(Form.Timer->timerType(), Qt::PreciseTimer);
    QElapsedTimer Clock;
    Clock.start();
    Scan("");
    ASSERT_TRUE(Form.ErrorLabel->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form.ErrorLabel->isVisible(); }, 5000));
    EXPECT_GE(Clock.elapsed(), 3000);
}

}  // namespace
