#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "IdeSettings.h"

// The $(NAME) macros an entry of the library path may hold. The IDE and the build expand
// them; Varnel expands them only to count the build's command and to compare folders,
// never in the line it writes. A name is looked up in the sources in the order they were
// given (the IDE's own macros, then its Environment Variables, then the process
// environment); a name is matched without regard to ASCII case, as Windows and MSBuild
// match such names.
class TMacroValues {
  public:
    // Looks a name up in the process environment (or a stand-in for it); none when unset.
    using TEnvironment = std::optional<std::string> (*)(const std::string& Name);

    // Name's value, unless an earlier source already gave one.
    void Add(std::string_view Name, std::string Value);
    // The last source, asked for names no other source gives.
    void UseEnvironment(TEnvironment Environment) { FEnvironment = Environment; }

    // Name's value, if a source gives one.
    std::optional<std::string> Find(std::string_view Name) const;

  private:
    std::map<std::string, std::string> FValues;  // by the name in upper case
    TEnvironment FEnvironment = nullptr;
};

// Where an IDE installation keeps its folders, as its own macros name them.
struct TIdePlace {
    std::string RootDir;    // the installation's folder: $(BDS)
    std::string Platform;   // $(Platform): Win32, Win64, ...
    std::string UserDir;    // $(BDSUSERDIR), the user's own folder of the version
    std::string CommonDir;  // $(BDSCOMMONDIR), the folder shared by the machine's users
};

// Adds the IDE's own macros of Place: $(BDS) and the folders below it ($(BDSLIB),
// $(BDSINCLUDE), $(BDSBIN)), $(BDSUSERDIR), $(BDSCOMMONDIR) and $(Platform). One that
// Place leaves empty is not added.
void AddIdeMacros(TMacroValues& Values, const TIdePlace& Place);

// The macros of Library's installation when given (its own, then its Environment
// Variables), then the process environment's variables.
TMacroValues LibraryMacroValues(const TIdeLibrary* Library);

// The folder below the user's (or the public) documents that version N.0 of the IDE
// calls its own, such as "Embarcadero\Studio\23.0"; empty for a version that has none.
std::string IdeDocumentsFolder(std::string_view Version);

// The macros Varnel could not resolve, each once, as written ("$(ACME)"), in the order
// first met.
class TUnresolvedMacros {
  public:
    void Add(std::string_view Written);
    const std::vector<std::string>& Names() const { return FNames; }
    bool Empty() const { return FNames.empty(); }

  private:
    std::vector<std::string> FNames;
};

// Text with every macro a source gives replaced by its value; one none gives stays as
// written and goes into Unresolved. "$(" without a closing ")" and "$()" are no macros.
std::string ExpandMacros(std::string_view Text, const TMacroValues& Values,
                         TUnresolvedMacros& Unresolved);

// How a length is counted: the units a command line's limit counts.
enum class TLengthUnit {
    Utf16,  // Windows: UTF-16 code units
    Bytes,  // POSIX: bytes
};

// The length ExpandMacros(Text) would have, in Unit, without making the text.
std::size_t ExpandedLength(std::string_view Text, const TMacroValues& Values, TLengthUnit Unit,
                           TUnresolvedMacros& Unresolved);
