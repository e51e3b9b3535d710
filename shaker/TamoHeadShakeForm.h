#pragma once

#include <QWidget>
#include <memory>

#include "TamoHeadShaker.h"

// A window that can shake itself; it owns its shaker for its whole life.
class THeadShakeForm : public QWidget {
    Q_OBJECT

  public:
    explicit THeadShakeForm(QWidget* Parent = nullptr);
    ~THeadShakeForm() override;

    void Shake();
    THeadShaker& Shaker() const { return *FShaker; }

  private:
    std::unique_ptr<THeadShaker> FShaker;
};
