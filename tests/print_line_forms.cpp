// Writes every form of the line for the awkward folders into a folder, one file per
// form named after it, and the names of the entries each form kept out into NAME.out;
// check-line-forms.py reads them back with readers of its own.

#include <cstdio>
#include <fstream>
#include <string>

#include "AwkwardFolders.h"
#include "LineForms.h"

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fprintf(stderr, "usage: print_line_forms FOLDER\n");
        return 64;
    }
    const std::string Folder = Argv[1];
    const std::vector<TFormFolder> Folders = AwkwardFolders();
    TEntryOptions Options;
    Options.Rules = TPathRules::Posix;
    const TFormEntries Entries = MakeFormEntries(Folders, Options);
    for (const TLineForm Form : LineForms()) {
        const std::string Name(LineFormName(Form));
        const TFormText Written = WriteLineForm(Form, Folders, Entries);
        std::ofstream(Folder + "/" + Name, std::ios::binary) << Written.Text;
        std::ofstream KeptOut(Folder + "/" + Name + ".out", std::ios::binary);
        for (const TFormKeptOut& Out : Written.KeptOut) KeptOut << Folders[Out.Folder].Path << '\n';
    }
    return 0;
}
