#include "TamoHeadShakeForm.h"

THeadShakeForm::THeadShakeForm(QWidget* Parent)
    : QWidget(Parent), FShaker(std::make_unique<THeadShaker>()) {
    FShaker->setObjectName("FShaker");
}

THeadShakeForm::~THeadShakeForm() {
    // The shaker goes first, before the window it would move.
    FShaker.reset();
}

void THeadShakeForm::Shake() {
    FShaker->Shake(this);
}
