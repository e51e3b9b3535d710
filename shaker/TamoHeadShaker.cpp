#include "TamoHeadShaker.h"

#include <QCoreApplication>
#include <QWidget>
#include <chrono>
#include <thread>

THeadShaker::THeadShaker(QObject* Owner) : QObject(Owner) {}

void THeadShaker::Shake(QWidget* Form) const {
    if (!Form) return;
    const int Left = Form->x();
    const auto MoveTo = [&](int X) {
        Form->move(X, Form->y());
        // Repaint at the new place and keep serving events, as the pause blocks.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(FDelayTime));
    };
    for (int I = 0; I < FShakesCount; ++I) {
        MoveTo(Left + FShakeMaxAmplitude - I * FShakeFading);
        MoveTo(Left - FShakeMaxAmplitude + I * FShakeFading);
    }
    Form->move(Left, Form->y());
}
