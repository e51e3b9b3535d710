#pragma once

#include <string>
#include <string_view>
#include <vector>

// The file masks that decide which folders hold units: a folder is kept only when it
// directly holds a file whose name one of them matches. A mask is a name with '*' (any
// run of characters, none too) and '?' (exactly one character: one UTF-8 sequence, or one
// byte that is not part of one), each taking whole characters of the name; ASCII letters
// match without regard to case, on every system, and every other byte only itself.
class TFileMasks {
  public:
    // The masks of Text, which separates them with ',' or ';' (as the IDE's own dialogs
    // write them); each is trimmed of blanks (Blanks.h), and empty ones are dropped.
    explicit TFileMasks(std::string_view Text);

    // True when Text names no mask: then nothing is asked of files.
    bool Empty() const { return FMasks.empty(); }
    // True when one of the masks matches FileName.
    bool Matches(std::string_view FileName) const;

  private:
    // A mask in three parts, letters folded to lower case: the bytes before its first
    // wildcard and after its last are compared at once, at the name's two ends; only the
    // part between, from the first wildcard to the last, needs the matcher.
    struct TMask {
        std::string Head;
        std::string Middle;  // empty when the mask holds no wildcard
        std::string Tail;
    };

    static bool MatchesMask(const TMask& Mask, std::string_view Name);

    std::vector<TMask> FMasks;
};
