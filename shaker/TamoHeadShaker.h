#pragma once

#include <QObject>

class QWidget;

// Shakes a window sideways with a fading amplitude, to say "no" without a dialog.
class THeadShaker : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ShakesCount MEMBER FShakesCount)
    Q_PROPERTY(int ShakeMaxAmplitude MEMBER FShakeMaxAmplitude)
    Q_PROPERTY(int ShakeFading MEMBER FShakeFading)
    Q_PROPERTY(int DelayTime MEMBER FDelayTime)

  public:
    explicit THeadShaker(QObject* Owner = nullptr);

    // Swings Form left and right, serving pending events and pausing after every move,
    // and returns once it stands at its starting left coordinate again. Only the left
    // coordinate changes. An absent window is ignored.
    void Shake(QWidget* Form) const;

  private:
    int FShakesCount = 8;         // left-right swings
    int FShakeMaxAmplitude = 20;  // offset of the first swing, in pixels
    int FShakeFading = 3;         // pixels each further swing is smaller by
    int FDelayTime = 40;          // pause after every move, in milliseconds
};
