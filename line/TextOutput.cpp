#include "TextOutput.h"

#ifdef _WIN32
#include <windows.h>
// io.h after windows.h, like every other Windows header here.
#include <io.h>
#endif

#include <algorithm>

namespace {

#ifdef _WIN32
HANDLE HandleOf(std::FILE* Stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(Stream)));
}

class TWindowsConsole final : public TConsole {
  public:
    bool Shows(std::FILE* Stream) override {
        const HANDLE Handle = HandleOf(Stream);
        DWORD Mode = 0;
        return Handle != INVALID_HANDLE_VALUE && ::GetFileType(Handle) == FILE_TYPE_CHAR &&
               ::GetConsoleMode(Handle, &Mode) != 0;
    }

    std::size_t WriteWide(std::FILE* Stream, std::basic_string_view<TWideChar> Text) override {
        const HANDLE Handle = HandleOf(Stream);
        std::size_t Taken = 0;
        while (Taken < Text.size()) {
            DWORD Written = 0;
            const bool Ok =
                ::WriteConsoleW(Handle, Text.data() + Taken,
                                static_cast<DWORD>(Text.size() - Taken), &Written, nullptr) != 0;
            // A failed call may still have shown part of the text: that part counts.
            Taken += std::min<std::size_t>(Written, Text.size() - Taken);
            if (!Ok || Written == 0) break;
        }
        return Taken;
    }
};
#else
class TNoConsole final : public TConsole {
  public:
    bool Shows(std::FILE*) override { return false; }
    std::size_t WriteWide(std::FILE*, std::basic_string_view<TWideChar>) override { return 0; }
};
#endif

bool IsHighSurrogate(TWideChar Unit) {
    return Unit >= 0xD800 && Unit < 0xDC00;
}

void WriteBytes(std::FILE* Stream, const std::string& Text) {
    std::fwrite(Text.data(), 1, Text.size(), Stream);
}

// Text to the console in pieces; what the console did not take, from the first unit it
// did not take.
std::basic_string_view<TWideChar> WriteToConsole(std::FILE* Stream,
                                                 std::basic_string_view<TWideChar> Text,
                                                 TConsole& Console) {
    while (!Text.empty()) {
        std::size_t Size = std::min(Text.size(), KConsolePiece);
        // A pair cut in two would show as two unknown characters.
        if (Size < Text.size() && IsHighSurrogate(Text[Size - 1])) --Size;
        const std::size_t Taken = std::min(Console.WriteWide(Stream, Text.substr(0, Size)), Size);
        Text.remove_prefix(Taken);
        if (Taken < Size) break;
    }
    return Text;
}

}  // namespace

TConsole& SystemConsole() {
#ifdef _WIN32
    static TWindowsConsole Console;
#else
    static TNoConsole Console;
#endif
    return Console;
}

void WriteText(std::FILE* Stream, const std::string& Text, TConsole& Console) {
    TWideText Wide;
    if (Text.empty() || !Console.Shows(Stream) || !TextToWide(Text, Wide)) {
        WriteBytes(Stream, Text);
        return;
    }
    // What went to the stream's buffer before comes first.
    std::fflush(Stream);
    const auto NotTaken = WriteToConsole(Stream, Wide, Console);
    if (!NotTaken.empty()) WriteBytes(Stream, WideToText(NotTaken));
}
