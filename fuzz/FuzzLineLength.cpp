// The line's lengths: Utf16Length counts what a plain decoder counts (two units for a
// character of four bytes, one for any other character and for a byte outside UTF-8);
// and for a line built with or without a prefix from folders the entry rule lets in, the
// length as the build sees it is, counted as the entries go in and counted again on the
// finished line (as after an edit), that of the same folders' paths trimmed of their
// blanks, each followed by ';' (the build puts the typed folder back in the prefix's
// place); a line cut after a ';' counts as much as its two parts.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "LineBuilder.h"
#include "LineEntry.h"
#include "LineLength.h"
#include "ReferenceUtf8.h"
#include "TypedFolder.h"

namespace {

std::string_view Trimmed(std::string_view Text) {
    while (!Text.empty() && static_cast<unsigned char>(Text.front()) <= 32) Text.remove_prefix(1);
    while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= 32) Text.remove_suffix(1);
    return Text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    const std::string Typed = Input.ConsumeRandomLengthString(64);
    const std::string Prefix = Input.ConsumeBool() ? Input.ConsumeRandomLengthString(32) : "";
    if (Typed.empty() || PrefixFault(Prefix) != TEntryFault::None) return 0;
    const std::string Root = FolderPathWithDelimiter(Typed);

    TLineBuilder Builder(Prefix, Root);
    std::size_t Expected = 0;
    std::string Details = "typed " + Quoted(Typed) + " prefix " + Quoted(Prefix);
    while (Input.remaining_bytes() > 0) {
        // A folder below the typed one, or now and then the typed folder itself.
        const bool Top = Input.ConsumeIntegralInRange(0, 7) == 0;
        const std::string Name = Top ? "" : Input.ConsumeRandomLengthString(64);
        if (!Top && Name.empty()) continue;  // every folder below has a name
        const std::string Path = Top ? std::string(TypedFolderAsListed(Root)) : Root + Name;
        const std::size_t TypedLength = Top ? Path.size() : Root.size();
        if (EntryFault(Path, Prefix.empty() ? 0 : TypedLength, TPathRules::Posix) !=
            TEntryFault::None)
            continue;
        Builder.Append(Path, TypedLength);
        Expected += Reference::Utf16Length(Trimmed(Path)) + 1;
        Details += "\n folder " + Quoted(Path);
    }
    const std::size_t LineLength = Builder.LineLength();
    const std::size_t BuildLength = Builder.BuildLineLength();
    const std::string Line = Builder.TakeLine().TakeWhole();
    Details += "\n line " + Quoted(Line) + "\n for the build " + std::to_string(BuildLength) +
               ", expected " + std::to_string(Expected);

    FUZZ_CHECK(Utf16Length(Line) == Reference::Utf16Length(Line), Details);
    FUZZ_CHECK(LineLength == Reference::Utf16Length(Line), Details);
    FUZZ_CHECK(BuildLength == Expected, Details);
    const std::size_t Recounted = LineLengthForBuild(Line, Prefix, Root);
    FUZZ_CHECK(Recounted == Expected, Details + "\n counted again " + std::to_string(Recounted));
    // Cut after one of its ';', as a line may be counted a piece at a time.
    const std::size_t Cut = Line.find(';', Line.size() / 2);
    if (Cut != std::string::npos) {
        const std::string_view Whole(Line);
        FUZZ_CHECK(LineLengthForBuild(Whole.substr(0, Cut + 1), Prefix, Root) +
                           LineLengthForBuild(Whole.substr(Cut + 1), Prefix, Root) ==
                       Expected,
                   Details + "\n cut after " + std::to_string(Cut));
    }
    return 0;
}
