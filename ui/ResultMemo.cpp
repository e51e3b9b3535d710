#include "ResultMemo.h"

#include <QMimeData>
#include <QTextCursor>

#include "ListAccessible.h"

TResultMemo::TResultMemo(QWidget* Parent) : QPlainTextEdit(Parent) {
    InstallListAccessibility();
    BoundListTextEvents(this);
}

QMimeData* TResultMemo::createMimeDataFromSelection() const {
    QString Text = textCursor().selectedText();
    // The cursor marks each line end with the paragraph separator, or the line separator
    // inside the blocks of a long list; the clipboard wants '\n'.
    Text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    Text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    auto* Data = new QMimeData;
    Data->setText(Text);
    return Data;
}
