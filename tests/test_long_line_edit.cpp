// Drives the long-line edit as a user would, headless, and holds it to QLineEdit's
// behaviour where both apply.

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <vector>

#include "LongLineEdit.h"
#include "UnderWine.h"

namespace {

// A library path line like the real one: count folders of about 30 characters, each
// followed by ';'.
QString pathLine(int count) {
    QString line;
    line.reserve(qsizetype(count) * 31);
    for (int i = 0; i < count; ++i)
        line += QStringLiteral("C:\\Dev\\Library\\unit%1\\subs%2;")
                    .arg(i / 100, 4, 10, QLatin1Char('0'))
                    .arg(i % 100, 2, 10, QLatin1Char('0'));
    return line;
}

struct TKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods = Qt::NoModifier;
};

// Types text key by key as a keyboard would send it (QTest::keyClicks takes Latin-1 only):
// the key code is the character's capital, the text the character itself.
void typeText(QWidget* w, const QString& text) {
    for (char32_t c : text.toUcs4()) {
        const QString typed = QString::fromUcs4(&c, 1);
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(QChar::toUpper(c)), typed, Qt::NoModifier);
    }
}

void pressKeys(QWidget* w, const std::vector<TKey>& keys) {
    for (const TKey& k : keys) QTest::keyClick(w, k.Key, k.Mods);
}

// The window the edit lives in; it records the keys the edit passes on.
class TKeyRecorder : public QWidget {
  public:
    std::vector<int> Keys;

  protected:
    void keyPressEvent(QKeyEvent* e) override { Keys.push_back(e->key()); }
};

class LongLineEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Window = std::make_unique<TKeyRecorder>();
        auto* layout = new QVBoxLayout(Window.get());
        Edit = new TLongLineEdit(Window.get());
        Next = new QLineEdit(Window.get());
        layout->addWidget(Edit);
        layout->addWidget(Next);
        Window->resize(320, 90);
        Window->show();
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        Edit->setFocus();
        ASSERT_TRUE(Edit->hasFocus());
        QGuiApplication::clipboard()->clear();
    }

    // The area inside the frame, where text and caret must stay.
    QRect inside() const {
        const int frame = Edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Edit);
        return Edit->rect().adjusted(frame, frame, -frame, -frame);
    }

    // Where the caret stands at pos, found through the caret itself.
    QPoint pointAt(int pos) {
        Edit->setCursorPosition(pos);
        return Edit->cursorRect().center();
    }

    std::unique_ptr<TKeyRecorder> Window;
    TLongLineEdit* Edit = nullptr;
    QLineEdit* Next = nullptr;
};

// ---- text in and out -------------------------------------------------------------------

TEST_F(LongLineEditTest, SetTextKeepsAWholeLibraryLineAndEndsAtIt) {
    const QString line = pathLine(111110);
    ASSERT_GT(line.size(), 3'400'000);
    QSignalSpy changed(Edit, &TLongLineEdit::textChanged);
    Edit->setText(line);
    EXPECT_EQ(Edit->text().size(), line.size());
    EXPECT_TRUE(Edit->text() == line);
    EXPECT_EQ(Edit->cursorPosition(), line.size());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toString() == line);
    EXPECT_TRUE(Edit->property("text").toString() == line);
}

TEST_F(LongLineEditTest, SelectAllAndCopyPutTheWholeLongLineOnTheClipboard) {
    const QString line = pathLine(111110);
    Edit->setText(line);
    Edit->setCursorPosition(12345);
    QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Edit->selectionStart(), 0);
    EXPECT_EQ(Edit->selectionLength(), line.size());
    QTest::keyClick(Edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text() == line);
}

TEST_F(LongLineEditTest, TypingInTheMiddleOfALongLineChangesOnlyThere) {
    const QString line = pathLine(111110);
    Edit->setText(line);
    const int middle = int(line.size() / 2);
    Edit->setCursorPosition(middle);
    typeText(Edit, QStringLiteral("Zя"));
    QString expected = line;
    expected.insert(middle, QStringLiteral("Zя"));
    EXPECT_TRUE(Edit->text() == expected);
    EXPECT_EQ(Edit->cursorPosition(), middle + 2);
    EXPECT_TRUE(inside().contains(Edit->cursorRect()));
}

struct TTypingCase {
    const char* Name;
    QString Start;
    int Anchor;
    int Caret;
    QString Typed;
    QString Expected;
    int ExpectedCaret;
};

TEST_F(LongLineEditTest, TypingInsertsAtTheCaretReplacingTheSelection) {
    const std::vector<TTypingCase> cases = {
        {"at the end", "C:\\a", 4, 4, "bc", "C:\\abc", 6},
        {"in the middle", "C:\\ab", 3, 3, "xy", "C:\\xyab", 5},
        {"at the start", "ab", 0, 0, "D;", "D;ab", 2},
        {"over a selection", "C:\\old\\x", 3, 6, "new", "C:\\new\\x", 6},
        {"over a backward selection", "C:\\old\\x", 6, 3, "N", "C:\\N\\x", 4},
        {"Cyrillic into Latin", "C:\\\\x", 3, 3, "Путь", "C:\\Путь\\x", 7},
        {"Latin into Cyrillic", "Папка", 2, 2, "ab", "Паabпка", 4},
        {"into an empty edit", "", 0, 0, "Ёж", "Ёж", 2},
    };
    for (const TTypingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Edit->setText(c.Start);
        Edit->setSelection(c.Anchor, c.Caret - c.Anchor);
        typeText(Edit, c.Typed);
        EXPECT_EQ(Edit->text(), c.Expected);
        EXPECT_EQ(Edit->cursorPosition(), c.ExpectedCaret);
        EXPECT_FALSE(Edit->hasSelectedText());
    }
}

TEST_F(LongLineEditTest, TypedCharacterOutsideThePlaneIsInsertedWhole) {
    Edit->setText(QStringLiteral("ab"));
    Edit->setCursorPosition(1);
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, clef);
    QApplication::sendEvent(Edit, &press);
    EXPECT_EQ(Edit->text(), QStringLiteral("a") + clef + QStringLiteral("b"));
    EXPECT_EQ(Edit->cursorPosition(), 3);
}

TEST_F(LongLineEditTest, CommandKeysTypeNothing) {
    Edit->setText(QStringLiteral("abc"));
    pressKeys(Edit, {{Qt::Key_Tab, Qt::ControlModifier},
                     {Qt::Key_Escape},
                     {Qt::Key_B, Qt::ControlModifier},
                     {Qt::Key_Q, Qt::AltModifier},
                     {Qt::Key_F2}});
    EXPECT_EQ(Edit->text(), QStringLiteral("abc"));
}

// ---- caret movement and keyboard selection ---------------------------------------------

struct TMoveCase {
    const char* Name;
    int Start;
    std::vector<TKey> Keys;
    int Caret;
    int SelStart;  // -1: no selection
    int SelLength;
};

TEST_F(LongLineEditTest, KeysMoveTheCaretAndShiftExtendsTheSelection) {
    // 0         1
    // 0123456789012345678
    // C:\src\lib;D:\x y
    const QString text = QStringLiteral("C:\\src\\lib;D:\\x y");
    const std::vector<TMoveCase> cases = {
        {"Left", 5, {{Qt::Key_Left}}, 4, -1, 0},
        {"Right", 5, {{Qt::Key_Right}}, 6, -1, 0},
        {"Left at the start", 0, {{Qt::Key_Left}}, 0, -1, 0},
        {"Right at the end", 17, {{Qt::Key_Right}}, 17, -1, 0},
        {"Home", 9, {{Qt::Key_Home}}, 0, -1, 0},
        {"End", 2, {{Qt::Key_End}}, 17, -1, 0},
        {"Ctrl+Right to the next word", 0, {{Qt::Key_Right, Qt::ControlModifier}}, 3, -1, 0},
        {"Ctrl+Right over separators", 4, {{Qt::Key_Right, Qt::ControlModifier}}, 7, -1, 0},
        {"Ctrl+Right twice",
         7,
         {{Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Right, Qt::ControlModifier}},
         14,
         -1,
         0},
        {"Ctrl+Right past the last word", 16, {{Qt::Key_Right, Qt::ControlModifier}}, 17, -1, 0},
        {"Ctrl+Left to the word start", 9, {{Qt::Key_Left, Qt::ControlModifier}}, 7, -1, 0},
        {"Ctrl+Left over separators", 11, {{Qt::Key_Left, Qt::ControlModifier}}, 7, -1, 0},
        {"Ctrl+Left at the start", 0, {{Qt::Key_Left, Qt::ControlModifier}}, 0, -1, 0},
        {"Shift+Right three times",
         3,
         {{Qt::Key_Right, Qt::ShiftModifier},
          {Qt::Key_Right, Qt::ShiftModifier},
          {Qt::Key_Right, Qt::ShiftModifier}},
         6,
         3,
         3},
        {"Shift+Left twice",
         6,
         {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}},
         4,
         4,
         2},
        {"Shift+End", 7, {{Qt::Key_End, Qt::ShiftModifier}}, 17, 7, 10},
        {"Shift+Home", 7, {{Qt::Key_Home, Qt::ShiftModifier}}, 0, 0, 7},
        {"Ctrl+Shift+Right",
         3,
         {{Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier}},
         7,
         3,
         4},
        {"Ctrl+Shift+Left", 10, {{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier}}, 7, 7, 3},
        {"Shift back over the anchor",
         5,
         {{Qt::Key_Right, Qt::ShiftModifier},
          {Qt::Key_Left, Qt::ShiftModifier},
          {Qt::Key_Left, Qt::ShiftModifier}},
         4,
         4,
         1},
        {"Right leaves a selection at its right end",
         8,
         {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Right}},
         8,
         -1,
         0},
        {"Left leaves a selection at its left end",
         3,
         {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Left}},
         3,
         -1,
         0},
        {"Ctrl+A", 4, {{Qt::Key_A, Qt::ControlModifier}}, 17, 0, 17},
    };
    for (const TMoveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Edit->setText(text);
        Edit->setCursorPosition(c.Start);
        pressKeys(Edit, c.Keys);
        EXPECT_EQ(Edit->cursorPosition(), c.Caret);
        EXPECT_EQ(Edit->selectionStart(), c.SelStart);
        EXPECT_EQ(Edit->selectionLength(), c.SelLength);
        EXPECT_EQ(Edit->text(), text);
    }
}

TEST_F(LongLineEditTest, CaretStepsOverSurrogatePairsAndCombiningMarksWhole) {
    // a, G clef (two code units), e with a combining acute (two), b
    const QString text =
        QStringLiteral("a") + QString::fromUcs4(U"\U0001D11E") + QStringLiteral("e\u0301b");
    Edit->setText(text);
    Edit->setCursorPosition(0);
    std::vector<int> rightStops;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(Edit, Qt::Key_Right);
        rightStops.push_back(Edit->cursorPosition());
    }
    EXPECT_EQ(rightStops, (std::vector<int>{1, 3, 5, 6}));
    std::vector<int> leftStops;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(Edit, Qt::Key_Left);
        leftStops.push_back(Edit->cursorPosition());
    }
    EXPECT_EQ(leftStops, (std::vector<int>{5, 3, 1, 0}));
    Edit->setCursorPosition(2);  // between the halves of the pair
    EXPECT_EQ(Edit->cursorPosition(), 1);
    Edit->setSelection(0, 2);
    EXPECT_EQ(Edit->selectionLength(), 1);
}

TEST_F(LongLineEditTest, ShiftArrowSelectionIsWhatCtrlCCopies) {
    Edit->setText(QStringLiteral("C:\\Проекты;D:\\Дом"));
    QTest::keyClick(Edit, Qt::Key_End);
    pressKeys(Edit, {{Qt::Key_Left, Qt::ShiftModifier},
                     {Qt::Key_Left, Qt::ShiftModifier},
                     {Qt::Key_Left, Qt::ShiftModifier}});
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("Дом"));
    QTest::keyClick(Edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Дом"));
    // Shift+Home keeps the anchor at the end and selects back to the start.
    QTest::keyClick(Edit, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(Edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("C:\\Проекты;D:\\Дом"));
    QTest::keyClick(Edit, Qt::Key_Left);
    QTest::keyClick(Edit, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(Edit, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("C:\\"));
}

// ---- clipboard keys --------------------------------------------------------------------

struct TClipboardCase {
    const char* Name;
    TKey Key;
    QString ExpectedText;
    QString ExpectedClipboard;
    int ExpectedCaret;
};

TEST_F(LongLineEditTest, ClipboardKeysCutCopyAndPaste) {
    // "lib" of "C:\lib;D:\" is selected, the clipboard holds "Путь".
    const std::vector<TClipboardCase> cases = {
        {"Ctrl+C", {Qt::Key_C, Qt::ControlModifier}, "C:\\lib;D:\\", "lib", 6},
        {"Ctrl+Insert", {Qt::Key_Insert, Qt::ControlModifier}, "C:\\lib;D:\\", "lib", 6},
        {"Ctrl+X", {Qt::Key_X, Qt::ControlModifier}, "C:\\;D:\\", "lib", 3},
        {"Shift+Delete", {Qt::Key_Delete, Qt::ShiftModifier}, "C:\\;D:\\", "lib", 3},
        {"Ctrl+V", {Qt::Key_V, Qt::ControlModifier}, "C:\\Путь;D:\\", "Путь", 7},
        {"Shift+Insert", {Qt::Key_Insert, Qt::ShiftModifier}, "C:\\Путь;D:\\", "Путь", 7},
    };
    for (const TClipboardCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Edit->setText(QStringLiteral("C:\\lib;D:\\"));
        Edit->setSelection(3, 3);
        QGuiApplication::clipboard()->setText(QStringLiteral("Путь"));
        QTest::keyClick(Edit, c.Key.Key, c.Key.Mods);
        EXPECT_EQ(Edit->text(), c.ExpectedText);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.ExpectedClipboard);
        EXPECT_EQ(Edit->cursorPosition(), c.ExpectedCaret);
    }
}

TEST_F(LongLineEditTest, CutThenPasteMovesTextElsewhere) {
    Edit->setText(QStringLiteral("one;two;three"));
    Edit->setSelection(4, 4);  // "two;"
    QTest::keyClick(Edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), QStringLiteral("one;three"));
    QTest::keyClick(Edit, Qt::Key_End);
    typeText(Edit, QStringLiteral(";"));
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), QStringLiteral("one;three;two;"));
    EXPECT_EQ(Edit->cursorPosition(), 14);
}

// ---- deleting --------------------------------------------------------------------------

struct TDeleteCase {
    const char* Name;
    QString Start;
    int Anchor;
    int Caret;
    TKey Key;
    QString Expected;
    int ExpectedCaret;
};

TEST_F(LongLineEditTest, BackspaceAndDeleteRemoveWhatAUserExpects) {
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const std::vector<TDeleteCase> cases = {
        {"Backspace", "abcd", 2, 2, {Qt::Key_Backspace}, "acd", 1},
        {"Backspace at the start", "abcd", 0, 0, {Qt::Key_Backspace}, "abcd", 0},
        {"Delete", "abcd", 2, 2, {Qt::Key_Delete}, "abd", 2},
        {"Delete at the end", "abcd", 4, 4, {Qt::Key_Delete}, "abcd", 4},
        {"Backspace on a selection", "abcdef", 1, 4, {Qt::Key_Backspace}, "aef", 1},
        {"Delete on a selection", "abcdef", 4, 1, {Qt::Key_Delete}, "aef", 1},
        {"Backspace of Cyrillic", "Дом", 3, 3, {Qt::Key_Backspace}, "До", 2},
        {"Delete of Cyrillic", "Дом", 0, 0, {Qt::Key_Delete}, "ом", 0},
        {"Backspace of a surrogate pair", "a" + clef + "b", 3, 3, {Qt::Key_Backspace}, "ab", 1},
        {"Delete of a surrogate pair", "a" + clef + "b", 1, 1, {Qt::Key_Delete}, "ab", 1},
        {"Backspace takes the accent alone", "e\u0301x", 2, 2, {Qt::Key_Backspace}, "ex", 1},
        {"Delete takes letter and accent", "e\u0301x", 0, 0, {Qt::Key_Delete}, "x", 0},
        {"Ctrl+Backspace takes the word",
         "C:\\src\\lib",
         10,
         10,
         {Qt::Key_Backspace, Qt::ControlModifier},
         "C:\\src\\",
         7},
        {"Ctrl+Backspace takes separators too",
         "C:\\src\\",
         7,
         7,
         {Qt::Key_Backspace, Qt::ControlModifier},
         "C:\\",
         3},
        {"Ctrl+Delete takes word and separator",
         "C:\\src\\lib",
         3,
         3,
         {Qt::Key_Delete, Qt::ControlModifier},
         "C:\\lib",
         3},
    };
    for (const TDeleteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Edit->setText(c.Start);
        Edit->setSelection(c.Anchor, c.Caret - c.Anchor);
        QTest::keyClick(Edit, c.Key.Key, c.Key.Mods);
        EXPECT_EQ(Edit->text(), c.Expected);
        EXPECT_EQ(Edit->cursorPosition(), c.ExpectedCaret);
    }
}

// ---- view ------------------------------------------------------------------------------

TEST_F(LongLineEditTest, HomeAndEndShowTheStartAndTheEndOfALongLine) {
    const QString line = pathLine(111110);
    const int n = int(line.size());
    Edit->setText(line);
    const QRect area = inside();
    const int middleY = area.center().y();

    QTest::keyClick(Edit, Qt::Key_Home);
    QRect caret = Edit->cursorRect();
    EXPECT_TRUE(area.contains(caret));
    EXPECT_LT(caret.x(), area.left() + 6);
    EXPECT_EQ(Edit->cursorPositionAt(QPoint(area.left() + 1, middleY)), 0);
    const int shownAtHome = Edit->cursorPositionAt(QPoint(area.right(), middleY));
    EXPECT_GT(shownAtHome, 10);
    EXPECT_LT(shownAtHome, area.width());  // no character is narrower than a pixel

    QTest::keyClick(Edit, Qt::Key_End);
    caret = Edit->cursorRect();
    EXPECT_TRUE(area.contains(caret));
    EXPECT_GT(caret.x(), area.right() - 6);
    EXPECT_EQ(Edit->cursorPositionAt(QPoint(area.right(), middleY)), n);
    const int firstShown = Edit->cursorPositionAt(QPoint(area.left() + 1, middleY));
    EXPECT_GT(firstShown, n - area.width());
    EXPECT_LT(firstShown, n - 10);

    // One step left from the end does not scroll: the caret moves by the last character.
    QTest::keyClick(Edit, Qt::Key_Left);
    const int lastWidth = Edit->fontMetrics().horizontalAdvance(line.back());
    EXPECT_NEAR(Edit->cursorRect().x(), caret.x() - lastWidth, 1);
    EXPECT_EQ(Edit->cursorPositionAt(QPoint(area.left() + 1, middleY)), firstShown);
}

// Setting the text it already holds moves neither the text nor the caret at its end,
// but must still show that end.
TEST_F(LongLineEditTest, SettingTheSameLongTextAgainShowsItsEnd) {
    const QString line = pathLine(40);
    Edit->setText(line);
    Edit->setText(line);
    const QRect area = inside();
    EXPECT_TRUE(area.contains(Edit->cursorRect()));
    EXPECT_EQ(Edit->cursorPositionAt(QPoint(area.right(), area.center().y())), line.size());
}

TEST_F(LongLineEditTest, CaretStaysInsideWhileWalkingAcrossAndBack) {
    const QString line = pathLine(40);
    Edit->setText(line);
    QTest::keyClick(Edit, Qt::Key_Home);
    const QRect area = inside();
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(Edit, Qt::Key_Right);
        ASSERT_TRUE(area.contains(Edit->cursorRect())) << "after Right number " << i + 1;
    }
    EXPECT_EQ(Edit->cursorPosition(), 200);
    // The caret scrolled the view: it sits at the right end, not further left.
    EXPECT_GT(Edit->cursorRect().x(), area.right() - 6);
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(Edit, Qt::Key_Left);
        ASSERT_TRUE(area.contains(Edit->cursorRect())) << "after Left number " << i + 1;
    }
    EXPECT_EQ(Edit->cursorPosition(), 0);
    EXPECT_LT(Edit->cursorRect().x(), area.left() + 6);
}

TEST_F(LongLineEditTest, DeletingAtTheEndLeavesNoEmptyRoomOnTheRight) {
    Edit->setText(pathLine(40));
    const QRect area = inside();
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(Edit, Qt::Key_Backspace);
        ASSERT_GT(Edit->cursorRect().x(), area.right() - 6) << "after Backspace number " << i + 1;
    }
    // Once everything fits, the text starts at the left again.
    Edit->setText(QStringLiteral("C:\\a;C:\\b;") + pathLine(10));
    Edit->setSelection(10, int(Edit->text().size()) - 10);
    QTest::keyClick(Edit, Qt::Key_Delete);
    EXPECT_EQ(Edit->cursorPositionAt(QPoint(area.left() + 1, area.center().y())), 0);
    EXPECT_TRUE(area.contains(Edit->cursorRect()));
}

TEST_F(LongLineEditTest, WideningKeepsTheEndAtTheRight) {
    Edit->setText(pathLine(40));
    const QRect before = Edit->cursorRect();
    EXPECT_GT(before.x(), inside().right() - 6);
    Window->resize(600, 90);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit->width() > 500; }));
    const QRect area = inside();
    EXPECT_GT(Edit->cursorRect().x(), area.right() - 6);
    EXPECT_EQ(Edit->cursorPositionAt(QPoint(area.right(), area.center().y())), Edit->text().size());
}

// ---- mouse -----------------------------------------------------------------------------

// Both edits side by side, same width, font and text: a position under a point must
// agree with QLineEdit's everywhere across the widget.
TEST_F(LongLineEditTest, PositionUnderAPointMatchesQLineEdit) {
    const std::vector<QString> texts = {
        QStringLiteral("C:\\src\\lib;D:\\x y"),
        QStringLiteral("C:\\Проекты\\Библиотека;Ёлка"),
        QStringLiteral("iiii;WWWW;mmm..."),
    };
    QLineEdit reference(Window.get());
    reference.setGeometry(Edit->x(), Edit->y() + Edit->height() + 40, Edit->width(),
                          Edit->height());
    reference.show();
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        Edit->setText(text);
        reference.setText(text);
        for (int x = 0; x < Edit->width(); ++x) {
            const QPoint p(x, Edit->height() / 2);
            ASSERT_EQ(Edit->cursorPositionAt(p), reference.cursorPositionAt(p)) << "x = " << x;
        }
    }
}

TEST_F(LongLineEditTest, ClickPutsTheCaretAtTheCharacterBoundaryNearest) {
    const QString text = QStringLiteral("C:\\Проекты\\lib;D:\\Wide");
    Edit->setText(text);
    std::vector<int> xs;
    for (int pos = 0; pos <= text.size(); ++pos) xs.push_back(pointAt(pos).x());
    const int y = Edit->height() / 2;
    for (int k = 0; k < text.size(); ++k) {
        SCOPED_TRACE(k);
        const int width = xs[k + 1] - xs[k];
        ASSERT_GE(width, 2);
        QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, QPoint(xs[k] + width / 4, y));
        EXPECT_EQ(Edit->cursorPosition(), k);
        QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, QPoint(xs[k + 1] - width / 4, y));
        EXPECT_EQ(Edit->cursorPosition(), k + 1);
        EXPECT_FALSE(Edit->hasSelectedText());
    }
}

// Tahoma has no glyph for e or Cyrillic a together with U+0301, and Qt's own answer for
// a point just right of such a pair lies characters further on or between the letter
// and its mark.
TEST_F(LongLineEditTest, ClickBesideALetterWithACombiningMarkPutsTheCaretBesideThePair) {
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    Edit->setFont(tahoma);
    const QString text = QString::fromUtf8("C:\\Cafe\u0301\\\u043F\u0430\u0301\u043F\\x");
    Edit->setText(text);
    const int y = Edit->height() / 2;
    for (const int letter : {6, 10}) {  // the mark follows at letter + 1
        SCOPED_TRACE(letter);
        const int left = pointAt(letter).x();
        const int right = pointAt(letter + 2).x();
        ASSERT_GE(right - left, 4);
        for (const int x : {right - 1, right, right + 1}) {
            QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
            EXPECT_EQ(Edit->cursorPosition(), letter + 2) << "x = " << x;
        }
        QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, QPoint(left + 1, y));
        EXPECT_EQ(Edit->cursorPosition(), letter);
    }
}

TEST_F(LongLineEditTest, ClickInAScrolledLongLinePicksTheCharacterShown) {
    const QString line = pathLine(111110);
    Edit->setText(line);
    const int n = int(line.size());
    const QRect area = inside();
    const QPoint left(area.left() + 1, area.center().y());
    const int firstShown = Edit->cursorPositionAt(left);
    const int target = n - 15;
    const QPoint at = pointAt(target);
    ASSERT_EQ(Edit->cursorPositionAt(left), firstShown);  // the view did not move
    QTest::keyClick(Edit, Qt::Key_End);
    QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(Edit->cursorPosition(), target);
    EXPECT_EQ(Edit->cursorPositionAt(left), firstShown);
}

TEST_F(LongLineEditTest, DragSelectsAndCtrlCCopiesTheSelection) {
    const QString text = QStringLiteral("C:\\Проекты\\lib;D:\\Wide");
    Edit->setText(text);
    const QPoint from = pointAt(3);
    const QPoint to = pointAt(10);
    Edit->setCursorPosition(0);
    QTest::mousePress(Edit, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(Edit, from + QPoint(5, 0));
    QTest::mouseMove(Edit, to);
    QTest::mouseRelease(Edit, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("Проекты"));
    EXPECT_EQ(Edit->cursorPosition(), 10);
    QTest::keyClick(Edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Проекты"));

    // Dragging right to left selects the same, with the caret at the left.
    QTest::mousePress(Edit, Qt::LeftButton, Qt::NoModifier, to);
    QTest::mouseMove(Edit, from);
    QTest::mouseRelease(Edit, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("Проекты"));
    EXPECT_EQ(Edit->cursorPosition(), 3);
}

TEST_F(LongLineEditTest, ShiftClickExtendsTheSelection) {
    const QString text = QStringLiteral("C:\\src\\lib;D:\\x");
    Edit->setText(text);
    const QPoint a = pointAt(3);
    const QPoint b = pointAt(10);
    QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseClick(Edit, Qt::LeftButton, Qt::ShiftModifier, b);
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("src\\lib"));
    QTest::keyClick(Edit, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("src\\lib;"));
}

TEST_F(LongLineEditTest, DraggingPastTheRightEdgeScrollsAndKeepsSelecting) {
    const QString line = pathLine(2000);
    Edit->setText(line);
    QTest::keyClick(Edit, Qt::Key_Home);
    const QRect area = inside();
    const int y = area.center().y();
    const int lastShown = Edit->cursorPositionAt(QPoint(area.right(), y));

    QTest::mousePress(Edit, Qt::LeftButton, Qt::NoModifier, QPoint(area.left() + 1, y));
    QTest::mouseMove(Edit, QPoint(area.center().x(), y));
    QTest::mouseMove(Edit, QPoint(Edit->width() + 30, y));
    const int afterMove = Edit->selectionEnd();
    EXPECT_GT(afterMove, lastShown);
    EXPECT_EQ(Edit->selectionStart(), 0);
    EXPECT_TRUE(area.contains(Edit->cursorRect()));
    EXPECT_GT(Edit->cursorRect().x(), area.right() - 6);

    // Resting past the edge keeps scrolling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Edit->selectionEnd() > afterMove + 20; }, 3000));
    QTest::mouseRelease(Edit, Qt::LeftButton, Qt::NoModifier, QPoint(Edit->width() + 30, y));
    const int released = Edit->selectionEnd();
    QTest::qWait(150);
    EXPECT_EQ(Edit->selectionEnd(), released);
    EXPECT_EQ(Edit->selectedText(), line.left(released));
}

TEST_F(LongLineEditTest, DraggingPastTheLeftEdgeScrollsBack) {
    const QString line = pathLine(2000);
    Edit->setText(line);  // caret and view at the end
    const QRect area = inside();
    const int y = area.center().y();
    const int n = int(line.size());
    const int firstShown = Edit->cursorPositionAt(QPoint(area.left() + 1, y));
    QTest::mousePress(Edit, Qt::LeftButton, Qt::NoModifier, Edit->cursorRect().center());
    QTest::mouseMove(Edit, QPoint(area.center().x(), y));
    QTest::mouseMove(Edit, QPoint(-20, y));
    EXPECT_LT(Edit->selectionStart(), firstShown);
    EXPECT_EQ(Edit->selectionEnd(), n);
    EXPECT_TRUE(area.contains(Edit->cursorRect()));
    QTest::mouseRelease(Edit, Qt::LeftButton, Qt::NoModifier, QPoint(-20, y));
    EXPECT_EQ(Edit->selectedText(), line.mid(Edit->selectionStart()));
}

struct TWordCase {
    int Char;  // the character double-clicked
    const char* Selected;
};

TEST_F(LongLineEditTest, DoubleClickSelectsTheWordUnderTheMouse) {
    // 0         1         2
    // 0123456789012345678901234
    // C:\src\lib;D:\Путь\x y
    const QString text = QStringLiteral("C:\\src\\lib;D:\\Путь\\x y");
    const std::vector<TWordCase> cases = {
        {0, "C:"},    {1, "C:"},  {3, "src"}, {5, "src"}, {8, "lib"}, {10, ";"},
        {15, "Путь"}, {18, "\\"}, {19, "x"},  {20, " "},  {21, "y"},
    };
    Edit->setText(text);
    std::vector<QPoint> middles;
    for (int k = 0; k < text.size(); ++k) middles.push_back((pointAt(k) + pointAt(k + 1)) / 2);
    for (const TWordCase& c : cases) {
        SCOPED_TRACE(c.Char);
        Edit->deselect();
        QTest::mouseDClick(Edit, Qt::LeftButton, Qt::NoModifier, middles[c.Char]);
        QTest::mouseRelease(Edit, Qt::LeftButton, Qt::NoModifier, middles[c.Char]);
        EXPECT_EQ(Edit->selectedText(), QString::fromUtf8(c.Selected));
    }
}

TEST_F(LongLineEditTest, TripleClickSelectsEverything) {
    const QString text = QStringLiteral("C:\\src\\lib;D:\\x");
    Edit->setText(text);
    const QPoint p = (pointAt(4) + pointAt(5)) / 2;
    QTest::mouseDClick(Edit, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(Edit, Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("src"));
    QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(Edit->selectedText(), text);
}

// ---- undo ------------------------------------------------------------------------------

TEST_F(LongLineEditTest, UndoAndRedoStepThroughEdits) {
    Edit->setText(QStringLiteral("C:\\"));
    QGuiApplication::clipboard()->setText(QStringLiteral(";D:\\"));
    typeText(Edit, QStringLiteral("src"));                  // one step
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);  // one step
    QTest::keyClick(Edit, Qt::Key_Backspace);               // one step
    QTest::keyClick(Edit, Qt::Key_Home);
    QTest::keyClick(Edit, Qt::Key_Delete);  // one step
    const std::vector<QString> states = {
        QStringLiteral(":\\src;D:"), QStringLiteral("C:\\src;D:"), QStringLiteral("C:\\src;D:\\"),
        QStringLiteral("C:\\src"),   QStringLiteral("C:\\"),
    };
    EXPECT_EQ(Edit->text(), states[0]);
    for (std::size_t i = 1; i < states.size(); ++i) {
        QTest::keyClick(Edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Edit->text(), states[i]) << "after undo " << i;
    }
    EXPECT_FALSE(Edit->isUndoAvailable());
    QTest::keyClick(Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), states.back());

    QTest::keyClick(Edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), states[3]);
    QTest::keyClick(Edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Edit->text(), states[2]);
    EXPECT_TRUE(Edit->isRedoAvailable());

    // A new edit drops what could have been redone.
    typeText(Edit, QStringLiteral("!"));
    EXPECT_FALSE(Edit->isRedoAvailable());
    QTest::keyClick(Edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), states[2] + QStringLiteral("!"));
}

TEST_F(LongLineEditTest, UndoRestoresTheSelectionAnEditReplaced) {
    Edit->setText(QStringLiteral("C:\\old\\x"));
    Edit->setSelection(6, -3);
    typeText(Edit, QStringLiteral("new"));
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\new\\x"));
    QTest::keyClick(Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\old\\x"));
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("old"));
    EXPECT_EQ(Edit->cursorPosition(), 3);
}

TEST_F(LongLineEditTest, SetTextForgetsTheHistory) {
    Edit->setText(QStringLiteral("a"));
    typeText(Edit, QStringLiteral("bc"));
    EXPECT_TRUE(Edit->isUndoAvailable());
    EXPECT_TRUE(Edit->isModified());
    Edit->setText(QStringLiteral("fresh"));
    EXPECT_FALSE(Edit->isUndoAvailable());
    EXPECT_FALSE(Edit->isModified());
    QTest::keyClick(Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), QStringLiteral("fresh"));
}

TEST_F(LongLineEditTest, UndoOfAnEditInALongLineRestoresItExactly) {
    const QString line = pathLine(111110);
    Edit->setText(line);
    Edit->setSelection(1000, 500000);
    QTest::keyClick(Edit, Qt::Key_Delete);
    EXPECT_EQ(Edit->text().size(), line.size() - 500000);
    QTest::keyClick(Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Edit->text() == line);
    EXPECT_EQ(Edit->selectionStart(), 1000);
    EXPECT_EQ(Edit->selectionLength(), 500000);
}

// ---- focus and passed-on keys ----------------------------------------------------------

TEST_F(LongLineEditTest, TabMovesFocusOnAndTypesNothing) {
    Edit->setText(QStringLiteral("C:\\a"));
    QTest::keyClick(Edit, Qt::Key_Tab);
    EXPECT_TRUE(Next->hasFocus());
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\a"));
    QTest::keyClick(Next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Edit->hasFocus());
    // Coming back by Tab selects everything, as in QLineEdit.
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("C:\\a"));
}

TEST_F(LongLineEditTest, KeysItDoesNotUseReachTheWindow) {
    const std::vector<Qt::Key> keys = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,
                                       Qt::Key_F5,     Qt::Key_Up,    Qt::Key_PageDown};
    Edit->setText(QStringLiteral("C:\\a"));
    QSignalSpy returned(Edit, &TLongLineEdit::returnPressed);
    for (Qt::Key key : keys) QTest::keyClick(Edit, key);
    EXPECT_EQ(Window->Keys, std::vector<int>(keys.begin(), keys.end()));
    EXPECT_EQ(returned.count(), 2);
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\a"));
    EXPECT_TRUE(Edit->hasFocus());
}

TEST_F(LongLineEditTest, LeavingDeselectsAndFinishesEditing) {
    Edit->setText(QStringLiteral("C:\\a"));
    Edit->selectAll();
    QSignalSpy finished(Edit, &TLongLineEdit::editingFinished);
    Next->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(Edit->hasSelectedText());
    EXPECT_EQ(finished.count(), 1);
}

// ---- signals ---------------------------------------------------------------------------

struct TSignalCase {
    const char* Name;
    std::function<void(TLongLineEdit*)> Action;
    int Changed;
    int Edited;
};

TEST_F(LongLineEditTest, TextChangedOnEveryChangeTextEditedOnlyOnEdits) {
    const std::vector<TSignalCase> cases = {
        {"setText", [](TLongLineEdit* e) { e->setText(QStringLiteral("other")); }, 1, 0},
        {"setText of the same text", [](TLongLineEdit* e) { e->setText(QStringLiteral("C:\\ab")); },
         0, 0},
        {"clear", [](TLongLineEdit* e) { e->clear(); }, 1, 0},
        {"typing", [](TLongLineEdit* e) { typeText(e, QStringLiteral("xy")); }, 2, 2},
        {"Backspace", [](TLongLineEdit* e) { QTest::keyClick(e, Qt::Key_Backspace); }, 1, 1},
        {"Delete at the end", [](TLongLineEdit* e) { QTest::keyClick(e, Qt::Key_Delete); }, 0, 0},
        {"paste", [](TLongLineEdit* e) { QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); }, 1,
         1},
        {"caret moves",
         [](TLongLineEdit* e) {
             QTest::keyClick(e, Qt::Key_Home);
             QTest::keyClick(e, Qt::Key_End);
         },
         0, 0},
        {"select and copy",
         [](TLongLineEdit* e) {
             e->selectAll();
             e->copy();
         },
         0, 0},
        {"undo",
         [](TLongLineEdit* e) {
             typeText(e, QStringLiteral("x"));
             e->undo();
         },
         2, 2},
    };
    for (const TSignalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Edit->setText(QStringLiteral("C:\\ab"));
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
        QSignalSpy changed(Edit, &TLongLineEdit::textChanged);
        QSignalSpy edited(Edit, &TLongLineEdit::textEdited);
        c.Action(Edit);
        EXPECT_EQ(changed.count(), c.Changed);
        EXPECT_EQ(edited.count(), c.Edited);
        if (changed.count() > 0) {
            EXPECT_EQ(changed.last().at(0).toString(), Edit->text());
        }
        if (edited.count() > 0) {
            EXPECT_EQ(edited.last().at(0).toString(), Edit->text());
        }
    }
}

TEST_F(LongLineEditTest, CaretAndSelectionSignalsCarryTheMoves) {
    Edit->setText(QStringLiteral("abcdef"));
    QSignalSpy moved(Edit, &TLongLineEdit::cursorPositionChanged);
    QSignalSpy selection(Edit, &TLongLineEdit::selectionChanged);
    QTest::keyClick(Edit, Qt::Key_Home);
    QTest::keyClick(Edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(Edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(Edit, Qt::Key_Right);
    ASSERT_EQ(moved.count(), 3);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 6);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 0);
    EXPECT_EQ(moved.at(1).at(1).toInt(), 1);
    EXPECT_EQ(moved.at(2).at(1).toInt(), 2);
    EXPECT_EQ(selection.count(), 3);  // grew twice, then went
    QTest::keyClick(Edit, Qt::Key_End);
    EXPECT_EQ(selection.count(), 3);
}

// ---- read-only -------------------------------------------------------------------------

TEST_F(LongLineEditTest, ReadOnlyRefusesEditsButSelectsAndCopies) {
    const QString text = QStringLiteral("C:\\src;D:\\Дом");
    Edit->setText(text);
    typeText(Edit, QStringLiteral("x"));  // something to undo
    Edit->setReadOnly(true);
    const QString before = Edit->text();
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    QSignalSpy changed(Edit, &TLongLineEdit::textChanged);
    Edit->setSelection(3, 3);
    pressKeys(Edit, {{Qt::Key_Y},
                     {Qt::Key_Backspace},
                     {Qt::Key_Delete},
                     {Qt::Key_X, Qt::ControlModifier},
                     {Qt::Key_V, Qt::ControlModifier},
                     {Qt::Key_Z, Qt::ControlModifier},
                     {Qt::Key_Backspace, Qt::ControlModifier}});
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("Ж"));
    QApplication::sendEvent(Edit, &commit);
    Edit->cut();
    Edit->paste();
    Edit->undo();
    EXPECT_EQ(Edit->text(), before);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clip"));

    QTest::keyClick(Edit, Qt::Key_End);
    pressKeys(Edit, {{Qt::Key_Left, Qt::ShiftModifier},
                     {Qt::Key_Left, Qt::ShiftModifier},
                     {Qt::Key_Left, Qt::ShiftModifier},
                     {Qt::Key_Left, Qt::ShiftModifier}});
    QTest::keyClick(Edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Домx"));
    QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Edit->selectedText(), before);
}

// ---- Cyrillic --------------------------------------------------------------------------

TEST_F(LongLineEditTest, CyrillicEditsLikeLatin) {
    Edit->setText(QStringLiteral("C:\\Мои документы\\Проект;D:\\Ёж"));
    QTest::keyClick(Edit, Qt::Key_Home);
    QTest::keyClick(Edit, Qt::Key_Right, Qt::ControlModifier);  // to "Мои"
    QTest::keyClick(Edit, Qt::Key_Right, Qt::ControlModifier);  // to "документы"
    EXPECT_EQ(Edit->cursorPosition(), 7);
    QTest::keyClick(Edit, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("документы\\"));
    typeText(Edit, QStringLiteral("файлы\\"));
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\Мои файлы\\Проект;D:\\Ёж"));
    QTest::keyClick(Edit, Qt::Key_End);
    QTest::keyClick(Edit, Qt::Key_Backspace);
    typeText(Edit, QStringLiteral("ёлка"));
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\Мои файлы\\Проект;D:\\Ёёлка"));
    EXPECT_TRUE(inside().contains(Edit->cursorRect()));
}

// ---- look ------------------------------------------------------------------------------

// Unfocused, with text that fits, the edit must look exactly like a QLineEdit: same
// frame, background, margins, baseline and selection colours. QLineEdit centres on the
// ink height of its whole text when that exceeds the font height (a backslash and an
// 'Ё' together do), which would cost a pass over the whole line; this edit centres on
// the font height alone, so the texts here keep their ink within it.
TEST_F(LongLineEditTest, LooksLikeQLineEdit) {
    if (RunningUnderWine()) {
        // Both edits draw through Wine's font engine, whose Tahoma is wider and taller
        // than Windows' own: the picture would show Wine, not the edit.
        GTEST_SKIP() << "Wine draws Tahoma wider than Windows does";
    }
    struct TLook {
        QString Text;
        int SelStart;
        int SelLength;
    };
    const std::vector<TLook> looks = {
        {QStringLiteral("C:\\src\\lib;D:\\x y"), 0, 0},
        {QStringLiteral("C:\\Проекты\\Библиотека"), 0, 0},
        {QStringLiteral("C:\\Проекты\\lib;D:\\"), 3, 7},
        {QString(), 0, 0},
    };
    QLineEdit reference;
    TLongLineEdit edit;
    reference.resize(260, reference.sizeHint().height());
    edit.resize(reference.size());
    for (const TLook& look : looks) {
        SCOPED_TRACE(look.Text.toStdString());
        ASSERT_LE(reference.fontMetrics().boundingRect(look.Text).height(),
                  reference.fontMetrics().height());
        reference.setText(look.Text);
        edit.setText(look.Text);
        reference.setSelection(look.SelStart, look.SelLength);
        edit.setSelection(look.SelStart, look.SelLength);
        const QImage expected = reference.grab().toImage();
        const QImage actual = edit.grab().toImage();
        ASSERT_EQ(actual.size(), expected.size());
        EXPECT_TRUE(actual == expected);
    }
}

TEST_F(LongLineEditTest, SizeHintsAndManners) {
    QLineEdit reference;
    TLongLineEdit edit;
    EXPECT_EQ(edit.sizeHint(), reference.sizeHint());
    EXPECT_EQ(edit.minimumSizeHint(), reference.minimumSizeHint());
    QFont big = edit.font();
    big.setPointSize(20);
    edit.setFont(big);
    reference.setFont(big);
    EXPECT_EQ(edit.sizeHint(), reference.sizeHint());
    EXPECT_EQ(edit.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(edit.cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(edit.sizePolicy().horizontalPolicy(), reference.sizePolicy().horizontalPolicy());
    EXPECT_EQ(edit.sizePolicy().verticalPolicy(), reference.sizePolicy().verticalPolicy());
}

// The caret is drawn in the text colour at cursorRect while focused, blinks, and is gone
// when the focus leaves.
TEST_F(LongLineEditTest, CaretBlinksWhileFocusedOnly) {
    ASSERT_GT(QApplication::cursorFlashTime(), 0);
    Edit->setText(QStringLiteral("C:\\a"));
    const QRect caret = Edit->cursorRect();
    const QPoint probe = caret.center();
    const QColor text = Edit->palette().color(QPalette::Text);
    const auto caretShown = [&] { return Edit->grab().toImage().pixelColor(probe) == text; };
    EXPECT_TRUE(caretShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !caretShown(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return caretShown(); }, 3000));
    Next->setFocus();
    EXPECT_FALSE(caretShown());
    QTest::qWait(QApplication::cursorFlashTime());
    EXPECT_FALSE(caretShown());
}

// ---- context menu and input methods ----------------------------------------------------

struct TMenuCase {
    const char* Name;
    bool ReadOnly;
    int SelStart;
    int SelLength;
    bool Edited;
    std::vector<const char*> Enabled;
};

TEST_F(LongLineEditTest, ContextMenuOffersWhatApplies) {
    const char* all[] = {"edit-undo",  "edit-redo",   "edit-cut",  "edit-copy",
                         "edit-paste", "edit-delete", "select-all"};
    const std::vector<TMenuCase> cases = {
        {"nothing selected", false, 0, 0, false, {"edit-paste", "select-all"}},
        {"a selection",
         false,
         1,
         2,
         false,
         {"edit-cut", "edit-copy", "edit-paste", "edit-delete", "select-all"}},
        {"everything selected",
         false,
         0,
         4,
         false,
         {"edit-cut", "edit-copy", "edit-paste", "edit-delete"}},
        {"after an edit", false, 0, 0, true, {"edit-undo", "edit-paste", "select-all"}},
        {"read-only with a selection", true, 1, 2, true, {"edit-copy", "select-all"}},
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    for (const TMenuCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Edit->setReadOnly(false);
        Edit->setText(QStringLiteral("C:\\a"));
        if (c.Edited) typeText(Edit, QStringLiteral("b"));
        Edit->setReadOnly(c.ReadOnly);
        Edit->setSelection(c.SelStart, c.SelLength);
        std::unique_ptr<QMenu> menu(Edit->createStandardContextMenu());
        for (const char* name : all) {
            const QAction* action = menu->findChild<QAction*>(QLatin1String(name));
            ASSERT_NE(action, nullptr) << name;
            const bool expected =
                std::find_if(c.Enabled.begin(), c.Enabled.end(), [&](const char* e) {
                    return qstrcmp(e, name) == 0;
                }) != c.Enabled.end();
            EXPECT_EQ(action->isEnabled(), expected) << name;
        }
    }
}

TEST_F(LongLineEditTest, ContextMenuActionsAct) {
    Edit->setText(QStringLiteral("C:\\src;D:\\"));
    Edit->setSelection(3, 4);
    std::unique_ptr<QMenu> menu(Edit->createStandardContextMenu());
    menu->findChild<QAction*>(QStringLiteral("edit-delete"))->trigger();
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\D:\\"));
    menu.reset(Edit->createStandardContextMenu());
    menu->findChild<QAction*>(QStringLiteral("edit-undo"))->trigger();
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\src;D:\\"));
    menu->findChild<QAction*>(QStringLiteral("select-all"))->trigger();
    EXPECT_EQ(Edit->selectedText(), Edit->text());
    menu.reset(Edit->createStandardContextMenu());
    menu->findChild<QAction*>(QStringLiteral("edit-copy"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("C:\\src;D:\\"));
}

TEST_F(LongLineEditTest, InputMethodCommitIsInsertedAtTheCaret) {
    Edit->setText(QStringLiteral("C:\\;"));
    Edit->setCursorPosition(3);
    QSignalSpy edited(Edit, &TLongLineEdit::textEdited);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("Путь"));
    QApplication::sendEvent(Edit, &commit);
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\Путь;"));
    EXPECT_EQ(Edit->cursorPosition(), 7);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_TRUE(Edit->inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_EQ(Edit->inputMethodQuery(Qt::ImSurroundingText).toString(),
              QStringLiteral("C:\\Путь;"));
    EXPECT_EQ(Edit->inputMethodQuery(Qt::ImCursorPosition).toInt(), 7);
    EXPECT_EQ(Edit->inputMethodQuery(Qt::ImCursorRectangle).toRect(), Edit->cursorRect());
}

TEST_F(LongLineEditTest, InputMethodsSeeOnlyTheTextAroundTheCaret) {
    const QString line = pathLine(111110);
    Edit->setText(line);
    const int at = 2'000'000;
    Edit->setCursorPosition(at);
    const QString around = Edit->inputMethodQuery(Qt::ImSurroundingText).toString();
    const int local = Edit->inputMethodQuery(Qt::ImCursorPosition).toInt();
    EXPECT_LT(around.size(), 2000);
    EXPECT_GT(local, 0);
    EXPECT_EQ(around, line.mid(at - local, around.size()));
}

// ---- accessibility ---------------------------------------------------------------------

QAccessibleInterface* accessible(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w);
}

TEST_F(LongLineEditTest, ScreenReadersSeeAnEditableTextWithItsValue) {
    Edit->setText(QStringLiteral("C:\\src;D:\\Дом"));
    QAccessibleInterface* a = accessible(Edit);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_EQ(a->text(QAccessible::Value), Edit->text());
    EXPECT_TRUE(a->state().editable);
    EXPECT_TRUE(a->state().focusable);
    EXPECT_TRUE(a->state().focused);
    EXPECT_TRUE(a->state().selectableText);
    EXPECT_FALSE(a->state().readOnly);
    ASSERT_NE(a->textInterface(), nullptr);
    ASSERT_NE(a->editableTextInterface(), nullptr);
    a->setText(QAccessible::Value, QStringLiteral("E:\\"));
    EXPECT_EQ(Edit->text(), QStringLiteral("E:\\"));
    Edit->setReadOnly(true);
    EXPECT_TRUE(a->state().readOnly);
    EXPECT_FALSE(a->state().editable);
    a->setText(QAccessible::Value, QStringLiteral("F:\\"));
    EXPECT_EQ(Edit->text(), QStringLiteral("E:\\"));
}

TEST_F(LongLineEditTest, TextInterfaceReadsAndMovesCaretAndSelection) {
    const QString text = QStringLiteral("C:\\Проекты\\lib;D:\\x");
    Edit->setText(text);
    QAccessibleTextInterface* t = accessible(Edit)->textInterface();
    EXPECT_EQ(t->characterCount(), text.size());
    EXPECT_EQ(t->text(0, t->characterCount()), text);
    EXPECT_EQ(t->text(3, 10), QStringLiteral("Проекты"));
    EXPECT_EQ(t->cursorPosition(), text.size());
    EXPECT_EQ(t->selectionCount(), 0);

    t->setCursorPosition(4);
    EXPECT_EQ(Edit->cursorPosition(), 4);
    t->setSelection(0, 3, 10);
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("Проекты"));
    EXPECT_EQ(t->selectionCount(), 1);
    int start = -1;
    int end = -1;
    t->selection(0, &start, &end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 10);
    t->removeSelection(0);
    EXPECT_FALSE(Edit->hasSelectedText());
    t->addSelection(11, 14);
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("lib"));

    // Screen places: the character under a point, and a point on a character.
    for (int pos : {0, 3, 9, 14}) {
        SCOPED_TRACE(pos);
        const QRect r = t->characterRect(pos);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(t->offsetAtPoint(r.topLeft() + QPoint(1, r.height() / 2)), pos);
    }
    EXPECT_TRUE(t->characterRect(int(text.size())).isEmpty());
}

// A screen reader asks for the word at the caret, which after a scan or End is the end
// of the line: the answer is the last word (Qt's own look-up never returns there).
TEST_F(LongLineEditTest, WordAtTheEndIsTheLastWord) {
    Edit->setText(QStringLiteral("C:\\src\\lib"));
    QAccessibleTextInterface* t = accessible(Edit)->textInterface();
    int start = -1;
    int end = -1;
    EXPECT_EQ(t->textAtOffset(10, QAccessible::WordBoundary, &start, &end), QStringLiteral("lib"));
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 10);
    EXPECT_EQ(t->textAtOffset(10, QAccessible::SentenceBoundary, &start, &end), Edit->text());
}

// In a line of millions of characters a word is found around its offset, not by
// reading the whole line.
TEST_F(LongLineEditTest, WordAtAnOffsetDeepInALongLine) {
    const QString line = pathLine(111110);
    Edit->setText(line);
    QAccessibleTextInterface* t = accessible(Edit)->textInterface();
    const int offset = 2'000'003;
    int start = -1;
    int end = -1;
    const QString word = t->textAtOffset(offset, QAccessible::WordBoundary, &start, &end);
    EXPECT_LE(start, offset);
    EXPECT_GT(end, offset);
    EXPECT_EQ(word, line.mid(start, end - start));
    EXPECT_FALSE(word.contains(u'\\'));
    EXPECT_LT(word.size(), 40);
    const QString c = t->textAtOffset(offset, QAccessible::CharBoundary, &start, &end);
    EXPECT_EQ(c, line.mid(offset, 1));
    EXPECT_EQ(start, offset);
}

TEST_F(LongLineEditTest, EditableTextInterfaceEditsAsTheUserWould) {
    Edit->setText(QStringLiteral("C:\\src;"));
    QAccessibleEditableTextInterface* e = accessible(Edit)->editableTextInterface();
    QSignalSpy edited(Edit, &TLongLineEdit::textEdited);
    e->insertText(3, QStringLiteral("my"));
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\mysrc;"));
    e->replaceText(5, 8, QStringLiteral("lib"));
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\mylib;"));
    e->deleteText(0, 3);
    EXPECT_EQ(Edit->text(), QStringLiteral("mylib;"));
    EXPECT_EQ(edited.count(), 3);
    QTest::keyClick(Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\mylib;"));
    Edit->setReadOnly(true);
    e->deleteText(0, 3);
    e->insertText(0, QStringLiteral("x"));
    EXPECT_EQ(Edit->text(), QStringLiteral("C:\\mylib;"));
}

}  // namespace
