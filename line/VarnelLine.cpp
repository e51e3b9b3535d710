// varnel-line: the library path line of Varnel's window, for build scripts.

#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "BuildCommand.h"
#include "BuildReport.h"
#include "FileSearch.h"
#include "FormFolders.h"
#include "LineEntry.h"
#include "LineForms.h"
#include "LineLength.h"
#include "LineMessages.h"
#include "LineOptions.h"
#include "PathInUse.h"
#include "PathInUseSource.h"
#include "ProgramArguments.h"
#include "ScanCommand.h"
#include "ScanThreads.h"
#include "TextOutput.h"
#include "TypedFolder.h"
#include "UnitsFoundTwice.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitNoFolder = 2;
constexpr int ExitTooLong = 3;
constexpr int ExitUsage = 64;  // EX_USAGE of sysexits.h

void Write(std::FILE* Stream, const std::string& Text) {
    WriteText(Stream, Text);
}

void Complain(const std::string& Message) {
    Write(stderr, "varnel-line: " + Message + "\n");
}

int WrongUsage(const std::string& Reason) {
    Complain(Reason);
    Write(stderr, LineUsage);
    return ExitUsage;
}

// Names on standard error every folder the scan could not read, as it meets them, and
// remembers that there was one: the line then lacks what is inside it.
class TUnreadableFolders final : public TScanCommandObserver {
  public:
    void FolderEntered(const std::string&, std::size_t) override {}
    bool StopRequested() const override { return false; }
    void Heard(const TScanRecord& Record) override {
        if (Record.Reading != TFolderReading::Partly) return;
        Complain("cannot read " + ShownPath(Record.Path) + ": " + std::string(Record.Reason));
        FAny = true;
    }
    bool Any() const { return FAny; }

  private:
    bool FAny = false;
};

// Why a prefix cannot stand in front of the line's entries; empty when it can.
std::string PrefixProblem(const std::string& Prefix) {
    switch (PrefixFault(Prefix)) {
        case TEntryFault::None:
            return {};
        case TEntryFault::Semicolon:
            return "the prefix " + ShownPath(Prefix) +
                   " holds a ';', which would split every entry of the line in two";
        case TEntryFault::BlankAtEnd:
            return "the prefix " + ShownPath(Prefix) +
                   " begins or ends with a blank, which the IDE trims from every entry";
        case TEntryFault::ControlCharacter:
            return "the prefix " + ShownPath(Prefix) + " holds a control character";
        case TEntryFault::NotUtf8:
            return "the prefix " + ShownPath(Prefix) + " is not UTF-8";
        case TEntryFault::Variable:  // a prefix is checked for none of these
        case TEntryFault::DeviceName:
        case TEntryFault::DotAtSegmentEnd:
        case TEntryFault::DotOrBlankAtPathEnd:
            break;
    }
    return "the prefix " + ShownPath(Prefix) + " cannot begin an entry of the line";
}

// Why a folder's entry would name another folder, as standard error says it.
std::string FaultReason(TEntryFault Fault) {
    switch (Fault) {
        case TEntryFault::None:
            break;
        case TEntryFault::NotUtf8:
            return "the name is not UTF-8";
        case TEntryFault::ControlCharacter:
            return "the path holds a control character";
        case TEntryFault::Semicolon:
            return "the path holds a ';', which splits the entry in two";
        case TEntryFault::Variable:
            return "the path holds '$(', which the IDE reads as a variable";
        case TEntryFault::BlankAtEnd:
            return "the path begins or ends with a blank, which the IDE trims";
        case TEntryFault::DeviceName:
            return "a part of the path names a Windows device";
        case TEntryFault::DotAtSegmentEnd:
            return "a part of the path ends in a single dot, which Windows drops";
        case TEntryFault::DotOrBlankAtPathEnd:
            return "the path ends in a dot or a blank, which Windows drops";
    }
    return "its entry would name another folder";
}

// Why a form cannot hold a folder's entry, as standard error says it.
std::string FormFaultReason(TFormFault Fault) {
    switch (Fault) {
        case TFormFault::Quote:
            return "a '\"' would end the quotes around the folder";
        case TFormFault::LinkerQuote:
            return "a '\"' would end the folder's quotes in the script fpc hands its linker";
        case TFormFault::FpcMacro:
            return "'$FPC' may start one of the compiler's macros, which it expands";
        case TFormFault::Wildcard:
            return "a '*' stands for every folder there";
    }
    return "the form cannot hold its entry";
}

// Path as an absolute path, from the current folder when it is relative. Texts are UTF-8
// on every system; std::filesystem takes them through char8_t.
std::string AbsolutePath(const std::string& Path) {
    const std::u8string Made =
        std::filesystem::absolute(std::u8string(Path.begin(), Path.end())).u8string();
    return std::string(Made.begin(), Made.end());
}

// False, saying so on standard error, when the line as the build sees it is longer than
// --max-length: nothing is printed then, as a build that ran on part of the line would
// fail later and less plainly.
bool WithinMaxLength(const TLineOptions& Options, std::size_t BuildLength) {
    if (!Options.MaxLength || BuildLength <= *Options.MaxLength) return true;
    Complain("the line is " + std::to_string(BuildLength) +
             " UTF-16 code units long as the build sees it, longer than --max-length " +
             std::to_string(*Options.MaxLength) + "; nothing printed");
    return false;
}

void ComplainOfFault(const TFolderRecord& Folder) {
    if (Folder.Fault != TEntryFault::None)
        Complain("left out of the line, " + FaultReason(Folder.Fault) + ": " +
                 ShownPath(Folder.Path));
}

// Prints the form Options ask for, written from the records of the scan of Folder, and
// names on standard error every folder it leaves out and why. False when the line is
// longer than --max-length.
bool PrintForm(const TLineOptions& Options, const std::string& Folder,
               const TScanResults& Results) {
    const std::vector<TFormFolder> Folders = FormFoldersOf(Results.Folders, Folder);
    TEntryOptions EntryOptions;
    EntryOptions.Prefix = Options.Prefix;
    EntryOptions.FoldPlatforms = Options.FoldPlatforms;
    if (!Options.RelativeTo.empty())
        EntryOptions.RelativeTo = AbsolutePath(TypedFolder(Options.RelativeTo));
    const TFormEntries Entries = MakeFormEntries(Folders, EntryOptions);
    // The line and the project's search path go into the compiler's command; the other
    // forms keep the folders off it.
    const bool OnTheCommand = Options.Form == TLineForm::Line || Options.Form == TLineForm::Dproj;
    const TCommandCount Count =
        CountOfPath(Entries.BuildLineLength, Entries.BuildLineLength, NativePathRules());
    bool Printed = WithinMaxLength(Options, Entries.BuildLineLength);
    if (Printed && OnTheCommand && Options.MaxCommand && Count.Command > *Options.MaxCommand) {
        Complain(CommandTooLong(Count, *Options.MaxCommand));
        Printed = false;
    }
    const TFormText Form = WriteLineForm(Options.Form, Folders, Entries);
    if (Printed) {
        Write(stdout, Form.Text);
        if (const std::string Warning = CommandWarning(Count); OnTheCommand && !Warning.empty())
            Complain(Warning);
    }
    Results.Folders.ForEach(ComplainOfFault);
    for (std::size_t Index = 0; Index < Folders.size(); ++Index)
        if (Entries.RelativeFault[Index] != TEntryFault::None)
            Complain("left out of the line relative to " + ShownPath(*EntryOptions.RelativeTo) +
                     ", " + FaultReason(Entries.RelativeFault[Index]) + ": " +
                     ShownPath(Folders[Index].Path));
    const std::string Name(LineFormName(Options.Form));
    for (const TFormKeptOut& Out : Form.KeptOut)
        Complain("left out of the " + Name + " form, " + FormFaultReason(Out.Fault) + ": " +
                 ShownPath(Folders[Out.Folder].Path));
    return Printed;
}

// Prints the list: every folder's bytes as they are, each ended by a line break; a name
// holding a line break is shown escaped, so that it stays one line. With Null, the bytes
// exactly, each ended by a NUL. A piece of the records at a time.
void PrintList(TFolderRecords& Folders, bool Null) {
    while (!Folders.Empty()) {
        const std::string Piece = Folders.TakeFront();
        std::string Out;
        Out.reserve(Piece.size());
        TFolderRecords::ForEachRecord(Piece, [&](const TFolderRecord& Folder) {
            if (Null)
                Out.append(Folder.Path).push_back('\0');
            else if (Folder.Path.find_first_of("\n\r") != std::string_view::npos)
                Out.append(ShownPath(Folder.Path)).push_back('\n');
            else
                Out.append(Folder.Path).push_back('\n');
        });
        Write(stdout, Out);
    }
}

// Names on standard error what the line's folders hold twice: with masks, every unit the
// compiler takes from the first folder that holds it, the others hidden.
void NameUnitsFoundTwice(const std::vector<std::string>& Folders, const std::string& Masks) {
    std::vector<TFolderFiles> Listed;
    Listed.reserve(Folders.size());
    for (const std::string& Folder : Folders) Listed.push_back({Folder, FolderFileNames(Folder)});
    for (const TUnitFoundTwice& Unit :
         UnitsFoundTwice(Listed, TFileMasks(Masks), NativePathRules())) {
        std::string Message = "unit " + ShownPath(Unit.Unit) +
                              " is found twice: the compiler takes " + ShownPath(Unit.Taken) +
                              "; also in ";
        for (std::size_t I = 0; I < Unit.Hidden.size(); ++I)
            Message += (I == 0 ? "" : ", ") + ShownPath(Unit.Hidden[I]);
        Complain(Message);
    }
}

// Prints the line: the path in use, when given, followed by the scan's folders it lacks;
// holds it to the limits asked for and names what the build would make of it.
int PrintLine(TScanResults& Results, const TLineOptions& Options, const std::string& Folder,
              const TPathInUseSource& Source) {
    const TPathRules Rules = NativePathRules();
    const TPathInUse InUse(Source.Text,
                           LibraryMacroValues(Source.Library ? &*Source.Library : nullptr), Rules);
    const TMergedLine Merged = MergedLine(InUse, Results.Line.TakeWhole(), Options.Prefix, Folder);
    const TBuildLine Build{{}, Merged.Line, Options.Prefix, Folder};
    const TCommandCount Count = CountBuildCommand(Build, InUse.Values(), Rules);
    // --max-length holds the line alone, in UTF-16 code units whatever the system.
    const std::size_t Length = CountBuildCommand(Build, InUse.Values(), TPathRules::Windows).Line;
    for (const std::string& Name : Count.Unresolved.Names())
        Complain("note: " + Name + " is a macro Varnel does not know; counted as written");
    for (const std::string& Entry : InUse.MissingEntries())
        Complain("note: the path in use names no folder here: " + ShownPath(Entry));
    if (!Merged.AlreadyThere.empty())
        Complain("note: " + std::to_string(Merged.AlreadyThere.size()) +
                 " of the scanned folders are in the path in use already, not added again");
    if (!Options.Masks.empty())
        NameUnitsFoundTwice(LineFolders(Merged.Line, Options.Prefix, Folder, InUse.Values()),
                            Options.Masks);
    // Nothing is printed past a limit asked for: a build that ran on part of the line would
    // fail later and less plainly.
    if (Options.MaxLength && Length > *Options.MaxLength) {
        Complain("the line is " + std::to_string(Length) +
                 " UTF-16 code units long as the build sees it, longer than --max-length " +
                 std::to_string(*Options.MaxLength) + "; nothing printed");
        return ExitTooLong;
    }
    if (Options.MaxCommand && Count.Command > *Options.MaxCommand) {
        Complain(CommandTooLong(Count, *Options.MaxCommand));
        return ExitTooLong;
    }
    Write(stdout, Merged.Line + "\n");
    if (const std::string Warning = CommandWarning(Count); !Warning.empty()) Complain(Warning);
    return ExitDone;
}

int Run(int Argc, char** Argv) {
    TLineOptions Options;
    std::string Error;
    if (!ParseLineOptions(ProgramArguments(Argc, Argv), Options, Error)) return WrongUsage(Error);
    if (Options.Help) {
        Write(stdout, LineUsage);
        return ExitDone;
    }
    if (Options.Version) {
        Write(stdout, "varnel-line " VARNEL_VERSION "\n");
        return ExitDone;
    }
    if (Options.Ide == "list") {
        std::string List;
        if (!IdeListText(List, Error)) return WrongUsage(Error);
        Write(stdout, List);
        return ExitDone;
    }
    // The path in use is had before the scan: without it there is no line to make.
    const TPathInUseSource Source = LoadPathInUse(Options);
    if (Source.Fault == TPathInUseFault::Usage) return WrongUsage(Source.Error);
    if (Source.Fault == TPathInUseFault::Unreadable) {
        Complain(Source.Error);
        return ExitNoFolder;
    }
    // Checked once, before the scan, rather than in every entry.
    if (const std::string Problem = PrefixProblem(Options.Prefix); !Problem.empty())
        return WrongUsage(Problem);
    std::string Folder = TypedFolder(Options.Folder);
    if (!DirectoryExists(Folder)) {
        Complain("no such folder: " + ShownPath(Folder) + QuoteHint(Folder));
        return ExitNoFolder;
    }
    if (Options.Threads) SetScanThreads(*Options.Threads);
    // Entries relative to a folder count from an absolute path, whichever way the two
    // were typed.
    if (!Options.RelativeTo.empty()) Folder = AbsolutePath(Folder);
    // The plain line is printed whole, after the path in use; the other forms are written
    // from the records of every folder.
    const bool Form =
        Options.Form != TLineForm::Line || !Options.RelativeTo.empty() || Options.FoldPlatforms;
    TUnreadableFolders Unreadable;
    TScanOptions Scan;
    Scan.Filter = Options.Filter;
    Scan.Masks = Options.Masks;
    Scan.Prefix = Options.Prefix;
    Scan.Wanted = Options.List || Form ? TResultsWanted::List : TResultsWanted::Line;
    TScanResults Results = RunScanCommand(Folder, Scan, &Unreadable);
    int Exit = Unreadable.Any() ? ExitFailed : ExitDone;
    if (Options.List) {
        PrintList(Results.Folders, Options.Null);
    } else if (Form) {
        if (!PrintForm(Options, Folder, Results)) Exit = ExitTooLong;
    } else {
        const int Printed = PrintLine(Results, Options, Folder, Source);
        if (Printed != ExitDone) Exit = Printed;
        Results.Folders.ForEach(ComplainOfFault);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Complain("cannot write the output");
        return ExitFailed;
    }
    return Exit;
}

}  // namespace

int main(int Argc, char** Argv) {
    UseBinaryOutput();
    try {
        return Run(Argc, Argv);
    } catch (const std::exception& Failure) {
        Complain(Failure.what());
        return ExitFailed;
    }
}
