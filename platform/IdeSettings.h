#pragma once

#include <string>
#include <utility>
#include <vector>

// What Varnel reads of an IDE installation's settings: the library path of one version
// and platform, and what its macros stand for. Read only: nothing is ever written back.

// A version and platform, as varnel-line's --ide takes them ("23.0/Win64").
struct TIdeChoice {
    std::string Version;   // "23.0"
    std::string Platform;  // "Win32"
};

// A version of the IDE found on the machine, with each platform that has a library key.
struct TIdeInstallation {
    std::string Version;
    std::string Company;  // the key it stands under: Embarcadero, CodeGear or Borland
    std::vector<std::string> Platforms;
};

struct TIdeLibrary {
    TIdeChoice Choice;
    std::string PathInUse;  // the library path in use ("Search Path"), exactly as it stands
    std::string RootDir;    // the installation's folder; empty when none is recorded
    // The IDE's Environment Variables, name and value, in the order the registry gives.
    std::vector<std::pair<std::string, std::string>> EnvironmentVariables;
    // The user's and the public documents folders; empty when unknown.
    std::string UserDocuments;
    std::string PublicDocuments;
};
