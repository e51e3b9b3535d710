#pragma once

#include <QTextDocument>
#include <functional>
#include <memory>
#include <string>

#include "FolderRecords.h"

// The text document of the result list, built on any thread from the folders' records,
// taken a piece at a time and each piece freed once inserted. It is
// meant for a QPlainTextEdit but has neither layout nor font yet: both reach for the font
// engine, whose per-thread data dies with a scan's thread while the window goes on using
// it (on Windows a crash), so the window's thread adds them when it shows the document.
// A long list keeps KLinesPerBlock lines in each text block, separated by line
// separators: the edit spends a few hundred bytes and a pass of every resize on each
// block, which for a million one-line blocks came to over half a gigabyte and seconds of
// work. Short lists keep one line per block, as the edit's own setPlainText would. Each
// folder shows on a line of its own, its path as it is; a folder the list notes
// (TFolderRecord::Noted) shows in the escaped form, followed by the notices of why it is
// not in the line and what could not be read. Returns null when Stop says so between
// pieces.
// Marks, when given, tells what else the list says after a folder (UTF-8, starting with
// the blanks that part it from the path; empty for nothing).
using TFolderMarks = std::function<std::string(const TFolderRecord& Folder)>;
std::unique_ptr<QTextDocument> BuildListDocument(TFolderRecords Folders,
                                                 const std::function<bool()>& Stop,
                                                 const TFolderMarks& Marks = nullptr);

// Lists of more lines than this are built in blocks of several lines.
constexpr std::size_t KOneLinePerBlockUpTo = 10000;
constexpr std::size_t KLinesPerBlock = 64;

// Shows Document in Edit, which takes it over, laid out in the edit's font; the document
// shown before goes, if the edit owned it.
class QPlainTextEdit;
void ShowListDocument(QPlainTextEdit* Edit, std::unique_ptr<QTextDocument> Document);
