#include "TransparentPicture.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVariant>

void ApplyTransparency(QWidget* Form) {
    for (QLabel* Picture : Form->findChildren<QLabel*>()) {
        if (!Picture->property("transparent").toBool() || Picture->pixmap().isNull()) continue;
        QImage Image = Picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRgb Key = Image.pixel(0, Image.height() - 1);
        for (int Y = 0; Y < Image.height(); ++Y) {
            auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
            for (int X = 0; X < Image.width(); ++X)
                if (Line[X] == Key) Line[X] = qRgba(0, 0, 0, 0);
        }
        Picture->setPixmap(QPixmap::fromImage(Image));
    }
}
