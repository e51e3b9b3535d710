#include "BuildReport.h"

#include "LineLength.h"

namespace {

constexpr const char KShorter[] =
    "; masks (--having), a shorter folder, fewer libraries in the path in use or a response "
    "file shorten it";

std::string CommandName(const TCommandCount& Count) {
    return Count.Rules == TPathRules::Windows
               ? "MSBuild's compiler command would be " + std::to_string(Count.Command) +
                     " UTF-16 code units long"
               : "Free Pascal's argument (-Fu and the path) would be " +
                     std::to_string(Count.Command) + " bytes long, its final NUL included";
}

}  // namespace

std::string CommandWarning(const TCommandCount& Count) {
    switch (PassedLimit(Count)) {
        case TCommandLimit::None:
            return {};
        case TCommandLimit::MSBuild:
            return "warning: " + CommandName(Count) + ", past MSBuild's " +
                   std::to_string(KBuildCommandLimit) +
                   ": the library path goes into it four times (-U, -I, -O, -R), so builds "
                   "through MSBuild fail, from the command line, in CI and in installers, "
                   "while the IDE's own compiler has no such limit" +
                   KShorter;
        case TCommandLimit::Batch:
            return "warning: the line is " + std::to_string(Count.Line) +
                   " UTF-16 code units long as the build sees it, past the " +
                   std::to_string(KBatchCommandLimit) + " of a command in a batch file" + KShorter;
        case TCommandLimit::Argument:
            return "warning: " + CommandName(Count) + ", past the " +
                   std::to_string(KArgumentLimit) + " bytes the system takes for one argument" +
                   KShorter;
    }
    return {};
}

std::string CommandTooLong(const TCommandCount& Count, std::size_t Max) {
    return CommandName(Count) + ", longer than --max-command " + std::to_string(Max) +
           "; nothing printed";
}
