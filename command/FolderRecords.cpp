#include "FolderRecords.h"

namespace {

// A record's bytes: one of flags, one of the fault, the path's length and the path, and,
// for a folder not read, the reason's length and the reason. Lengths take seven bits a
// byte, lowest first; the top bit says that more follow.
constexpr unsigned char KInLine = 1;
constexpr unsigned char KNotRead = 2;

std::size_t TextBytes(std::string_view Text) {
    std::size_t Bytes = Text.size() + 1;
    for (std::size_t Length = Text.size(); Length >= 0x80; Length >>= 7) ++Bytes;
    return Bytes;
}

void PutText(std::string& Bytes, std::string_view Text) {
    std::size_t Length = Text.size();
    for (; Length >= 0x80; Length >>= 7)
        Bytes.push_back(static_cast<char>(static_cast<unsigned char>(Length | 0x80)));
    Bytes.push_back(static_cast<char>(Length));
    Bytes.append(Text);
}

std::string_view TakeText(std::string_view& Bytes) {
    std::size_t Length = 0;
    for (int Shift = 0;; Shift += 7) {
        const auto Byte = static_cast<unsigned char>(Bytes.front());
        Bytes.remove_prefix(1);
        Length |= static_cast<std::size_t>(Byte & 0x7F) << Shift;
        if (!(Byte & 0x80)) break;
    }
    const std::string_view Text = Bytes.substr(0, Length);
    Bytes.remove_prefix(Length);
    return Text;
}

}  // namespace

void TFolderRecords::Append(const TFolderRecord& Record) {
    // Written in place: a copy of every path on the way would cost a scan of a million
    // folders tens of megabytes more to move.
    std::string& Piece =
        FPieces.Room(2 + TextBytes(Record.Path) + (Record.NotRead ? TextBytes(Record.Reason) : 0));
    Piece.push_back(
        static_cast<char>((Record.InLine ? KInLine : 0) | (Record.NotRead ? KNotRead : 0)));
    Piece.push_back(static_cast<char>(Record.Fault));
    PutText(Piece, Record.Path);
    if (Record.NotRead) PutText(Piece, Record.Reason);
}

TFolderRecord TFolderRecords::Read(std::string_view& Piece) {
    TFolderRecord Record;
    const auto Flags = static_cast<unsigned char>(Piece[0]);
    Record.Fault = static_cast<TEntryFault>(static_cast<unsigned char>(Piece[1]));
    Piece.remove_prefix(2);
    Record.InLine = Flags & KInLine;
    Record.NotRead = Flags & KNotRead;
    Record.Path = TakeText(Piece);
    if (Record.NotRead) Record.Reason = TakeText(Piece);
    return Record;
}
