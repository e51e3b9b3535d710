#include "DelimitedText.h"

#include <string_view>

#include "Blanks.h"

namespace {

// Splits a text that holds no NUL (it ended at the first), so that the runtime's blanks,
// codes 1 to 32, are the program's blanks (Blanks.h) there.
class TSplitter {
  public:
    TSplitter(std::string_view Text, char Delimiter, char QuoteChar)
        : FText(Text), FDelimiter(Delimiter), FQuote(QuoteChar) {}

    void Run(TStringList& List) {
        SkipBlanks();
        while (FPos < FText.size()) {
            List.push_back(FText[FPos] == FQuote ? QuotedItem() : UnquotedItem());
            SkipBlanks();
            if (FPos < FText.size() && FText[FPos] == FDelimiter) {
                if (FPos == FText.size() - 1) List.emplace_back();
                ++FPos;
                SkipBlanks();
            }
        }
    }

  private:
    void SkipBlanks() {
        while (FPos < FText.size() && IsBlank(FText[FPos])) ++FPos;
    }

    std::string UnquotedItem() {
        const std::size_t Start = FPos;
        while (FPos < FText.size() && !IsBlank(FText[FPos]) && FText[FPos] != FDelimiter) ++FPos;
        return std::string(FText.substr(Start, FPos - Start));
    }

    // From the opening quote to the next quote that is not doubled; without a closing
    // quote the item is the rest with its final character dropped.
    std::string QuotedItem() {
        std::string Item;
        ++FPos;
        while (FPos < FText.size()) {
            const char C = FText[FPos++];
            if (C != FQuote) {
                Item += C;
            } else if (FPos < FText.size() && FText[FPos] == FQuote) {
                Item += FQuote;
                ++FPos;
            } else {
                return Item;
            }
        }
        if (!Item.empty()) Item.pop_back();
        return Item;
    }

    std::string_view FText;
    const char FDelimiter;
    const char FQuote;
    std::size_t FPos = 0;
};

}  // namespace

void SetDelimitedText(TStringList& List, const std::string& Text, char Delimiter, char QuoteChar) {
    List.clear();
    const std::string_view Whole(Text);
    TSplitter(Whole.substr(0, Whole.find('\0')), Delimiter, QuoteChar).Run(List);
}
