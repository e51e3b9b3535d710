#pragma once

// Windows only: the IDE's settings in the registry. Every version keeps them under
// Software\<company>\BDS\<N>.0, the company being Embarcadero (BDS 8.0 on), CodeGear
// (6.0 and 7.0) or Borland (before): the library path of each platform is the value
// "Search Path" of Library\<platform> (before 9.0, when there was only Win32, of Library
// itself), the installation's folder the value "RootDir" of the version's key, and the
// IDE's own variables the values of its "Environment Variables" key. The user's keys
// (HKEY_CURRENT_USER) come before the machine's (HKEY_LOCAL_MACHINE, in the 32-bit view
// the IDE writes). Only read: the keys are opened for reading and nothing is written.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "IdeSettings.h"

// A key or value that cannot be used: the message names it and says why.
class TRegistryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The keys holding the companies' keys, in the order they are asked, each written as
// "HKCU\..." or "HKLM\...". The system's: "HKCU\Software" and "HKLM\Software"; tests
// give keys of their own.
std::vector<std::string> SystemRegistryRoots();

// A value longer than this many bytes is no setting of the IDE's: the registry's own
// format keeps values under a megabyte.
constexpr std::size_t KLongestRegistryValue = 1 << 20;

// Every version found under Roots, by version number, each with its platforms by name. A
// version without a library key is not one to choose.
std::vector<TIdeInstallation> FindIdeInstallations(const std::vector<std::string>& Roots);

// The library path of Choice and what its macros stand for. Throws TRegistryError when
// the version, its library key or its "Search Path" is missing, or a value it reads is
// not text (REG_SZ or REG_EXPAND_SZ holding UTF-16 without a NUL inside) or is longer
// than KLongestRegistryValue.
TIdeLibrary ReadIdeLibrary(const TIdeChoice& Choice, const std::vector<std::string>& Roots);
