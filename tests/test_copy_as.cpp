// "Копировать как" in the line's context menu, as a user reaches it: the menu key on the
// line, the keys through the menu, the form copied to the clipboard. What is copied must
// be what varnel-line prints for the same folder, filter and options.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "CopyAsMenu.h"
#include "LineForms.h"
#include "OptionsDialog.h"
#include "ResultTexts.h"
#include "RunProgram.h"
#include "TempTree.h"

namespace {

class CopyAs : public WindowAfterScan {
  protected:
    void SetUp() override {
        WindowAfterScan::SetUp();
        for (const char* Folder :
             {"proj/a b", "proj/R&D", "proj/it's", "proj/Модуль", "proj/lib/Win32/Release",
              "proj/lib/Win64/Debug", "proj/lib/Win32/Debug", "proj/.svn/text-base", "proj/app"})
            Tree.Folder(Folder);
    }

    // Opens the line's context menu with the menu key; the menu, or null.
    QMenu* OpenMenu() {
        Form.activateWindow();
        if (!QTest::qWaitForWindowActive(&Form)) return nullptr;
        Form.TypeLibEdit->setFocus();
        // The menu key as the platform hands it on (the X11 and Windows plugins make it
        // a context menu event; the headless one has no keyboard of its own): to the
        // control with the focus, at the caret.
        QWidget* Focused = QApplication::focusWidget();
        if (!Focused) return nullptr;
        QContextMenuEvent Key(QContextMenuEvent::Keyboard, QPoint(4, 4),
                              Focused->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(Focused, &Key);
        QMenu* Menu = nullptr;
        const bool Open = QTest::qWaitFor(
            [&] { return (Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000);
        return Open ? Menu : nullptr;
    }

    // The submenu, the menu's last item, reached by Up and opened by Right with its first
    // item current; or null.
    QMenu* OpenForms(QMenu* Menu) {
        QTest::keyClick(Menu, Qt::Key_Up);
        QTest::keyClick(Menu, Qt::Key_Right);
        QMenu* Forms = Menu->findChild<QMenu*>("CopyAsMenu");
        if (!QTest::qWaitFor([&] { return Forms && Forms->isVisible(); }, 5000)) return nullptr;
        return Forms;
    }

    // Goes down Steps items of the open submenu from its first and takes that one.
    bool Choose(int Steps) {
        QMenu* Menu = OpenMenu();
        if (!Menu) return false;
        QMenu* Forms = OpenForms(Menu);
        if (!Forms) return false;
        for (int Step = 0; Step < Steps; ++Step) QTest::keyClick(Forms, Qt::Key_Down);
        QTest::keyClick(Forms, Qt::Key_Return);
        return QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000);
    }

    // Copies Form by keys: its place in the submenu is its place among the forms.
    QString Copied(TLineForm Wanted) {
        QGuiApplication::clipboard()->clear();
        int Steps = 0;
        while (LineForms()[static_cast<std::size_t>(Steps)] != Wanted) ++Steps;
        if (!Choose(Steps)) return QStringLiteral("(the menu did not open)");
        return QGuiApplication::clipboard()->text();
    }

    QString Printed(std::vector<std::string> Args) {
        Args.push_back(Tree.Path("proj"));
        const TProgramRun Run = RunProgram(VarnelLineProgram(), Args);
        EXPECT_EQ(Run.Exit, 0) << Run.Err;
        return FromText(Run.Out);
    }

    void TurnFoldingOn() {
        QTest::mouseClick(Form.findChild<QPushButton*>("OptionsButton"), Qt::LeftButton);
        TOptionsDialog* Dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (Dialog = Form.findChild<TOptionsDialog*>()) && Dialog->isVisible(); },
            5000));
        QTest::mouseClick(Dialog->FoldPlatformsBox, Qt::LeftButton);
        QTest::mouseClick(Dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Form.findChild<TOptionsDialog*>() == nullptr; }, 5000));
    }

    TTempTree Tree;
};

TEST_F(CopyAs, EveryFormCopiesWhatVarnelLinePrints) {
    ASSERT_TRUE(ScanAndWait(Tree.Path("proj"), ".svn"));
    for (const TLineForm Form : LineForms()) {
        const std::string Name(LineFormName(Form));
        EXPECT_EQ(Copied(Form), Printed({"--filter", ".svn", "--format", Name})) << Name;
    }
}

TEST_F(CopyAs, FoldedInTheWindowAsOnTheCommandLine) {
    TurnFoldingOn();
    ASSERT_TRUE(ScanAndWait(Tree.Path("proj"), ".svn"));
    const QString Line = Printed({"--filter", ".svn", "--fold-platforms"});
    EXPECT_EQ(LibraryLine() + '\n', Line);
    EXPECT_TRUE(Line.contains(QStringLiteral("$(Platform)"))) << ToText(Line);
    // The length counts the folded line.
    EXPECT_TRUE(Form.LengthLabel->text().contains(QString::number(Line.size() - 1)))
        << ToText(Form.LengthLabel->text()) << " / " << Line.size() - 1;
    EXPECT_EQ(Copied(TLineForm::Lazarus),
              Printed({"--filter", ".svn", "--fold-platforms", "--format", "lazarus"}));
    // The list still shows the real folders.
    EXPECT_TRUE(Memo().contains(FromText(Tree.Path("proj/lib/Win64/Debug"))));
}

TEST_F(CopyAs, RelativeToAChosenFolder) {
    const std::string App = Tree.Path("proj/app");
    int Asked = 0;
    Form.CopyAs->SetFolderChooser([&](QWidget*) {
        ++Asked;
        return FromText(App);
    });
    ASSERT_TRUE(ScanAndWait(Tree.Path("proj"), ".svn"));
    // After the forms and a separator: the folder to count from.
    ASSERT_TRUE(Choose(static_cast<int>(LineForms().size())));
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Form.CopyAs->RelativeTo(), App);
    EXPECT_EQ(Copied(TLineForm::Dproj),
              Printed({"--filter", ".svn", "--relative-to", App, "--format", "dproj"}));
    // Chosen again, it is given up.
    ASSERT_TRUE(Choose(static_cast<int>(LineForms().size())));
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Form.CopyAs->RelativeTo(), "");
    EXPECT_EQ(Copied(TLineForm::Dproj), Printed({"--filter", ".svn", "--format", "dproj"}));
}

// A screen reader meets the submenu's items by their names, and the submenu itself by its
// own; before a scan there is nothing to copy.
TEST_F(CopyAs, NamedForScreenReadersAndOffBeforeAScan) {
    QMenu* Menu = OpenMenu();
    ASSERT_NE(Menu, nullptr);
    QMenu* Forms = Menu->findChild<QMenu*>("CopyAsMenu");
    ASSERT_NE(Forms, nullptr);
    EXPECT_FALSE(Forms->isEnabled());
    QAccessibleInterface* Shown = QAccessible::queryAccessibleInterface(Menu);
    ASSERT_NE(Shown, nullptr);
    QStringList Names;
    for (int I = 0; I < Shown->childCount(); ++I) Names << Shown->child(I)->text(QAccessible::Name);
    EXPECT_TRUE(Names.contains(QString::fromUtf8("Копировать как"))) << ToText(Names.join('|'));
    QTest::keyClick(Menu, Qt::Key_Escape);

    ASSERT_TRUE(ScanAndWait(Tree.Path("proj"), ".svn"));
    Menu = OpenMenu();
    ASSERT_NE(Menu, nullptr);
    Forms = OpenForms(Menu);
    ASSERT_NE(Forms, nullptr);
    QAccessibleInterface* List = QAccessible::queryAccessibleInterface(Forms);
    ASSERT_NE(List, nullptr);
    Names.clear();
    for (int I = 0; I < List->childCount(); ++I) Names << List->child(I)->text(QAccessible::Name);
    EXPECT_TRUE(Names.contains(QString::fromUtf8("Путь проекта .dproj (dproj)")))
        << ToText(Names.join('|'));
    EXPECT_TRUE(Names.contains(QString::fromUtf8("Относительно папки…")))
        << ToText(Names.join('|'));
    QTest::keyClick(Forms, Qt::Key_Escape);
    QTest::keyClick(Menu, Qt::Key_Escape);
}

}  // namespace
