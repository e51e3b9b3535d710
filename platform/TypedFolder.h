#pragma once

#include <string>
#include <string_view>

// How a folder typed by the user (in the window or on varnel-line's command line) becomes
// the folder a scan lists under. Texts are bytes (UTF-8 on Windows).

// Path as Windows reads a plain path (the normalisation every Win32 call applies to a
// path that is not in the \\?\ form): "." and ".." components are evaluated where the
// path itself says what they leave (never past its root; a relative path keeps the ".."
// that climb out of it), a segment that ends in a single dot loses that dot ("a.\x" names
// "a\x"; "a..", "..." and "." stay), and a path that does not end in a delimiter loses
// every dot and blank that ends it. Both "\" and "/" delimit; they are kept as typed. A
// \\?\ path is returned as it is: Windows takes that form unchanged.
std::string WindowsTrimmedPath(std::string_view Path);

// What Windows does to one segment of a plain path: a segment that ends in a single dot
// loses it ("a." reads as "a"; "a..", "..." and the steps "." and ".." keep theirs).
bool EndsInSingleDot(std::string_view Segment);
// "." or "..": a step that Windows evaluates rather than a name.
bool IsRelativeStep(std::string_view Segment);

// Text without the double quotes that wrap it: Explorer's "Copy as path" gives
// "C:\My Projects\lib", quotes included. Text that is not wrapped is returned as it is.
std::string WithoutWrappingQuotes(std::string_view Text);

// The folder a typed text names. On Windows, the text without wrapping quotes (no Windows
// name can hold a double quote), read as Windows reads it (WindowsTrimmedPath; a \\?\ path
// stays as typed). Elsewhere the text as typed: a name there may hold quotes and end in
// blanks or dots.
std::string TypedFolder(std::string_view Text);

// The folder path a scan lists under: Path with one delimiter at its end. A path that
// ends in "\" or "/" gets none, and neither does a bare drive ("C:"): that names the
// drive's current folder, so the listed paths read "C:Sub". On Windows Path is first
// read as Windows reads it (WindowsTrimmedPath): a delimiter after a dot or a blank
// would otherwise keep it.
std::string FolderPathWithDelimiter(const std::string& Path);

// The typed folder as the list names it, from the folder path a scan lists under
// (FolderPathWithDelimiter): Root without its final delimiter, unless that delimiter is
// all there is of a root ("/", "C:\").
std::string_view TypedFolderAsListed(std::string_view Root);
