#include "BuildCommand.h"

#include "LineLength.h"
#include "PathDelimiters.h"

namespace {

std::string_view WithoutFinalDelimiter(std::string_view Folder) {
    while (Folder.size() > 1 && IsWindowsDelimiter(Folder.back())) Folder.remove_suffix(1);
    return Folder;
}

std::size_t LengthIn(std::string_view Text, TLengthUnit Unit) {
    return Unit == TLengthUnit::Utf16 ? Utf16Length(Text) : Text.size();
}

// The length of Text as the build sees it: each entry that starts with the prefix (up to
// a delimiter or the entry's end) starts with the folder instead, and macros are
// expanded.
std::size_t BuildLength(std::string_view Text, const TBuildLine& Build, const TMacroValues& Values,
                        TLengthUnit Unit, TUnresolvedMacros& Unresolved) {
    if (WithoutFinalDelimiter(Build.Prefix).empty())
        return ExpandedLength(Text, Values, Unit, Unresolved);
    const std::size_t FolderLength = LengthIn(WithoutFinalDelimiter(Build.PrefixFolder), Unit);
    std::size_t Length = 0;
    std::size_t From = 0;
    while (true) {
        const std::size_t End = Text.find(';', From);
        std::string_view Entry =
            Text.substr(From, End == std::string_view::npos ? End : End - From);
        if (const std::size_t Taken = PrefixAtStart(Entry, Build.Prefix)) {
            Length += FolderLength;
            Entry.remove_prefix(Taken);
        }
        Length += ExpandedLength(Entry, Values, Unit, Unresolved);
        if (End == std::string_view::npos) break;
        ++Length;  // the ';'
        From = End + 1;
    }
    return Length;
}

}  // namespace

std::size_t PrefixAtStart(std::string_view Entry, std::string_view Prefix) {
    Prefix = WithoutFinalDelimiter(Prefix);
    if (Prefix.empty() || !Entry.starts_with(Prefix)) return 0;
    return Entry.size() == Prefix.size() || IsWindowsDelimiter(Entry[Prefix.size()]) ? Prefix.size()
                                                                                     : 0;
}

TCommandCount CountBuildCommand(const TBuildLine& Build, const TMacroValues& Values,
                                TPathRules Rules) {
    TCommandCount Count;
    Count.Rules = Rules;
    const TLengthUnit Unit = Rules == TPathRules::Windows ? TLengthUnit::Utf16 : TLengthUnit::Bytes;
    Count.Line = BuildLength(Build.Line, Build, Values, Unit, Count.Unresolved);
    const std::size_t InUse = BuildLength(Build.PathInUse, Build, Values, Unit, Count.Unresolved);
    // The build joins the two lists with a ';' when the first does not end with one.
    const bool Joined =
        !Build.PathInUse.empty() && !Build.Line.empty() && Build.PathInUse.back() != ';';
    Count.UnitPath = InUse + Count.Line + (Joined ? 1 : 0);
    Count.Command = Rules == TPathRules::Windows ? 4 * Count.UnitPath + KCompilerCommandRest
                                                 : KFpcSwitchBytes + Count.UnitPath + 1;
    return Count;
}

TCommandLimit PassedLimit(const TCommandCount& Count) {
    if (Count.Rules == TPathRules::Posix)
        return Count.Command > KArgumentLimit ? TCommandLimit::Argument : TCommandLimit::None;
    if (Count.Command > KBuildCommandLimit) return TCommandLimit::MSBuild;
    if (Count.Line > KBatchCommandLimit) return TCommandLimit::Batch;
    return TCommandLimit::None;
}

std::size_t CommandLimit(TPathRules Rules) {
    return Rules == TPathRules::Windows ? KBuildCommandLimit : KArgumentLimit;
}
