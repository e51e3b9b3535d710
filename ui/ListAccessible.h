#pragma once

class QPlainTextEdit;

// Registers the result list's accessible interface (once; later calls do nothing): the
// program's text interface (TextAccessible.h) over the list's document, read block by
// block, so that a list of a million folders answers as fast as a short one. Its text is
// the list's lines, each ended by '\n'.
void InstallListAccessibility();

// Replaces the text events Qt sends for changes of List's document (which carry the whole
// removed and inserted text: a list cleared by hand would send millions of characters)
// with bounded ones. Called once for each document the list gets.
void BoundListTextEvents(QPlainTextEdit* List);
