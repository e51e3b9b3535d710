// The long line edit's control: random runs of key presses, edits, caret moves,
// selections, undo and redo, each done to TLineControl and to a plain model kept here
// (a UTF-16 string, a caret, an anchor and a list of undo steps); after every step both
// hold the same text, caret and anchor, the caret stands between two characters
// (clusters), and undoing everything gives back the text the run started from.
//
// The model's rules, as the control's documentation gives them: a cluster is a character
// with the combining marks after it (a surrogate pair is one character); words are runs
// of anything but the path separators (blanks, the no-break space, '\', '/', ';', ','),
// and a word move stops at the start of a word, taken out of a cluster it falls inside
// (forward to the cluster's end, backward to its start); text put before a combining
// mark takes the caret past it; consecutive typing is one undo step, and any other edit
// or caret move ends it; undo puts back the text and the caret and selection before the
// step, redo the text after with the caret after what it inserted; a read-only control
// refuses every edit. The texts are made of a small alphabet that has all of that in it.

#include <fuzzer/FuzzedDataProvider.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "LineControl.h"

namespace {

constexpr char16_t KMark = u'\u0301';  // combining acute accent
constexpr char16_t KAlphabet[] = {u'a',  u'b', u'C', u':', u'.',      u'-',  u' ',  u'\u00A0',
                                  u'\\', u'/', u';', u',', u'\u042F', KMark, 0xD83D /* + DE00 */};
// No cluster may reach the control's look-around of 64 code units.
constexpr std::size_t KMaxMarks = 24;
constexpr std::size_t KMaxSize = 300;
constexpr std::size_t KHistoryLimit = 1000;

using TText = std::u16string;

bool IsHigh(char16_t C) {
    return C >= 0xD800 && C <= 0xDBFF;
}
bool IsLow(char16_t C) {
    return C >= 0xDC00 && C <= 0xDFFF;
}
bool IsSeparator(char16_t C) {
    return C == u' ' || C == u'\u00A0' || C == u'\\' || C == u'/' || C == u';' || C == u',';
}

bool AtCluster(const TText& T, std::size_t I) {
    if (I == 0 || I >= T.size()) return true;
    return !(IsLow(T[I]) && IsHigh(T[I - 1])) && T[I] != KMark;
}

std::size_t NextCluster(const TText& T, std::size_t I) {
    if (I >= T.size()) return T.size();
    do ++I;
    while (!AtCluster(T, I));
    return I;
}
std::size_t PreviousCluster(const TText& T, std::size_t I) {
    if (I == 0) return 0;
    do --I;
    while (!AtCluster(T, I));
    return I;
}
std::size_t ClusterStart(const TText& T, std::size_t I) {
    I = std::min(I, T.size());
    while (!AtCluster(T, I)) --I;
    return I;
}
std::size_t ClusterEnd(const TText& T, std::size_t I) {
    return AtCluster(T, I) ? I : NextCluster(T, ClusterStart(T, I));
}

bool WordStartsAt(const TText& T, std::size_t I) {
    return I < T.size() && !IsSeparator(T[I]) && (I == 0 || IsSeparator(T[I - 1]));
}
std::size_t NextWordStop(const TText& T, std::size_t Pos) {
    std::size_t I = Pos + 1;
    while (I < T.size() && !WordStartsAt(T, I)) ++I;
    return ClusterEnd(T, std::min(I, T.size()));
}
std::size_t PreviousWordStop(const TText& T, std::size_t Pos) {
    if (Pos == 0) return 0;
    std::size_t I = Pos - 1;
    while (I > 0 && !WordStartsAt(T, I)) --I;
    return ClusterStart(T, I);
}

struct TStep {
    TText Before;
    std::size_t CursorBefore, AnchorBefore;
    TText After;
    std::size_t CaretAfter;
    bool Typing;
    std::size_t TypedEnd;  // where typing goes on to join this step
};

struct TModel {
    TText Text;
    std::size_t Cursor = 0, Anchor = 0;
    bool ReadOnly = false;
    TText Clipboard;
    std::vector<TStep> History;
    std::size_t Done = 0;
    bool MergeTyping = false;
    TText First;          // the text the history starts from
    bool Forgot = false;  // the history dropped its oldest step

    std::size_t Start() const { return std::min(Cursor, Anchor); }
    std::size_t End() const { return std::max(Cursor, Anchor); }
    bool Selected() const { return Cursor != Anchor; }

    void Move(std::size_t C, std::size_t A) {
        Cursor = ClusterStart(Text, C);
        Anchor = ClusterStart(Text, A);
        MergeTyping = false;
    }
    void MoveCursor(std::size_t Pos, bool Mark) { Move(Pos, Mark ? Anchor : Pos); }

    void SetText(const TText& T) {
        Text = First = T;
        Cursor = Anchor = T.size();
        History.clear();
        Done = 0;
        MergeTyping = false;
        Forgot = false;
    }

    void Replace(std::size_t From, std::size_t To, const TText& With, bool Typing) {
        if (From == To && With.empty()) return;
        const bool Merge = Typing && MergeTyping && From == To && Done == History.size() &&
                           !History.empty() && History.back().Typing &&
                           History.back().TypedEnd == From;
        const TText Before = Text;
        Text.replace(From, To - From, With);
        // Text put before a combining mark takes it along: the caret goes past it too.
        const std::size_t Caret = ClusterEnd(Text, From + With.size());
        if (Merge) {
            History.back().After = Text;
            History.back().CaretAfter = Caret;
            History.back().TypedEnd = From + With.size();
        } else {
            History.resize(Done);
            History.push_back({Before, Cursor, Anchor, Text, Caret, Typing, From + With.size()});
            if (History.size() > KHistoryLimit) {
                History.erase(History.begin());
                Forgot = true;
            }
            Done = History.size();
        }
        Cursor = Anchor = Caret;
        MergeTyping = Typing;
    }
    void Edit(std::size_t From, std::size_t To, const TText& With) {
        if (!ReadOnly) Replace(From, To, With, false);
    }
    void Type(const TText& Typed) {
        if (!ReadOnly && !Typed.empty()) Replace(Start(), End(), Typed, true);
    }
    void RemoveSelection() {
        if (Selected()) Edit(Start(), End(), {});
    }
    void Backspace() {
        if (ReadOnly) return;
        if (Selected()) return RemoveSelection();
        if (Cursor == 0) return;
        std::size_t From = Cursor - 1;
        if (From > 0 && IsLow(Text[From]) && IsHigh(Text[From - 1])) --From;
        Edit(From, Cursor, {});
    }
    void Delete() {
        if (Selected()) return RemoveSelection();
        Edit(Cursor, NextCluster(Text, Cursor), {});
    }
    void Undo() {
        if (ReadOnly || Done == 0) return;
        const TStep& Step = History[--Done];
        Text = Step.Before;
        Cursor = Step.CursorBefore;
        Anchor = Step.AnchorBefore;
        MergeTyping = false;
    }
    void Redo() {
        if (ReadOnly || Done == History.size()) return;
        const TStep& Step = History[Done++];
        Text = Step.After;
        Cursor = Anchor = Step.CaretAfter;
        MergeTyping = false;
    }
    void Copy() {
        if (Selected()) Clipboard = Text.substr(Start(), End() - Start());
    }
    void Cut() {
        if (ReadOnly || !Selected()) return;
        Copy();
        RemoveSelection();
    }
    void Paste() {
        if (ReadOnly || (Clipboard.empty() && !Selected())) return;
        Edit(Start(), End(), Clipboard);
    }
};

QString ToQString(const TText& T) {
    return QString::fromUtf16(T.data(), static_cast<qsizetype>(T.size()));
}
TText FromQString(const QString& S) {
    return TText(reinterpret_cast<const char16_t*>(S.utf16()), static_cast<std::size_t>(S.size()));
}

std::string Shown(const TText& T) {
    std::string Out;
    for (const char16_t C : T) {
        if (C >= 0x20 && C < 0x7F) {
            Out += static_cast<char>(C);
        } else {
            char Hex[12];
            std::snprintf(Hex, sizeof Hex, "\\u%04X", static_cast<unsigned>(C));
            Out += Hex;
        }
    }
    return Out;
}

// A key and what it asks for, in every key scheme Qt has for this system.
enum class TKeyAction {
    Left,
    Right,
    SelectLeft,
    SelectRight,
    Home,
    End,
    SelectHome,
    SelectEnd,
    WordLeft,
    WordRight,
    SelectWordLeft,
    SelectWordRight,
    Backspace,
    Delete,
    DeleteWordBack,
    DeleteWordForward,
    Undo,
    Redo,
    SelectAll,
    Copy,
    Cut,
    Paste,
    Type
};
struct TKey {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    TKeyAction Action;
};
const TKey KKeys[] = {
    {Qt::Key_Left, Qt::NoModifier, TKeyAction::Left},
    {Qt::Key_Right, Qt::NoModifier, TKeyAction::Right},
    {Qt::Key_Left, Qt::ShiftModifier, TKeyAction::SelectLeft},
    {Qt::Key_Right, Qt::ShiftModifier, TKeyAction::SelectRight},
    {Qt::Key_Home, Qt::NoModifier, TKeyAction::Home},
    {Qt::Key_End, Qt::NoModifier, TKeyAction::End},
    {Qt::Key_Home, Qt::ShiftModifier, TKeyAction::SelectHome},
    {Qt::Key_End, Qt::ShiftModifier, TKeyAction::SelectEnd},
    {Qt::Key_Home, Qt::ControlModifier, TKeyAction::Home},
    {Qt::Key_End, Qt::ControlModifier, TKeyAction::End},
    {Qt::Key_Left, Qt::ControlModifier, TKeyAction::WordLeft},
    {Qt::Key_Right, Qt::ControlModifier, TKeyAction::WordRight},
    {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, TKeyAction::SelectWordLeft},
    {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, TKeyAction::SelectWordRight},
    {Qt::Key_Backspace, Qt::NoModifier, TKeyAction::Backspace},
    {Qt::Key_Backspace, Qt::ShiftModifier, TKeyAction::Backspace},
    {Qt::Key_Delete, Qt::NoModifier, TKeyAction::Delete},
    {Qt::Key_Backspace, Qt::ControlModifier, TKeyAction::DeleteWordBack},
    {Qt::Key_Delete, Qt::ControlModifier, TKeyAction::DeleteWordForward},
    {Qt::Key_Z, Qt::ControlModifier, TKeyAction::Undo},
    {Qt::Key_Y, Qt::ControlModifier, TKeyAction::Redo},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, TKeyAction::Redo},
    {Qt::Key_A, Qt::ControlModifier, TKeyAction::SelectAll},
    {Qt::Key_C, Qt::ControlModifier, TKeyAction::Copy},
    {Qt::Key_X, Qt::ControlModifier, TKeyAction::Cut},
    {Qt::Key_V, Qt::ControlModifier, TKeyAction::Paste},
};

bool IsEditKey(TKeyAction A) {
    switch (A) {
        case TKeyAction::Backspace:
        case TKeyAction::Delete:
        case TKeyAction::DeleteWordBack:
        case TKeyAction::DeleteWordForward:
        case TKeyAction::Undo:
        case TKeyAction::Redo:
        case TKeyAction::Cut:
        case TKeyAction::Paste:
        case TKeyAction::Type:
            return true;
        default:
            return false;
    }
}

void RunKey(TModel& M, TKeyAction A, const TText& Typed) {
    switch (A) {
        case TKeyAction::Left:
            return M.Selected() ? M.MoveCursor(M.Start(), false)
                                : M.MoveCursor(PreviousCluster(M.Text, M.Cursor), false);
        case TKeyAction::Right:
            return M.Selected() ? M.MoveCursor(M.End(), false)
                                : M.MoveCursor(NextCluster(M.Text, M.Cursor), false);
        case TKeyAction::SelectLeft:
            return M.MoveCursor(PreviousCluster(M.Text, M.Cursor), true);
        case TKeyAction::SelectRight:
            return M.MoveCursor(NextCluster(M.Text, M.Cursor), true);
        case TKeyAction::Home:
            return M.MoveCursor(0, false);
        case TKeyAction::End:
            return M.MoveCursor(M.Text.size(), false);
        case TKeyAction::SelectHome:
            return M.MoveCursor(0, true);
        case TKeyAction::SelectEnd:
            return M.MoveCursor(M.Text.size(), true);
        case TKeyAction::WordLeft:
            return M.MoveCursor(PreviousWordStop(M.Text, M.Cursor), false);
        case TKeyAction::WordRight:
            return M.MoveCursor(NextWordStop(M.Text, M.Cursor), false);
        case TKeyAction::SelectWordLeft:
            return M.MoveCursor(PreviousWordStop(M.Text, M.Cursor), true);
        case TKeyAction::SelectWordRight:
            return M.MoveCursor(NextWordStop(M.Text, M.Cursor), true);
        case TKeyAction::Backspace:
            return M.Backspace();
        case TKeyAction::Delete:
            return M.Delete();
        case TKeyAction::DeleteWordBack:
            if (M.Selected()) return M.RemoveSelection();
            return M.Edit(PreviousWordStop(M.Text, M.Cursor), M.Cursor, {});
        case TKeyAction::DeleteWordForward:
            if (M.Selected()) return M.RemoveSelection();
            return M.Edit(M.Cursor, NextWordStop(M.Text, M.Cursor), {});
        case TKeyAction::Undo:
            return M.Undo();
        case TKeyAction::Redo:
            return M.Redo();
        case TKeyAction::SelectAll:
            return M.Move(M.Text.size(), 0);
        case TKeyAction::Copy:
            return M.Copy();
        case TKeyAction::Cut:
            return M.Cut();
        case TKeyAction::Paste:
            return M.Paste();
        case TKeyAction::Type:
            return M.Type(Typed);
    }
}

TText RandomText(FuzzedDataProvider& Input, std::size_t Longest) {
    TText T;
    const std::size_t Length = Input.ConsumeIntegralInRange<std::size_t>(0, Longest);
    while (T.size() < Length && Input.remaining_bytes() > 0) {
        const char16_t C =
            KAlphabet[Input.ConsumeIntegralInRange<std::size_t>(0, std::size(KAlphabet) - 1)];
        T += C;
        if (IsHigh(C)) T += char16_t(0xDE00);
    }
    return T;
}

// What a step may make of the text: every cluster shorter than the control looks for one.
bool Fits(const TText& T) {
    return T.size() <= KMaxSize &&
           static_cast<std::size_t>(std::count(T.begin(), T.end(), KMark)) <= KMaxMarks;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int Argc = 1;
    static char Name[] = "fuzz_line_control";
    static char* Argv[] = {Name, nullptr};
    // Never destroyed: libFuzzer leaves through exit(), and Qt's objects cannot be torn
    // down among the other statics there.
    static const QGuiApplication* const App = new QGuiApplication(Argc, Argv);
    return App ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    TLineControl Control;
    TModel M;
    QGuiApplication::clipboard()->clear();
    std::string Log;
    const auto Compare = [&](const char* What) {
        Log += What;
        Log += "\n";
        const TText Got = FromQString(Control.text());
        const std::string Details =
            Log + " control: \"" + Shown(Got) + "\" cursor " + std::to_string(Control.cursor()) +
            " anchor " + std::to_string(Control.anchor()) + "\n model:   \"" + Shown(M.Text) +
            "\" cursor " + std::to_string(M.Cursor) + " anchor " + std::to_string(M.Anchor);
        FUZZ_CHECK(Got == M.Text, Details);
        FUZZ_CHECK(static_cast<std::size_t>(Control.cursor()) == M.Cursor &&
                       static_cast<std::size_t>(Control.anchor()) == M.Anchor,
                   Details);
        FUZZ_CHECK(AtCluster(M.Text, M.Cursor) && AtCluster(M.Text, M.Anchor),
                   Details + "\n caret inside a cluster");
        FUZZ_CHECK(Control.isUndoAvailable() == (M.Done > 0) &&
                       Control.isRedoAvailable() == (M.Done < M.History.size()),
                   Details + "\n undo or redo offered otherwise");
    };

    const TText Start = RandomText(Input, 40);
    if (!Fits(Start)) return 0;
    Control.setText(ToQString(Start));
    M.SetText(Start);
    Compare(("setText " + Shown(Start)).c_str());

    for (int Steps = 0; Steps < 200 && Input.remaining_bytes() > 0; ++Steps) {
        const int Kind = Input.ConsumeIntegralInRange(0, 9);
        if (Kind <= 4) {
            // A key press: a command, or a typed character.
            const bool Typing = Kind == 4;
            TKey Key{};
            TText Typed;
            if (Typing) {
                Typed = RandomText(Input, 3);
                if (Typed.empty()) continue;
                Key = {Qt::Key_unknown, Input.ConsumeBool() ? Qt::ShiftModifier : Qt::NoModifier,
                       TKeyAction::Type};
                if (Typed[0] == KMark) Key.Modifiers = Qt::NoModifier;
            } else {
                Key = KKeys[Input.ConsumeIntegralInRange<std::size_t>(0, std::size(KKeys) - 1)];
            }
            TModel After = M;
            if (!(After.ReadOnly && IsEditKey(Key.Action))) RunKey(After, Key.Action, Typed);
            if (!Fits(After.Text)) continue;
            QKeyEvent Event(QEvent::KeyPress, Key.Key, Key.Modifiers, ToQString(Typed));
            const bool Taken = Control.processKeyEvent(&Event);
            FUZZ_CHECK(Taken == !(M.ReadOnly && IsEditKey(Key.Action)),
                       Log + " key " + std::to_string(static_cast<int>(Key.Action)) +
                           (Taken ? " taken" : " refused"));
            M = After;
            Compare(("key " + std::to_string(static_cast<int>(Key.Action)) + " " + Shown(Typed))
                        .c_str());
            continue;
        }
        const int Pos = Input.ConsumeIntegralInRange(-2, static_cast<int>(M.Text.size()) + 2);
        const int Other = Input.ConsumeIntegralInRange(-2, static_cast<int>(M.Text.size()) + 2);
        const auto Clamp = [&](int P) {
            return static_cast<std::size_t>(std::clamp(P, 0, static_cast<int>(M.Text.size())));
        };
        if (Kind == 5) {
            const TText With = RandomText(Input, 6);
            TModel After = M;
            After.Edit(After.Start(), After.End(), With);
            if (!Fits(After.Text)) continue;
            Control.insert(ToQString(With));
            M = After;
            Compare(("insert " + Shown(With)).c_str());
        } else if (Kind == 6) {
            Control.setCursorPosition(Pos);
            if (Pos <= static_cast<int>(M.Text.size()))
                M.MoveCursor(ClusterStart(M.Text, Clamp(Pos)), false);
            Compare(("setCursorPosition " + std::to_string(Pos)).c_str());
        } else if (Kind == 7) {
            const int Length = Other - Pos;
            Control.setSelection(Pos, Length);
            if (Pos >= 0 && Pos <= static_cast<int>(M.Text.size()))
                M.Move(Clamp(Pos + Length), Clamp(Pos));
            Compare(("setSelection " + std::to_string(Pos) + " " + std::to_string(Length)).c_str());
        } else if (Kind == 8) {
            Control.moveCaret(Pos, Other);
            M.Move(Clamp(Pos), Clamp(Other));
            Compare(("moveCaret " + std::to_string(Pos) + " " + std::to_string(Other)).c_str());
        } else {
            const bool ReadOnly = Input.ConsumeBool();
            Control.setReadOnly(ReadOnly);
            M.ReadOnly = ReadOnly;
            Compare(ReadOnly ? "read-only" : "editable");
        }
    }

    // Undo to the start: the first text again.
    Control.setReadOnly(false);
    M.ReadOnly = false;
    while (Control.isUndoAvailable()) {
        Control.undo();
        M.Undo();
        Compare("undo");
    }
    if (!M.Forgot)
        FUZZ_CHECK(FromQString(Control.text()) == M.First,
                   Log + " undone to \"" + Shown(FromQString(Control.text())) + "\"");
    return 0;
}
