#pragma once

#include <QString>
#include <QStringList>

class QLabel;

// Shows Lines in Label, each cut to the label's width where it is longer, the whole of
// Whole as its tooltip and its name for screen readers; hides the label when Whole is
// empty. For notes whose length the user decides (masks, a prefix, a system's reason)
// in a label of fixed size.
void ShowShortened(QLabel* Label, const QStringList& Lines, const QString& Whole);
