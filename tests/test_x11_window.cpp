// The window on a real X server with a window manager (tests/run-under-x11.sh): the
// frame the manager draws, the primary selection, and the accessibility events a
// screen reader receives. Headless like the other suites, but not on Qt's offscreen
// platform, which has none of the three.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "AccessibleEvents.h"
#include "ClickScan.h"
#include "FakeFileSearch.h"
#include "TempTree.h"
#include "Unit1.h"

namespace {

class X11Window : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through run-under-x11.sh";
        Form.Shaker().setProperty("DelayTime", 1);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }

    TMainForm Form;
};

// The window manager puts a title bar above the window; the frame with it, not the
// window alone, is centred.
TEST_F(X11Window, FrameWithItsTitleBarIsCentred) {
    const bool Framed =
        QTest::qWaitFor([&] { return Form.frameGeometry().size() != Form.size(); }, 5000);
    ASSERT_TRUE(Framed) << "no frame from the window manager";
    const QRect Screen = Form.screen()->availableGeometry();
    const auto Centred = [&] {
        const QRect Frame = Form.frameGeometry();
        return std::abs((Frame.left() - Screen.left()) - (Screen.right() - Frame.right())) <= 1 &&
               std::abs((Frame.top() - Screen.top()) - (Screen.bottom() - Frame.bottom())) <= 1;
    };
    EXPECT_TRUE(QTest::qWaitFor(Centred, 3000));
    const QRect Frame = Form.frameGeometry();
    const QRect Client = Form.geometry();
    EXPECT_GT(Client.top() - Frame.top(), Client.left() - Frame.left()) << "a title bar";
    EXPECT_EQ(Form.size(), QSize(521, 393));
}

struct TSelectionKeys {
    const char* Title;
    int Start;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Keys;
};

// Selecting with the keyboard fills the primary selection exactly as QLineEdit does:
// the folder field beside the line is the oracle.
TEST_F(X11Window, KeyboardSelectionSetsThePrimarySelectionLikeQLineEdit) {
    QClipboard* Clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(Clipboard->supportsSelection());
    const QString Text = QString::fromUtf8("C:\\Проекты\\lib;D:\\x y;");
    const std::vector<TSelectionKeys> Cases = {
        {"Ctrl+A", 5, {{Qt::Key_A, Qt::ControlModifier}}},
        {"Shift+Right twice",
         3,
         {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}}},
        {"Shift+Left", 10, {{Qt::Key_Left, Qt::ShiftModifier}}},
        {"Shift+Home", 14, {{Qt::Key_Home, Qt::ShiftModifier}}},
        {"Shift+End", 4, {{Qt::Key_End, Qt::ShiftModifier}}},
        {"Shift back over the anchor",
         5,
         {{Qt::Key_Right, Qt::ShiftModifier},
          {Qt::Key_Left, Qt::ShiftModifier},
          {Qt::Key_Left, Qt::ShiftModifier}}},
    };
    for (const TSelectionKeys& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        std::vector<QString> Selected;
        for (QWidget* Edit :
             {static_cast<QWidget*>(Form.FolderEdit), static_cast<QWidget*>(Form.TypeLibEdit)}) {
            Clipboard->setText(QStringLiteral("before"), QClipboard::Selection);
            Edit->setProperty("text", Text);
            Edit->setProperty("cursorPosition", Case.Start);
            Edit->setFocus();
            for (const auto& [Key, Mods] : Case.Keys) QTest::keyClick(Edit, Key, Mods);
            Selected.push_back(Clipboard->text(QClipboard::Selection));
        }
        EXPECT_NE(Selected[0], QStringLiteral("before"));
        EXPECT_EQ(Selected[1], Selected[0]);
    }
}

// Each failed scan makes the notice appear to screen readers, also while it shows from the
// one before: the bridge hears it hide and show again, which it tells AT-SPI clients as
// "showing" turning off and on.
std::vector<std::pair<QAccessible::Event, QObject*>> NoticeEvents;

TEST_F(X11Window, NoticeAppearsAgainOnEachFailedScan) {
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000));
    Form.FolderEdit->setText(QStringLiteral("/no/such/folder/here"));
    NoticeEvents.clear();
    QAccessible::installUpdateHandler([](QAccessibleEvent* Event) {
        if (Event->type() == QAccessible::ObjectShow || Event->type() == QAccessible::ObjectHide)
            NoticeEvents.emplace_back(Event->type(), Event->object());
    });
    QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
    QTest::mouseClick(Form.ScanButton, Qt::LeftButton);
    QAccessible::installUpdateHandler(nullptr);
    std::vector<QAccessible::Event> OfNotice;
    for (const auto& [Type, Object] : NoticeEvents)
        if (Object == Form.ErrorLabel) OfNotice.push_back(Type);
    EXPECT_EQ(OfNotice,
              (std::vector<QAccessible::Event>{QAccessible::ObjectShow, QAccessible::ObjectHide,
                                               QAccessible::ObjectShow}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form.ErrorLabel)->role(),
              QAccessible::Notification);
}

// After a scan with a length warning and an unread folder, screen readers hear one
// notification that says it all: the end of the scan, the length, the warning and the
// unread folder; no other notification cuts it off.
std::vector<std::pair<QObject*, QString>> Notifications;

TEST_F(X11Window, OneAnnouncementAfterAScanSaysEverything) {
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000));
    TFakeFileSearch Layer;
    // 540 folders of 250 characters: past the 131,072 bytes of Free Pascal's argument.
    for (int I = 0; I < 540; ++I)
        Layer.Folder("/t/" + std::to_string(100 + I) + std::string(247, 'x'));
    Layer.Folder("/t/locked/inner");
    Layer.FailStart("/t/locked");
    const TFileSearchOverride Using(Layer);
    Notifications.clear();
    QAccessible::installUpdateHandler([](QAccessibleEvent* Event) {
        if (Event->type() != QAccessible::ObjectShow) return;
        QAccessibleInterface* Shown = Event->accessibleInterface();
        if (Shown && Shown->role() == QAccessible::Notification)
            Notifications.emplace_back(Event->object(), Shown->text(QAccessible::Name));
    });
    ClickScan(Form, NativePath("/t"), "");
    const bool Ended = WaitForScanEnd(Form, 20000);
    QAccessible::installUpdateHandler(nullptr);
    ASSERT_TRUE(Ended);
    ASSERT_EQ(Notifications.size(), 1u);
    EXPECT_EQ(Notifications[0].first, Form.ScanStatus);
    const QString Said = Notifications[0].second;
    const QLabel* Length = Form.findChild<QLabel*>("LengthLabel");
    const QLabel* Warning = Form.findChild<QLabel*>("LengthWarning");
    const QLabel* Unread = Form.findChild<QLabel*>("UnreadLabel");
    EXPECT_TRUE(Said.startsWith(QString::fromUtf8("Сканирование завершено.")))
        << Said.toStdString();
    EXPECT_TRUE(Said.contains(QString::fromUtf8("Папок в списке: 541."))) << Said.toStdString();
    EXPECT_TRUE(Said.contains(Length->text() + '.')) << Said.toStdString();
    EXPECT_TRUE(Said.contains(Warning->toolTip())) << Said.toStdString();
    EXPECT_TRUE(Said.contains(Unread->accessibleName())) << Said.toStdString();
    EXPECT_TRUE(Said.contains(QString::fromUtf8("одним аргументом Free Pascal")));
    EXPECT_TRUE(Said.contains(QString::fromUtf8("Не прочитана папка: fake error 3")));
}

// What a screen reader hears while the line changes.
class X11Accessibility : public X11Window {
  protected:
    struct TEvent {
        TEvent(QAccessible::Event Type, int Position = -1, QString Text = {},
               int SelectionStart = -1, int SelectionEnd = -1)
            : Type(Type),
              Position(Position),
              Text(std::move(Text)),
              SelectionStart(SelectionStart),
              SelectionEnd(SelectionEnd) {}
        QAccessible::Event Type;
        int Position;  // insert, remove, cursor
        QString Text;  // inserted, removed, or the whole new text
        int SelectionStart;
        int SelectionEnd;
        bool operator==(const TEvent&) const = default;
    };

    void SetUp() override {
        X11Window::SetUp();
        Events.clear();
        Line = Form.TypeLibEdit;
        QAccessible::installUpdateHandler(&Record);
        // The bridge connects to the accessibility bus asynchronously.
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000));
    }
    void TearDown() override { QAccessible::installUpdateHandler(nullptr); }

    static void Record(QAccessibleEvent* Event) {
        if (Event->object() != Line) return;
        TEvent Seen{Event->type()};
        switch (Event->type()) {
            case QAccessible::TextInserted: {
                auto* E = static_cast<QAccessibleTextInsertEvent*>(Event);
                Seen.Position = E->changePosition();
                Seen.Text = E->textInserted();
                break;
            }
            case QAccessible::TextRemoved: {
                auto* E = static_cast<QAccessibleTextRemoveEvent*>(Event);
                Seen.Position = E->changePosition();
                Seen.Text = E->textRemoved();
                break;
            }
            case QAccessible::TextUpdated:
                Seen.Text = static_cast<QAccessibleTextUpdateEvent*>(Event)->textInserted();
                break;
            case QAccessible::TextCaretMoved:
                Seen.Position = static_cast<QAccessibleTextCursorEvent*>(Event)->cursorPosition();
                break;
            case QAccessible::TextSelectionChanged: {
                auto* E = static_cast<QAccessibleTextSelectionEvent*>(Event);
                Seen.SelectionStart = E->selectionStart();
                Seen.SelectionEnd = E->selectionEnd();
                break;
            }
            default:
                return;
        }
        Events.push_back(Seen);
    }

    static inline std::vector<TEvent> Events;
    static inline TLongLineEdit* Line = nullptr;
};

TEST_F(X11Accessibility, ChangesCaretAndSelectionAreAnnounced) {
    using A = QAccessible;
    Line->setText(QStringLiteral("C:\\a;"));
    EXPECT_EQ(Events, (std::vector<TEvent>{{A::TextUpdated, -1, QStringLiteral("C:\\a;")},
                                           {A::TextCaretMoved, 5}}));
    Events.clear();
    Line->setFocus();
    QTest::keyClick(Line, Qt::Key_Left);
    QTest::keyClick(Line, Qt::Key_B);
    EXPECT_EQ(Events, (std::vector<TEvent>{{A::TextCaretMoved, 4},
                                           {A::TextInserted, 4, QStringLiteral("b")},
                                           {A::TextCaretMoved, 5}}));
    Events.clear();
    QTest::keyClick(Line, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(Line, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Events, (std::vector<TEvent>{{A::TextSelectionChanged, -1, {}, 4, 5},
                                           {A::TextCaretMoved, 4},
                                           {A::TextSelectionChanged, -1, {}, 3, 5},
                                           {A::TextCaretMoved, 3}}));
    Events.clear();
    QTest::keyClick(Line, Qt::Key_Delete);
    EXPECT_EQ(Events, (std::vector<TEvent>{{A::TextRemoved, 3, QStringLiteral("ab")},
                                           {A::TextSelectionChanged, -1, {}, 3, 3}}));
}

// Text events carry a bounded piece: a line of 100,000 characters set, replaced and edited
// goes to screen readers as its first 2,048 characters at most.
TEST_F(X11Window, TextEventsCarryABoundedPiece) {
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000));
    const TAccessibleEvents Events(&Form);
    const QString Long = QString(100000, u'a') + u';';
    Form.TypeLibEdit->setText(Long);
    std::vector<TSeenEvent> Updates =
        TAccessibleEvents::Of(Form.TypeLibEdit, QAccessible::TextUpdated);
    ASSERT_EQ(Updates.size(), 1u);
    EXPECT_EQ(Updates[0].Inserted, Long.left(2048));
    Form.TypeLibEdit->setText(QStringLiteral("C:\\x;"));
    Updates = TAccessibleEvents::Of(Form.TypeLibEdit, QAccessible::TextUpdated);
    ASSERT_EQ(Updates.size(), 2u);
    EXPECT_EQ(Updates[1].Removed, Long.left(2048));
    EXPECT_EQ(Updates[1].Inserted, QStringLiteral("C:\\x;"));
    // An edit: the long line selected and deleted.
    Form.TypeLibEdit->setText(Long);
    Form.TypeLibEdit->setFocus();
    QTest::keyClick(Form.TypeLibEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Form.TypeLibEdit, Qt::Key_Delete);
    const std::vector<TSeenEvent> Removed =
        TAccessibleEvents::Of(Form.TypeLibEdit, QAccessible::TextRemoved);
    ASSERT_EQ(Removed.size(), 1u);
    EXPECT_EQ(Removed[0].Removed, Long.left(2048));
    EXPECT_EQ(Form.TypeLibEdit->property("text").toString(), QString());
}

// A scan whose list and line run far past 2,048 characters: the line tells of its new
// text in a bounded piece, and filling the list sends no long text event; nor does
// clearing the list by hand.
TEST_F(X11Window, FillingTheListSendsNoLongTextEvent) {
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000));
    TTempTree Tree;
    for (int I = 0; I < 300; ++I)
        Tree.Folder("folder-with-a-rather-long-name-" + std::to_string(I));
    const TAccessibleEvents Events(&Form);
    ClickScan(Form, Tree.Root(), "");
    ASSERT_TRUE(WaitForScanEnd(Form, 20000));
    ASSERT_GT(Form.ScanResultMemo->toPlainText().size(), 10000);
    ASSERT_EQ(TAccessibleEvents::Of(Form.TypeLibEdit, QAccessible::TextUpdated).size(), 1u);
    EXPECT_LE(TAccessibleEvents::LongestText(), 2048);
    Form.ScanResultMemo->setFocus();
    QTest::keyClick(Form.ScanResultMemo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Form.ScanResultMemo, Qt::Key_Delete);
    EXPECT_EQ(Form.ScanResultMemo->toPlainText(), QString());
    const std::vector<TSeenEvent> Removed =
        TAccessibleEvents::Of(Form.ScanResultMemo, QAccessible::TextRemoved);
    ASSERT_EQ(Removed.size(), 1u);
    EXPECT_EQ(Removed[0].Removed.size(), 2048);
    EXPECT_LE(TAccessibleEvents::LongestText(), 2048);
}

}  // namespace
