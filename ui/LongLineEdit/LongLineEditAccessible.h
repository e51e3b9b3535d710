#pragma once

// Registers the accessibility interface of TLongLineEdit with Qt (once; later calls do
// nothing): role editable text, its text as the value, the text interface with caret,
// selection, characters, words and their places on screen, and the editable-text
// interface, as QLineEdit offers them.
void InstallLongLineEditAccessibility();
