#pragma once

// Registers TLongLineEdit's accessible interface with Qt (once; later calls do nothing):
// the program's text interface (TextAccessible.h) over the edit's line control.
void InstallLongLineEditAccessibility();
