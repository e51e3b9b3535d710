#include "WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {

void MoveFrameToCentre(QWidget* Window) {
    const QScreen* Screen = Window->screen();
    if (!Screen) return;
    // move() places the frame's top-left corner; the frame may be larger than the
    // window's own rectangle by the title bar and the borders.
    const QRect Frame = Window->frameGeometry();
    const QRect Area = Screen->availableGeometry();
    const QPoint TopLeft(Area.left() + (Area.width() - Frame.width()) / 2,
                         Area.top() + (Area.height() - Frame.height()) / 2);
    Window->move(TopLeft + (Window->pos() - Frame.topLeft()));
}

bool FrameKnown(const QWidget* Window) {
    return Window->frameGeometry().size() != Window->size();
}

// Centres its window on show and again when the frame first becomes known, then
// leaves the window where the user puts it.
class TCentring : public QObject {
  public:
    explicit TCentring(QWidget* Window) : QObject(Window), FWindow(Window) {
        Window->installEventFilter(this);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched != FWindow || FDone) return false;
        const QEvent::Type Type = Event->type();
        if (Type == QEvent::Show || (FShown && (Type == QEvent::Move || Type == QEvent::Resize))) {
            const bool Known = FrameKnown(FWindow);
            if (Type == QEvent::Show || Known) {
                FShown = true;
                MoveFrameToCentre(FWindow);
            }
            if (Known) {
                FDone = true;
                deleteLater();
            }
        }
        return false;
    }

  private:
    QWidget* FWindow;
    bool FShown = false;
    bool FDone = false;
};

}  // namespace

void CentreOnScreen(QWidget* Window) {
    MoveFrameToCentre(Window);
    new TCentring(Window);
}
