#pragma once

#include <QFont>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <string>

#include "TextPieces.h"

// The text document of the result list, built from the list's text (lines separated by
// '\n') on any thread, for a QPlainTextEdit showing it in Font. A long list keeps
// KLinesPerBlock lines in each text block, separated by line separators: the edit spends
// a few hundred bytes and a pass of every resize on each block, which for a million
// one-line blocks came to over half a gigabyte and seconds of work. Short lists keep one
// line per block, as the edit's own setPlainText would. The document's plain text is the
// list's text either way. Returns null when Stop says so between slices. The text is
// taken a piece at a time, each piece freed once inserted.
std::unique_ptr<QTextDocument> BuildListDocument(TTextPieces Lines, const QFont& Font,
                                                 const std::function<bool()>& Stop);

// Lists of more lines than this are built in blocks of several lines.
constexpr std::size_t KOneLinePerBlockUpTo = 10000;
constexpr std::size_t KLinesPerBlock = 64;

// Shows Document in Edit, which takes it over; the document shown before goes, if the
// edit owned it.
class QPlainTextEdit;
void ShowListDocument(QPlainTextEdit* Edit, std::unique_ptr<QTextDocument> Document);
