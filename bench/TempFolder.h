#pragma once

#include <string>

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when the
// object dies, so an error or an interrupt leaves no tree behind.
class TTempFolder {
  public:
    explicit TTempFolder(const std::string& Prefix);
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const { return FPath; }

  private:
    std::string FPath;
};
