#pragma once

class QWidget;

// Places Window so that its frame, title bar included, is centred on its screen's
// available area: now, when it is shown, and once more when a window manager first
// reports the frame it put around it (known only after the window is mapped).
void CentreOnScreen(QWidget* Window);
