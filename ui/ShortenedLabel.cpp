#include "ShortenedLabel.h"

#include <QLabel>

void ShowShortened(QLabel* Label, const QStringList& Lines, const QString& Whole) {
    QStringList Shown;
    for (const QString& Line : Lines)
        Shown << Label->fontMetrics().elidedText(Line, Qt::ElideRight, Label->width());
    Label->setText(Shown.join('\n'));
    Label->setToolTip(Whole);
    Label->setAccessibleName(Whole);
    Label->setVisible(!Whole.isEmpty());
}
