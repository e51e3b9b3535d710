// The file masks: TFileMasks agrees with a plain recursive matcher, on any bytes for the
// masks and the name (UTF-8 or not). The reference reads the masks' rule as it stands:
// masks separated by ',' or ';', trimmed of codes 0 to 32, empty ones dropped. Mask and
// name are read as characters, front to back: a well-formed UTF-8 sequence, or else one
// byte. '*' stands for any run of the name's characters, '?' for exactly one, and any
// other character of the mask for the same bytes, ASCII letters in either case.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FileMasks.h"
#include "FuzzCheck.h"
#include "ReferenceUtf8.h"

namespace {

char Lower(char C) {
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C + ('a' - 'A')) : C;
}

std::vector<std::string> ReferenceMasks(std::string_view Text) {
    std::vector<std::string> Masks;
    std::string Piece;
    const auto Flush = [&] {
        std::size_t Begin = 0, End = Piece.size();
        while (Begin < End && static_cast<unsigned char>(Piece[Begin]) <= 32) ++Begin;
        while (End > Begin && static_cast<unsigned char>(Piece[End - 1]) <= 32) --End;
        if (End > Begin) Masks.push_back(Piece.substr(Begin, End - Begin));
        Piece.clear();
    };
    for (const char C : Text) {
        if (C == ',' || C == ';')
            Flush();
        else
            Piece += C;
    }
    Flush();
    return Masks;
}

// A text as its characters, front to back.
std::vector<std::string_view> Characters(std::string_view Text) {
    std::vector<std::string_view> Out;
    for (std::size_t At = 0; At < Text.size();) {
        const std::size_t Length = Reference::CharacterAt(Text, At);
        Out.push_back(Text.substr(At, Length));
        At += Length;
    }
    return Out;
}

bool SameFolded(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t I = 0; I < A.size(); ++I)
        if (Lower(A[I]) != Lower(B[I])) return false;
    return true;
}

// The mask's characters against the name's, each (M, N) decided once.
class TReferenceMatch {
  public:
    TReferenceMatch(std::string_view Mask, std::string_view Name)
        : FMask(Characters(Mask)),
          FName(Characters(Name)),
          FSeen((FMask.size() + 1) * (FName.size() + 1), 0) {}

    bool operator()(std::size_t M = 0, std::size_t N = 0) {
        char& Seen = FSeen[M * (FName.size() + 1) + N];
        if (Seen == 0) Seen = Decide(M, N) ? 1 : 2;
        return Seen == 1;
    }

  private:
    bool Decide(std::size_t M, std::size_t N) {
        if (M == FMask.size()) return N == FName.size();
        if (FMask[M] == "*") {
            for (std::size_t At = N; At <= FName.size(); ++At)
                if ((*this)(M + 1, At)) return true;
            return false;
        }
        if (N == FName.size()) return false;
        if (FMask[M] == "?") return (*this)(M + 1, N + 1);
        return SameFolded(FMask[M], FName[N]) && (*this)(M + 1, N + 1);
    }

    std::vector<std::string_view> FMask;
    std::vector<std::string_view> FName;
    std::vector<char> FSeen;  // 0 not yet, 1 matches, 2 does not
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    const std::string Text = Input.ConsumeRandomLengthString(256);
    const std::string Name = Input.ConsumeRemainingBytesAsString().substr(0, 256);

    const TFileMasks Masks(Text);
    const std::vector<std::string> Expected = ReferenceMasks(Text);
    FUZZ_CHECK(Masks.Empty() == Expected.empty(), "masks " + Quoted(Text));
    bool Matches = false;
    for (const std::string& Mask : Expected) Matches = Matches || TReferenceMatch(Mask, Name)();
    FUZZ_CHECK(Masks.Matches(Name) == Matches,
               "masks " + Quoted(Text) + " name " + Quoted(Name) +
                   (Matches ? "\n should match" : "\n should not match"));
    return 0;
}
