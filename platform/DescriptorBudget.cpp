#include "DescriptorBudget.h"

#include <sys/resource.h>

#include <algorithm>
#include <vector>

using TGuard = std::lock_guard<TRecursiveSpinLock>;

TBudgetedFolder::~TBudgetedFolder() {
    if (!FBudget) return;
    TDescriptorBudget& Budget = *FBudget;
    const TGuard Held(Budget.FLock);
    if (FBudget) Budget.Remove(*this);
}

TDescriptorBudget::~TDescriptorBudget() {
    while (FOldest) Remove(*FOldest);
}

std::size_t TDescriptorBudget::AllowedUnderLimit() {
    struct rlimit Limit;
    std::size_t Soft = 1 << 20;
    if (::getrlimit(RLIMIT_NOFILE, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY)
        Soft = static_cast<std::size_t>(Limit.rlim_cur);
    return std::max<std::size_t>(Soft - std::min(KReserved, Soft / 4), 2);
}

void TDescriptorBudget::SetAllowed(std::size_t Allowed) {
    const TGuard Held(FLock);
    FAllowed = Allowed < 2 ? 2 : Allowed;
}

std::size_t TDescriptorBudget::Allowed() const {
    const TGuard Held(FLock);
    return FAllowed;
}

std::size_t TDescriptorBudget::Held() const {
    const TGuard Held(FLock);
    return FCount;
}

void TDescriptorBudget::Add(TBudgetedFolder& F) {
    const TGuard Held(FLock);
    if (F.FBudget) F.FBudget->Remove(F);
    F.FBudget = this;
    F.FOlder = FNewest;
    F.FNewer = nullptr;
    (FNewest ? FNewest->FNewer : FOldest) = &F;
    FNewest = &F;
    ++FCount;
}

void TDescriptorBudget::Leave(TBudgetedFolder& F) {
    const TGuard Held(FLock);
    if (F.FBudget == this) Remove(F);
}

void TDescriptorBudget::Remove(TBudgetedFolder& F) {
    (F.FOlder ? F.FOlder->FNewer : FOldest) = F.FNewer;
    (F.FNewer ? F.FNewer->FOlder : FNewest) = F.FOlder;
    F.FBudget = nullptr;
    F.FOlder = F.FNewer = nullptr;
    --FCount;
}

bool TDescriptorBudget::GiveBackOldest(const TBudgetedFolder* Keep) {
    const std::thread::id Self = std::this_thread::get_id();
    for (TBudgetedFolder* F = FOldest; F; F = F->FNewer) {
        // Another thread may be reading it, or opening a folder from its descriptor.
        if (F == Keep || F->FOpeningFrom ||
            (F->FReader != Self && !F->FReadToEnd.load(std::memory_order_acquire)))
            continue;
        F->GiveBack();
        Remove(*F);
        return true;
    }
    return false;
}

int TDescriptorBudget::DescriptorOf(TBudgetedFolder& F) {
    const TGuard Held(FLock);
    if (F.Descriptor() >= 0) return F.Descriptor();
    // Up: F and every folder above it without a descriptor, F first.
    std::vector<TBudgetedFolder*> Closed{&F};
    TBudgetedFolder* Above = F.OpenedFrom();
    while (Above && Above->Descriptor() < 0) {
        Closed.push_back(Above);
        Above = Above->OpenedFrom();
    }
    // Down: each opened again from the one above it, which keeps its descriptor meanwhile.
    int Base = Above ? Above->Descriptor() : -1;
    for (auto Next = Closed.rbegin(); Next != Closed.rend(); ++Next) {
        TBudgetedFolder& Folder = **Next;
        Base = OpenWithRoom([&Folder, Base] { return Folder.Reopen(Base); }, Above);
        if (Base < 0) return -1;
        Add(Folder);
        Above = &Folder;
    }
    return Base;
}
