#pragma once

// An in-memory file-search layer: folders deliver their entries in the order given,
// and faults can be put on any folder. Scans may read it from several threads once it is
// built: what it counts is counted under a lock.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileSearch.h"
#include "NativePath.h"

class TFakeFileSearch final : public TFileSearch {
  public:
    // Declares Path ("/"-separated, no final delimiter) and its ancestors below the root,
    // each folder listing its subfolders in the order they are first declared.
    void Folder(const std::string& Path) { Add(NativePath(Path), faDirectory); }
    void File(const std::string& Path) { Add(NativePath(Path), faArchive); }
    // A link at Path to the folder Target: listed as a folder, entered as Target.
    void Link(const std::string& Path, const std::string& Target) {
        Add(NativePath(Path), faDirectory | faSymLink);
        FLinks[NativePath(Path) + PathDelim] = NativePath(Target) + PathDelim;
    }

    // The enumeration of Folder cannot start.
    void FailStart(const std::string& Folder) { FFailStart.insert(Key(Folder)); }
    // Fetching entry number N (0-based, "." and ".." included) of Folder fails.
    void FailFetch(const std::string& Folder, std::size_t N) { FFailFetch[Key(Folder)] = N; }
    // Fetching entry number N of Folder throws.
    void ThrowAtFetch(const std::string& Folder, std::size_t N) { FThrowFetch[Key(Folder)] = N; }
    // The identity of Folder cannot be had from its enumeration.
    void FailIdentity(const std::string& Folder) { FFailIdentity.insert(Key(Folder)); }

    int OpenEnumerations() const {
        const std::lock_guard<std::mutex> Held(FCounts.Lock);
        return FCounts.Open;
    }
    int Started() const {
        const std::lock_guard<std::mutex> Held(FCounts.Lock);
        return static_cast<int>(FCounts.StartedFolders.size());
    }
    // Every folder whose enumeration started, resolved, with its final delimiter, in
    // the order they were started.
    std::vector<std::string> StartedFolders() const {
        const std::lock_guard<std::mutex> Held(FCounts.Lock);
        return FCounts.StartedFolders;
    }

    bool DirectoryExists(const std::string& Path) override {
        return !HoldsNul(Path) && FFolders.count(Resolve(WithDelim(Path))) != 0;
    }

    int FindFirst(const std::string& Pattern, unsigned, TSearchRec& Rec) override {
        Rec.FindHandle.reset();
        if (HoldsNul(Pattern)) return KInvalidName;
        return Start(Resolve(Pattern.substr(0, Pattern.rfind(PathDelim) + 1)), 0, Rec);
    }

    int FindFirstIn(const TSearchRec& Parent, const std::string& Name, unsigned,
                    TSearchRec& Rec) override {
        const auto* Above = dynamic_cast<const TFakeHandle*>(Parent.FindHandle.get());
        if (!Above) return 6;
        const std::string Folder = Above->Folder;
        const long Depth = Above->Depth + 1;
        Rec.FindHandle.reset();
        if (HoldsNul(Name)) return KInvalidName;
        return Start(Resolve(Folder + Name + PathDelim), Depth, Rec);
    }

    int FindNext(TSearchRec& Rec) override {
        auto* E = dynamic_cast<TFakeHandle*>(Rec.FindHandle.get());
        return E ? Deliver(*E, Rec) : 6;
    }

    bool FolderIdOf(const TSearchRec& Rec, TFileId& Id) override {
        const auto* E = dynamic_cast<const TFakeHandle*>(Rec.FindHandle.get());
        return E && !FFailIdentity.count(E->Folder) && IdOfFolder(E->Folder, Id);
    }

    bool NoMoreEntries(int Code) const override { return Code == KNoMoreEntries; }
    // Texts of its own, the same on every system, so that tests can expect them.
    std::string ErrorText(int Code) const override { return "fake error " + std::to_string(Code); }

  private:
    // Deeper than this, folders cannot be opened: a descent through links that never
    // ended would show as output, not as a hang.
    static constexpr long KMaxDepth = 12;
    static constexpr int KInvalidName = 123;
    static constexpr int KNoMoreEntries = 18;

    struct TEntry {
        std::string Name;
        unsigned Attr;
    };
    struct TCounts {
        mutable std::mutex Lock;
        int Open = 0;
        std::vector<std::string> StartedFolders;
    };
    struct TFakeHandle final : TFindHandle {
        TFakeHandle(const TFileSearch& Layer, std::string Folder, long Depth, TCounts& Counts)
            : TFindHandle(Layer), Folder(std::move(Folder)), Depth(Depth), Counts(Counts) {
            const std::lock_guard<std::mutex> Held(Counts.Lock);
            ++Counts.Open;
            Counts.StartedFolders.push_back(this->Folder);
        }
        ~TFakeHandle() override {
            const std::lock_guard<std::mutex> Held(Counts.Lock);
            --Counts.Open;
        }
        std::string Folder;  // resolved, with the final delimiter
        long Depth;          // folders opened below the one opened by path
        std::size_t Next = 0;
        TCounts& Counts;
    };

    int Start(const std::string& Folder, long Depth, TSearchRec& Rec) {
        if (Depth > KMaxDepth) return 206;
        if (!FFolders.count(Folder) || FFailStart.count(Folder)) return 3;
        auto Handle = std::make_unique<TFakeHandle>(*this, Folder, Depth, FCounts);
        const int Result = Deliver(*Handle, Rec);
        if (Result == 0) Rec.FindHandle = std::move(Handle);
        return Result;
    }

    bool IdOfFolder(const std::string& Folder, TFileId& Id) const {
        const auto Found = FFolders.find(Folder);
        if (Found == FFolders.end()) return false;
        Id = {1, static_cast<std::uint64_t>(std::distance(FFolders.begin(), Found))};
        return true;
    }

    static std::string WithDelim(const std::string& Path) {
        return !Path.empty() && Path.back() == PathDelim ? Path : Path + PathDelim;
    }
    static std::string Key(const std::string& Folder) { return WithDelim(NativePath(Folder)); }

    // What every folder delivers first, as real file systems do.
    static std::vector<TEntry> Dots() { return {{".", faDirectory}, {"..", faDirectory}}; }

    void Add(const std::string& Path, unsigned Attr) {
        const auto Cut = Path.rfind(PathDelim);
        const std::string Parent = Path.substr(0, Cut + 1);
        const std::string Name = Path.substr(Cut + 1);
        if (!FFolders.count(Parent)) {
            if (Cut != std::string::npos && Cut > 0) Add(Path.substr(0, Cut), faDirectory);
            FFolders.try_emplace(Parent, Dots());
        }
        auto& Entries = FFolders[Parent];
        for (const TEntry& Entry : Entries)
            if (Entry.Name == Name) return;
        Entries.push_back({Name, Attr});
        if ((Attr & faDirectory) && !(Attr & faSymLink))
            FFolders.try_emplace(Path + PathDelim, Dots());
    }

    // The folder a path through links stands for.
    std::string Resolve(std::string Folder) const {
        for (bool Changed = true; Changed;) {
            Changed = false;
            for (const auto& [Link, Target] : FLinks) {
                if (Folder.compare(0, Link.size(), Link) != 0) continue;
                Folder = Target + Folder.substr(Link.size());
                Changed = true;
                break;
            }
        }
        return Folder;
    }

    int Deliver(TFakeHandle& E, TSearchRec& Rec) {
        const std::size_t N = E.Next++;
        if (auto It = FThrowFetch.find(E.Folder); It != FThrowFetch.end() && It->second == N)
            throw std::runtime_error("injected fault in " + E.Folder);
        if (auto It = FFailFetch.find(E.Folder); It != FFailFetch.end() && It->second == N)
            return 5;
        const auto& Entries = FFolders.at(E.Folder);
        if (N >= Entries.size()) return KNoMoreEntries;
        Rec.Name = Entries[N].Name;
        Rec.Attr = Entries[N].Attr;
        return 0;
    }

    std::map<std::string, std::vector<TEntry>> FFolders;
    std::map<std::string, std::string> FLinks;
    std::set<std::string> FFailStart;
    std::map<std::string, std::size_t> FFailFetch;
    std::map<std::string, std::size_t> FThrowFetch;
    std::set<std::string> FFailIdentity;
    TCounts FCounts;
};
