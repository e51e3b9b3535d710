#pragma once

// Registers the accessible interface of every QLineEdit of the program, those of Qt's
// own dialogs too (once; later calls do nothing): the program's text interface
// (TextAccessible.h) over the edit, in place of Qt's, whose look-ups can hang the program.
// Words there follow the path rule; for the keys and double clicks to follow it too, the
// edit is passed to UsePathWords (LineEditWords.h).
void InstallLineEditAccessibility();
