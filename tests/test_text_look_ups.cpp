// What a screen reader asks of the window's text controls: the character, word,
// sentence, line or paragraph at, before and after every offset. Every answer must come
// at once and hold a range of the text; each call runs under a watchdog, so a look-up
// that loops ends the run with its name instead of hanging it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "LongLineEdit.h"
#include "TextBoundary.h"
#include "Unit1.h"
#include "Watchdog.h"

namespace {

using TLookUp = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                      int*) const;

struct TNamedLookUp {
    const char* Name;
    TLookUp Call;
};
const TNamedLookUp KLookUps[] = {
    {"at", &QAccessibleTextInterface::textAtOffset},
    {"before", &QAccessibleTextInterface::textBeforeOffset},
    {"after", &QAccessibleTextInterface::textAfterOffset},
};

struct TNamedType {
    const char* Name;
    QAccessible::TextBoundaryType Type;
};
const TNamedType KTypes[] = {
    {"character", QAccessible::CharBoundary},      {"word", QAccessible::WordBoundary},
    {"sentence", QAccessible::SentenceBoundary},   {"line", QAccessible::LineBoundary},
    {"paragraph", QAccessible::ParagraphBoundary}, {"whole text", QAccessible::NoBoundary},
};

struct TTextCase {
    const char* Name;
    const char* Text;  // UTF-8
};
const TTextCase KTexts[] = {
    {"empty", ""},
    {"one letter", "x"},
    {"one separator", "/"},
    {"leading blank", " abc"},
    {"leading blanks and separators", "  ;\\C:\\src"},
    {"Linux path", "/tmp/x"},
    {"Linux path with blanks and dots", "/home/u/My Project/.svn/text-base/"},
    {"Windows path", "C:\\src\\lib"},
    {"Windows line", "C:\\src\\lib;D:\\x y\\z;"},
    {"run of semicolons", ";;;C:\\a;;;"},
    {"run of backslashes", "\\\\\\\\server\\share\\\\"},
    {"separators only", "; \\/:;.,"},
    {"Cyrillic", "C:\\Проекты\\Папка с исходниками"},
    {"no-break space", "Папка\u00a0x\u00a0\u00a0y"},
    {"sentences", "Один. Два! Three? four"},
    {"surrogate pairs", "a\U0001F600b \U0001F600"},
    {"combining mark", "e\u0301x y\u0301"},
    {"two lines", "C:\\a\nD:\\b c\n"},
};

// The four text controls of the window, each with a way to give it a text.
struct TControl {
    const char* Name;
    std::function<QWidget*(TMainForm&)> Widget;
    std::function<void(QWidget*, const QString&)> SetText;
};

void SetLineEditText(QWidget* W, const QString& T) {
    static_cast<QLineEdit*>(W)->setText(T);
}

const TControl KControls[] = {
    {"FolderEdit", [](TMainForm& F) -> QWidget* { return F.FolderEdit; }, SetLineEditText},
    {"FilterEdit", [](TMainForm& F) -> QWidget* { return F.FilterEdit; }, SetLineEditText},
    {"TypeLibEdit", [](TMainForm& F) -> QWidget* { return F.TypeLibEdit; },
     [](QWidget* W, const QString& T) { static_cast<TLongLineEdit*>(W)->setText(T); }},
    {"ScanResultMemo", [](TMainForm& F) -> QWidget* { return F.ScanResultMemo; },
     [](QWidget* W, const QString& T) { static_cast<QPlainTextEdit*>(W)->setPlainText(T); }},
};

void PrintTo(const TControl& Control, std::ostream* Out) {
    *Out << Control.Name;
}

class TextLookUps : public ::testing::TestWithParam<TControl> {
  protected:
    void SetUp() override {
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Control = GetParam().Widget(Form);
        QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Control);
        ASSERT_NE(Accessible, nullptr);
        Text = Accessible->textInterface();
        ASSERT_NE(Text, nullptr);
    }

    // The control's text as its interface gives it whole.
    QString Give(const QString& Shown) {
        GetParam().SetText(Control, Shown);
        return Text->text(0, Text->characterCount());
    }

    struct TAnswer {
        QString Text;
        int Start = -2;
        int End = -2;
    };
    TAnswer Ask(const TNamedLookUp& LookUp, const TNamedType& Type, int Offset,
                const char* TextName) {
        const auto Watch = Dog().Watch(std::string(GetParam().Name) + ": " + LookUp.Name + " " +
                                       Type.Name + " at offset " + std::to_string(Offset) +
                                       " of the text \"" + TextName + "\"");
        TAnswer Answer;
        Answer.Text = (Text->*LookUp.Call)(Offset, Type.Type, &Answer.Start, &Answer.End);
        return Answer;
    }

    static TWatchdog& Dog() {
        static TWatchdog Watchdog{std::chrono::seconds(10)};
        return Watchdog;
    }
    TMainForm Form;
    QWidget* Control = nullptr;
    QAccessibleTextInterface* Text = nullptr;
};

// Every look-up, at every offset of every text of the table, returns, and returns a
// range of the text with that range's text.
TEST_P(TextLookUps, EveryLookUpAnswersWithARangeOfTheText) {
    for (const TTextCase& Case : KTexts) {
        const QString Whole = Give(QString::fromUtf8(Case.Text));
        const int Size = static_cast<int>(Whole.size());
        // Read whole, the text is the one given, line breaks as '\n'.
        ASSERT_EQ(Whole, QString::fromUtf8(Case.Text)) << Case.Name;
        ASSERT_EQ(Text->characterCount(), Size) << Case.Name;
        for (const TNamedLookUp& LookUp : KLookUps) {
            for (const TNamedType& Type : KTypes) {
                for (int Offset = 0; Offset <= Size; ++Offset) {
                    const TAnswer Answer = Ask(LookUp, Type, Offset, Case.Name);
                    SCOPED_TRACE(std::string(Case.Name) + ": " + LookUp.Name + " " + Type.Name +
                                 " at " + std::to_string(Offset));
                    ASSERT_LE(0, Answer.Start);
                    ASSERT_LE(Answer.Start, Answer.End);
                    ASSERT_LE(Answer.End, Size);
                    ASSERT_EQ(Answer.Text, Whole.mid(Answer.Start, Answer.End - Answer.Start));
                }
            }
        }
    }
}

// The program's look-ups cut the text into items without gaps: the item at an offset
// holds it, the one before ends where it starts and the one after starts where it ends,
// and going from item to item reads the whole text.
TEST_P(TextLookUps, ItemsCoverTheTextInOrder) {
    const TNamedLookUp& At = KLookUps[0];
    const TNamedLookUp& Before = KLookUps[1];
    const TNamedLookUp& After = KLookUps[2];
    for (const TTextCase& Case : KTexts) {
        const QString Whole = Give(QString::fromUtf8(Case.Text));
        const int Size = static_cast<int>(Whole.size());
        for (const TNamedType& Type : KTypes) {
            SCOPED_TRACE(std::string(Case.Name) + ": " + Type.Name);
            for (int Offset = 0; Offset < Size; ++Offset) {
                SCOPED_TRACE(Offset);
                const TAnswer Here = Ask(At, Type, Offset, Case.Name);
                ASSERT_LE(Here.Start, Offset);
                ASSERT_LT(Offset, Here.End);
                const TAnswer Previous = Ask(Before, Type, Offset, Case.Name);
                ASSERT_EQ(Previous.End, Here.Start);
                if (Here.Start > 0) {
                    ASSERT_LT(Previous.Start, Previous.End);
                }
                const TAnswer Next = Ask(After, Type, Offset, Case.Name);
                ASSERT_EQ(Next.Start, Here.End);
                if (Here.End < Size) {
                    ASSERT_LT(Next.Start, Next.End);
                }
            }
            QString Read;
            int Offset = 0;
            for (int Steps = 0; Offset < Size && Steps <= Size; ++Steps) {
                const TAnswer Item = Ask(At, Type, Offset, Case.Name);
                Read += Item.Text;
                Offset = Item.End;
            }
            EXPECT_EQ(Read, Whole);
        }
    }
}

// A long text: every answer stays within 1,024 characters on either side of its offset,
// whatever its kind; the whole text is the 2,048 characters around the offset; a plain
// text(start, end) and the value give at most 2,048 characters.
TEST_P(TextLookUps, AnswersOnALongTextStayNearTheirOffset) {
    // Folders, then a word far longer than what is read, then a long run of blanks, then
    // folders again: 30,000 characters, within what a QLineEdit takes.
    QString Long;
    while (Long.size() < 10000) Long += QStringLiteral("C:\\src\\lib. Next;");
    Long += QString(5000, u'w') + QString(3000, u' ');
    while (Long.size() < 30000) Long += QStringLiteral("D:\\x y;");
    const QString Whole = Give(Long.left(30000));
    ASSERT_EQ(Text->characterCount(), 30000);
    ASSERT_EQ(Whole.size(), 2048);
    ASSERT_EQ(Whole, Long.left(2048));
    EXPECT_EQ(Text->text(100, 29000), Long.mid(100, 2048));
    const int Offsets[] = {0, 1, 1023, 1024, 5000, 12500, 15000, 16500, 28976, 29999, 30000};
    for (const TNamedLookUp& LookUp : KLookUps) {
        for (const TNamedType& Type : KTypes) {
            for (int Offset : Offsets) {
                SCOPED_TRACE(std::string(LookUp.Name) + " " + Type.Name + " at " +
                             std::to_string(Offset));
                const TAnswer Answer = Ask(LookUp, Type, Offset, "long");
                EXPECT_GE(Answer.Start, std::max(0, Offset - 1024));
                EXPECT_LE(Answer.End, std::min(30000, Offset + 1024));
                EXPECT_LE(Answer.Start, Answer.End);
                EXPECT_EQ(Answer.Text, Long.mid(Answer.Start, Answer.End - Answer.Start));
                if (std::string(LookUp.Name) == "at" && Type.Type != QAccessible::CharBoundary) {
                    EXPECT_LE(Answer.Start, Offset);
                    EXPECT_LE(Offset, Answer.End);
                }
            }
        }
    }
    // The whole text, and so the line, of an offset in the middle: 1,024 characters
    // before it and 1,024 after.
    TAnswer All = Ask(KLookUps[0], KTypes[5], 15000, "long");
    EXPECT_EQ(All.Start, 13976);
    EXPECT_EQ(All.End, 16024);
    All = Ask(KLookUps[0], KTypes[3], 15000, "long");
    EXPECT_EQ(All.Start, 13976);
    EXPECT_EQ(All.End, 16024);
    // The word inside the long one is cut where the reading ends.
    const TAnswer Word = Ask(KLookUps[0], KTypes[1], 12500, "long");
    EXPECT_EQ(Word.Start, 11476);
    EXPECT_EQ(Word.End, 13524);
    QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Control);
    EXPECT_LE(Accessible->text(QAccessible::Value).size(), 2048);
}

// The same rules for every control: editable or read-only, never both; an edit through
// the interface is one step for undo; offsets outside the text count as its nearest end;
// a read-only control refuses every edit.
TEST_P(TextLookUps, ReadOnlyIsNeverEditableAndRefusesEdits) {
    Give(QStringLiteral("C:\\src;"));
    QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Control);
    QAccessibleEditableTextInterface* Edit = Accessible->editableTextInterface();
    ASSERT_NE(Edit, nullptr);
    Control->setProperty("readOnly", false);
    EXPECT_TRUE(Accessible->state().editable);
    EXPECT_FALSE(Accessible->state().readOnly);
    Edit->insertText(3, QStringLiteral("my"));
    Edit->replaceText(0, 2, QStringLiteral("D:"));
    EXPECT_EQ(Text->text(0, -1), QStringLiteral("D:\\mysrc;"));
    ASSERT_TRUE(QMetaObject::invokeMethod(Control, "undo"));
    EXPECT_EQ(Text->text(0, -1), QStringLiteral("C:\\mysrc;"));
    Edit->insertText(100, QStringLiteral("x"));
    Edit->deleteText(-5, 1);
    EXPECT_EQ(Text->text(0, -1), QStringLiteral(":\\mysrc;x"));
    EXPECT_EQ(Text->text(-5, 2), QStringLiteral(":\\"));
    EXPECT_EQ(Text->text(7, 100), QStringLiteral(";x"));

    Control->setProperty("readOnly", true);
    EXPECT_TRUE(Accessible->state().readOnly);
    EXPECT_FALSE(Accessible->state().editable);
    Edit->insertText(0, QStringLiteral("x"));
    Edit->deleteText(0, 3);
    Edit->replaceText(0, 3, QStringLiteral("y"));
    Accessible->setText(QAccessible::Value, QStringLiteral("z"));
    EXPECT_EQ(Text->text(0, -1), QStringLiteral(":\\mysrc;x"));
    // Caret and selection still move.
    Text->setSelection(0, 2, 7);
    int Start = -1;
    int End = -1;
    Text->selection(0, &Start, &End);
    EXPECT_EQ(Start, 2);
    EXPECT_EQ(End, 7);
    Control->setProperty("readOnly", false);
}

INSTANTIATE_TEST_SUITE_P(Window, TextLookUps, ::testing::ValuesIn(KControls),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TExpected {
    const char* Text;
    int Offset;
    const char* LookUp;
    QAccessible::TextBoundaryType Type;
    const char* Item;
    int Start;
    int End;
};

// What a screen reader hears in a path: the folder names and the separators between
// them, the word before the caret at the end, a character whole also when its offset
// falls inside it.
const TExpected KExpected[] = {
    {" abc", 0, "at", QAccessible::WordBoundary, " ", 0, 1},
    {" abc", 0, "after", QAccessible::WordBoundary, "abc", 1, 4},
    {" abc", 2, "before", QAccessible::WordBoundary, " ", 0, 1},
    {" abc", 4, "at", QAccessible::WordBoundary, "abc", 1, 4},
    {" abc", 0, "before", QAccessible::WordBoundary, "", 0, 0},
    {"/tmp/x", 0, "at", QAccessible::WordBoundary, "/", 0, 1},
    {"/tmp/x", 2, "at", QAccessible::WordBoundary, "tmp", 1, 4},
    {"/tmp/x", 6, "at", QAccessible::WordBoundary, "x", 5, 6},
    {"/tmp/x", 6, "after", QAccessible::WordBoundary, "", 6, 6},
    {"C:\\src\\lib;D:\\x", 3, "at", QAccessible::WordBoundary, "src", 3, 6},
    {"C:\\src\\lib;D:\\x", 10, "at", QAccessible::WordBoundary, ";", 10, 11},
    {"C:\\src\\lib;D:\\x", 6, "after", QAccessible::WordBoundary, "lib", 7, 10},
    {";;;\\\\x", 1, "at", QAccessible::WordBoundary, ";;;\\\\", 0, 5},
    {"Папка\u00a0x", 2, "at", QAccessible::WordBoundary, "Папка", 0, 5},
    {"Папка\u00a0x", 5, "at", QAccessible::WordBoundary, "\u00a0", 5, 6},
    {"a\U0001F600b", 2, "at", QAccessible::CharBoundary, "\U0001F600", 1, 3},
    {"a\U0001F600b", 3, "before", QAccessible::CharBoundary, "\U0001F600", 1, 3},
    {"ab", 2, "at", QAccessible::CharBoundary, "", 2, 2},
    {"ab", 2, "before", QAccessible::CharBoundary, "b", 1, 2},
    {"Один. Два", 7, "at", QAccessible::SentenceBoundary, "Два", 6, 9},
    {"C:\\a;D:\\b", 4, "at", QAccessible::LineBoundary, "C:\\a;D:\\b", 0, 9},
    {"C:\\a;D:\\b", 4, "before", QAccessible::LineBoundary, "", 0, 0},
    {"C:\\a;D:\\b", 4, "at", QAccessible::NoBoundary, "C:\\a;D:\\b", 0, 9},
    {"", 0, "at", QAccessible::WordBoundary, "", 0, 0},
    {"x", -1, "at", QAccessible::WordBoundary, "x", 0, 1},
};

// The same answers from the two stock line edits and the long line edit, which share
// their look-ups.
TEST(LineEditLookUps, PathsAreReadFolderByFolder) {
    TMainForm Form;
    const std::vector<std::pair<const char*, QWidget*>> Edits = {{"FolderEdit", Form.FolderEdit},
                                                                 {"FilterEdit", Form.FilterEdit},
                                                                 {"TypeLibEdit", Form.TypeLibEdit}};
    for (const auto& [Name, Edit] : Edits) {
        QAccessibleTextInterface* Text =
            QAccessible::queryAccessibleInterface(Edit)->textInterface();
        for (const TExpected& Case : KExpected) {
            SCOPED_TRACE(std::string(Name) + ": " + Case.LookUp + " type " +
                         std::to_string(Case.Type) + " at " + std::to_string(Case.Offset) + " of " +
                         Case.Text);
            Edit->setProperty("text", QString::fromUtf8(Case.Text));
            const TNamedLookUp* LookUp = nullptr;
            for (const TNamedLookUp& Each : KLookUps)
                if (std::string(Each.Name) == Case.LookUp) LookUp = &Each;
            ASSERT_NE(LookUp, nullptr);
            int Start = -2;
            int End = -2;
            EXPECT_EQ((Text->*LookUp->Call)(Case.Offset, Case.Type, &Start, &End),
                      QString::fromUtf8(Case.Item));
            EXPECT_EQ(Start, Case.Start);
            EXPECT_EQ(End, Case.End);
        }
    }
}

// Offset -2 names the caret: the word there.
TEST(LineEditLookUps, OffsetMinusTwoIsTheCaret) {
    TMainForm Form;
    for (QWidget* Edit :
         {static_cast<QWidget*>(Form.FolderEdit), static_cast<QWidget*>(Form.TypeLibEdit)}) {
        Edit->setProperty("text", QStringLiteral("C:\\src\\lib"));
        Edit->setProperty("cursorPosition", 4);
        QAccessibleTextInterface* Text =
            QAccessible::queryAccessibleInterface(Edit)->textInterface();
        int Start = -1;
        int End = -1;
        EXPECT_EQ(Text->textAtOffset(-2, QAccessible::WordBoundary, &Start, &End),
                  QStringLiteral("src"));
        EXPECT_EQ(Start, 3);
        EXPECT_EQ(End, 6);
    }
}

}  // namespace
