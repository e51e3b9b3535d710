#pragma once

#include <string>
#include <string_view>

// Where a Windows path starts, read from Microsoft's description of its forms, for the
// targets that check how paths are read: a UNC path's \\server\share\, a device path's
// \\.\, a drive's "C:\" or "C:", or a lone delimiter. Absolute when the path starts at a
// root of its own; "C:x" is below the drive's current folder, which ".." may leave.
namespace Reference {

inline bool IsWindowsDelimiter(char C) {
    return C == '\\' || C == '/';
}

struct TWindowsRoot {
    std::string Text;
    bool Absolute = false;
};

inline TWindowsRoot WindowsRootOf(std::string_view Path) {
    const auto IsLetter = [](char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); };
    if (Path.size() >= 2 && IsWindowsDelimiter(Path[0]) && IsWindowsDelimiter(Path[1])) {
        if (Path.size() >= 4 && Path[2] == '.' && IsWindowsDelimiter(Path[3]))
            return {std::string(Path.substr(0, 4)), true};
        std::size_t End = 2;
        for (int Segments = 0; Segments < 2 && End < Path.size(); ++Segments) {
            while (End < Path.size() && !IsWindowsDelimiter(Path[End])) ++End;
            if (End < Path.size()) ++End;  // the delimiter after server, and after share
        }
        return {std::string(Path.substr(0, End)), true};
    }
    if (Path.size() >= 2 && IsLetter(Path[0]) && Path[1] == ':') {
        if (Path.size() >= 3 && IsWindowsDelimiter(Path[2]))
            return {std::string(Path.substr(0, 3)), true};
        return {std::string(Path.substr(0, 2)), false};
    }
    if (!Path.empty() && IsWindowsDelimiter(Path[0])) return {std::string(Path.substr(0, 1)), true};
    return {"", false};
}

}  // namespace Reference
