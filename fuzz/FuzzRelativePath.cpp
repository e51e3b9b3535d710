// Entries relative to a folder, with POSIX and with Windows rules: a relative path that
// RelativePathFrom gives, followed from the folder, names the path it was made for (both
// read as written: "." dropped, ".." taking back the segment before it, repeated
// delimiters as one; on Windows letters in either case); "." only for the folder itself;
// and a path it leaves as it is comes back unchanged.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "ReferenceWindowsPath.h"
#include "RelativePath.h"

namespace {

// A path read as written, in one form: its root ("/" or nothing on POSIX; a Windows root
// with its delimiters as '\\' and its letters in lower case), then its segments ("." and
// empty ones dropped, ".." taking back the one before it, never above an absolute root;
// on Windows in lower case, as Windows compares names).
std::string Normal(std::string_view Path, TPathRules Rules) {
    const bool Windows = Rules == TPathRules::Windows;
    const auto Delimits = [&](char C) { return C == '/' || (Windows && C == '\\'); };
    const auto Lower = [&](std::string_view Text) {
        std::string Out(Text);
        for (char& C : Out) {
            if (Windows && C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
            if (Windows && C == '/') C = '\\';
        }
        return Out;
    };
    std::string Root;
    bool Absolute = false;
    if (Windows) {
        const Reference::TWindowsRoot Found = Reference::WindowsRootOf(Path);
        Root = Lower(Found.Text);
        Absolute = Found.Absolute;
        // \\server\share is the same root with its delimiter after it or without.
        if (Root.size() > 2 && Root.starts_with("\\\\") && Root.back() != '\\') Root += '\\';
    } else if (!Path.empty() && Path.front() == '/') {
        Root = "/";
        Absolute = true;
    }
    std::vector<std::string> Kept;
    std::size_t Begin = std::min(Root.size(), Path.size());
    for (std::size_t At = Begin; At <= Path.size(); ++At) {
        if (At < Path.size() && !Delimits(Path[At])) continue;
        const std::string_view Segment = Path.substr(Begin, At - Begin);
        Begin = At + 1;
        if (Segment.empty() || Segment == ".") continue;
        if (Segment == "..") {
            if (!Kept.empty() && Kept.back() != "..") {
                Kept.pop_back();
                continue;
            }
            if (Absolute) continue;  // the root's parent is the root
        }
        Kept.push_back(Lower(Segment));
    }
    std::string Out = Root;
    for (std::size_t I = 0; I < Kept.size(); ++I)
        Out.append(I ? (Windows ? "\\" : "/") : "").append(Kept[I]);
    return Out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    const TPathRules Rules = Input.ConsumeBool() ? TPathRules::Windows : TPathRules::Posix;
    const std::string Dir = Input.ConsumeRandomLengthString(64);
    const std::string Path = Input.ConsumeRemainingBytesAsString().substr(0, 128);
    // A network path needs its server and its share: "\\\\" and "\\\\server" name none.
    const auto HalfUnc = [&](std::string_view P) {
        const auto Delimits = [](char C) { return C == '/' || C == '\\'; };
        if (Rules != TPathRules::Windows || P.size() < 2 || !Delimits(P[0]) || !Delimits(P[1]))
            return false;
        std::size_t At = 2;
        while (At < P.size() && !Delimits(P[At])) ++At;
        return At == 2 || At + 1 >= P.size() || Delimits(P[At + 1]);
    };
    // No Windows name holds a ':': one stands only after a drive's letter.
    const auto StrayColon = [&](std::string_view P) {
        if (Rules != TPathRules::Windows) return false;
        const bool Drive = P.size() >= 2 && P[1] == ':' &&
                           ((P[0] >= 'A' && P[0] <= 'Z') || (P[0] >= 'a' && P[0] <= 'z'));
        return P.find(':', Drive ? 2 : 0) != std::string_view::npos;
    };
    // A device path (\\.\NAME) is left to the typed folder's reading, whose root it is.
    const auto Device = [&](std::string_view P) {
        return Rules == TPathRules::Windows && Reference::WindowsRootOf(P).Text.size() == 4 &&
               P[2] == '.';
    };
    if (HalfUnc(Path) || HalfUnc(Dir) || StrayColon(Path) || StrayColon(Dir) || Device(Path) ||
        Device(Dir))
        return 0;
    const TRelativePath Made = RelativePathFrom(Path, Dir, Rules);
    const auto Details = [&] {
        return std::string(Rules == TPathRules::Windows ? "Windows: " : "POSIX: ") + "path " +
               Quoted(Path) + " from " + Quoted(Dir) + "\n gives " + Quoted(Made.Text) +
               (Made.Relative ? " (relative)" : " (as it is)");
    };
    if (!Made.Relative) {
        FUZZ_CHECK(Made.Text == Path, Details());
        return 0;
    }
    const bool Rooted = Rules == TPathRules::Windows
                            ? !Reference::WindowsRootOf(Made.Text).Text.empty()
                            : !Made.Text.empty() && Made.Text.front() == '/';
    FUZZ_CHECK(!Made.Text.empty() && !Rooted, Details() + "\n not relative");
    // Followed from Dir (an empty Dir is the current folder), with one delimiter between.
    const char Delimiter = Rules == TPathRules::Windows ? '\\' : '/';
    const bool Delimited =
        !Dir.empty() && (Dir.back() == '/' || (Rules == TPathRules::Windows && Dir.back() == '\\'));
    // A bare drive ("C:") is its current folder: what follows it needs no delimiter either.
    const bool BareDrive = Rules == TPathRules::Windows && Dir.size() == 2 && Dir[1] == ':';
    const std::string Followed =
        Dir.empty() || Delimited || BareDrive ? Dir + Made.Text : Dir + Delimiter + Made.Text;
    const std::string Reached = Normal(Followed, Rules);
    FUZZ_CHECK(Reached == Normal(Path, Rules), Details() + "\n which names " + Quoted(Reached) +
                                                   ", not " + Quoted(Normal(Path, Rules)));
    FUZZ_CHECK((Made.Text == ".") == (Normal(Dir, Rules) == Normal(Path, Rules)), Details());
    return 0;
}
