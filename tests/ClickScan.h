#pragma once

// What a user does to scan through the window, and the wait for the scan's thread.

#include <QTest>
#include <string>

#include "TextBoundary.h"
#include "Unit1.h"

// Types Folder and Filter into the window's fields and clicks Scan.
inline void ClickScan(TMainForm& Form, const std::string& Folder, const std::string& Filter) {
    Form.FolderEdit->setText(FromText(Folder));
    Form.FilterEdit->setText(FromText(Filter));
    QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
}

// True when no scan runs in the window any more, within Milliseconds.
inline bool WaitForScanEnd(const TMainForm& Form, int Milliseconds) {
    return QTest::qWaitFor([&] { return !Form.Scanning(); }, Milliseconds);
}
