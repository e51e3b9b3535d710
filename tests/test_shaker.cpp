// The window shaker, watched from outside through the window's move events.

#include <gtest/gtest.h>

#include <QMoveEvent>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "TamoHeadShakeForm.h"
#include "TamoHeadShaker.h"

namespace {

// Records the window's place at every move.
class TMoveRecorder : public QObject {
  public:
    explicit TMoveRecorder(QWidget* Window) : FWindow(Window) { Window->installEventFilter(this); }
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == FWindow && Event->type() == QEvent::Move) {
            Lefts.push_back(FWindow->x());
            Tops.push_back(FWindow->y());
            Sizes.push_back(FWindow->size());
        }
        return false;
    }
    std::vector<int> Lefts;
    std::vector<int> Tops;
    std::vector<QSize> Sizes;

  private:
    QWidget* FWindow;
};

class ShakerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Window.resize(200, 100);
        Window.move(300, 200);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        QCoreApplication::processEvents();
        Left = Window.x();
        Top = Window.y();
    }
    QWidget Window;
    int Left = 0;
    int Top = 0;
};

TEST(HeadShaker, StartsWithTheHouseValues) {
    THeadShaker Shaker;
    EXPECT_EQ(Shaker.property("ShakesCount").toInt(), 8);
    EXPECT_EQ(Shaker.property("ShakeMaxAmplitude").toInt(), 20);
    EXPECT_EQ(Shaker.property("ShakeFading").toInt(), 3);
    EXPECT_EQ(Shaker.property("DelayTime").toInt(), 40);
}

TEST_F(ShakerTest, SwingsWithFadingAmplitudeAndComesBack) {
    THeadShaker Shaker;
    TMoveRecorder Moves(&Window);
    Shaker.Shake(&Window);
    std::vector<int> Offsets;
    for (const int X : Moves.Lefts) Offsets.push_back(X - Left);
    // The swing reverses once the fading passes the amplitude: -1, +1 and not -2, +2.
    EXPECT_EQ(Offsets, (std::vector<int>{20, -20, 17, -17, 14, -14, 11, -11, 8, -8, 5, -5, 2, -2,
                                         -1, 1, 0}));
    for (const int Y : Moves.Tops) EXPECT_EQ(Y, Top);
    for (const QSize& Size : Moves.Sizes) EXPECT_EQ(Size, QSize(200, 100));
    EXPECT_EQ(Window.pos(), QPoint(Left, Top));
}

TEST_F(ShakerTest, ServesPendingEventsAfterEveryMove) {
    THeadShaker Shaker;
    Shaker.setProperty("DelayTime", 1);
    std::vector<int> SeenAt;
    QTimer::singleShot(0, &Window, [&] { SeenAt.push_back(Window.x() - Left); });
    Shaker.Shake(&Window);
    // The timer fired inside the shake, right after the first move.
    EXPECT_EQ(SeenAt, std::vector<int>{20});
}

TEST_F(ShakerTest, OtherSettingsGiveOtherSwings) {
    THeadShaker Shaker;
    Shaker.setProperty("ShakesCount", 2);
    Shaker.setProperty("ShakeMaxAmplitude", 5);
    Shaker.setProperty("ShakeFading", 4);
    Shaker.setProperty("DelayTime", 0);
    TMoveRecorder Moves(&Window);
    Shaker.Shake(&Window);
    std::vector<int> Offsets;
    for (const int X : Moves.Lefts) Offsets.push_back(X - Left);
    EXPECT_EQ(Offsets, (std::vector<int>{5, -5, 1, -1, 0}));
}

TEST_F(ShakerTest, NoSwingsLeaveTheWindowWhereItIs) {
    THeadShaker Shaker;
    Shaker.setProperty("ShakesCount", 0);
    TMoveRecorder Moves(&Window);
    Shaker.Shake(&Window);
    EXPECT_TRUE(Moves.Lefts.empty());
    EXPECT_EQ(Window.pos(), QPoint(Left, Top));
}

TEST(HeadShakeForm, ShakesItself) {
    THeadShakeForm Form;
    Form.Shaker().setProperty("DelayTime", 0);
    Form.resize(100, 50);
    Form.move(250, 150);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    const QPoint Start = Form.pos();
    TMoveRecorder Moves(&Form);
    Form.Shake();
    ASSERT_EQ(Moves.Lefts.size(), 17u);
    EXPECT_EQ(Moves.Lefts.front(), Start.x() + 20);
    EXPECT_EQ(Form.pos(), Start);
}

TEST(HeadShakeForm, DestroysItsShakerFirst) {
    auto Form = std::make_unique<THeadShakeForm>();
    std::vector<QString> Destroyed;
    QObject::connect(&Form->Shaker(), &QObject::destroyed, [&] { Destroyed.push_back("shaker"); });
    QObject::connect(Form.get(), &QObject::destroyed, [&] { Destroyed.push_back("form"); });
    Form.reset();
    EXPECT_EQ(Destroyed, (std::vector<QString>{"shaker", "form"}));
}

}  // namespace
