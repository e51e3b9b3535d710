#pragma once

// A shown main window on which a test types a folder and a filter, clicks Scan and waits
// for the list to fill.

#include <gtest/gtest.h>

#include <QTest>
#include <QTextDocument>
#include <string>

#include "ClickScan.h"
#include "TextBoundary.h"
#include "Unit1.h"

class WindowAfterScan : public ::testing::Test {
  protected:
    void SetUp() override {
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    // True when the list was filled within 10 s.
    bool ScanAndWait(const std::string& Folder, const std::string& Filter = "") {
        Form.ScanResultMemo->clear();
        ClickScan(Form, Folder, Filter);
        return QTest::qWaitFor([&] { return !Form.ScanResultMemo->toPlainText().isEmpty(); },
                               10000);
    }

    // The list's text as shown: toPlainText() would turn no-break spaces into spaces.
    QString Memo() const {
        return Form.ScanResultMemo->document()->toRawText().replace(QChar::ParagraphSeparator,
                                                                    QLatin1Char('\n'));
    }
    QString LibraryLine() const { return Form.TypeLibEdit->property("text").toString(); }

    TMainForm Form;
};
