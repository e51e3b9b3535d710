#pragma once

class QWidget;

// Pictures of Form whose "transparent" property is true lose the colour of their
// bottom-left pixel, so the window shows through the background they were drawn on.
void ApplyTransparency(QWidget* Form);
