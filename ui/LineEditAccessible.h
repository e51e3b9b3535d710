#pragma once

// Registers the accessibility interface the program gives every QLineEdit (once; later
// calls do nothing): what Qt's own offers (role editable text, the text as the value,
// text, caret, selection, characters on screen, editing), with the look-ups of
// characters, words, sentences and lines of the long line edit instead of Qt's, which
// can hang the program.
void InstallLineEditAccessibility();
