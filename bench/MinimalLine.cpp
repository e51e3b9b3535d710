// The minimal walker as a program that prints what varnel-line prints on an ordinary
// tree: every folder below ROOT followed by ';', as one line. The yardstick for
// varnel-line timed as a whole process.

#include <cstdio>
#include <string>
#include <vector>

#include "MinimalWalker.h"

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fprintf(stderr, "usage: minimal_line ROOT\n");
        return 64;
    }
    std::vector<std::string> Folders;
    WalkFolders(Argv[1], Folders);
    std::string Line;
    for (const std::string& Folder : Folders) {
        Line += Folder;
        Line += ';';
    }
    Line += '\n';
    std::fwrite(Line.data(), 1, Line.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
