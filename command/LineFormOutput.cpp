/*
 * Makes the entries from the folders first, then writes them in Form.
 */
#include "LineFormOutput.h"

TFormText FormOfFolders(TLineForm Form, const std::vector<TFormFolder>& Folders,
                        const TEntryOptions& Options) {
    return WriteLineForm(Form, Folders, MakeFormEntries(Folders, Options));
}
