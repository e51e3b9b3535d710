// What a typed folder names. Windows reads a plain path through its documented
// normalisation ("File path formats on Windows systems": relative components evaluated,
// a single dot at the end of a segment removed, dots and blanks at the end of a path not
// ended by a delimiter removed, \\?\ paths taken as they are). The rows below are that
// page's own example paths and the cases its rules name, with the results written out by
// hand. Wine does not apply every one of these rules, so they are checked here as text,
// on every system.

#include <gtest/gtest.h>

#include <string>

#include "FileSearch.h"
#include "TypedFolder.h"

namespace {

struct TPathCase {
    const char* Typed;
    const char* Read;  // what Windows reads
};

TEST(TypedFolder, WindowsReadsAPlainPathAsItsDocumentationSays) {
    const TPathCase Cases[] = {
        // The documentation's example paths hold nothing to change.
        {"C:\\Documents\\Newsletters\\Summer2018.pdf",
         "C:\\Documents\\Newsletters\\Summer2018.pdf"},
        {"\\Program Files\\Custom Utilities\\StringFinder.exe",
         "\\Program Files\\Custom Utilities\\StringFinder.exe"},
        {"2018\\January.xlsx", "2018\\January.xlsx"},
        {"..\\Publications\\TravelBrochure.pdf", "..\\Publications\\TravelBrochure.pdf"},
        {"C:\\Projects\\apilibrary\\apilibrary.sln", "C:\\Projects\\apilibrary\\apilibrary.sln"},
        {"C:Projects\\apilibrary\\apilibrary.sln", "C:Projects\\apilibrary\\apilibrary.sln"},
        {"\\\\system07\\C$\\", "\\\\system07\\C$\\"},
        {"\\\\Server2\\Share\\Test\\Foo.txt", "\\\\Server2\\Share\\Test\\Foo.txt"},
        {"\\\\.\\C:\\Test\\Foo.txt", "\\\\.\\C:\\Test\\Foo.txt"},
        // "." is the current segment, ".." the parent too; never past the root.
        {"C:\\Projects\\.\\apilibrary", "C:\\Projects\\apilibrary"},
        {"C:\\Projects\\..\\Publications", "C:\\Publications"},
        {"C:\\..\\Projects", "C:\\Projects"},
        {"\\..\\Program Files", "\\Program Files"},
        {"\\\\Server2\\Share\\..\\Test", "\\\\Server2\\Share\\Test"},
        {"\\\\.\\C:\\..\\Test", "\\\\.\\Test"},
        {"C:Projects\\..\\..\\Publications", "C:..\\Publications"},
        {"2018\\..\\..\\Publications", "..\\Publications"},
        {"C:\\Projects\\apilibrary\\..", "C:\\Projects"},
        {"C:\\Projects\\apilibrary\\.", "C:\\Projects\\apilibrary"},
        {"2018\\..", "."},
        {".", "."},
        {"..", ".."},
        // A segment that ends in a single period loses it; three or more periods are a name.
        {"C:\\Projects.\\apilibrary", "C:\\Projects\\apilibrary"},
        {"C:\\Projects\\...\\apilibrary", "C:\\Projects\\...\\apilibrary"},
        {"C:\\Projects..\\apilibrary", "C:\\Projects..\\apilibrary"},
        {"C:\\Projects .\\apilibrary", "C:\\Projects \\apilibrary"},
        {"C:\\Projects\\apilibrary.\\", "C:\\Projects\\apilibrary\\"},
        // A path that does not end in a separator loses its trailing periods and spaces; a
        // separator after a space keeps it.
        {"C:\\Projects\\apilibrary.", "C:\\Projects\\apilibrary"},
        {"C:\\Projects\\apilibrary. . ", "C:\\Projects\\apilibrary"},
        {"C:\\Projects\\apilibrary  ", "C:\\Projects\\apilibrary"},
        {"C:\\Projects\\apilibrary \\", "C:\\Projects\\apilibrary \\"},
        {"C:\\Projects\\apilibrary. \\", "C:\\Projects\\apilibrary. \\"},
        {"C:\\Projects\\...", "C:\\Projects\\"},
        {"C:\\Projects\\apilibrary \\.", "C:\\Projects\\apilibrary"},
        {"C: .", "C:"},
        // Forward slashes separate as well, and stay as typed.
        {"C:/Projects./apilibrary. ", "C:/Projects/apilibrary"},
        {"C:/src/lib/", "C:/src/lib/"},
        // Only a path that begins exactly with \\?\ skips all of it.
        {"\\\\?\\C:\\Test\\Foo.", "\\\\?\\C:\\Test\\Foo."},
        {"\\\\?\\C:\\Projects\\..\\a. \\b.", "\\\\?\\C:\\Projects\\..\\a. \\b."},
        {"\\\\.\\C:\\Test\\Foo.", "\\\\.\\C:\\Test\\Foo"},
    };
    for (const TPathCase& Case : Cases)
        EXPECT_EQ(WindowsTrimmedPath(Case.Typed), Case.Read) << Case.Typed;
}

TEST(TypedFolder, WrappingQuotesGo) {
    const TPathCase Cases[] = {
        {"\"C:\\My Projects\\lib\"", "C:\\My Projects\\lib"},
        {"\"\"", ""},
        {"\"", "\""},
        {"C:\\My Projects\\lib\"", "C:\\My Projects\\lib\""},
        {"\"C:\\My Projects\\lib", "\"C:\\My Projects\\lib"},
        {"\"a\"b\"", "a\"b"},
        {"plain", "plain"},
    };
    for (const TPathCase& Case : Cases)
        EXPECT_EQ(WithoutWrappingQuotes(Case.Typed), Case.Read) << Case.Typed;
}

// The window and varnel-line read the typed folder through the same rule.
TEST(TypedFolder, ATypedFolderIsReadAsTheSystemReadsIt) {
#ifdef _WIN32
    const TPathCase Cases[] = {
        {"\"C:\\My Projects\\lib\"", "C:\\My Projects\\lib"},
        {"\"C:\\src\\a.\\x. \"", "C:\\src\\a\\x"},
        {"C:\\src\\b \\", "C:\\src\\b \\"},
        {"\\\\?\\C:\\src\\a.", "\\\\?\\C:\\src\\a."},
        {"\"\\\\?\\C:\\src\\a.\"", "\\\\?\\C:\\src\\a."},
        {"C:", "C:"},
    };
#else
    // A Linux name may hold quotes and end in blanks or dots: the text is the folder.
    const TPathCase Cases[] = {
        {"\"/home/me/My Projects\"", "\"/home/me/My Projects\""},
        {"/src/a./x. ", "/src/a./x. "},
        {"/src/../src/.", "/src/../src/."},
    };
#endif
    for (const TPathCase& Case : Cases) EXPECT_EQ(TypedFolder(Case.Typed), Case.Read) << Case.Typed;
}

// What the scan lists under: one delimiter, none after one that is there, none after a
// bare drive (the drive's current folder).
TEST(TypedFolder, TheFolderPathGetsOneDelimiter) {
#ifdef _WIN32
    const TPathCase Cases[] = {
        {"C:\\src\\lib", "C:\\src\\lib\\"},
        {"C:\\src\\lib\\", "C:\\src\\lib\\"},
        {"C:/src/lib/", "C:/src/lib/"},
        {"C:", "C:"},
        {"c:", "c:"},
        {"C:src", "C:src\\"},
        {"C:.", "C:"},
        {"C:\\", "C:\\"},
        {"C:\\src\\b. ", "C:\\src\\b\\"},
        {"C:\\src\\b \\", "C:\\src\\b \\"},
        {"C:\\src\\b.\\", "C:\\src\\b\\"},
    };
#else
    const TPathCase Cases[] = {
        {"/src/lib", "/src/lib/"},     {"/src/lib/", "/src/lib/"},
        {"/src/b ", "/src/b /"},       {"C:", "C:/"},
        {"/src/lib\\", "/src/lib\\/"},
    };
#endif
    for (const TPathCase& Case : Cases)
        EXPECT_EQ(FolderPathWithDelimiter(Case.Typed), Case.Read) << Case.Typed;
}

}  // namespace
