/*
 * Adds one folder to the line and to both running lengths, counting its ';' in each.
 */
#include "LineBuilder.h"

#include "Blanks.h"
#include "LineLength.h"
#include "LinePrefix.h"

void TLineBuilder::Append(std::string_view Path, std::size_t TypedLength) {
    if (Prefixed()) {
        FEntry = PrefixedEntry(FPrefix, Path.substr(TypedLength));
        FLine.Append(FEntry, ';');
        FLineLength += Utf16Length(FEntry) + 1;
        // With prefix "$(A)" and root "C:\libs\", "$(A)\x" adds 7 to the line but 10 here.
        FBuildLineLength += EntryLengthForBuild(FEntry, FPrefix, FRoot) + 1;
    } else {
        const std::string_view Real = TrimmedBlanks(Path);
        const std::size_t RealLength = Utf16Length(Real);
        FLine.Append(Real, ';');
        FLineLength += RealLength + 1;
        FBuildLineLength += RealLength + 1;
    }
}
