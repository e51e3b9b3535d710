#pragma once

class QLineEdit;
class QWidget;

// Gives a QLineEdit the program's word rule for paths (PathWords.h), as the long line edit
// has it: Ctrl+Left and Ctrl+Right (with Shift, selecting) stop at the starts of path
// words, Ctrl+Backspace and Ctrl+Delete take the text up to those stops, a double click
// selects the word (or the run of separators) under the mouse and a third click selects
// everything. Screen readers already read the same words (LineEditAccessible.h). Calling
// it again for the same edit changes nothing.
void UsePathWords(QLineEdit* Edit);

// The same for every QLineEdit inside Parent: a window or dialog calls it once, after its
// fields exist.
void UsePathWordsIn(QWidget* Parent);
