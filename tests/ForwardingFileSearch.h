#pragma once

// A file-search layer that hands every call to another: the base of the layers of the
// tests that change only a few calls (to slow them down, say).

#include <string>

#include "FileSearch.h"

class TForwardingFileSearch : public TFileSearch {
  public:
    explicit TForwardingFileSearch(TFileSearch& Inner) : FInner(Inner) {}

    bool DirectoryExists(const std::string& Path) override { return FInner.DirectoryExists(Path); }
    int FindFirst(const std::string& Pattern, unsigned Attr, TSearchRec& Rec) override {
        return FInner.FindFirst(Pattern, Attr, Rec);
    }
    int FindFirstIn(const TSearchRec& Parent, const std::string& Name, unsigned Attr,
                    TSearchRec& Rec) override {
        return FInner.FindFirstIn(Parent, Name, Attr, Rec);
    }
    int FindNext(TSearchRec& Rec) override { return FInner.FindNext(Rec); }
    void FindClose(TSearchRec& Rec) override { FInner.FindClose(Rec); }
    bool FolderIdOf(const TSearchRec& Rec, TFileId& Id) override {
        return FInner.FolderIdOf(Rec, Id);
    }
    bool IsFile(const TSearchRec& Rec) override { return FInner.IsFile(Rec); }
    bool NoMoreEntries(int Code) const override { return FInner.NoMoreEntries(Code); }
    std::string ErrorText(int Code) const override { return FInner.ErrorText(Code); }

  private:
    TFileSearch& FInner;
};
