#include "TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

std::string TempRoot() {
    const char* Dir = std::getenv("TMPDIR");
    return Dir && *Dir ? Dir : "/tmp";
}

}  // namespace

TTempFolder::TTempFolder(const std::string& Prefix) {
    std::string Template = TempRoot() + "/" + Prefix + "XXXXXX";
    std::vector<char> Buffer(Template.begin(), Template.end());
    Buffer.push_back('\0');
    if (!mkdtemp(Buffer.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + Template);
    FPath = Buffer.data();
}

TTempFolder::~TTempFolder() {
    std::error_code Error;
    std::filesystem::remove_all(FPath, Error);
    if (Error)
        std::fprintf(stderr, "warning: could not remove %s: %s\n", FPath.c_str(),
                     Error.message().c_str());
}
