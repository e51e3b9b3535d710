#pragma once

// The descriptors of open folders, kept below the process's open-file limit. Folders
// are opened from one another (each from the one it was found in), and a walk keeps
// every folder on its descent open: in a tree deeper than the limit allows, the oldest
// open folder gives its descriptor back first, and a folder that gave it back is opened
// again, from the nearest folder above it that still holds one, when something inside
// it must be reached. POSIX only.
//
// One budget serves every thread of the process. A folder is read by the thread that
// opened it; others may open folders from it once it has been read to its end. So a
// thread makes only its own folders, or folders read to their end, give their
// descriptors back, and never one that a thread is opening a folder from.

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <mutex>
#include <thread>

#include "RecursiveSpinLock.h"

class TDescriptorBudget;

// A folder that holds a descriptor under a budget.
class TBudgetedFolder {
  public:
    TBudgetedFolder() = default;
    // Leaves its budget.
    virtual ~TBudgetedFolder();
    TBudgetedFolder(const TBudgetedFolder&) = delete;
    TBudgetedFolder& operator=(const TBudgetedFolder&) = delete;

    // Its descriptor; -1 after it has given it back.
    virtual int Descriptor() const = 0;
    // Keeps what it still needs of the open folder and closes its descriptor.
    virtual void GiveBack() = 0;
    // The folder it was opened from, while that one exists; null when it was opened by
    // its path, or once the folder it was opened from has gone.
    virtual TBudgetedFolder* OpenedFrom() const = 0;
    // Opens it again and keeps the descriptor: from Base, a descriptor of OpenedFrom(),
    // or, when Base is -1, by its path. The descriptor, or -1 and errno; ESTALE when
    // what was opened is not the same folder (renamed or replaced meanwhile).
    virtual int Reopen(int Base) = 0;

  private:
    friend class TDescriptorBudget;
    TDescriptorBudget* FBudget = nullptr;
    TBudgetedFolder* FOlder = nullptr;
    TBudgetedFolder* FNewer = nullptr;
    const std::thread::id FReader = std::this_thread::get_id();  // the thread that reads it
    std::atomic<bool> FReadToEnd{false};
    mutable unsigned FOpeningFrom = 0;  // threads opening a folder from it right now
};

class TDescriptorBudget {
  public:
    // Descriptors left to the rest of the process below its limit.
    static constexpr std::size_t KReserved = 64;

    explicit TDescriptorBudget(std::size_t Allowed) : FAllowed(Allowed < 2 ? 2 : Allowed) {}
    ~TDescriptorBudget();
    TDescriptorBudget(const TDescriptorBudget&) = delete;
    TDescriptorBudget& operator=(const TDescriptorBudget&) = delete;

    // How many folders may hold a descriptor under the process's open-file limit now:
    // the limit less KReserved (less a quarter of it, when it is small), at least 2.
    static std::size_t AllowedUnderLimit();
    void SetAllowed(std::size_t Allowed);
    std::size_t Allowed() const;
    // Folders holding a descriptor under this budget.
    std::size_t Held() const;

    // Held while a layer changes how its folders hang together, as they are opened and go;
    // the budget's own calls take it too (it may be held around them, except around the
    // two that open).
    TRecursiveSpinLock& Lock() const { return FLock; }

    // F now holds a descriptor (it was just opened); it is the newest.
    void Add(TBudgetedFolder& F);
    // F leaves the budget (as it does when it goes): for a folder that goes while other
    // threads may be giving descriptors back, with Lock() held.
    void Leave(TBudgetedFolder& F);
    // F, read by its thread to the end of its entries, may now give its descriptor back
    // to any thread's need.
    static void ReadToEnd(TBudgetedFolder& F) {
        F.FReadToEnd.store(true, std::memory_order_release);
    }

    // Open() (a descriptor, or -1 and errno), with room made for its descriptor first,
    // and made again while the process has none left; Keep (the folder it is opened
    // from, or null) keeps its own. -1 and EMFILE when no other folder can give one back.
    // Open runs without the lock, so that threads open at the same time; meanwhile the
    // budget may be exceeded by one descriptor for each thread opening.
    template <class TOpen>
    int OpenWithRoom(TOpen Open, const TBudgetedFolder* Keep) {
        std::unique_lock<TRecursiveSpinLock> Held(FLock);
        return OpenHeld(
            Held, [&Open](int) { return Open(); }, -1, Keep);
    }

    // Open(Base), Base a descriptor of From (DescriptorOf), with room made as
    // OpenWithRoom makes it: From keeps that descriptor until Open returns, whatever
    // other threads open meanwhile. Opened(Fd) then runs with the lock still held (to
    // make the folder and Add it). -1 and errno when From cannot be opened again.
    template <class TOpen, class TOpened>
    int OpenFrom(TBudgetedFolder& From, TOpen Open, TOpened Opened) {
        std::unique_lock<TRecursiveSpinLock> Held(FLock);
        const int Base = DescriptorOf(From);
        if (Base < 0) return -1;
        const int Fd = OpenHeld(Held, Open, Base, &From);
        if (Fd >= 0) Opened(Fd);
        return Fd;
    }

    // A descriptor of F: its own, or, when it gave it back, F opened again. Every folder
    // between F and the nearest one above it that holds a descriptor is opened again on
    // the way down, from the top, each from the one above it: a loop, however deep the
    // tree. -1 and errno when one of them cannot be opened again.
    int DescriptorOf(TBudgetedFolder& F);

  private:
    friend class TBudgetedFolder;  // leaves its budget when it goes
    void Remove(TBudgetedFolder& F);
    // False when no folder but Keep holds a descriptor that this thread may take back.
    bool GiveBackOldest(const TBudgetedFolder* Keep);

    template <class TOpen>
    int OpenHeld(std::unique_lock<TRecursiveSpinLock>& Held, TOpen Open, int Base,
                 const TBudgetedFolder* Keep) {
        while (FCount + FOpening >= FAllowed && GiveBackOldest(Keep)) {
        }
        if (Keep) ++Keep->FOpeningFrom;
        ++FOpening;
        int Fd;
        int Error;
        for (;;) {
            Held.unlock();
            Fd = Open(Base);
            Error = errno;
            Held.lock();
            if (Fd >= 0 || (Error != EMFILE && Error != ENFILE)) break;
            if (!GiveBackOldest(Keep)) {
                Error = EMFILE;
                break;
            }
        }
        --FOpening;
        if (Keep) --Keep->FOpeningFrom;
        errno = Error;
        return Fd;
    }

    mutable TRecursiveSpinLock FLock;
    TBudgetedFolder* FOldest = nullptr;
    TBudgetedFolder* FNewest = nullptr;
    std::size_t FCount = 0;
    std::size_t FOpening = 0;  // opens under way without the lock
    std::size_t FAllowed;
};
