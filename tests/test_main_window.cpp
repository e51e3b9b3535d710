// The main window as the user meets it: layout, anchors, tab order, texts, pictures,
// start state, and the application object's answer to an escaped exception.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "Application.h"
#include "ExceptionBox.h"
#include "UnderWine.h"
#include "Unit1.h"

namespace {

struct TPlacement {
    const char* Name;
    QRect Design;
    QRect Grown;  // after the window grew by 100 x 60
};

void PrintTo(const TPlacement& Case, std::ostream* Out) {
    *Out << Case.Name;
}

const TPlacement KPlacements[] = {
    {"Label1", {8, 232, 111, 13}, {8, 232, 111, 13}},
    {"Label2", {8, 176, 118, 13}, {8, 176, 118, 13}},
    {"Label3", {8, 96, 42, 13}, {8, 96, 42, 13}},
    {"Label4", {312, 110, 137, 33}, {412, 110, 137, 33}},
    {"Label5", {8, 134, 125, 11}, {8, 134, 125, 11}},
    {"Label6", {8, 8, 337, 13}, {8, 8, 337, 13}},
    {"Label7", {8, 24, 216, 11}, {8, 24, 216, 11}},
    {"Label8", {8, 48, 105, 13}, {8, 48, 105, 13}},
    {"Label9", {312, 190, 163, 33}, {412, 190, 163, 33}},
    {"Image1", {312, 248, 200, 131}, {412, 248, 200, 131}},
    {"Image2", {392, 228, 16, 16}, {492, 228, 16, 16}},
    {"Label10", {312, 150, 145, 22}, {412, 150, 145, 22}},
    {"Label11", {8, 380, 166, 11}, {8, 440, 166, 11}},
    {"Image3", {296, 66, 16, 16}, {396, 66, 16, 16}},
    {"ErrorLabel", {8, 86, 231, 11}, {8, 86, 231, 11}},
    {"FolderEdit", {8, 64, 289, 21}, {8, 64, 389, 21}},
    {"ScanButton", {311, 63, 82, 23}, {411, 63, 82, 23}},
    {"ScanResultMemo", {8, 248, 289, 129}, {8, 248, 389, 189}},
    {"TypeLibEdit", {8, 192, 289, 21}, {8, 192, 389, 21}},
    {"FilterEdit", {8, 112, 289, 21}, {8, 112, 389, 21}},
};

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }
    QWidget* Control(const char* Name) const { return Form.findChild<QWidget*>(Name); }

    TMainForm Form;
};

class Placement : public MainWindow, public ::testing::WithParamInterface<TPlacement> {};

TEST_P(Placement, AtDesignSizeAndAfterGrowing) {
    QWidget* Widget = Control(GetParam().Name);
    ASSERT_NE(Widget, nullptr);
    EXPECT_EQ(Widget->geometry(), GetParam().Design);
    Form.resize(Form.width() + 100, Form.height() + 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(Widget->geometry(), GetParam().Grown);
    Form.resize(521, 393);
    QCoreApplication::processEvents();
    EXPECT_EQ(Widget->geometry(), GetParam().Design);
}

INSTANTIATE_TEST_SUITE_P(Controls, Placement, ::testing::ValuesIn(KPlacements),
                         [](const ::testing::TestParamInfo<TPlacement>& Info) {
                             return Info.param.Name;
                         });

TEST_F(MainWindow, StartsEmptyCentredAndQuiet) {
    EXPECT_EQ(Form.windowTitle(), "Varnel");
    EXPECT_EQ(Form.size(), QSize(521, 393));
    EXPECT_TRUE(Form.FolderEdit->text().isEmpty());
    EXPECT_TRUE(Form.FilterEdit->text().isEmpty());
    EXPECT_TRUE(Form.TypeLibEdit->property("text").toString().isEmpty());
    EXPECT_TRUE(Form.ScanResultMemo->toPlainText().isEmpty());
    EXPECT_FALSE(Form.ErrorLabel->isVisible());
    EXPECT_FALSE(Form.Timer->isActive());
    EXPECT_EQ(Form.Timer->interval(), 3000);
}

// The frame, not only the client area, is centred: its centre is within the rounding of
// an odd size from the screen's.
TEST_F(MainWindow, FrameIsCentredOnTheScreen) {
    const QRect Screen = Form.screen()->availableGeometry();
    const QRect Frame = Form.frameGeometry();
    EXPECT_LE(std::abs((Frame.left() - Screen.left()) - (Screen.right() - Frame.right())), 1);
    EXPECT_LE(std::abs((Frame.top() - Screen.top()) - (Screen.bottom() - Frame.bottom())), 1);
}

TEST_F(MainWindow, TabKeyWalksTheFieldsInOrder) {
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    Form.FolderEdit->setFocus();
    std::vector<QString> Chain;
    for (int I = 0; I < 6; ++I) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        Chain.push_back(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The options button comes after the form's own fields, whose order stays.
    EXPECT_EQ(Chain, (std::vector<QString>{"FolderEdit", "ScanButton", "ScanResultMemo",
                                           "TypeLibEdit", "FilterEdit", "OptionsButton"}));
    EXPECT_EQ(QApplication::focusWidget(), Form.FolderEdit);
}

TEST_F(MainWindow, TextsAsWritten) {
    const std::pair<const char*, const char*> Texts[] = {
        {"Label1", "Были найдены папки:"},
        {"Label2", "Delphi Type Library код:"},
        {"Label3", "Фильтр:"},
        {"Label4", "Если в пути встретиться эта комбинация, то такой путь не попадет в результат."},
        {"Label5", "Разделитель \",\" без пробела"},
        {"Label6", "Введите путь к папке и нажмите кнопку «Сканировать»."},
        {"Label7", "Подпапки будут просканированы автоматически."},
        {"Label8", "Папка с исхониками:"},
        {"Label9",
         "Скопируйте всё из этой строки и вставьте в Library path в настройках Delphi "
         "(Tools - Options - Library path)."},
        {"Label10", "С помощью фильтра, например, можно убрать папки «.svn»."},
        {"ErrorLabel", "Меня написали за 15 минут, сам ищи, где накосячил."},
    };
    for (const auto& [Name, Text] : Texts) {
        auto* Label = Form.findChild<QLabel*>(Name);
        ASSERT_NE(Label, nullptr) << Name;
        EXPECT_EQ(Label->text(), QString::fromUtf8(Text)) << Name;
    }
    EXPECT_EQ(Form.ScanButton->text(), QString::fromUtf8("Сканировать"));
    EXPECT_FALSE(Form.findChild<QLabel*>("Label11")->text().isEmpty());
}

// With the form's font, the ink of one-line texts fits their labels, and wrapped texts
// fit their labels' width and height.
TEST_F(MainWindow, TextsFitTheirLabels) {
    if (RunningUnderWine()) {
        // Wine's Tahoma, drawn by Wine's font engine, is wider than Tahoma drawn by
        // FreeType and than Windows' own Tahoma, so the labels (sized for it) clip its
        // ink; and its bounding box is a pixel taller than its line height.
        GTEST_SKIP() << "Wine draws Tahoma wider than Windows does";
    }
    for (QLabel* Label : Form.findChildren<QLabel*>()) {
        if (Label->text().isEmpty()) continue;
        const QFontMetrics Metrics(Label->font());
        const std::string Name = Label->objectName().toStdString();
        if (Label->wordWrap()) {
            const QRect Needed = Metrics.boundingRect(QRect(0, 0, Label->width(), 1000),
                                                      Qt::TextWordWrap, Label->text());
            EXPECT_LE(Needed.width(), Label->width()) << Name;
            EXPECT_LE(Needed.height(), Label->height()) << Name;
        } else {
            EXPECT_LE(Metrics.tightBoundingRect(Label->text()).right(), Label->width() - 1) << Name;
            EXPECT_LE(Metrics.height(), Label->height()) << Name;
        }
    }
    const QFontMetrics Button(Form.ScanButton->font());
    EXPECT_LT(Button.horizontalAdvance(Form.ScanButton->text()), Form.ScanButton->width() - 8);
}

TEST_F(MainWindow, FontsAndColours) {
    EXPECT_EQ(QFontInfo(Form.font()).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(Form.font()).pixelSize(), 11);
    EXPECT_TRUE(Form.Label6->font().bold());
    for (const char* Name : {"Label4", "Label5", "Label7", "Label9", "Label10", "Label11"}) {
        auto* Label = Form.findChild<QLabel*>(Name);
        Label->ensurePolished();
        EXPECT_EQ(QFontInfo(Label->font()).pixelSize(), 9) << Name;
        EXPECT_EQ(Label->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80)) << Name;
    }
    Form.ErrorLabel->ensurePolished();
    EXPECT_EQ(QFontInfo(Form.ErrorLabel->font()).pixelSize(), 9);
    EXPECT_EQ(Form.ErrorLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(QFontInfo(Form.ScanResultMemo->font()).pixelSize(), 9);
}

TEST_F(MainWindow, PicturesOfTheirSizesArrowsTransparent) {
    EXPECT_EQ(Form.Image1->pixmap().size(), QSize(200, 131));
    for (QLabel* Arrow : {Form.Image2, Form.Image3}) {
        const QImage Image = Arrow->pixmap().toImage();
        ASSERT_EQ(Image.size(), QSize(16, 16));
        // The background colour, taken from the bottom-left pixel, is not painted.
        EXPECT_EQ(qAlpha(Image.pixel(0, 15)), 0);
        int Opaque = 0;
        for (int Y = 0; Y < 16; ++Y)
            for (int X = 0; X < 16; ++X) Opaque += qAlpha(Image.pixel(X, Y)) == 255;
        EXPECT_GT(Opaque, 10) << "the arrow itself is drawn";
        EXPECT_LT(Opaque, 16 * 16 / 2);
    }
}

// Screen readers name a control by the label linked to it as its buddy.
TEST_F(MainWindow, EveryControlHasAnAccessibleName) {
    const std::pair<QWidget*, QString> Names[] = {
        {Form.FolderEdit, Form.Label8->text()},
        {Form.FilterEdit, Form.Label3->text()},
        {Form.TypeLibEdit, Form.Label2->text()},
        {Form.ScanResultMemo, Form.Label1->text()},
        {Form.ScanButton, QString::fromUtf8("Сканировать")},
    };
    for (const auto& [Control, Name] : Names) {
        QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Control);
        ASSERT_NE(Accessible, nullptr) << Control->objectName().toStdString();
        EXPECT_EQ(Accessible->text(QAccessible::Name), Name) << Control->objectName().toStdString();
    }
    for (QWidget* Edit :
         {static_cast<QWidget*>(Form.FolderEdit), static_cast<QWidget*>(Form.FilterEdit),
          static_cast<QWidget*>(Form.TypeLibEdit)}) {
        QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Edit);
        EXPECT_EQ(Accessible->role(), QAccessible::EditableText)
            << Edit->objectName().toStdString();
        EXPECT_NE(Accessible->textInterface(), nullptr) << Edit->objectName().toStdString();
    }
}

// Screen readers announce the window by its role and title when it becomes active.
TEST_F(MainWindow, ScreenReadersMeetAFrameNamedVarnel) {
    QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(&Form);
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->role(), QAccessible::Window);
    EXPECT_EQ(Window->text(QAccessible::Name), QStringLiteral("Varnel"));
    EXPECT_GE(Window->indexOfChild(QAccessible::queryAccessibleInterface(Form.FolderEdit)), 0);
}

// Counts the times a widget is shown.
struct TShowCounter : QObject {
    explicit TShowCounter(QWidget* Widget) { Widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Show) ++Count;
        return false;
    }
    int Count = 0;
};

// The notice is a notification, which screen readers speak when it appears: hidden at
// start, showing its text after a failed scan.
TEST_F(MainWindow, NoticeIsANotificationThatAppearsOnAFailedScan) {
    Form.Shaker().setProperty("DelayTime", 1);
    QAccessibleInterface* Notice = QAccessible::queryAccessibleInterface(Form.ErrorLabel);
    ASSERT_NE(Notice, nullptr);
    EXPECT_EQ(Notice->role(), QAccessible::Notification);
    EXPECT_EQ(Notice->text(QAccessible::Name),
              QString::fromUtf8("Меня написали за 15 минут, сам ищи, где накосячил."));
    EXPECT_TRUE(Notice->state().invisible);
    // Each time the notice is shown, Qt's bridge tells screen readers it appeared (on
    // this headless platform Qt sends no accessibility events: the X11 suite hears them).
    TShowCounter Shown(Form.ErrorLabel);
    Form.FolderEdit->setText(QStringLiteral("/no/such/folder/here"));
    QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
    EXPECT_FALSE(Notice->state().invisible);
    EXPECT_EQ(Shown.Count, 1);
    // A second failure while it shows makes it news again: it is shown anew.
    QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
    EXPECT_FALSE(Notice->state().invisible);
    EXPECT_EQ(Shown.Count, 2);
    EXPECT_TRUE(Form.ErrorLabel->isVisible());
}

// The stock line edits keep all that Qt's own interface offers them: value, state, text,
// caret, selection, places on screen and editing, undone as the user's own edits.
TEST_F(MainWindow, LineEditsOfferTextCaretSelectionAndEditing) {
    QLineEdit* Edit = Form.FolderEdit;
    const QString Text = QString::fromUtf8("C:\\Проекты\\lib;D:\\x");
    Edit->setText(Text);
    Edit->setFocus();
    QAccessibleInterface* A = QAccessible::queryAccessibleInterface(Edit);
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->text(QAccessible::Value), Text);
    EXPECT_TRUE(A->state().editable);
    EXPECT_TRUE(A->state().focusable);
    EXPECT_TRUE(A->state().selectableText);
    EXPECT_FALSE(A->state().readOnly);
    A->setText(QAccessible::Value, QStringLiteral("E:\\"));
    EXPECT_EQ(Edit->text(), QStringLiteral("E:\\"));
    Edit->setText(Text);

    QAccessibleTextInterface* T = A->textInterface();
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->characterCount(), Text.size());
    EXPECT_EQ(T->text(3, 10), QString::fromUtf8("Проекты"));
    T->setCursorPosition(4);
    EXPECT_EQ(Edit->cursorPosition(), 4);
    EXPECT_EQ(T->cursorPosition(), 4);
    EXPECT_EQ(T->selectionCount(), 0);
    T->setSelection(0, 3, 10);
    EXPECT_EQ(Edit->selectedText(), QString::fromUtf8("Проекты"));
    int Start = -1;
    int End = -1;
    T->selection(0, &Start, &End);
    EXPECT_EQ(Start, 3);
    EXPECT_EQ(End, 10);
    EXPECT_EQ(T->selectionCount(), 1);
    T->removeSelection(0);
    EXPECT_FALSE(Edit->hasSelectedText());
    T->addSelection(11, 14);
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("lib"));

    // The character under a point, and a point on each character, at any caret place.
    for (int Caret : {0, 20}) {
        Edit->setCursorPosition(Caret);
        for (int Pos : {0, 3, 9, 14}) {
            SCOPED_TRACE(std::to_string(Caret) + " " + std::to_string(Pos));
            const QRect Box = T->characterRect(Pos);
            ASSERT_FALSE(Box.isEmpty());
            EXPECT_EQ(T->offsetAtPoint(Box.topLeft() + QPoint(1, Box.height() / 2)), Pos);
        }
    }
    EXPECT_TRUE(T->characterRect(int(Text.size())).isEmpty());

    QAccessibleEditableTextInterface* E = A->editableTextInterface();
    ASSERT_NE(E, nullptr);
    Edit->setText(QStringLiteral("C:\\src;"));
    E->insertText(3, QStringLiteral("my"));
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\mysrc;"));
    E->replaceText(5, 8, QStringLiteral("lib"));
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\mylib;"));
    E->deleteText(0, 3);
    EXPECT_EQ(Edit->text(), QStringLiteral("mylib;"));
    Edit->undo();
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\mylib;"));
    Edit->setReadOnly(true);
    EXPECT_TRUE(A->state().readOnly);
    E->deleteText(0, 3);
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\mylib;"));
    Edit->setReadOnly(false);

    // A password is not read out, nor its length.
    Edit->setEchoMode(QLineEdit::Password);
    EXPECT_TRUE(A->state().passwordEdit);
    EXPECT_EQ(A->text(QAccessible::Value), QString());
    EXPECT_EQ(T->characterCount(), 0);
    EXPECT_EQ(T->text(0, T->characterCount()), QString());
    EXPECT_EQ(T->textAtOffset(1, QAccessible::WordBoundary, &Start, &End), QString());
    EXPECT_EQ(Start, End);
}

// Qt's own texts speak the window's language: the context menus of the three edits and
// the buttons of a message box.
TEST_F(MainWindow, QtsOwnTextsAreRussian) {
    // The menu's commands without their shortcuts.
    const auto MenuTexts = [](QMenu* Menu) {
        std::vector<QString> Texts;
        for (QAction* Action : Menu->actions())
            if (!Action->isSeparator()) Texts.push_back(Action->text().section('\t', 0, 0));
        delete Menu;
        return Texts;
    };
    const std::vector<QString> Russian = {
        QString::fromUtf8("&Отменить действие"), QString::fromUtf8("&Повторить действие"),
        QString::fromUtf8("&Вырезать"),          QString::fromUtf8("&Копировать"),
        QString::fromUtf8("В&ставить"),          QString::fromUtf8("Удалить"),
        QString::fromUtf8("Выделить всё"),
    };
    EXPECT_EQ(MenuTexts(Form.FolderEdit->createStandardContextMenu()), Russian);
    EXPECT_EQ(MenuTexts(Form.FilterEdit->createStandardContextMenu()), Russian);
    EXPECT_EQ(MenuTexts(Form.TypeLibEdit->createStandardContextMenu()), Russian);
    EXPECT_EQ(MenuTexts(Form.ScanResultMemo->createStandardContextMenu()), Russian);
    QMessageBox Box(QMessageBox::Critical, "Varnel", "text", QMessageBox::Cancel);
    EXPECT_EQ(Box.button(QMessageBox::Cancel)->text(), QString::fromUtf8("Отмена"));
}

// An object whose handler throws, as any handler of the program could.
class TThrowingHandler : public QObject {
  public:
    bool event(QEvent* Event) override {
        if (Event->type() == QEvent::User) throw std::runtime_error("handler failed");
        return QObject::event(Event);
    }
};

TEST_F(MainWindow, EscapedExceptionIsShownAndTheProgramGoesOn) {
    TThrowingHandler Handler;
    QCoreApplication::postEvent(&Handler, new QEvent(QEvent::User));
    QMessageBox* Box = WaitForExceptionBox();
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->windowTitle(), "Varnel");
    EXPECT_EQ(Box->text(), "handler failed");
    Box->close();
    QCoreApplication::processEvents();
    // The event loop still serves the window.
    Form.FilterEdit->setFocus();
    QTest::keyClicks(Form.FilterEdit, ".svn");
    EXPECT_EQ(Form.FilterEdit->text(), ".svn");
}

}  // namespace
