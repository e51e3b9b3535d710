#include "PathWords.h"

#include <algorithm>

bool IsPathSeparator(QChar Char) {
    // isSpace takes in every Unicode blank, the no-break space among them.
    return Char.isSpace() || Char == u'\\' || Char == u'/' || Char == u';' || Char == u',';
}

TPathRun PathRunAt(QStringView Text, qsizetype Pos, qsizetype From, qsizetype To) {
    if (To < 0 || To > Text.size()) To = Text.size();
    From = std::clamp<qsizetype>(From, 0, To);
    if (From == To) return {From, From};
    Pos = std::clamp<qsizetype>(Pos, From, To - 1);
    const bool Separator = IsPathSeparator(Text[Pos]);
    qsizetype Start = Pos;
    while (Start > From && IsPathSeparator(Text[Start - 1]) == Separator) --Start;
    qsizetype End = Pos + 1;
    while (End < To && IsPathSeparator(Text[End]) == Separator) ++End;
    return {Start, End};
}

qsizetype NextPathWordStop(QStringView Text, qsizetype Pos) {
    const qsizetype Size = Text.size();
    Pos = std::clamp<qsizetype>(Pos, 0, Size);
    while (Pos < Size && !IsPathSeparator(Text[Pos])) ++Pos;
    while (Pos < Size && IsPathSeparator(Text[Pos])) ++Pos;
    return Pos;
}

qsizetype PreviousPathWordStop(QStringView Text, qsizetype Pos) {
    Pos = std::clamp<qsizetype>(Pos, 0, Text.size());
    while (Pos > 0 && IsPathSeparator(Text[Pos - 1])) --Pos;
    while (Pos > 0 && !IsPathSeparator(Text[Pos - 1])) --Pos;
    return Pos;
}
