#pragma once

#include <QLabel>
#include <QTimer>
#include <functional>

#include "ScanJob.h"

class QAbstractScrollArea;

// Shows how far a running scan has come, over the result list it will fill: from a third
// of a second into the scan, the number of folders found and the folder being read,
// refreshed four times a second, with the busy cursor. The list's own lines stay as they
// are underneath and come back into view when the scan stops. Lives as long as the scan.
class TScanProgress final : public QLabel {
    Q_OBJECT

  public:
    using TPoll = std::function<TScanJob::TProgress()>;

    TScanProgress(QAbstractScrollArea* List, TPoll Poll);
    ~TScanProgress() override;

    // True once the panel has appeared.
    bool Shown() const { return FBusyCursor; }

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    void Refresh();

    QWidget* const FArea;  // the list's viewport, which the panel covers
    const TPoll FPoll;
    QTimer FTimer;
    bool FBusyCursor = false;
};
