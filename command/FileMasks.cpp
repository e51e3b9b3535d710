#include "FileMasks.h"

#include <cstddef>

#include "Blanks.h"
#include "Utf8Text.h"

namespace {

char Folded(char C) {
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

bool EqualFolded(std::string_view Name, std::string_view FoldedMask) {
    for (std::size_t I = 0; I < FoldedMask.size(); ++I)
        if (Folded(Name[I]) != FoldedMask[I]) return false;
    return true;
}

// The bytes of the one character at Name[At]: a UTF-8 sequence, or a byte outside one.
std::size_t CharacterLength(std::string_view Name, std::size_t At) {
    const std::size_t Length = Utf8SequenceLength(Name, At);
    return Length == 0 ? 1 : Length;
}

// True when no character of Name spans At: a wildcard starts and ends only there, so that
// '?' and '*' take whole characters and the bytes around them never half of one. A
// sequence that spans At starts at a lead byte at most three bytes before it, and a lead
// byte always starts a character.
bool AtCharacterStart(std::string_view Name, std::size_t At) {
    for (std::size_t Back = 1; Back <= 3 && Back <= At; ++Back)
        if (Utf8SequenceLength(Name, At - Back) > Back) return false;
    return true;
}

// Matches Name[Begin, End) against Pattern (folded, wildcards included) with a loop that
// goes back only to the last '*' met: '*' and '?' need no deeper backtracking, and a loop
// cannot run out of stack whatever the mask. Begin and End are character starts; the
// characters are those of the whole name.
bool MatchesWildcards(std::string_view Pattern, std::string_view Name, std::size_t Begin,
                      std::size_t End) {
    constexpr std::size_t KNone = std::string_view::npos;
    const auto IsWildcard = [&](std::size_t P) {
        return P < Pattern.size() && (Pattern[P] == '*' || Pattern[P] == '?');
    };
    std::size_t P = 0;
    std::size_t N = Begin;
    std::size_t AfterStar = KNone;  // the pattern just after the last '*' met
    std::size_t StarEnd = 0;        // where the run that '*' stands for ends so far
    while (N < End) {
        const bool Whole = !IsWildcard(P) || AtCharacterStart(Name, N);
        if (Whole && P < Pattern.size() && Pattern[P] == '*') {
            AfterStar = ++P;
            StarEnd = N;
        } else if (Whole && P < Pattern.size() && Pattern[P] == '?') {
            ++P;
            N += CharacterLength(Name, N);
        } else if (P < Pattern.size() && !IsWildcard(P) && Folded(Name[N]) == Pattern[P]) {
            ++P;
            ++N;
        } else if (AfterStar != KNone) {
            // The last '*' takes one character more, and the rest is tried again.
            StarEnd += CharacterLength(Name, StarEnd);
            N = StarEnd;
            P = AfterStar;
        } else {
            return false;
        }
    }
    while (P < Pattern.size() && Pattern[P] == '*') ++P;
    return P == Pattern.size();
}

}  // namespace

TFileMasks::TFileMasks(std::string_view Text) {
    std::size_t Begin = 0;
    while (Begin <= Text.size()) {
        std::size_t End = Text.find_first_of(",;", Begin);
        if (End == std::string_view::npos) End = Text.size();
        const std::string_view Piece = TrimmedBlanks(Text.substr(Begin, End - Begin));
        if (!Piece.empty()) {
            std::string Mask;
            for (const char C : Piece) Mask += Folded(C);
            const std::size_t First = Mask.find_first_of("*?");
            if (First == std::string::npos) {
                FMasks.push_back({std::move(Mask), {}, {}});
            } else {
                const std::size_t Last = Mask.find_last_of("*?");
                FMasks.push_back({Mask.substr(0, First), Mask.substr(First, Last + 1 - First),
                                  Mask.substr(Last + 1)});
            }
        }
        Begin = End + 1;
    }
}

bool TFileMasks::Matches(std::string_view FileName) const {
    for (const TMask& Mask : FMasks)
        if (MatchesMask(Mask, FileName)) return true;
    return false;
}

bool TFileMasks::MatchesMask(const TMask& Mask, std::string_view Name) {
    if (Mask.Middle.empty()) return Name.size() == Mask.Head.size() && EqualFolded(Name, Mask.Head);
    const std::size_t Ends = Mask.Head.size() + Mask.Tail.size();
    if (Name.size() < Ends || !EqualFolded(Name, Mask.Head) ||
        !EqualFolded(Name.substr(Name.size() - Mask.Tail.size()), Mask.Tail))
        return false;
    const std::size_t Begin = Mask.Head.size();
    const std::size_t End = Name.size() - Mask.Tail.size();
    if (!AtCharacterStart(Name, Begin) || !AtCharacterStart(Name, End)) return false;
    if (Mask.Middle == "*") return true;  // the usual "*.pas": the tail decided
    return MatchesWildcards(Mask.Middle, Name, Begin, End);
}
