#pragma once

// The descriptors of open folders, kept below the process's open-file limit. Folders
// are opened from one another (each from the one it was found in), and a walk keeps
// every folder on its descent open: in a tree deeper than the limit allows, the oldest
// open folder gives its descriptor back first, and a folder that gave it back is opened
// again, from the nearest folder above it that still holds one, when something inside
// it must be reached. POSIX only.

#include <cerrno>
#include <cstddef>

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
    void SetAllowed(std::size_t Allowed) { FAllowed = Allowed < 2 ? 2 : Allowed; }
    std::size_t Allowed() const { return FAllowed; }
    // Folders holding a descriptor under this budget.
    std::size_t Held() const { return FCount; }

    // F now holds a descriptor (it was just opened); it is the newest.
    void Add(TBudgetedFolder& F);

    // Open() (a descriptor, or -1 and errno), with room made for its descriptor first,
    // and made again while the process has none left; Keep (the folder it is opened
    // from, or null) keeps its own. -1 and EMFILE when no other folder can give one back.
    template <class TOpen>
    int OpenWithRoom(TOpen Open, const TBudgetedFolder* Keep) {
        while (FCount >= FAllowed && GiveBackOldest(Keep)) {
        }
        for (;;) {
            const int Fd = Open();
            if (Fd >= 0 || (errno != EMFILE && errno != ENFILE)) return Fd;
            if (!GiveBackOldest(Keep)) {
                errno = EMFILE;
                return -1;
            }
        }
    }

    // A descriptor of F: its own, or, when it gave it back, F opened again. Every folder
    // between F and the nearest one above it that holds a descriptor is opened again on
    // the way down, from the top, each from the one above it: a loop, however deep the
    // tree. -1 and errno when one of them cannot be opened again.
    int DescriptorOf(TBudgetedFolder& F);

  private:
    friend class TBudgetedFolder;  // leaves its budget when it goes
    void Remove(TBudgetedFolder& F);
    // False when no folder but Keep holds a descriptor.
    bool GiveBackOldest(const TBudgetedFolder* Keep);

    TBudgetedFolder* FOldest = nullptr;
    TBudgetedFolder* FNewest = nullptr;
    std::size_t FCount = 0;
    std::size_t FAllowed;
};
