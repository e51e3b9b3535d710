// Entries relative to a folder: a relative path that RelativePathFrom gives, followed from
// the folder, names the path it was made for (both read as written: "." dropped, ".."
// taking back the segment before it, repeated delimiters as one); "." only for the folder
// itself; and a path it leaves as it is comes back unchanged.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "RelativePath.h"

namespace {

// A POSIX path read as written, in one form: "/" or nothing, then its segments.
std::string Normal(std::string_view Path) {
    const bool Absolute = !Path.empty() && Path.front() == '/';
    std::vector<std::string_view> Kept;
    std::size_t Begin = 0;
    for (std::size_t At = 0; At <= Path.size(); ++At) {
        if (At < Path.size() && Path[At] != '/') continue;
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
        Kept.push_back(Segment);
    }
    std::string Out = Absolute ? "/" : "";
    for (std::size_t I = 0; I < Kept.size(); ++I) Out.append(I ? "/" : "").append(Kept[I]);
    return Out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    const std::string Dir = Input.ConsumeRandomLengthString(64);
    const std::string Path = Input.ConsumeRemainingBytesAsString().substr(0, 128);
    const TRelativePath Made = RelativePathFrom(Path, Dir, TPathRules::Posix);
    const auto Details = [&] {
        return "path " + Quoted(Path) + " from " + Quoted(Dir) + "\n gives " + Quoted(Made.Text) +
               (Made.Relative ? " (relative)" : " (as it is)");
    };
    if (!Made.Relative) {
        FUZZ_CHECK(Made.Text == Path, Details());
        return 0;
    }
    FUZZ_CHECK(!Made.Text.empty() && Made.Text.front() != '/', Details());
    // Followed from Dir (an empty Dir is the current folder).
    const std::string Reached = Normal(Dir.empty() ? Made.Text : Dir + "/" + Made.Text);
    FUZZ_CHECK(Reached == Normal(Path),
               Details() + "\n which names " + Quoted(Reached) + ", not " + Quoted(Normal(Path)));
    FUZZ_CHECK((Made.Text == ".") == (Normal(Dir) == Normal(Path)), Details());
    return 0;
}
