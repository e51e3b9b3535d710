// One word rule for paths in every edit of the window: the table below says, for a text
// and a caret, which word a screen reader reads there and a double click selects, and
// where Ctrl+Right and Ctrl+Left stop. Each row is driven through real keys and a real
// double click on the folder field, the filter field and the library path line, and
// through each control's accessible interface (the list's too).

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "Unit1.h"

namespace {

struct TWordRow {
    const char* Text;  // UTF-8
    int Caret;
    const char* Word;  // read at the caret, selected by a double click on its character
    int Next;          // where Ctrl+Right stops
    int Previous;      // where Ctrl+Left stops
};

// Separators: blanks (the no-break space too), '\', '/', ';' and ','. A run of them is
// one item.
const TWordRow KRows[] = {
    // C : \ s r c \ m y - l  i  b  ;
    // 0 1 2 3 4 5 6 7 8 9 10 11 12 13
    {"C:\\src\\my-lib;", 0, "C:", 3, 0},
    {"C:\\src\\my-lib;", 1, "C:", 3, 0},
    {"C:\\src\\my-lib;", 2, "\\", 3, 0},
    {"C:\\src\\my-lib;", 7, "my-lib", 14, 3},
    {"C:\\src\\my-lib;", 9, "my-lib", 14, 7},
    {"C:\\src\\my-lib;", 13, ";", 14, 7},
    {"C:\\src\\my-lib;", 14, ";", 14, 7},
    // / h o m e / u / M y _  P  r  o  j  e  c  t  s  /  .  s  v  n  /
    // 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24
    {"/home/u/My Projects/.svn/", 9, "My", 11, 8},
    {"/home/u/My Projects/.svn/", 10, " ", 11, 8},
    {"/home/u/My Projects/.svn/", 12, "Projects", 20, 11},
    {"/home/u/My Projects/.svn/", 21, ".svn", 25, 20},
    // D : \ l i b \ v 1 . 2  ;  ;  ;  E  :  \  x
    // 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17
    {"D:\\lib\\v1.2;;;E:\\x", 8, "v1.2", 14, 7},
    {"D:\\lib\\v1.2;;;E:\\x", 12, ";;;", 14, 7},
    {"D:\\lib\\v1.2;;;E:\\x", 17, "x", 18, 14},
    {"a, b", 1, ", ", 3, 0},
    {"Папка\u00a0x", 2, "Папка", 6, 0},
    {"Папка\u00a0x", 5, "\u00a0", 6, 0},
    {"  ;\\C:\\src", 0, "  ;\\", 4, 0},
    {"", 0, "", 0, 0},
};

class PathWords : public ::testing::Test {
  protected:
    void SetUp() override {
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    std::vector<std::pair<const char*, QWidget*>> Edits() {
        return {{"FolderEdit", Form.FolderEdit},
                {"FilterEdit", Form.FilterEdit},
                {"TypeLibEdit", Form.TypeLibEdit}};
    }

    static void Give(QWidget* Edit, const QString& Text, int Caret) {
        Edit->setProperty("text", Text);
        Edit->setProperty("cursorPosition", Caret);
    }
    static int Caret(QWidget* Edit) { return Edit->property("cursorPosition").toInt(); }
    static QString Selected(QWidget* Edit) { return Edit->property("selectedText").toString(); }
    static QString Text(QWidget* Edit) { return Edit->property("text").toString(); }

    TMainForm Form;
};

TEST_F(PathWords, KeysStopWhereTheTableSays) {
    for (const auto& [Name, Edit] : Edits()) {
        Edit->setFocus();
        for (const TWordRow& Row : KRows) {
            const QString Whole = QString::fromUtf8(Row.Text);
            SCOPED_TRACE(std::string(Name) + ": \"" + Row.Text + "\" at " +
                         std::to_string(Row.Caret));
            Give(Edit, Whole, Row.Caret);
            QTest::keyClick(Edit, Qt::Key_Right, Qt::ControlModifier);
            EXPECT_EQ(Caret(Edit), Row.Next) << "Ctrl+Right";
            Give(Edit, Whole, Row.Caret);
            QTest::keyClick(Edit, Qt::Key_Left, Qt::ControlModifier);
            EXPECT_EQ(Caret(Edit), Row.Previous) << "Ctrl+Left";

            Give(Edit, Whole, Row.Caret);
            QTest::keyClick(Edit, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(Selected(Edit), Whole.mid(Row.Caret, Row.Next - Row.Caret))
                << "Ctrl+Shift+Right";
            EXPECT_EQ(Caret(Edit), Row.Next) << "Ctrl+Shift+Right";
            Give(Edit, Whole, Row.Caret);
            QTest::keyClick(Edit, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(Selected(Edit), Whole.mid(Row.Previous, Row.Caret - Row.Previous))
                << "Ctrl+Shift+Left";
            EXPECT_EQ(Caret(Edit), Row.Previous) << "Ctrl+Shift+Left";

            Give(Edit, Whole, Row.Caret);
            QTest::keyClick(Edit, Qt::Key_Delete, Qt::ControlModifier);
            EXPECT_EQ(Text(Edit), Whole.left(Row.Caret) + Whole.mid(Row.Next)) << "Ctrl+Delete";
            Give(Edit, Whole, Row.Caret);
            QTest::keyClick(Edit, Qt::Key_Backspace, Qt::ControlModifier);
            EXPECT_EQ(Text(Edit), Whole.left(Row.Previous) + Whole.mid(Row.Caret))
                << "Ctrl+Backspace";
        }
    }
}

TEST_F(PathWords, DoubleClickSelectsTheWordAndTripleClickAll) {
    for (const auto& [Name, Edit] : Edits()) {
        QAccessibleTextInterface* Accessible =
            QAccessible::queryAccessibleInterface(Edit)->textInterface();
        for (const TWordRow& Row : KRows) {
            const QString Whole = QString::fromUtf8(Row.Text);
            // A click lands on a character: none stands at the end.
            if (Row.Caret >= Whole.size()) continue;
            SCOPED_TRACE(std::string(Name) + ": \"" + Row.Text + "\" at " +
                         std::to_string(Row.Caret));
            Give(Edit, Whole, 0);
            const QRect Box = Accessible->characterRect(Row.Caret);
            ASSERT_FALSE(Box.isEmpty());
            const QPoint On = Edit->mapFromGlobal(Box.center());
            QTest::mouseDClick(Edit, Qt::LeftButton, Qt::NoModifier, On);
            EXPECT_EQ(Selected(Edit), QString::fromUtf8(Row.Word));
            // A third click soon after, at the same place.
            QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, On);
            EXPECT_EQ(Selected(Edit), Whole);
        }
    }
}

// The third press selects everything only soon after the double click and where it was:
// one past the double-click interval, or a drag distance away, is a press of its own,
// which leaves no selection; so is a fourth press.
TEST_F(PathWords, AThirdPressLateOrAwayIsAPressOfItsOwn) {
    const QString Whole = QStringLiteral("C:\\src\\my-lib;D:\\x");
    for (const auto& [Name, Edit] : Edits()) {
        SCOPED_TRACE(Name);
        QAccessibleTextInterface* Accessible =
            QAccessible::queryAccessibleInterface(Edit)->textInterface();
        Give(Edit, Whole, 0);
        const QPoint On = Edit->mapFromGlobal(Accessible->characterRect(4).center());
        const QPoint Away = On + QPoint(QApplication::startDragDistance(), 0);
        const auto DoubleClick = [&] {
            QTest::mouseDClick(Edit, Qt::LeftButton, Qt::NoModifier, On);
            EXPECT_EQ(Selected(Edit), QStringLiteral("src"));
        };
        DoubleClick();
        QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, Away);
        EXPECT_EQ(Selected(Edit), QString());

        DoubleClick();
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, On);
        EXPECT_EQ(Selected(Edit), QString());

        DoubleClick();
        QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, On);
        EXPECT_EQ(Selected(Edit), Whole);
        QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, On);
        EXPECT_EQ(Selected(Edit), QString());
    }
}

TEST_F(PathWords, ScreenReadersReadTheWordOfTheTable) {
    std::vector<std::pair<const char*, QWidget*>> Controls = Edits();
    Controls.emplace_back("ScanResultMemo", Form.ScanResultMemo);
    for (const auto& [Name, Control] : Controls) {
        QAccessibleTextInterface* Accessible =
            QAccessible::queryAccessibleInterface(Control)->textInterface();
        for (const TWordRow& Row : KRows) {
            const QString Whole = QString::fromUtf8(Row.Text);
            SCOPED_TRACE(std::string(Name) + ": \"" + Row.Text + "\" at " +
                         std::to_string(Row.Caret));
            if (Control == Form.ScanResultMemo)
                Form.ScanResultMemo->setPlainText(Whole);
            else
                Give(Control, Whole, Row.Caret);
            int Start = -1;
            int End = -1;
            const QString Word =
                Accessible->textAtOffset(Row.Caret, QAccessible::WordBoundary, &Start, &End);
            EXPECT_EQ(Word, QString::fromUtf8(Row.Word));
            EXPECT_EQ(Whole.mid(Start, End - Start), Word);
            // The word after the caret's starts where Ctrl+Right stops, unless the caret
            // is on a separator run, which Ctrl+Right crosses to the word after it.
            Accessible->textAfterOffset(Row.Caret, QAccessible::WordBoundary, &Start, &End);
            EXPECT_TRUE(Start == Row.Next || End == Row.Next) << "after: " << Start << ".." << End;
        }
    }
}

}  // namespace
