#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The rule for what the library path line may hold. A program reads the line as the IDE
// does: it splits it at ';', trims every entry of its blanks (Blanks.h), expands $(NAME)
// as a variable and, on Windows, normalises each entry as Windows normalises a plain
// path. A folder goes into the line only when its entry survives all of that unchanged,
// so that every entry names exactly the folder listed; any other folder is listed but
// kept out of the line. A prefix of the user's own that starts every entry
// (LinePrefix.h) is held to the same rule. Both are checked here and nowhere else.

// How the line's reader treats an entry beyond the split, the trim and the variables.
enum class TPathRules {
    Posix,    // takes the path as it is
    Windows,  // normalises it as Windows normalises a plain path
};

// Windows on Windows, Posix elsewhere.
TPathRules NativePathRules();

// Why a folder's entry would name another folder (or none), or why a prefix cannot start
// the entries; None when it names the folder, or can start them. The faults are checked
// in this order, and the first met is the one told.
enum class TEntryFault {
    None,
    NotUtf8,              // no text names it
    ControlCharacter,     // C0, DEL or C1: a line break would split the line
    Semicolon,            // the reader splits the entry there
    Variable,             // "$(" starts a variable the reader expands
    BlankAtEnd,           // the reader trims it
    DeviceName,           // Windows: a segment such as CON, NUL, COM1 or LPT1 names a device
    DotAtSegmentEnd,      // Windows: a single dot that ends a segment is dropped
    DotOrBlankAtPathEnd,  // Windows: dots and blanks that end the path are dropped
};

// The fault of the entry for the folder Path. Below is the byte offset at which the part
// below the typed folder starts, when a prefix of the user's own takes the place of the
// typed folder (only that part then reaches the line; the entry then starts with the
// prefix, so a blank at the start of that part is no fault); 0 checks the whole path. A
// path in the \\?\ form (checked whole) is taken by Windows as it is: the Windows
// normalisation does not apply to it.
TEntryFault EntryFault(std::string_view Path, std::size_t Below, TPathRules Rules);

// The fault of Prefix, a text that takes the typed folder's place at the start of every
// entry: NotUtf8 (only varnel-line's arguments can be such bytes), ControlCharacter,
// Semicolon or BlankAtEnd, whatever the path rules (they apply to what follows it). Its
// "$(" is no fault: a variable is what a prefix is for. An empty prefix is no prefix at
// all, and has none.
TEntryFault PrefixFault(std::string_view Prefix);

// True when Text holds a control character: C0, DEL, or C1 as a code point (U+0080 to
// U+009F, two bytes in UTF-8).
bool HoldsControlCharacter(std::string_view Text);

// Path on one line of the list, every odd byte visible: bytes that are not part of
// well-formed UTF-8 and the control characters (C0, DEL, and C1 as code points, each of
// their bytes) as \xHH with upper-case hex digits, and a blank at either end as \x20.
// Backslashes are doubled when something is escaped, or when the path holds a backslash,
// 'x' and two upper-case hex digits of its own, so that two paths never look the same;
// any other path (a plain Windows path among them) is shown as it is.
std::string ShownPath(std::string_view Path);
