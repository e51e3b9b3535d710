#include "ScanCommand.h"

#include <utility>

#include "FilterText.h"
#include "Utf8Text.h"

namespace {

TScanResults Joined(TScanTexts Texts) {
    return {Texts.Line.TakeWhole(), Texts.Lines.TakeWhole(), std::move(Texts.NotInLine)};
}

}  // namespace

TScanResultsBuilder::TScanResultsBuilder(const std::string& FilterText, TScanTextsWanted Wanted)
    : FFilterList(ExclusionList(FilterText)), FWanted(Wanted) {}

void TScanResultsBuilder::Add(const std::string& Folder) {
    if (!PassesExclusions(FFilterList, Folder)) return;
    if (FWanted != TScanTextsWanted::Lines) {
        if (IsUtf8(Folder))
            FTexts.Line.Append(TrimmedBlanks(Folder), ';');
        else
            FTexts.NotInLine.push_back(Folder);
    }
    if (FWanted != TScanTextsWanted::Line) FTexts.Lines.Append(Folder, '\n');
}

bool TScanResultsBuilder::WantsPathsBelow(const std::string& Folder) const {
    return PassesExclusions(FFilterList, Folder);
}

TScanTexts TScanResultsBuilder::TakeTexts() {
    FTexts.Lines.DropLastByte();  // no empty line after the last folder
    return std::exchange(FTexts, TScanTexts{});
}

TScanResults TScanResultsBuilder::TakeResults() {
    return Joined(TakeTexts());
}

TScanTexts RunScanCommandInPieces(const std::string& Folder, const std::string& FilterText,
                                  TScanObserver* Observer, TScanTextsWanted Wanted) {
    TScanResultsBuilder Builder(FilterText, Wanted);
    ScanDirectory(Folder, true, Builder, "", "", true, Observer);
    return Builder.TakeTexts();
}

TScanResults RunScanCommand(const std::string& Folder, const std::string& FilterText,
                            TScanObserver* Observer) {
    return Joined(RunScanCommandInPieces(Folder, FilterText, Observer));
}
