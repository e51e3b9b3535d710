#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "FormEntries.h"

// The forms the line's folders are written in: each build takes them in its own, and
// each is a view of the same entries (FormEntries.h).
enum class TLineForm {
    Line,     // the library path line, every entry followed by ';'
    Dcc,      // a response file for Delphi's compilers: -U, -I, -R and -O per folder
    Dproj,    // the search path of a Delphi project file, keeping the inherited part
    Lazarus,  // the OtherUnitFiles of a Lazarus project or package
    Fpc,      // Free Pascal's -Fu and -Fi, one a line, for fpc.cfg or @file
    Gcc,      // -I for C and C++ compilers, one a line, for @file
    Json,     // every listed folder and the line, for other programs
};

// The forms in the order --help and the menu give them.
const std::vector<TLineForm>& LineForms();
// The form's name on varnel-line's command line: "line", "dcc", ...
std::string_view LineFormName(TLineForm Form);
// False when Name names no form.
bool LineFormByName(std::string_view Name, TLineForm& Form);

// Why a form cannot hold an entry the line holds.
enum class TFormFault {
    Quote,        // dcc: a double quote would end the quoted folder
    LinkerQuote,  // fpc: the compiler's linker script quotes the folder, and fails on one
    FpcMacro,     // fpc: "$FPC..." starts one of the compiler's macros, which it expands
    Wildcard,     // fpc: '*' stands for every folder there
};

// An entry kept out of a form, and the folder it was first written for.
struct TFormKeptOut {
    std::size_t Entry;
    std::size_t Folder;
    TFormFault Fault;
};

// A form as written: the whole text, ending in a line break, and what it had to leave out.
struct TFormText {
    std::string Text;
    std::vector<TFormKeptOut> KeptOut;
};

// Form written from Entries, made from Folders (which only the JSON form reads further).
TFormText WriteLineForm(TLineForm Form, const std::vector<TFormFolder>& Folders,
                        const TFormEntries& Entries);
