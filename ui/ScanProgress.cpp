#include "ScanProgress.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLocale>

#include "Application.h"
#include "LineEntry.h"
#include "TextBoundary.h"

namespace {

constexpr int KFirstShowMs = 333;  // shorter scans end without a flicker
constexpr int KRefreshMs = 250;    // a few times a second: readable, and cheap
constexpr int KMargin = 4;

}  // namespace

TScanProgress::TScanProgress(QAbstractScrollArea* List, TPoll Poll)
    : QLabel(List->viewport()), FArea(List->viewport()), FPoll(std::move(Poll)) {
    setObjectName("ScanProgress");
    setAlignment(Qt::AlignCenter);
    setMargin(KMargin);
    // Opaque in the list's own colours, so the last scan's lines do not pass for this one's.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    hide();
    FArea->installEventFilter(this);
    FTimer.setSingleShot(false);
    connect(&FTimer, &QTimer::timeout, this, GuardedHandler([this] { Refresh(); }));
    FTimer.start(KFirstShowMs);
}

TScanProgress::~TScanProgress() {
    if (FBusyCursor) QApplication::restoreOverrideCursor();
}

bool TScanProgress::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FArea && Event->type() == QEvent::Resize && isVisible()) Refresh();
    return QLabel::eventFilter(Watched, Event);
}

void TScanProgress::Refresh() {
    if (FTimer.interval() != KRefreshMs) FTimer.setInterval(KRefreshMs);
    const TScanJob::TProgress Progress = FPoll();
    setGeometry(FArea->rect());
    const QString Count =
        QString::fromUtf8("Найдено папок: %1")
            .arg(QLocale(QLocale::Russian).toString(static_cast<qulonglong>(Progress.Listed)));
    // Shown as the list shows it: a name that is not UTF-8 or holds a line break stays
    // readable, on its one line.
    const QString Folder =
        fontMetrics().elidedText(FromText(ShownPath(Progress.Folder)), Qt::ElideMiddle,
                                 std::max(0, FArea->width() - 2 * KMargin));
    setText(Count + '\n' + Folder);
    if (!isVisible()) {
        show();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        FBusyCursor = true;
    }
}
