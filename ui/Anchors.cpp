#include "Anchors.h"

#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace {

enum : unsigned { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };

unsigned ParseAnchors(const QString& Text) {
    unsigned Anchors = 0;
    for (const QString& Side : Text.split(',', Qt::SkipEmptyParts)) {
        const QString Name = Side.trimmed();
        if (Name == "left") Anchors |= AnchorLeft;
        if (Name == "top") Anchors |= AnchorTop;
        if (Name == "right") Anchors |= AnchorRight;
        if (Name == "bottom") Anchors |= AnchorBottom;
    }
    return Anchors;
}

// New start and length along one axis for a form that grew by Delta.
void Place(int& Start, int& Length, bool Near, bool Far, int Delta) {
    if (Near && Far)
        Length += Delta;
    else if (Far)
        Start += Delta;
    else if (!Near)
        Start += Delta / 2;
}

class TAnchorKeeper : public QObject {
  public:
    explicit TAnchorKeeper(QWidget* Form) : QObject(Form), FForm(Form), FDesignSize(Form->size()) {
        for (QWidget* Child : Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QVariant Property = Child->property("anchors");
            if (!Property.isValid()) continue;
            FControls.push_back({Child, Child->geometry(), ParseAnchors(Property.toString())});
        }
        Form->installEventFilter(this);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == FForm && Event->type() == QEvent::Resize) Apply();
        return false;
    }

  private:
    struct TControl {
        QPointer<QWidget> Widget;
        QRect Design;
        unsigned Anchors;
    };

    void Apply() {
        const int Dx = FForm->width() - FDesignSize.width();
        const int Dy = FForm->height() - FDesignSize.height();
        for (const TControl& Control : FControls) {
            if (!Control.Widget) continue;
            int X = Control.Design.x(), W = Control.Design.width();
            int Y = Control.Design.y(), H = Control.Design.height();
            Place(X, W, Control.Anchors & AnchorLeft, Control.Anchors & AnchorRight, Dx);
            Place(Y, H, Control.Anchors & AnchorTop, Control.Anchors & AnchorBottom, Dy);
            Control.Widget->setGeometry(X, Y, qMax(W, 0), qMax(H, 0));
        }
    }

    QWidget* FForm;
    QSize FDesignSize;
    std::vector<TControl> FControls;
};

}  // namespace

void AttachAnchors(QWidget* Form) {
    new TAnchorKeeper(Form);
}
