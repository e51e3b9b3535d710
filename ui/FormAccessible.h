#pragma once

class QLabel;

// Registers how the main window presents itself to screen readers (once; later calls do
// nothing): the window as a frame named by its title, so that it is announced when it
// becomes active; the notice (ErrorLabel) and the scan's status (ScanStatus) as
// notifications, which screen readers speak as soon as they appear.
void InstallFormAccessibility();

// Shows a notification label and has screen readers speak its text now, also when it
// was showing already. On Linux appearing is enough (AT-SPI tells that it is showing);
// on Windows Qt's UI Automation bridge turns a text value change into a notification
// event, which screen readers speak.
void Announce(QLabel* Label);
