#pragma once

// A sink that keeps what a scan lists and hears which folders it could not read, in the
// order heard.

#include <string>

#include "StringList.h"
#include "TamoScanDirectory.h"

class TNotReadHeard final : public TScanSink {
  public:
    void Hear(const TScanRecord& Record) override {
        if (Record.Listed) Listed.emplace_back(Record.ListedPath());
        if (Record.Reading != TFolderReading::Partly) return;
        NotRead.emplace_back(Record.Path);
        Reasons.emplace_back(Record.Reason);
    }
    // Each folder not read as "<folder> <reason>", the folder with its final delimiter.
    TStringList Heard() const {
        TStringList Heard;
        for (std::size_t I = 0; I < NotRead.size(); ++I)
            Heard.push_back(NotRead[I] + " " + Reasons[I]);
        return Heard;
    }

    TStringList Listed;
    TStringList NotRead;
    TStringList Reasons;
};
