#pragma once

// An observer that only hears of the folders a scan could not read, each as
// "<folder> <reason>", in the order told.

#include <cstddef>
#include <string>

#include "StringList.h"
#include "TamoScanDirectory.h"

class TNotReadHeard final : public TScanObserver {
  public:
    void FolderEntered(const std::string&, std::size_t) override {}
    bool StopRequested() const override { return false; }
    void FolderNotRead(const std::string& Folder, const std::string& Reason) override {
        Heard.push_back(Folder + " " + Reason);
    }
    TStringList Heard;
};
