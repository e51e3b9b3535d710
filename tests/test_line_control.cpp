// The editing rules of the long-line edit, as tables over its line control alone: moves,
// edits, undo steps, the key table and the change the widget hears of.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <functional>
#include <string>
#include <vector>

#include "LineControl.h"

namespace {

using TAct = std::function<void(TLineControl&)>;

// A control holding text with the anchor and the caret where asked.
void Prepare(TLineControl& Control, const QString& Text, qsizetype Anchor, qsizetype Cursor) {
    Control.setText(Text);
    Control.moveCaret(Cursor, Anchor);
}

struct TMoveCase {
    const char* Title;
    qsizetype Anchor;
    qsizetype Cursor;
    TAct Act;
    qsizetype ExpectedAnchor;
    qsizetype ExpectedCursor;
};

TEST(LineControl, MovesOverCharactersAndWords) {
    //                     0         1
    //                     0123456789012345678
    const QString Text = QStringLiteral("C:\\src\\lib;D:\\x y");
    const std::vector<TMoveCase> Cases = {
        {"forward", 5, 5, [](TLineControl& C) { C.cursorForward(false); }, 6, 6},
        {"backward", 5, 5, [](TLineControl& C) { C.cursorForward(false, -1); }, 4, 4},
        {"forward three, marking", 3, 3, [](TLineControl& C) { C.cursorForward(true, 3); }, 3, 6},
        {"backward at the start", 0, 0, [](TLineControl& C) { C.cursorForward(false, -1); }, 0, 0},
        {"forward at the end", 17, 17, [](TLineControl& C) { C.cursorForward(false); }, 17, 17},
        {"word forward", 0, 0, [](TLineControl& C) { C.cursorWordForward(false); }, 3, 3},
        {"word forward over separators", 4, 4, [](TLineControl& C) { C.cursorWordForward(false); },
         7, 7},
        {"word forward to the end", 16, 16, [](TLineControl& C) { C.cursorWordForward(false); }, 17,
         17},
        {"word backward", 9, 9, [](TLineControl& C) { C.cursorWordBackward(false); }, 7, 7},
        {"word backward over separators", 11, 11,
         [](TLineControl& C) { C.cursorWordBackward(false); }, 7, 7},
        {"word backward, marking", 10, 10, [](TLineControl& C) { C.cursorWordBackward(true); }, 10,
         7},
        {"home, marking", 7, 7, [](TLineControl& C) { C.home(true); }, 7, 0},
        {"end", 2, 2, [](TLineControl& C) { C.end(false); }, 17, 17},
        {"select all", 4, 4, [](TLineControl& C) { C.selectAll(); }, 0, 17},
        {"deselect keeps the caret", 2, 9, [](TLineControl& C) { C.deselect(); }, 9, 9},
        {"backward selection", 0, 0, [](TLineControl& C) { C.setSelection(6, -3); }, 6, 3},
        {"selection past the end is cut", 0, 0, [](TLineControl& C) { C.setSelection(15, 10); }, 15,
         17},
        {"caret past the end is refused", 3, 3, [](TLineControl& C) { C.setCursorPosition(18); }, 3,
         3},
    };
    for (const TMoveCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        TLineControl Control;
        Prepare(Control, Text, Case.Anchor, Case.Cursor);
        Case.Act(Control);
        EXPECT_EQ(Control.anchor(), Case.ExpectedAnchor);
        EXPECT_EQ(Control.cursor(), Case.ExpectedCursor);
        EXPECT_EQ(Control.text(), Text);
    }
}

TEST(LineControl, CaretStopsOnlyBetweenClusters) {
    // a, G clef (a surrogate pair), e with a combining acute, b
    const QString Text =
        QStringLiteral("a") + QString::fromUcs4(U"\U0001D11E") + QStringLiteral("e\u0301b");
    TLineControl Control;
    Control.setText(Text);
    Control.home(false);
    std::vector<qsizetype> Stops;
    for (int I = 0; I < 5; ++I) {
        Control.cursorForward(false);
        Stops.push_back(Control.cursor());
    }
    EXPECT_EQ(Stops, (std::vector<qsizetype>{1, 3, 5, 6, 6}));
    for (qsizetype Inside : {2, 4}) {
        Control.setCursorPosition(Inside);
        EXPECT_EQ(Control.cursor(), Inside - 1);
        // Caret and anchor set directly go to the cluster's start as well.
        Control.moveCaret(Inside, Inside);
        EXPECT_EQ(Control.cursor(), Inside - 1);
        EXPECT_EQ(Control.anchor(), Inside - 1);
    }
}

TEST(LineControl, WordMovesAndEditsNeverSplitACluster) {
    // A combining acute after a separator belongs to the separator's cluster, though the
    // word rule starts a word at it: "a\", then "\u0301b", then ";c".
    const QString Text = QStringLiteral("a\\\u0301b;c");
    TLineControl Control;
    Control.setText(Text);
    Control.home(false);
    Control.cursorWordForward(false);
    EXPECT_EQ(Control.cursor(), 3);  // past the accent, not between it and its "\\"
    Control.cursorWordBackward(false);
    EXPECT_EQ(Control.cursor(), 1);  // back to the cluster's start
    Control.end(false);
    Control.cursorWordBackward(false);
    EXPECT_EQ(Control.cursor(), 5);
    Control.cursorWordBackward(false);
    EXPECT_EQ(Control.cursor(), 1);
    Control.cursorWordBackward(false);
    EXPECT_EQ(Control.cursor(), 0);
    // Text put in front of an accent that starts the line takes the accent along.
    Control.setText(QStringLiteral("\u0301a"));
    Control.home(false);
    Control.insert(QStringLiteral("e"));
    EXPECT_EQ(Control.text(), QStringLiteral("e\u0301a"));
    EXPECT_EQ(Control.cursor(), 2);
    Control.undo();
    EXPECT_EQ(Control.text(), QStringLiteral("\u0301a"));
    Control.redo();
    EXPECT_EQ(Control.cursor(), 2);
}

struct TEditCase {
    const char* Title;
    QString Text;
    qsizetype Anchor;
    qsizetype Cursor;
    TAct Act;
    QString Expected;
    qsizetype ExpectedCursor;
};

TEST(LineControl, EditsChangeTheTextAroundTheCaret) {
    const QString Clef = QString::fromUcs4(U"\U0001D11E");
    const std::vector<TEditCase> Cases = {
        {"type at the caret", "C:\\b", 3, 3, [](TLineControl& C) { C.type("a"); }, "C:\\ab", 4},
        {"type over a selection", "C:\\old\\x", 6, 3, [](TLineControl& C) { C.type("new"); },
         "C:\\new\\x", 6},
        {"insert over a selection", "one;two", 0, 3, [](TLineControl& C) { C.insert("1"); },
         "1;two", 1},
        {"replace a range", "C:\\src;", 0, 0, [](TLineControl& C) { C.replace(3, 6, "lib"); },
         "C:\\lib;", 6},
        {"replace clamps the range", "abc", 0, 0, [](TLineControl& C) { C.replace(2, 99, "Z"); },
         "abZ", 3},
        {"backspace", "abcd", 2, 2, [](TLineControl& C) { C.backspace(); }, "acd", 1},
        {"backspace takes a pair", "a" + Clef + "b", 3, 3, [](TLineControl& C) { C.backspace(); },
         "ab", 1},
        {"backspace takes an accent alone", "e\u0301x", 2, 2,
         [](TLineControl& C) { C.backspace(); }, "ex", 1},
        {"delete takes a cluster", "e\u0301x", 0, 0, [](TLineControl& C) { C.del(); }, "x", 0},
        {"delete a selection", "abcdef", 4, 1, [](TLineControl& C) { C.del(); }, "aef", 1},
        {"delete at the end", "ab", 2, 2, [](TLineControl& C) { C.del(); }, "ab", 2},
        {"clear", "abc", 1, 1, [](TLineControl& C) { C.clear(); }, "", 0},
    };
    for (const TEditCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        TLineControl Control;
        Prepare(Control, Case.Text, Case.Anchor, Case.Cursor);
        Case.Act(Control);
        EXPECT_EQ(Control.text(), Case.Expected);
        EXPECT_EQ(Control.cursor(), Case.ExpectedCursor);
        EXPECT_FALSE(Control.hasSelectedText());
    }
}

TEST(LineControl, ReadOnlyRefusesEveryEditButClear) {
    const std::vector<std::pair<const char*, TAct>> Edits = {
        {"type", [](TLineControl& C) { C.type("x"); }},
        {"insert", [](TLineControl& C) { C.insert("x"); }},
        {"replace", [](TLineControl& C) { C.replace(0, 1, "x"); }},
        {"backspace", [](TLineControl& C) { C.backspace(); }},
        {"delete", [](TLineControl& C) { C.del(); }},
        {"cut", [](TLineControl& C) { C.cut(); }},
        {"paste", [](TLineControl& C) { C.paste(); }},
        {"undo", [](TLineControl& C) { C.undo(); }},
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    for (const auto& [Title, Act] : Edits) {
        SCOPED_TRACE(Title);
        TLineControl Control;
        Control.setText(QStringLiteral("abc"));
        Control.type(QStringLiteral("d"));
        Control.setSelection(1, 1);
        Control.setReadOnly(true);
        QSignalSpy Changed(&Control, &TLineControl::textChanged);
        Act(Control);
        EXPECT_EQ(Control.text(), QStringLiteral("abcd"));
        EXPECT_EQ(Changed.count(), 0);
    }
    TLineControl Control;
    Control.setText(QStringLiteral("abc"));
    Control.setReadOnly(true);
    Control.clear();
    EXPECT_EQ(Control.text(), QString());
}

struct TUndoCase {
    const char* Title;
    TAct Act;                     // from "C:\" with the caret at the end
    std::vector<QString> Undone;  // the text after each undo, until none is left
};

// Typing keys that follow one another form one undo step; every other edit is a step of
// its own and never joins the typing before or after it.
TEST(LineControl, UndoStepsAndWhatJoinsThem) {
    QGuiApplication::clipboard()->setText(QStringLiteral("Lib"));
    const std::vector<TUndoCase> Cases = {
        {"typing is one step",
         [](TLineControl& C) {
             C.type("s");
             C.type("r");
             C.type("c");
         },
         {"C:\\"}},
        {"an insert after typing is its own step",
         [](TLineControl& C) {
             C.type("s");
             C.type("r");
             C.insert(";");
         },
         {"C:\\sr", "C:\\"}},
        {"a paste after typing is its own step",
         [](TLineControl& C) {
             C.type("s");
             C.paste();
         },
         {"C:\\s", "C:\\"}},
        {"a replace at the caret after typing is its own step",
         [](TLineControl& C) {
             C.type("s");
             C.replace(4, 4, "x");
         },
         {"C:\\s", "C:\\"}},
        {"a backspace after typing is its own step",
         [](TLineControl& C) {
             C.type("s");
             C.type("r");
             C.backspace();
         },
         {"C:\\sr", "C:\\"}},
        {"typing after an insert does not join it",
         [](TLineControl& C) {
             C.insert("s");
             C.type("r");
         },
         {"C:\\s", "C:\\"}},
        {"a caret move ends the typing step",
         [](TLineControl& C) {
             C.type("s");
             C.cursorForward(false, -1);
             C.cursorForward(false);
             C.type("r");
         },
         {"C:\\s", "C:\\"}},
        {"typing over a selection is its own step",
         [](TLineControl& C) {
             C.type("sr");
             C.setSelection(3, 2);
             C.type("x");
             C.type("y");
         },
         {"C:\\sr", "C:\\"}},
        {"clear is a step",
         [](TLineControl& C) {
             C.type("s");
             C.clear();
         },
         {"C:\\s", "C:\\"}},
    };
    for (const TUndoCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        TLineControl Control;
        Control.setText(QStringLiteral("C:\\"));
        Case.Act(Control);
        const QString Done = Control.text();
        std::vector<QString> Undone;
        while (Control.isUndoAvailable()) {
            Control.undo();
            Undone.push_back(Control.text());
        }
        EXPECT_EQ(Undone, Case.Undone);
        // Redo walks the same steps forward again.
        while (Control.isRedoAvailable()) Control.redo();
        EXPECT_EQ(Control.text(), Done);
    }
}

TEST(LineControl, UndoRestoresTheCaretAndSelectionAndANewEditDropsRedo) {
    TLineControl Control;
    Control.setText(QStringLiteral("C:\\old\\x"));
    Control.setSelection(6, -3);
    Control.type(QStringLiteral("new"));
    Control.undo();
    EXPECT_EQ(Control.selectedText(), QStringLiteral("old"));
    EXPECT_EQ(Control.cursor(), 3);
    Control.redo();
    EXPECT_EQ(Control.text(), QStringLiteral("C:\\new\\x"));
    Control.undo();
    Control.insert(QStringLiteral("Z"));
    EXPECT_FALSE(Control.isRedoAvailable());
    Control.setText(QStringLiteral("fresh"));
    EXPECT_FALSE(Control.isUndoAvailable());
    EXPECT_FALSE(Control.isModified());
}

struct TKeyCase {
    const char* Title;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    QString Text;
    bool ReadOnly;
    bool Taken;
    TLineControl::TAction Action;
};

// The one key table, read-only or not; what the platform's key scheme binds is asked
// of QKeySequence, so only keys that are the same in every scheme are listed.
TEST(LineControl, KeyTable) {
    using A = TLineControl::TAction;
    const auto Ctrl = Qt::ControlModifier;
    const auto Shift = Qt::ShiftModifier;
    const std::vector<TKeyCase> Cases = {
        {"Ctrl+Z", Qt::Key_Z, Ctrl, {}, false, true, A::Undo},
        {"Ctrl+Y", Qt::Key_Y, Ctrl, {}, false, true, A::Redo},
        {"Ctrl+Shift+Z", Qt::Key_Z, Ctrl | Shift, {}, false, true, A::Redo},
        {"Ctrl+A", Qt::Key_A, Ctrl, {}, false, true, A::SelectAll},
        {"Ctrl+C", Qt::Key_C, Ctrl, {}, false, true, A::Copy},
        {"Ctrl+Insert", Qt::Key_Insert, Ctrl, {}, false, true, A::Copy},
        {"Ctrl+V", Qt::Key_V, Ctrl, {}, false, true, A::Paste},
        {"Shift+Insert", Qt::Key_Insert, Shift, {}, false, true, A::Paste},
        {"Ctrl+X", Qt::Key_X, Ctrl, {}, false, true, A::Cut},
        {"Shift+Delete", Qt::Key_Delete, Shift, {}, false, true, A::Cut},
        {"Home", Qt::Key_Home, Qt::NoModifier, {}, false, true, A::Home},
        {"Shift+End", Qt::Key_End, Shift, {}, false, true, A::SelectEnd},
        {"Right", Qt::Key_Right, Qt::NoModifier, {}, false, true, A::Right},
        {"Shift+Left", Qt::Key_Left, Shift, {}, false, true, A::SelectLeft},
        {"Ctrl+Right", Qt::Key_Right, Ctrl, {}, false, true, A::WordRight},
        {"Ctrl+Shift+Left", Qt::Key_Left, Ctrl | Shift, {}, false, true, A::SelectWordLeft},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, {}, false, true, A::Delete},
        {"Ctrl+Backspace", Qt::Key_Backspace, Ctrl, {}, false, true, A::DeleteWordBack},
        {"Ctrl+Delete", Qt::Key_Delete, Ctrl, {}, false, true, A::DeleteWordForward},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, {}, false, true, A::Backspace},
        {"Shift+Backspace", Qt::Key_Backspace, Shift, {}, false, true, A::Backspace},
        {"a letter", Qt::Key_A, Qt::NoModifier, "a", false, true, A::Type},
        {"a capital", Qt::Key_A, Shift, "A", false, true, A::Type},
        {"AltGr letter", Qt::Key_E, Ctrl | Qt::AltModifier, "€", false, true, A::Type},
        {"Ctrl+B", Qt::Key_B, Ctrl, "\x02", false, false, A::Type},
        {"Alt+Q", Qt::Key_Q, Qt::AltModifier, "q", false, false, A::Type},
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r", false, false, A::Type},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", false, false, A::Type},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", false, false, A::Type},
        {"read-only Ctrl+C", Qt::Key_C, Ctrl, {}, true, true, A::Copy},
        {"read-only Ctrl+A", Qt::Key_A, Ctrl, {}, true, true, A::SelectAll},
        {"read-only Shift+Left", Qt::Key_Left, Shift, {}, true, true, A::SelectLeft},
        {"read-only Ctrl+V", Qt::Key_V, Ctrl, {}, true, false, A::Paste},
        {"read-only Ctrl+Z", Qt::Key_Z, Ctrl, {}, true, false, A::Undo},
        {"read-only Backspace", Qt::Key_Backspace, Qt::NoModifier, {}, true, false, A::Backspace},
        {"read-only letter", Qt::Key_A, Qt::NoModifier, "a", true, false, A::Type},
    };
    for (const TKeyCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        TLineControl Control;
        Control.setReadOnly(Case.ReadOnly);
        const QKeyEvent Press(QEvent::KeyPress, Case.Key, Case.Mods, Case.Text);
        TLineControl::TAction Action{};
        const bool Taken = Control.actionFor(&Press, &Action);
        EXPECT_EQ(Taken, Case.Taken);
        if (Taken && Case.Taken) {
            EXPECT_EQ(Action, Case.Action);
        }
    }
}

struct TChangeCase {
    const char* Title;
    TAct Act;  // from "C:\ab" with "ab" selected
    bool TextChanged;
    qsizetype From;
    QString Removed;
    QString Inserted;
    int Edited;  // textEdited signals
};

// The widget and screen readers hear each change once, with what went and what came;
// the public signals follow.
TEST(LineControl, EveryChangeIsToldOnceWithWhatWentAndCame) {
    const std::vector<TChangeCase> Cases = {
        {"typing", [](TLineControl& C) { C.type("x"); }, true, 3, "ab", "x", 1},
        {"delete", [](TLineControl& C) { C.del(); }, true, 3, "ab", "", 1},
        {"replace elsewhere", [](TLineControl& C) { C.replace(0, 1, "D"); }, true, 0, "C", "D", 1},
        {"clear", [](TLineControl& C) { C.clear(); }, true, 0, "C:\\ab", "", 0},
        {"undo of an insert",
         [](TLineControl& C) {
             C.insert("Z");
             C.undo();
         },
         true, 3, "Z", "ab", 2},
        {"a move", [](TLineControl& C) { C.home(false); }, false, 0, "", "", 0},
    };
    for (const TChangeCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        TLineControl Control;
        Prepare(Control, QStringLiteral("C:\\ab"), 3, 5);
        std::vector<TLineChange> Changes;
        QObject::connect(&Control, &TLineControl::changed,
                         [&](const TLineChange& Change) { Changes.push_back(Change); });
        QSignalSpy Edited(&Control, &TLineControl::textEdited);
        QSignalSpy Changed(&Control, &TLineControl::textChanged);
        Case.Act(Control);
        ASSERT_FALSE(Changes.empty());
        const TLineChange& Last = Changes.back();
        EXPECT_EQ(Last.TextChanged, Case.TextChanged);
        EXPECT_FALSE(Last.Reset);
        if (Case.TextChanged) {
            EXPECT_EQ(Last.From, Case.From);
            EXPECT_EQ(Last.Removed, Case.Removed);
            EXPECT_EQ(Last.Inserted, Case.Inserted);
        }
        int TextChanges = 0;
        for (const TLineChange& Change : Changes) TextChanges += Change.TextChanged;
        EXPECT_EQ(Changed.count(), TextChanges);
        EXPECT_EQ(Edited.count(), Case.Edited);
        EXPECT_TRUE(Last.SelectionChanged);
    }
}

TEST(LineControl, SetTextIsOneResetAndPutsTheCaretAtTheEnd) {
    TLineControl Control;
    Control.setText(QStringLiteral("old"));
    std::vector<TLineChange> Changes;
    QObject::connect(&Control, &TLineControl::changed,
                     [&](const TLineChange& Change) { Changes.push_back(Change); });
    Control.setText(QStringLiteral("a new text"));
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_TRUE(Changes[0].Reset);
    EXPECT_EQ(Changes[0].Removed, QStringLiteral("old"));
    EXPECT_EQ(Changes[0].Inserted, QStringLiteral("a new text"));
    EXPECT_TRUE(Changes[0].CursorMoved);
    EXPECT_EQ(Control.cursor(), 10);
}

// A handled key leaves the selection in the primary selection where the platform has
// one; offscreen it has none, and nothing else changes.
TEST(LineControl, HandledKeyKeepsTheClipboardUnlessItCopies) {
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    TLineControl Control;
    Control.setText(QStringLiteral("C:\\lib"));
    const QKeyEvent SelectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Control.processKeyEvent(&SelectAll));
    EXPECT_EQ(Control.selectedText(), QStringLiteral("C:\\lib"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clip"));
    const QKeyEvent Copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Control.processKeyEvent(&Copy));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("C:\\lib"));
}

}  // namespace
