// A folder dropped on the folder field, as Explorer and Linux file managers offer it,
// sent as the drag-and-drop events the real field receives.

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>
#include <vector>

#include "Unit1.h"

namespace {

// The platform's own form of a folder and the URL a file manager offers for it.
#ifdef _WIN32
const char* const KFolderUrl = "file:///C:/src/lib";
const char* const KFolder = "C:\\src\\lib";
const char* const KSpacedUrl = "file:///C:/some%20folder/%D0%9F%D1%80%D0%BE%D0%B5%D0%BA%D1%82";
const char* const KSpaced = "C:\\some folder\\Проект";
const char* const KShareUrl = "file://server/share/src";
const char* const KShare = "\\\\server\\share\\src";
#else
const char* const KFolderUrl = "file:///home/me/src";
const char* const KFolder = "/home/me/src";
const char* const KSpacedUrl = "file:///tmp/some%20folder/%D0%9F%D1%80%D0%BE%D0%B5%D0%BA%D1%82";
const char* const KSpaced = "/tmp/some folder/Проект";
const char* const KShareUrl = "file://server/share/src";
const char* const KShare = "//server/share/src";
#endif

const char* const KTyped = "typed";

struct TDropCase {
    const char* Name;
    std::vector<const char*> Urls;  // offered as a list of URLs (text/uri-list)
    const char* Text;               // offered as text; nullptr: no text
    bool Taken;                     // the field takes the drop as a folder
    const char* Result;             // the field's text afterwards
};

void PrintTo(const TDropCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

const TDropCase KCases[] = {
    // Explorer offers the files alone.
    {"ExplorerFolder", {KFolderUrl}, nullptr, true, KFolder},
    // A Linux file manager offers the URL as text too: the path goes in, not the URL.
    {"FileManagerFolder", {KSpacedUrl}, KSpacedUrl, true, KSpaced},
    {"FileUrlAsText",
     {},
     "file:///tmp/some%20folder",
     true,
#ifdef _WIN32
     "\\tmp\\some folder"
#else
     "/tmp/some folder"
#endif
    },
    {"FileUrlTextWithLineBreak",
     {},
     "file:///tmp/x\r\n",
     true,
#ifdef _WIN32
     "\\tmp\\x"
#else
     "/tmp/x"
#endif
    },
    {"SeveralFoldersTakeTheFirst", {KFolderUrl, KSpacedUrl}, nullptr, true, KFolder},
    {"SharedFolder", {KShareUrl}, nullptr, true, KShare},
    {"RemoteThenLocal", {"https://example.org/src", KFolderUrl}, nullptr, true, KFolder},
    // No folder: the field's own handling, which refuses URLs without text.
    {"RemoteOnly", {"https://example.org/src"}, nullptr, false, KTyped},
};

class FolderDrop : public ::testing::TestWithParam<TDropCase> {
  protected:
    void SetUp() override {
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Form.FolderEdit->setText(QString::fromUtf8(KTyped));
    }

    static std::unique_ptr<QMimeData> Offer(const std::vector<const char*>& Urls,
                                            const char* Text) {
        auto Data = std::make_unique<QMimeData>();
        QList<QUrl> List;
        for (const char* Url : Urls) List.append(QUrl(QString::fromUtf8(Url)));
        if (!List.isEmpty()) Data->setUrls(List);
        if (Text) Data->setText(QString::fromUtf8(Text));
        return Data;
    }

    // Drags Data onto the field's middle and drops it there, as a window system does;
    // returns whether the field accepted the drag and then the drop, and with what.
    struct TOutcome {
        bool EnterAccepted;
        bool DropAccepted;
        Qt::DropAction Action;
    };
    TOutcome DragAndDrop(const QMimeData& Data,
                         Qt::DropActions Possible = Qt::CopyAction | Qt::MoveAction |
                                                    Qt::LinkAction,
                         Qt::KeyboardModifiers Keys = Qt::NoModifier) {
        QLineEdit* Edit = Form.FolderEdit;
        const QPoint Middle = Edit->rect().center();
        QDragEnterEvent Enter(Middle, Possible, &Data, Qt::LeftButton, Keys);
        QApplication::sendEvent(Edit, &Enter);
        if (!Enter.isAccepted()) return {false, false, Qt::IgnoreAction};
        QDragMoveEvent Move(Middle, Possible, &Data, Qt::LeftButton, Keys);
        QApplication::sendEvent(Edit, &Move);
        QDropEvent Drop(Middle, Possible, &Data, Qt::LeftButton, Keys);
        QApplication::sendEvent(Edit, &Drop);
        return {true, Drop.isAccepted(), Drop.dropAction()};
    }

    TMainForm Form;
};

TEST_P(FolderDrop, PutsThePathInThePlatformsForm) {
    const TDropCase& Case = GetParam();
    const auto Data = Offer(Case.Urls, Case.Text);
    const TOutcome Outcome = DragAndDrop(*Data);
    EXPECT_EQ(Outcome.EnterAccepted, Case.Taken);
    EXPECT_EQ(Outcome.DropAccepted, Case.Taken);
    EXPECT_EQ(Form.FolderEdit->text(), QString::fromUtf8(Case.Result));
}

INSTANTIATE_TEST_SUITE_P(Offers, FolderDrop, ::testing::ValuesIn(KCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

using FolderDropAction = FolderDrop;

// Shift asks for a move; the field takes a copy all the same, so that the file manager
// never deletes the folder it offered.
TEST_F(FolderDropAction, IsACopyEvenWhenAMoveIsAskedFor) {
    const auto Data = Offer({KFolderUrl}, nullptr);
    const TOutcome Outcome = DragAndDrop(*Data, Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier);
    EXPECT_TRUE(Outcome.DropAccepted);
    EXPECT_EQ(Outcome.Action, Qt::CopyAction);
    EXPECT_EQ(Form.FolderEdit->text(), QString::fromUtf8(KFolder));
}

TEST_F(FolderDropAction, IsALinkWhenTheSourceAllowsNoCopy) {
    const auto Data = Offer({KFolderUrl}, nullptr);
    const TOutcome Outcome = DragAndDrop(*Data, Qt::MoveAction | Qt::LinkAction);
    EXPECT_TRUE(Outcome.DropAccepted);
    EXPECT_EQ(Outcome.Action, Qt::LinkAction);
}

TEST_F(FolderDropAction, IsRefusedWhenOnlyAMoveIsOffered) {
    const auto Data = Offer({KFolderUrl}, nullptr);
    const TOutcome Outcome = DragAndDrop(*Data, Qt::MoveAction);
    EXPECT_FALSE(Outcome.DropAccepted);
    EXPECT_EQ(Form.FolderEdit->text(), QString::fromUtf8(KTyped));
}

// Plain text still goes where it is dropped, as in any edit.
TEST_F(FolderDropAction, LeavesPlainTextToTheField) {
    const auto Data = Offer({}, "abc");
    Form.FolderEdit->setCursorPosition(0);
    const TOutcome Outcome = DragAndDrop(*Data);
    EXPECT_TRUE(Outcome.DropAccepted);
    EXPECT_TRUE(Form.FolderEdit->text().contains(QLatin1String("abc")));
    EXPECT_TRUE(Form.FolderEdit->text().contains(QLatin1String(KTyped)));
}

TEST_F(FolderDropAction, UndoBringsTheTypedTextBack) {
    const auto Data = Offer({KFolderUrl}, nullptr);
    ASSERT_TRUE(DragAndDrop(*Data).DropAccepted);
    ASSERT_EQ(Form.FolderEdit->text(), QString::fromUtf8(KFolder));
    Form.FolderEdit->setFocus();
    QTest::keyClick(Form.FolderEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form.FolderEdit->text(), QString::fromUtf8(KTyped));
}

}  // namespace
