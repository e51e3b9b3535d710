#include "ReadAheadWalk.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "RecursiveSpinLock.h"
#include "WakeUps.h"
#include "WalkSteps.h"

namespace {

struct TNode;

// An entry of a folder that the walk lists, goes into, or both.
struct TItem {
    std::string Name;
    unsigned Attr;
    bool Listed;                  // passes the filters
    bool Below;                   // a folder to go into that the sink wants paths below
    std::unique_ptr<TNode> Node;  // its reading, while the walk still needs it
};

enum class TState { Waiting, Reading, Read };

// One folder of the walk: what the pool read of it, for the walk to take.
struct TNode {
    TNode(TNode* Parent, const std::string* Name, unsigned Depth, std::uint32_t Index, bool Link)
        : Parent(Parent), Name(Name), Depth(Depth), Index(Index), Link(Link) {}

    TNode* const Parent;            // null for the top folder
    const std::string* const Name;  // its name in Parent (the item's), null for the top
    const unsigned Depth;
    const std::uint32_t Index;  // its place among Parent's items
    const bool Link;
    std::atomic<TState> State{TState::Waiting};
    // Written by the thread that reads it, read by the walk once it is Read.
    int StartError = 0;        // the enumeration could not start
    bool LeadsBackUp = false;  // a link to a folder on its own descent: not gone into
    int EndError = 0;          // what ended the entries: their end, or a failure
    bool HoldsWantedFile = false;
    std::vector<TItem> Items;
    std::exception_ptr Failure;  // thrown while reading; Items holds what came before
    // Open while the walk may still open folders from it or ask its identity.
    TSearchRec Rec;
    // Its identity, once a link below asked for it (under the walk's identity lock).
    std::optional<TFileId> Id;
    bool IdFailed = false;
};

// True when A comes before B in the walk's order of going into folders (pre-order).
bool Before(const TNode* A, const TNode* B) {
    if (A == B) return false;
    const TNode* X = A;
    const TNode* Y = B;
    while (X->Depth > Y->Depth) X = X->Parent;
    while (Y->Depth > X->Depth) Y = Y->Parent;
    if (X == Y) return A->Depth < B->Depth;  // one holds the other
    while (X->Parent != Y->Parent) {
        X = X->Parent;
        Y = Y->Parent;
    }
    return X->Index < Y->Index;
}

using TReleased = std::vector<std::unique_ptr<TNode>>;
constexpr std::size_t KReleasedAtOnce = 64;

// How often a thread looks for what it waits for (the walk: the folder it comes to; the
// pool: a folder to read) before it sleeps until told: some microseconds, shorter than
// a wake-up costs, and not so long that waiting threads take the cores from working ones.
constexpr int KLooksBeforeSleeping = 300;

// Heap order: the folder the walk comes to first on top.
bool Later(const TNode* A, const TNode* B) {
    return Before(B, A);
}

class TReadAheadWalk {
  public:
    TReadAheadWalk(TFileSearch& Layer, const TWalkOptions& Options, TScanSink& Sink,
                   TScanObserver* Observer, std::size_t Listed, unsigned Threads)
        : FLayer(Layer),
          FOptions(Options),
          FSink(Sink),
          FListed(Listed),
          FObserver(Observer),
          FLooksAtFiles(Sink.LooksAtFiles()),
          FAheadLimit(KFoldersAheadPerThread * Threads),
          FThreads(Threads) {}

    ~TReadAheadWalk() {
        {
            const std::lock_guard<TRecursiveSpinLock> Held(FLock);
            FStop.store(true);
        }
        FIdleThreads.Give(FThreads);
        for (std::thread& Thread : FPool) Thread.join();
    }
    TReadAheadWalk(const TReadAheadWalk&) = delete;
    TReadAheadWalk& operator=(const TReadAheadWalk&) = delete;

    void Run(const std::string& Root) {
        FRoot = Root;
        FPath = Root;
        TFolderEnd End;
        if (FSink.WantsPathsBelow(FPath)) {
            if (FObserver) FObserver->FolderEntered(FPath, FListed);
            FTop = std::make_unique<TNode>(nullptr, nullptr, 0, 0, false);
            Schedule(*FTop);
            StartPool();
            if (!Take(*FTop)) return;  // stopped
            if (FTop->StartError && !FTop->Failure)
                End = Ended(FLayer, FTop->StartError, false);
            else if (!Walk(End))
                return;
        }
        FSink.Hear({FPath, true, true, false, End.Reading, End.Reason, End.HoldsWantedFile});
    }

  private:
    struct TCursor {
        TNode* Node;
        std::size_t Next;        // the item under consideration
        std::size_t PathLength;  // of FPath up to the folder's delimiter
    };

    // ---- the walk, on the caller's thread ----------------------------------------------

    bool StopRequested() const { return FObserver && FObserver->StopRequested(); }

    // Walks what has been read until the top folder is done, leaving its end in TopEnd;
    // false when the walk was stopped.
    bool Walk(TFolderEnd& TopEnd) {
        std::vector<TCursor> Stack{{FTop.get(), 0, FPath.size()}};
        for (;;) {
            if (StopRequested()) return false;
            TCursor& At = Stack.back();
            if (At.Next < At.Node->Items.size()) {
                TItem& Item = At.Node->Items[At.Next];
                if (!Item.Node) {
                    Consider(At, Item, {});
                    continue;
                }
                TFolderEnd End;
                const bool Into = Enter(Item, End);
                if (FStopped) return false;
                if (Into)
                    Stack.push_back({Item.Node.get(), 0, FPath.size()});  // At is gone here
                else
                    Consider(At, Item, End);
                continue;
            }
            // The folder is done (a failure while reading it is thrown here, as the walk
            // of one thread would throw it); its own entry, in its parent, comes next.
            if (At.Node->Failure) std::rethrow_exception(At.Node->Failure);
            TFolderEnd End = Ended(FLayer, At.Node->EndError, At.Node->HoldsWantedFile);
            Stack.pop_back();
            if (Stack.empty()) {
                TopEnd = std::move(End);
                return true;
            }
            // The path is still the finished folder's, its delimiter included.
            Consider(Stack.back(), Stack.back().Node->Items[Stack.back().Next], End, true);
            FPath.resize(Stack.back().PathLength);
        }
    }

    // Goes into the folder of Item, read ahead: true when the walk is to walk it; false,
    // with how the folder was left in End, when it could not be opened or leads back up.
    bool Enter(TItem& Item, TFolderEnd& End) {
        FPath.append(Item.Name).push_back(PathDelim);
        if (FObserver) FObserver->FolderEntered(FPath, FListed);
        TNode& Node = *Item.Node;
        if (!Take(Node)) return false;
        if (Node.Failure || (!Node.StartError && !Node.LeadsBackUp)) return true;
        if (Node.StartError) End = Ended(FLayer, Node.StartError, false);
        FPath.resize(FPath.size() - Item.Name.size() - 1);
        return false;
    }

    // Hears the entry when it is listed or was gone into, and moves past it; its folder's
    // reading goes. Entered tells that the walk's path is the entry's own folder path.
    void Consider(TCursor& At, TItem& Item, const TFolderEnd& End, bool Entered = false) {
        Release(std::move(Item.Node));
        ++At.Next;
        if (!Item.Listed && End.Reading == TFolderReading::NotEntered) return;
        const bool Folder = Item.Attr & faDirectory;
        std::string_view Path = FPath;
        if (!Entered) {
            FEntry.assign(FPath, 0, At.PathLength).append(Item.Name);
            if (Folder) FEntry.push_back(PathDelim);
            Path = FEntry;
        }
        FSink.Hear(
            {Path, Folder, false, Item.Listed, End.Reading, End.Reason, End.HoldsWantedFile});
        if (Item.Listed) ++FListed;
    }

    // Waits until Node has been read, asking the pool for it before any other; false when
    // the scan is stopped meanwhile. A folder usually takes microseconds to read: the walk
    // looks again a while before it sleeps, and stops are looked for while it sleeps, so
    // that a slow folder does not hold one up.
    bool Take(TNode& Node) {
        if (!IsRead(Node) && !Awaited(Node)) return false;
        // Room made: when the folders read ahead have come down to half the limit, the
        // threads that stopped at the limit go on, all at once rather than one by one.
        if (FAhead.fetch_sub(1, std::memory_order_relaxed) == FAheadLimit / 2 + 1) {
            std::size_t Wake;
            {
                const std::lock_guard<TRecursiveSpinLock> Held(FLock);
                Wake = WakeIdle(FThreads);
            }
            FIdleThreads.Give(Wake);
        }
        return true;
    }

    static bool IsRead(const TNode& Node) {
        return Node.State.load(std::memory_order_acquire) == TState::Read;
    }

    bool Awaited(TNode& Node) {
        for (int Look = 0; Look < KLooksBeforeSleeping; ++Look) {
            if (IsRead(Node)) return true;
            CpuPause();
        }
        std::size_t Wake;
        {
            const std::lock_guard<TRecursiveSpinLock> Held(FLock);
            FWanted = &Node;  // the limit does not hold it back
            FWalkSleeps = true;
            Wake = IsRead(Node) ? 0 : WakeIdle(1);
        }
        FIdleThreads.Give(Wake);
        bool Stopped = false;
        while (!IsRead(Node) && !(Stopped = StopRequested()))
            FRead.TakeWithin(std::chrono::milliseconds(10));
        {
            const std::lock_guard<TRecursiveSpinLock> Held(FLock);
            FWanted = nullptr;
            FWalkSleeps = false;
        }
        // A wake-up given after the folder was seen read is left over: the next wait only
        // looks once more.
        if (Stopped && !IsRead(Node)) FStopped = true;  // nothing more is handed on
        return !FStopped;
    }

    // ---- the pool --------------------------------------------------------------------

    void StartPool() {
        FPool.reserve(FThreads);
        for (unsigned I = 0; I < FThreads; ++I) FPool.emplace_back([this] { Work(); });
    }

    // Lock held, or before the pool starts.
    void Schedule(TNode& Node) {
        FWaiting.push_back(&Node);
        std::push_heap(FWaiting.begin(), FWaiting.end(), Later);
        FWaitingCount.store(FWaiting.size(), std::memory_order_relaxed);
    }

    // Hands a folder the walk is done with to the pool, which closes and frees it: its
    // close is a call to the system that the walk, which hands everything on, need not
    // make. Handed over in batches, so as to take the lock seldom.
    void Release(std::unique_ptr<TNode> Node) {
        if (!Node) return;
        FReleased.push_back(std::move(Node));
        if (FReleased.size() < KReleasedAtOnce) return;
        const std::lock_guard<TRecursiveSpinLock> Held(FLock);
        for (std::unique_ptr<TNode>& Done : FReleased) FToRelease.push_back(std::move(Done));
        FReleased.clear();
    }

    bool Roomy() const { return FAhead.load(std::memory_order_relaxed) < FAheadLimit; }
    bool MayRead() const { return !FWaiting.empty() && (Roomy() || FWaiting.front() == FWanted); }

    // Lock held: up to Most idle threads are to be woken; how many.
    std::size_t WakeIdle(std::size_t Most) {
        const std::size_t Wake = std::min(Most, FIdle);
        FIdle -= Wake;
        return Wake;
    }

    // The next folder to read, or null when there is none to be read now (the thread then
    // counts as idle) or the walk is over.
    // Takes the folders the walk is done with, to go on this thread, into Done.
    TNode* Next(bool CountIdle, TReleased& Done) {
        const std::lock_guard<TRecursiveSpinLock> Held(FLock);
        if (Done.empty()) Done.swap(FToRelease);
        if (FStop.load() || !MayRead()) {
            FIdle += CountIdle;
            return nullptr;
        }
        std::pop_heap(FWaiting.begin(), FWaiting.end(), Later);
        TNode* Node = FWaiting.back();
        FWaiting.pop_back();
        FWaitingCount.store(FWaiting.size(), std::memory_order_relaxed);
        FAhead.fetch_add(1, std::memory_order_relaxed);
        Node->State.store(TState::Reading, std::memory_order_relaxed);
        return Node;
    }

    // The next folder to read, looking again a while before sleeping until one is there;
    // null when the walk is over.
    TNode* NextOrSleep() {
        TReleased Done;
        for (;;) {
            TNode* Node = Next(false, Done);
            for (int Look = 0; !Node && !FStop.load() && Look < KLooksBeforeSleeping; ++Look) {
                CpuPause();
                if (FWaitingCount.load(std::memory_order_relaxed) && Roomy())
                    Node = Next(false, Done);
            }
            Done.clear();  // closed and freed here, without the lock
            if (Node) return Node;
            if (!(Node = Next(true, Done))) {
                Done.clear();
                if (FStop.load()) return nullptr;
                FIdleThreads.Take();
                continue;
            }
            Done.clear();
            return Node;
        }
    }

    void Work() {
        while (TNode* Next = NextOrSleep()) {
            TNode& Node = *Next;
            // What was read before a failure is walked, folders inside included, and the
            // failure thrown after it, as the walk of one thread would.
            try {
                Read(Node);
            } catch (...) {
                Node.Failure = std::current_exception();
            }
            try {
                MakeReadings(Node);
            } catch (...) {
                if (!Node.Failure) Node.Failure = std::current_exception();
            }
            std::size_t Wake = 0;
            bool WalkWaits;
            {
                const std::lock_guard<TRecursiveSpinLock> Held(FLock);
                std::size_t Found = 0;
                for (TItem& Item : Node.Items) {
                    if (!Item.Node) continue;
                    Schedule(*Item.Node);
                    ++Found;
                }
                Node.State.store(TState::Read, std::memory_order_release);
                WalkWaits = &Node == FWanted && FWalkSleeps;
                // This thread takes one of them itself; idle ones take the others.
                if (Found > 1 && Roomy()) Wake = WakeIdle(Found - 1);
            }
            if (WalkWaits) FRead.Give();
            FIdleThreads.Give(Wake);
        }
    }

    // Node's path with its final delimiter.
    std::string PathOf(const TNode& Node) const {
        std::vector<const std::string*> Names;
        for (const TNode* N = &Node; N->Parent; N = N->Parent) Names.push_back(N->Name);
        std::string Path = FRoot;
        for (auto Name = Names.rbegin(); Name != Names.rend(); ++Name)
            Path.append(**Name).push_back(PathDelim);
        return Path;
    }

    // On a thread of the pool: opens Node, reads its entries to their end, and makes the
    // readings of the folders inside that the walk will go into.
    void Read(TNode& Node) {
        const std::string Path = PathOf(Node);
        TSearchRec& Rec = Node.Rec;
        Node.StartError = Node.Parent
                              ? FLayer.FindFirstIn(Node.Parent->Rec, *Node.Name, faAnyFile, Rec)
                              : FLayer.FindFirst(Path + "*.*", faAnyFile, Rec);
        if (Node.StartError) return;
        if (Node.Link && LeadsBackUp(Node)) {
            Node.LeadsBackUp = true;
            FLayer.FindClose(Rec);
            return;
        }
        std::string Below = Path;
        do {
            if (FStop.load(std::memory_order_relaxed)) break;
            if (IsSelfOrParent(Rec.Name)) continue;
            if (FLooksAtFiles && !Node.HoldsWantedFile && !(Rec.Attr & faDirectory))
                Node.HoldsWantedFile = FSink.FileWanted(Rec.Name) && FLayer.IsFile(Rec);
            bool GoInto = false;
            if (GoesInto(FOptions, Rec.Attr)) {
                Below.resize(Path.size());
                Below.append(Rec.Name).push_back(PathDelim);
                GoInto = FSink.WantsPathsBelow(Below);
            }
            const bool Listed = PassesFilters(FOptions, Rec.Name, Rec.Attr);
            if (Listed || GoInto) Node.Items.push_back({Rec.Name, Rec.Attr, Listed, GoInto, {}});
        } while (!(Node.EndError = FLayer.FindNext(Rec)));
    }

    // The readings of the folders inside Node that the walk will go into, made once its
    // items stand still: each names its item's text.
    void MakeReadings(TNode& Node) {
        for (std::uint32_t I = 0; I < Node.Items.size(); ++I) {
            TItem& Item = Node.Items[I];
            if (Item.Below)
                Item.Node = std::make_unique<TNode>(&Node, &Item.Name, Node.Depth + 1, I,
                                                    (Item.Attr & faSymLink) != 0);
        }
    }

    // True when the folder that the link Node opened is one of the folders above it (going
    // in would list the same folders again without end), or when that cannot be ruled out.
    // Identities come from the open enumerations, as in the walk of one thread.
    bool LeadsBackUp(TNode& Node) {
        TFileId Target;
        if (!FLayer.FolderIdOf(Node.Rec, Target)) return true;
        for (TNode* Above = Node.Parent; Above; Above = Above->Parent) {
            TFileId Id;
            if (!IdOf(*Above, Id) || Id == Target) return true;
        }
        return false;
    }

    // The identity of a folder read to its end, asked once; several threads may ask.
    bool IdOf(TNode& Node, TFileId& Id) {
        const std::lock_guard<std::mutex> Held(FIdLock);
        if (!Node.Id && !Node.IdFailed) {
            TFileId Found;
            if (FLayer.FolderIdOf(Node.Rec, Found))
                Node.Id = Found;
            else
                Node.IdFailed = true;
        }
        if (!Node.Id) return false;
        Id = *Node.Id;
        return true;
    }

    TFileSearch& FLayer;
    const TWalkOptions& FOptions;
    TScanSink& FSink;
    std::size_t FListed;  // entries listed so far, as the observer is told
    TScanObserver* const FObserver;
    const bool FLooksAtFiles;
    const std::size_t FAheadLimit;
    const unsigned FThreads;
    std::string FRoot;
    std::string FPath;    // the walk's folder with its delimiter, then a child's name
    std::string FEntry;   // the path handed to the sink, its buffer kept
    TReleased FReleased;  // done with, not yet handed to the pool
    bool FStopped = false;

    // Guards what follows, with the nodes' states. Taken by every thread for every folder,
    // for a few instructions: it spins rather than sleeps.
    TRecursiveSpinLock FLock;
    TWakeUps FIdleThreads;                      // a folder to read, or the end
    TWakeUps FRead;                             // the folder the walk waits for has been read
    std::vector<TNode*> FWaiting;               // a heap: the folder the walk comes to first on top
    std::atomic<std::size_t> FWaitingCount{0};  // its size, for threads looking without the lock
    TReleased FToRelease;                       // for the pool to close and free
    // Folders read or being read that the walk has not taken; changed by the walk without
    // the lock, as it takes them.
    std::atomic<std::size_t> FAhead{0};
    std::size_t FIdle = 0;     // threads of the pool without a folder to read, not yet woken
    TNode* FWanted = nullptr;  // the folder the walk waits for
    bool FWalkSleeps = false;  // and sleeps until it has been read
    std::atomic<bool> FStop{false};
    std::mutex FIdLock;

    // Declared last: the pool is joined before the readings go, and the top's last of all.
    std::unique_ptr<TNode> FTop;
    std::vector<std::thread> FPool;
};

}  // namespace

void WalkReadingAhead(TFileSearch& Layer, const std::string& Root, const TWalkOptions& Options,
                      TScanSink& Sink, TScanObserver* Observer, std::size_t Listed,
                      unsigned Threads) {
    TReadAheadWalk(Layer, Options, Sink, Observer, Listed, Threads < 1 ? 1 : Threads).Run(Root);
}
