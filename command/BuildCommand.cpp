/*
 * Works out how long a build's command gets without composing its text. CountBuildCommand measures
 * the line and the path in use through LengthAsBuilt, which puts the folder's length in place of a
 * prefix entry by entry, and CountOfPath turns the sums into the command length of the chosen
 * system. PassedLimit then compares that count with the limits. One TUnresolvedMacros collects
 * from both measurements and moves into the result.
 */
#include "BuildCommand.h"

#include "LineLength.h"
#include "PathDelimiters.h"

namespace {

// Stops at one character, so a lone delimiter is not cut down to an empty text, which
// LengthAsBuilt would take for no prefix.
std::string_view WithoutFinalDelimiter(std::string_view Folder) {
    while (Folder.size() > 1 && IsWindowsDelimiter(Folder.back())) Folder.remove_suffix(1);
    return Folder;
}

std::size_t LengthIn(std::string_view Text, TLengthUnit Unit) {
    return Unit == TLengthUnit::Utf16 ? Utf16Length(Text) : Text.size();
}

TLengthUnit UnitOf(TPathRules Rules) {
    return Rules == TPathRules::Windows ? TLengthUnit::Utf16 : TLengthUnit::Bytes;
}

}  // namespace

std::size_t LengthAsBuilt(std::string_view Text, const TBuildLine& Build, const TMacroValues& Values,
                          TPathRules Rules, TUnresolvedMacros& Unresolved) {
    const TLengthUnit Unit = UnitOf(Rules);
    if (WithoutFinalDelimiter(Build.Prefix).empty())
        return ExpandedLength(Text, Values, Unit, Unresolved);
    const std::size_t FolderLength = LengthIn(WithoutFinalDelimiter(Build.PrefixFolder), Unit);
    std::size_t Length = 0;
    std::size_t From = 0;
    // With prefix "P" for "C:\Lib", "P\a;b" counts 6 + 2 for the first entry, 1 for the ';' and 1
    // for "b": 10. A final ';' leaves an empty last entry that adds nothing.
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

std::size_t PrefixAtStart(std::string_view Entry, std::string_view Prefix) {
    Prefix = WithoutFinalDelimiter(Prefix);
    if (Prefix.empty() || !Entry.starts_with(Prefix)) return 0;
    // The match must end at a folder boundary: "Lib" takes 3 bytes of "Lib\a" but none of
    // "Library". The size test comes first, so the index stays inside Entry.
    return Entry.size() == Prefix.size() || IsWindowsDelimiter(Entry[Prefix.size()]) ? Prefix.size()
                                                                                     : 0;
}

TCommandCount CountBuildCommand(const TBuildLine& Build, const TMacroValues& Values,
                                TPathRules Rules) {
    TUnresolvedMacros Unresolved;
    const std::size_t Line = LengthAsBuilt(Build.Line, Build, Values, Rules, Unresolved);
    const std::size_t InUse = LengthAsBuilt(Build.PathInUse, Build, Values, Rules, Unresolved);
    // The build joins the two lists with a ';' when the first does not end with one.
    const bool Joined =
        !Build.PathInUse.empty() && !Build.Line.empty() && Build.PathInUse.back() != ';';
    return CountOfPath(InUse + Line + (Joined ? 1 : 0), Line, Rules, std::move(Unresolved));
}

TCommandCount CountOfPath(std::size_t UnitPath, std::size_t Line, TPathRules Rules,
                          TUnresolvedMacros Unresolved) {
    TCommandCount Count;
    Count.Rules = Rules;
    Count.Line = Line;
    Count.UnitPath = UnitPath;
    // On Windows a path of 7,750 units gives 4 * 7,750 + 1,000 = 32,000. The POSIX sum adds the
    // switch and the final NUL.
    Count.Command = Rules == TPathRules::Windows ? 4 * UnitPath + KCompilerCommandRest
                                                 : KFpcSwitchBytes + UnitPath + 1;
    Count.Unresolved = std::move(Unresolved);
    return Count;
}

TCommandLimit PassedLimit(const TCommandCount& Count) {
    if (Count.Rules == TPathRules::Posix)
        return Count.Command > KArgumentLimit ? TCommandLimit::Argument : TCommandLimit::None;
    // A count equal to a limit still fits.
    if (Count.Command > KBuildCommandLimit) return TCommandLimit::MSBuild;
    if (Count.Line > KBatchCommandLimit) return TCommandLimit::Batch;
    return TCommandLimit::None;
}
