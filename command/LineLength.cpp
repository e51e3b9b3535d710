#include "LineLength.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "Blanks.h"
#include "LinePrefix.h"
#include "PathDelimiters.h"
#include "TypedFolder.h"
#include "Utf8Text.h"

namespace {

// How the build reads the entries of a line written with one prefix.
class TPrefixExpansion {
  public:
    TPrefixExpansion(std::string_view Prefix, std::string_view Root)
        : FPrefix(Prefix),
          FPrefixLength(Utf16Length(Prefix)),
          FTypedEntry(PrefixedEntry(Prefix, {})),
          FPrefixDelimited(!Prefix.empty() && IsPathDelimiter(Prefix.back())),
          // Root ends in a delimiter (or the ':' of a bare drive): only its start has
          // blanks the reader would trim.
          FRootLength(Utf16Length(TrimmedBlanks(Root))) {
        const std::string_view Typed = TypedFolderAsListed(Root);
        const std::string_view Trimmed = TrimmedBlanks(Typed);
        FTypedLength = Utf16Length(Trimmed);
        // Without the blanks at its start only: its end is inside a longer name.
        const auto Start = static_cast<std::size_t>(Trimmed.data() - Typed.data());
        FTypedStartLength = Utf16Length(Typed.substr(Trimmed.empty() ? Typed.size() : Start));
    }

    // What Entry, trimmed of its blanks, adds to its own length as the build sees it.
    long long Change(std::string_view Entry) const {
        if (Entry == FTypedEntry) return Signed(FTypedLength) - Signed(Utf16Length(Entry));
        if (!Entry.starts_with(FPrefix)) return 0;
        // As PrefixedEntry joins them: Root in the place of the prefix and of the one
        // delimiter after it.
        const std::string_view Rest = Entry.substr(FPrefix.size());
        const long long Prefix = Signed(FPrefixLength);
        if (FPrefixDelimited) return Signed(FRootLength) - Prefix;
        if (!Rest.empty() && IsPathDelimiter(Rest.front())) return Signed(FRootLength) - Prefix - 1;
        // Written by hand, with no delimiter after the prefix: the typed folder and Rest
        // as one name, trimmed as one. Rest is not empty (Entry would be the typed
        // folder's) and ends in no blank (Entry is trimmed).
        if (FTypedStartLength != 0) return Signed(FTypedStartLength) - Prefix;
        return Signed(Utf16Length(TrimmedBlanks(Rest))) - Signed(Utf16Length(Entry));
    }

  private:
    static long long Signed(std::size_t Units) { return static_cast<long long>(Units); }

    const std::string_view FPrefix;
    const std::size_t FPrefixLength;
    const std::string FTypedEntry;  // the entry for the typed folder itself
    const bool FPrefixDelimited;    // the prefix ends in a delimiter
    const std::size_t FRootLength;
    // The typed folder as the list names it: trimmed, and without its starting blanks only.
    std::size_t FTypedLength = 0;
    std::size_t FTypedStartLength = 0;
};

}  // namespace

std::size_t Utf16Length(std::string_view Utf8Text) {
    std::size_t Units = 0;
    for (std::size_t At = 0; At < Utf8Text.size();) {
        // Eight ASCII bytes at once, one unit each: most of a line is ASCII.
        std::uint64_t Eight = 0;
        if (At + sizeof Eight <= Utf8Text.size()) {
            std::memcpy(&Eight, Utf8Text.data() + At, sizeof Eight);
            if ((Eight & 0x8080808080808080u) == 0) {
                Units += sizeof Eight;
                At += sizeof Eight;
                continue;
            }
        }
        const auto Byte = static_cast<unsigned char>(Utf8Text[At]);
        if (Byte < 0x80) {
            ++Units;
            ++At;
            continue;
        }
        const std::size_t Length = Utf8SequenceLength(Utf8Text, At);
        Units += Length == 4 ? 2 : 1;
        At += Length == 0 ? 1 : Length;
    }
    return Units;
}

std::size_t EntryLengthForBuild(std::string_view Entry, std::string_view Prefix,
                                std::string_view Root) {
    const std::string_view Read = TrimmedBlanks(Entry);
    long long Length = static_cast<long long>(Utf16Length(Read));
    if (!Prefix.empty()) Length += TPrefixExpansion(Prefix, Root).Change(Read);
    return static_cast<std::size_t>(Length);
}

std::size_t LineLengthForBuild(std::string_view Line, std::string_view Prefix,
                               std::string_view Root) {
    long long Length = static_cast<long long>(Utf16Length(Line));
    if (Prefix.empty()) return static_cast<std::size_t>(Length);
    const TPrefixExpansion Expansion(Prefix, Root);
    for (std::size_t Begin = 0; Begin < Line.size();) {
        std::size_t End = Line.find(';', Begin);
        if (End == std::string_view::npos) End = Line.size();
        Length += Expansion.Change(TrimmedBlanks(Line.substr(Begin, End - Begin)));
        Begin = End + 1;
    }
    return static_cast<std::size_t>(Length);
}
