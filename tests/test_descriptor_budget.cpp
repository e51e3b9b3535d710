// The descriptor budget on its own, over folders of the test's making that log what the
// budget asks of them: which folder gives its descriptor back, in what order folders are
// opened again, and that opening a deep chain again is a loop, not a recursion.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DescriptorBudget.h"

namespace {

// Descriptors are numbers handed out by the test; nothing is opened.
struct TLog {
    std::vector<std::string> Events;
    int NextFd = 100;
    std::size_t MostHeld = 0;
    std::vector<std::uintptr_t> ReopenFrames;  // where on the stack each reopen ran
};

class TTestFolder final : public TBudgetedFolder {
  public:
    TTestFolder(std::string Name, TTestFolder* Parent, TLog& Log, TDescriptorBudget& Budget)
        : FName(std::move(Name)), FParent(Parent), FLog(Log), FBudget(Budget) {}

    // Opened for the first time, as the layer opens a folder it found.
    int Open() {
        FFd = FBudget.OpenWithRoom([this] { return FLog.NextFd++; }, FParent);
        FBudget.Add(*this);
        return FFd;
    }
    void RefuseReopen(int Error) { FRefusal = Error; }

    int Descriptor() const override { return FFd; }
    void GiveBack() override {
        FLog.Events.push_back("give back " + FName);
        FFd = -1;
    }
    TBudgetedFolder* OpenedFrom() const override { return FParent; }
    int Reopen(int Base) override {
        FLog.ReopenFrames.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
        FLog.MostHeld = std::max(FLog.MostHeld, FBudget.Held());
        const int Expected = FParent ? FParent->FFd : -1;
        FLog.Events.push_back("reopen " + FName + (Base == Expected ? "" : " from a stranger"));
        if (FRefusal) {
            errno = FRefusal;
            return -1;
        }
        FFd = FLog.NextFd++;
        return FFd;
    }

  private:
    std::string FName;
    TTestFolder* FParent;
    TLog& FLog;
    TDescriptorBudget& FBudget;
    int FFd = -1;
    int FRefusal = 0;
};

// A chain of Count folders c0 (opened by path) > c1 > ..., all opened in turn.
std::vector<std::unique_ptr<TTestFolder>> OpenChain(std::size_t Count, TLog& Log,
                                                    TDescriptorBudget& Budget) {
    std::vector<std::unique_ptr<TTestFolder>> Chain;
    for (std::size_t I = 0; I < Count; ++I) {
        TTestFolder* Parent = I ? Chain.back().get() : nullptr;
        Chain.push_back(
            std::make_unique<TTestFolder>("c" + std::to_string(I), Parent, Log, Budget));
        Chain.back()->Open();
    }
    return Chain;
}

TEST(DescriptorBudget, OldestGiveTheirDescriptorsBackFirst) {
    TLog Log;
    TDescriptorBudget Budget(3);
    const auto Chain = OpenChain(6, Log, Budget);
    EXPECT_EQ(Log.Events,
              (std::vector<std::string>{"give back c0", "give back c1", "give back c2"}));
    EXPECT_EQ(Budget.Held(), 3u);
    EXPECT_EQ(Chain[2]->Descriptor(), -1);
    EXPECT_GE(Chain[3]->Descriptor(), 0);
}

TEST(DescriptorBudget, FolderThatGoesLeavesTheBudget) {
    TLog Log;
    TDescriptorBudget Budget(3);
    auto Chain = OpenChain(3, Log, Budget);
    Chain.erase(Chain.begin() + 1);
    EXPECT_EQ(Budget.Held(), 2u);
    TTestFolder Next("next", nullptr, Log, Budget);
    Next.Open();
    EXPECT_TRUE(Log.Events.empty());  // room was left by the one that went
}

// When the system runs out of descriptors before the budget does, the oldest holders
// give theirs back one at a time until the open succeeds; the folder opened from keeps
// its own, and with nothing else to give back the open fails with EMFILE.
TEST(DescriptorBudget, SystemOutOfDescriptorsMakesTheOldestGiveBack) {
    TLog Log;
    TDescriptorBudget Budget(100);
    const auto Chain = OpenChain(3, Log, Budget);
    int Refusals = 2;
    const int Fd = Budget.OpenWithRoom(
        [&Refusals] {
            if (Refusals-- > 0) {
                errno = EMFILE;
                return -1;
            }
            return 7;
        },
        Chain[2].get());
    EXPECT_EQ(Fd, 7);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"give back c0", "give back c1"}));

    const int None = Budget.OpenWithRoom(
        [] {
            errno = ENFILE;
            return -1;
        },
        Chain[2].get());
    EXPECT_EQ(None, -1);
    EXPECT_EQ(errno, EMFILE);
    EXPECT_GE(Chain[2]->Descriptor(), 0);

    const int Other = Budget.OpenWithRoom(
        [] {
            errno = EACCES;
            return -1;
        },
        nullptr);
    EXPECT_EQ(Other, -1);
    EXPECT_EQ(errno, EACCES);  // no retry for any other failure
}

// The deepest folder of a chain far deeper than the budget, every folder above it given
// back: each is opened again from the top down, from the descriptor of the one above,
// all from the same depth of the stack (a loop), and the budget holds while it happens.
TEST(DescriptorBudget, DeepChainIsOpenedAgainFromTheTopInALoop) {
    constexpr std::size_t KLevels = 2000;
    constexpr std::size_t KAllowed = 8;
    TLog Log;
    TDescriptorBudget Budget(KAllowed);
    const auto Chain = OpenChain(KLevels, Log, Budget);
    // As many more, opened by path elsewhere: the whole chain has given back now.
    const auto Elsewhere = OpenChain(KAllowed, Log, Budget);
    ASSERT_EQ(Chain.back()->Descriptor(), -1);
    Log.Events.clear();

    const int Fd = Budget.DescriptorOf(*Chain.back());
    ASSERT_GE(Fd, 0);
    EXPECT_EQ(Fd, Chain.back()->Descriptor());
    std::vector<std::string> Reopens;
    for (const std::string& Event : Log.Events)
        if (Event.rfind("reopen", 0) == 0) Reopens.push_back(Event);
    ASSERT_EQ(Reopens.size(), KLevels);
    for (std::size_t I = 0; I < KLevels; ++I)
        EXPECT_EQ(Reopens[I], "reopen c" + std::to_string(I)) << I;
    EXPECT_LE(Log.MostHeld, KAllowed);
    EXPECT_LE(Budget.Held(), KAllowed);
    ASSERT_EQ(Log.ReopenFrames.size(), KLevels);
    for (const std::uintptr_t Frame : Log.ReopenFrames) EXPECT_EQ(Frame, Log.ReopenFrames[0]);

    // A folder nearby is reached from the nearest one that holds a descriptor now.
    Log.Events.clear();
    ASSERT_GE(Budget.DescriptorOf(*Chain[KLevels - 3]), 0);
    EXPECT_TRUE(Log.Events.empty());
}

// A folder that cannot be opened again ends the walk down: the ones below it are not
// tried, and the failure's errno is what the caller sees.
TEST(DescriptorBudget, FolderThatCannotBeOpenedAgainEndsTheWalkDown) {
    TLog Log;
    TDescriptorBudget Budget(2);
    const auto Chain = OpenChain(6, Log, Budget);
    TTestFolder Other("other", nullptr, Log, Budget);
    Other.Open();
    TTestFolder Another("another", nullptr, Log, Budget);
    Another.Open();
    Chain[2]->RefuseReopen(ESTALE);
    Log.Events.clear();
    EXPECT_EQ(Budget.DescriptorOf(*Chain[4]), -1);
    EXPECT_EQ(errno, ESTALE);
    std::vector<std::string> Reopens;
    for (const std::string& Event : Log.Events)
        if (Event.rfind("reopen", 0) == 0) Reopens.push_back(Event);
    EXPECT_EQ(Reopens, (std::vector<std::string>{"reopen c0", "reopen c1", "reopen c2"}));
    EXPECT_EQ(Chain[4]->Descriptor(), -1);
}

}  // namespace
