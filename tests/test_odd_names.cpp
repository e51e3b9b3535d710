// Folder names the list must show so that they still name their folder: bytes that are
// not UTF-8, and no-break spaces through the clipboard.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "FakeFileSearch.h"
#include "ResultTexts.h"
#include "TempTree.h"

namespace {

using OddNames = WindowAfterScan;

#ifndef _WIN32
// Linux allows any bytes in a name. Such a folder has no text that names it: it stays out
// of the line, and the list shows its odd bytes as \xHH with a notice, so two of them
// never look the same.
TEST_F(OddNames, NameThatIsNotUtf8IsEscapedInTheListAndLeftOutOfTheLine) {
    TTempTree Tree;
    Tree.Folder("proj/caf\xE9");
    Tree.Folder("proj/caf\xE8");
    Tree.Folder("proj/back\\slash\xFF");
    ASSERT_TRUE(ScanAndWait(Tree.Path("proj")));
    QStringList Lines = Memo().split('\n');
    Lines.sort();
    const QString Notice = QString::fromUtf8(NotInLineNotice);
    EXPECT_EQ(Lines, (QStringList{FromText(Tree.Path("proj/back\\\\slash\\xFF")) + Notice,
                                  FromText(Tree.Path("proj/caf\\xE8")) + Notice,
                                  FromText(Tree.Path("proj/caf\\xE9")) + Notice}));
    EXPECT_FALSE(Memo().contains(QChar::ReplacementCharacter));
    EXPECT_EQ(LibraryLine(), "");
}

TEST_F(OddNames, OnlyTheOddFolderIsMarked) {
    TTempTree Tree;
    Tree.Folder("proj/caf\xE9");
    Tree.Folder("proj/Папка");
    ASSERT_TRUE(ScanAndWait(Tree.Path("proj")));
    QStringList Lines = Memo().split('\n');
    Lines.sort();
    EXPECT_EQ(Lines, (QStringList{
                         FromText(Tree.Path("proj/caf\\xE9")) + QString::fromUtf8(NotInLineNotice),
                         FromText(Tree.Path("proj/Папка"))}));
    EXPECT_EQ(LibraryLine(), FromText(Tree.Path("proj/Папка") + ";"));
}
#endif

// A folder typed (or dropped) with an unpaired surrogate in its name, as NTFS allows, still
// names its folder: the layer gets the name in the form it turns back into the same
// UTF-16, and its subfolder is listed, escaped and left out of the line like any name
// with no UTF-8 form.
TEST_F(OddNames, TypedNameWithAnUnpairedSurrogateNamesItsFolder) {
    TFakeFileSearch Layer;
    const std::string Folder = NativePath("/t/s\xED\xA0\x80");  // U+D800 alone
    Layer.Folder("/t/s\xED\xA0\x80/in");
    const TFileSearchOverride Using(Layer);
    Form.FolderEdit->setText(FromText(NativePath("/t/s")) + QChar(0xD800));
    QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Memo().isEmpty(); }, 10000));
    EXPECT_FALSE(Form.ErrorLabel->isVisible());
    const std::string In = Folder + PathDelim + "in";
    EXPECT_EQ(Memo(), FromText(ShownPath(In)) + QString::fromUtf8(NotInLineNotice));
    EXPECT_EQ(LibraryLine(), "");
}

// QPlainTextEdit's own copy turns U+00A0 into a plain space; the list copies what it shows.
TEST_F(OddNames, NoBreakSpaceSurvivesCopyingFromTheList) {
    TTempTree Tree;
    const std::string Name =
        "proj/a\xC2\xA0"
        "b";
    Tree.Folder(Name + "/c");
    ASSERT_TRUE(ScanAndWait(Tree.Path("proj")));
    QGuiApplication::clipboard()->clear();

    Form.ScanResultMemo->setFocus();
    QTest::keyClick(Form.ScanResultMemo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Form.ScanResultMemo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              FromText(Tree.Path(Name + "/c") + "\n" + Tree.Path(Name)));

    // Part of one line, by the keyboard: the end of the last line.
    QTest::keyClick(Form.ScanResultMemo, Qt::Key_End, Qt::ControlModifier);
    for (int I = 0; I < 3; ++I)
        QTest::keyClick(Form.ScanResultMemo, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(Form.ScanResultMemo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("a\xC2\xA0"
                                                                      "b"));

    // The line keeps it too.
    Form.TypeLibEdit->setFocus();
    QTest::keyClick(Form.TypeLibEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Form.TypeLibEdit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              FromText(Tree.Path(Name + "/c") + ";" + Tree.Path(Name) + ";"));
}

}  // namespace
