#pragma once

#include <QChar>
#include <QStringView>

// The one word rule of the program's edits, for the keys (Ctrl+arrows, Ctrl+Backspace,
// Ctrl+Delete, double clicks) and for screen readers alike. A path's words are its names:
// separators are blanks (the no-break space too), '\', '/', ';' and ','; every other
// character belongs to a word. So "my-lib", ".svn", "v1.2" and "C:" are one word each and
// "My Projects" is two. A run of separators between two words is one item of its own:
// with the caret on it a screen reader reads that run, and a double click selects it.

bool IsPathSeparator(QChar Char);

struct TPathRun {
    qsizetype Start = 0;
    qsizetype End = 0;
    bool operator==(const TPathRun&) const = default;
};

// The word, or the run of separators, that holds the character at Pos, looked for within
// [From, To) only (To -1: the end of Text). Pos at or past the end counts as the last
// character; an empty range has no run and gives {From, From}.
TPathRun PathRunAt(QStringView Text, qsizetype Pos, qsizetype From = 0, qsizetype To = -1);

// Where Ctrl+Right stops: the start of the next word, or the end of the text.
qsizetype NextPathWordStop(QStringView Text, qsizetype Pos);
// Where Ctrl+Left stops: the start of this word or of the one before, or 0.
qsizetype PreviousPathWordStop(QStringView Text, qsizetype Pos);
