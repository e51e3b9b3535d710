#include "FormAccessible.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

// A label that speaks up when it appears: its text is its name.
class TNotificationAccessible : public QAccessibleWidget {
  public:
    explicit TNotificationAccessible(QLabel* Label)
        : QAccessibleWidget(Label, QAccessible::Notification) {}

    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(Kind);
    }
};

bool IsNotification(const QObject* Object) {
    const QString Name = Object->objectName();
    return Name == QLatin1String("ErrorLabel") || Name == QLatin1String("ScanStatus");
}

QAccessibleInterface* FormFactory(const QString& ClassName, QObject* Object) {
    if (!Object || !Object->isWidgetType()) return nullptr;
    auto* Widget = static_cast<QWidget*>(Object);
    // A plain top-level widget would be a "filler" with no name.
    if (ClassName == QLatin1String("TMainForm"))
        return new QAccessibleWidget(Widget, QAccessible::Window);
    if (ClassName == QLatin1String("QLabel") && IsNotification(Object))
        return new TNotificationAccessible(static_cast<QLabel*>(Object));
    return nullptr;
}

}  // namespace

void InstallFormAccessibility() {
    static const bool Installed = [] {
        QAccessible::installFactory(FormFactory);
        return true;
    }();
    (void)Installed;
}

void Announce(QLabel* Label) {
    // Hidden and shown again, the label is news again; no paint comes in between.
    if (!Label->isHidden()) Label->hide();
    Label->show();
#ifdef Q_OS_WIN
    QAccessibleValueChangeEvent Event(Label, Label->text());
    QAccessible::updateAccessibility(&Event);
#endif
}
