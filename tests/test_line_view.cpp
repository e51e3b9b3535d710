// What part of a long line shows, as tables over the line view alone (no widget): the
// caret kept in view as it moves, the text changes and the width shrinks to nothing, x
// turned into positions and back, checked against the whole line laid out at once.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QObject>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "LineControl.h"
#include "LineView.h"

namespace {

// Slices laid out from different characters may place the same position a fraction of
// a pixel apart; the view allows itself this much (and no more) before it scrolls.
constexpr qreal KSubPixel = 0.5;

// A library path line like the real one: Count folders, each followed by ';'.
QString PathLine(int Count) {
    QString Line;
    for (int I = 0; I < Count; ++I)
        Line += QStringLiteral("C:\\Dev\\Library\\unit%1\\subs%2;")
                    .arg(I / 100, 4, 10, QLatin1Char('0'))
                    .arg(I % 100, 2, 10, QLatin1Char('0'));
    return Line;
}

// Folders whose names hold combining marks (e + U+0301), surrogate pairs (U+1D11E,
// U+1F600) and Cyrillic, repeated until longer than any view here.
QString ClusterLine() {
    QString Line;
    for (int I = 0; I < 40; ++I)
        Line += QString::fromUtf8(
            "D:\\Caf\u00e9\\e\u0301t\u00e9\\\U0001D11E\U0001F600x\\\u041F\u0430"
            "\u0301\u043F\u043A\u0430;");
    return Line;
}

// The window's font.
QFont FormFont() {
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(11);
    return Font;
}

qreal AverageChar() {
    return QFontMetricsF(FormFont()).averageCharWidth();
}

// The whole text laid out as one line at once: what the view's slices must agree with.
class TWholeLine {
  public:
    explicit TWholeLine(const QString& Text) : FLayout(Text, FormFont()) {
        QTextOption Option;
        Option.setWrapMode(QTextOption::NoWrap);
        Option.setTextDirection(Qt::LeftToRight);
        Option.setFlags(QTextOption::IncludeTrailingSpaces);
        FLayout.setTextOption(Option);
        FLayout.beginLayout();
        FLine = FLayout.createLine();
        FLayout.endLayout();
        FLine.setPosition(QPointF(0, 0));
    }
    qreal X(qsizetype Pos) const { return FLine.cursorToX(static_cast<int>(Pos)); }

  private:
    QTextLayout FLayout;
    QTextLine FLine;
};

// Where the questions of x and position are asked: a text and where the view stands in it.
struct TViewCase {
    const char* Title;
    QString Text;
    std::function<void(TLineControl&)> Place;  // where the caret, and so the view, goes
};

std::vector<TViewCase> ViewCases() {
    return {
        {"path line from the start", PathLine(40), [](TLineControl& C) { C.home(false); }},
        {"path line at the end", PathLine(40), [](TLineControl&) {}},
        {"path line from the middle", PathLine(40),
         [](TLineControl& C) { C.setCursorPosition(C.size() / 2 + 3); }},
        {"marks and pairs from the start", ClusterLine(), [](TLineControl& C) { C.home(false); }},
        {"marks and pairs at the end", ClusterLine(), [](TLineControl&) {}},
        {"marks and pairs from the middle", ClusterLine(),
         [](TLineControl& C) { C.setCursorPosition(C.size() / 2); }},
        {"short text", QStringLiteral("C:\\Caf\u00e9;"), [](TLineControl&) {}},
    };
}

// A control and a view that follows it, as the widget wires them.
class LineView : public ::testing::Test {
  protected:
    void SetUp() override {
        View.setFont(FormFont(), nullptr);
        QObject::connect(&Control, &TLineControl::changed,
                         [this](const TLineChange& Change) { View.follow(Change); });
    }

    // Text in a line WidthInChars average characters wide, the caret at its end.
    void Show(const QString& Text, qreal WidthInChars) {
        View.setWidth(WidthInChars * AverageChar());
        Control.setText(Text);
    }

    // The case's text in a line 40 average characters wide, the view placed as the case
    // says; gives the x in the whole line of the line's left end.
    qreal ShowPlaced(const TViewCase& Case, const TWholeLine& Whole) {
        Show(Case.Text, 40);
        Case.Place(Control);
        return Whole.X(View.firstVisible()) + View.scrollOffset();
    }

    // Where the view leaves the caret and the text, whatever came before.
    void ExpectCaretInside(const char* When) {
        SCOPED_TRACE(When);
        const qreal X = View.caretX();
        EXPECT_GE(X, 0);
        EXPECT_LE(X, View.width() - 1 + KSubPixel);
        ASSERT_TRUE(View.xAt(Control.cursor()).has_value());
        EXPECT_EQ(*View.xAt(Control.cursor()), X);
        EXPECT_EQ(View.positionAt(X, false), Control.cursor());
        EXPECT_GE(View.scrollOffset(), 0);
        EXPECT_EQ(Control.clusterStart(View.firstVisible()), View.firstVisible());
        // No empty room at the right while text is hidden on the left.
        const auto End = View.xAt(Control.size());
        if ((View.firstVisible() > 0 || View.scrollOffset() > 0) && End &&
            *End <= View.width() - 1 + KSubPixel) {
            EXPECT_GE(*End, View.width() - 1 - KSubPixel);
        }
    }

    TLineControl Control;
    TLineView View{Control};
};

// ---- the caret kept in view --------------------------------------------------------------

// Where the caret ends: at either end of the line, or where the whole line laid out
// from its start has it.
enum class TWhere { LeftEnd, RightEnd, AsInTheWholeLine };

struct TCaretCase {
    const char* Title;
    QString Text;
    qreal WidthInChars;
    std::function<void(TLineControl&, TLineView&)> Steps;
    TWhere Caret;
    bool FromStart;  // the view shows the text from its first character, unscrolled
};

TEST_F(LineView, KeepsTheCaretInViewWhereverItGoes) {
    const QString Long = PathLine(40);
    const QString Short = QStringLiteral("C:\\a;D:\\b;");
    const auto Nothing = [](TLineControl&, TLineView&) {};
    const std::vector<TCaretCase> Cases = {
        {"caret at the start of a long text", Long, 40,
         [](TLineControl& C, TLineView&) { C.home(false); }, TWhere::LeftEnd, true},
        {"caret at the end of a long text", Long, 40, Nothing, TWhere::RightEnd, false},
        {"caret in the middle, come from the end", Long, 40,
         [](TLineControl& C, TLineView&) { C.setCursorPosition(C.size() / 2); }, TWhere::LeftEnd,
         false},
        {"caret in the middle, come from the start", Long, 40,
         [](TLineControl& C, TLineView&) {
             C.home(false);
             C.setCursorPosition(C.size() / 2);
         },
         TWhere::RightEnd, false},
        {"caret one character left of the view", Long, 40,
         [](TLineControl& C, TLineView& V) { C.setCursorPosition(V.firstVisible() - 1); },
         TWhere::LeftEnd, false},
        {"caret one character right of the view", Long, 40,
         [](TLineControl& C, TLineView& V) {
             C.setCursorPosition(C.size() / 2);
             C.setCursorPosition(V.positionAt(V.width(), true) + 1);
         },
         TWhere::RightEnd, false},
        {"the same text set again, caret at the end", Long, 40,
         [](TLineControl& C, TLineView&) { C.setText(C.text()); }, TWhere::RightEnd, false},
        {"short text, caret at the end", Short, 40, Nothing, TWhere::AsInTheWholeLine, true},
        {"short text, caret at the start", Short, 40,
         [](TLineControl& C, TLineView&) { C.home(false); }, TWhere::LeftEnd, true},
        {"short text, caret moved back and forth", Short, 40,
         [](TLineControl& C, TLineView&) {
             C.home(false);
             C.end(false);
             C.cursorForward(false, -3);
         },
         TWhere::AsInTheWholeLine, true},
        {"line widened with the caret at the end", Long, 40,
         [](TLineControl&, TLineView& V) { V.setWidth(V.width() * 2); }, TWhere::RightEnd, false},
        {"line narrowed with the caret at the end", Long, 40,
         [](TLineControl&, TLineView& V) { V.setWidth(V.width() / 3); }, TWhere::RightEnd, false},
        {"line narrowed to the left of the caret", Long, 40,
         [](TLineControl& C, TLineView& V) {
             C.home(false);
             C.setCursorPosition(V.positionAt(V.width() * 0.8, false));
             V.setWidth(V.width() * 0.4);
         },
         TWhere::RightEnd, false},
        {"line widened past a short text", Short, 2,
         [](TLineControl&, TLineView& V) { V.setWidth(V.width() * 40); }, TWhere::AsInTheWholeLine,
         true},
        {"a bigger font with the caret at the end", Long, 40,
         [](TLineControl&, TLineView& V) {
             QFont Big = FormFont();
             Big.setPixelSize(22);
             V.setFont(Big, nullptr);
         },
         TWhere::RightEnd, false},
        {"a width of nothing, caret at the end", Long, 0, Nothing, TWhere::RightEnd, false},
        {"a width of nothing, caret at the start", Long, 0,
         [](TLineControl& C, TLineView&) { C.home(false); }, TWhere::LeftEnd, true},
        {"narrower than a character, caret in the middle", Long, 0.4,
         [](TLineControl& C, TLineView&) { C.setCursorPosition(C.size() / 2); }, TWhere::LeftEnd,
         false},
    };
    for (const TCaretCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        View.setFont(FormFont(), nullptr);
        Show(Case.Text, Case.WidthInChars);
        Case.Steps(Control, View);
        ExpectCaretInside("after the steps");
        const qreal X = View.caretX();
        switch (Case.Caret) {
            case TWhere::LeftEnd:
                EXPECT_NEAR(X, 0, KSubPixel);
                break;
            case TWhere::RightEnd:
                EXPECT_NEAR(X, View.width() - 1, KSubPixel);
                break;
            case TWhere::AsInTheWholeLine:
                EXPECT_NEAR(X, TWholeLine(Case.Text).X(Control.cursor()), KSubPixel);
                EXPECT_LT(X, View.width() - 1);
                break;
        }
        if (Case.FromStart) {
            EXPECT_EQ(View.firstVisible(), 0);
            EXPECT_EQ(View.scrollOffset(), 0);
        } else {
            EXPECT_GT(View.firstVisible() + View.scrollOffset(), 0);
        }
    }
}

// Every step of the caret across a long text and back, in lines from a comfortable
// width down to none.
TEST_F(LineView, CaretWalkingAcrossAndBackNeverLeavesTheLine) {
    const QString Text = ClusterLine().left(240);
    for (const qreal WidthInChars : {30.0, 1.0, 0.3, 0.0}) {
        SCOPED_TRACE("width in characters " + std::to_string(WidthInChars));
        Show(Text, WidthInChars);
        Control.home(false);
        while (Control.cursor() < Control.size()) {
            Control.cursorForward(false);
            ExpectCaretInside("walking right");
            if (HasFailure()) return;
        }
        EXPECT_NEAR(View.caretX(), View.width() - 1, KSubPixel);
        while (Control.cursor() > 0) {
            Control.cursorForward(false, -1);
            ExpectCaretInside("walking left");
            if (HasFailure()) return;
        }
        EXPECT_EQ(View.firstVisible(), 0);
        EXPECT_EQ(View.scrollOffset(), 0);
    }
}

// ---- following text changes --------------------------------------------------------------

struct TDeleteCase {
    const char* Title;
    std::function<void(TLineControl&, const TLineView&)> Delete;
    bool AllFits;  // what is left fits in the line
};

// Deleting at the end with text hidden on the left pulls the view back, so that the
// line never shows empty room at its right.
TEST_F(LineView, DeletingAtTheEndPullsTheViewBack) {
    const auto VisibleChars = [](const TLineView& V) {
        return V.positionAt(V.width(), false) - V.firstVisible();
    };
    const std::vector<TDeleteCase> Cases = {
        {"one character", [](TLineControl& C, const TLineView&) { C.backspace(); }, false},
        {"half of what shows",
         [&](TLineControl& C, const TLineView& V) {
             C.setSelection(C.size(), -VisibleChars(V) / 2);
             C.removeSelection();
         },
         false},
        {"all that shows and more",
         [&](TLineControl& C, const TLineView& V) {
             C.setSelection(C.size(), -VisibleChars(V) * 3);
             C.removeSelection();
         },
         false},
        {"all but the first few characters",
         [](TLineControl& C, const TLineView&) {
             C.setSelection(C.size(), 5 - C.size());
             C.removeSelection();
         },
         true},
    };
    for (const TDeleteCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        Show(PathLine(40), 40);
        ASSERT_GT(View.firstVisible(), 0);
        Case.Delete(Control, View);
        ExpectCaretInside("after the deletion");
        ASSERT_EQ(Control.cursor(), Control.size());
        if (Case.AllFits) {
            EXPECT_EQ(View.firstVisible(), 0);
            EXPECT_EQ(View.scrollOffset(), 0);
            EXPECT_NEAR(View.caretX(), TWholeLine(Control.text()).X(Control.size()), KSubPixel);
        } else {
            EXPECT_NEAR(View.caretX(), View.width() - 1, KSubPixel);
        }
    }
}

TEST_F(LineView, BackspacingToTheStartKeepsTheEndAtTheRight) {
    Show(PathLine(10), 40);
    while (Control.size() > 0) {
        Control.backspace();
        ExpectCaretInside("after Backspace");
        if (View.firstVisible() > 0 || View.scrollOffset() > 0) {
            EXPECT_NEAR(View.caretX(), View.width() - 1, KSubPixel);
        }
        if (HasFailure()) return;
    }
    EXPECT_EQ(View.caretX(), 0);
}

// Undo can change the text before the view while the caret it restores stays in view:
// the characters in view stay, though their positions moved.
TEST_F(LineView, AChangeBeforeTheViewKeepsTheSameCharactersInView) {
    Show(PathLine(40), 40);
    // Characters 10 to 14 become one; the caret stands after it and starts the view.
    Control.setSelection(10, 4);
    Control.insert(QStringLiteral("Q"));
    ASSERT_EQ(Control.cursor(), 11);
    ASSERT_EQ(View.firstVisible(), 11);
    const QString Shown = Control.text().mid(11, 20);
    const qreal CaretBefore = View.caretX();
    Control.undo();  // the four come back; the caret returns to after them
    ASSERT_EQ(Control.cursor(), 14);
    EXPECT_EQ(View.firstVisible(), 14);
    EXPECT_EQ(Control.text().mid(View.firstVisible(), 20), Shown);
    EXPECT_EQ(View.positionAt(0, false), 14);
    EXPECT_EQ(View.caretX(), CaretBefore);
}

// A change from before the view into it shows from where the change starts.
TEST_F(LineView, AChangeReachingIntoTheViewShowsFromItsStart) {
    Show(PathLine(40), 40);
    const qsizetype First = Control.size() / 2;
    Control.setCursorPosition(First);  // from the right: First starts the view
    ASSERT_EQ(View.firstVisible(), First);
    Control.setSelection(First - 5, 8);  // the caret, in view, leaves the view alone
    ASSERT_EQ(View.firstVisible(), First);
    Control.insert(QStringLiteral("Q"));
    EXPECT_EQ(View.firstVisible(), First - 5);
    EXPECT_EQ(View.scrollOffset(), 0);
    EXPECT_EQ(View.positionAt(0.5, true), First - 5);  // the Q
    ExpectCaretInside("after the change");
}

TEST_F(LineView, AShortTextAfterAScrolledLongOneShowsWhole) {
    Show(PathLine(40), 40);
    ASSERT_GT(View.firstVisible(), 0);
    Control.setText(QStringLiteral("C:\\x"));
    EXPECT_EQ(View.firstVisible(), 0);
    EXPECT_EQ(View.scrollOffset(), 0);
    EXPECT_NEAR(View.caretX(), TWholeLine(Control.text()).X(Control.size()), KSubPixel);
    EXPECT_EQ(View.positionAt(0.5, true), 0);
}

// ---- x to position and back ---------------------------------------------------------------

// At any x, in the line and left and right of it, the view finds the place for the caret
// that the whole line laid out at once has nearest to x, and on a character the start
// of the character under x; never a place inside a pair or between a letter and its
// mark.
TEST_F(LineView, PositionAtXAgreesWithTheWholeLine) {
    for (const TViewCase& Case : ViewCases()) {
        SCOPED_TRACE(Case.Title);
        const TWholeLine Whole(Case.Text);
        const qreal Shift = ShowPlaced(Case, Whole);
        const qsizetype N = Control.size();
        const qreal W = View.width();
        for (qreal X = -2 * W + 0.25; X < 3 * W; X += 1) {
            SCOPED_TRACE("x = " + std::to_string(X));
            const qreal WholeX = X + Shift;
            const qsizetype Pos = View.positionAt(X, false);
            ASSERT_EQ(Control.clusterStart(Pos), Pos);
            SCOPED_TRACE("position " + std::to_string(Pos) + " at " + std::to_string(Whole.X(Pos)) +
                         " in the whole line, x there " + std::to_string(WholeX));
            const qreal Distance = std::abs(Whole.X(Pos) - WholeX);
            if (Pos > 0) {
                ASSERT_GE(std::abs(Whole.X(Control.previousCluster(Pos)) - WholeX) + KSubPixel,
                          Distance);
            }
            if (Pos < N) {
                ASSERT_GE(std::abs(Whole.X(Control.nextCluster(Pos)) - WholeX) + KSubPixel,
                          Distance);
            }
            const qsizetype Under = View.positionAt(X, true);
            ASSERT_EQ(Control.clusterStart(Under), Under);
            if (WholeX < 0) {
                ASSERT_EQ(Under, 0);
                continue;
            }
            ASSERT_LE(Whole.X(Under), WholeX + KSubPixel);
            if (Under < N) {
                ASSERT_GT(Whole.X(Control.nextCluster(Under)) + KSubPixel, WholeX);
            }
        }
        EXPECT_EQ(View.positionAt(-1e6, false), 0);
        EXPECT_EQ(View.positionAt(1e6, false), N);
    }
}

// In the laid-out part, every place the caret can stand turns into an x and back into
// itself; every x turns into such a place, never the middle of a pair or a mark; and a
// character's span covers what x finds on it.
TEST_F(LineView, XAndPositionRoundTripAtClusterBoundaries) {
    for (const TViewCase& Case : ViewCases()) {
        SCOPED_TRACE(Case.Title);
        const TWholeLine Whole(Case.Text);
        const qreal Shift = ShowPlaced(Case, Whole);
        const qsizetype From = View.positionAt(0, false);
        int Boundaries = 0;
        for (qsizetype Pos = From; Pos <= Control.size(); ++Pos) {
            const auto X = View.xAt(Pos);
            ASSERT_TRUE(X.has_value()) << "pos " << Pos;
            if (*X > View.width() - 1) break;  // the rest is past the line
            if (Control.clusterStart(Pos) != Pos) continue;
            ++Boundaries;
            EXPECT_NEAR(*X, Whole.X(Pos) - Shift, KSubPixel) << "pos " << Pos;
            EXPECT_EQ(View.positionAt(*X, false), Pos) << "pos " << Pos;
            if (Pos == Control.size()) {
                EXPECT_FALSE(View.characterSpan(Pos).has_value());
                continue;
            }
            const auto Span = View.characterSpan(Pos);
            ASSERT_TRUE(Span.has_value()) << "pos " << Pos;
            EXPECT_EQ(Span->Left, *X);
            const auto Next = View.xAt(Control.nextCluster(Pos));
            ASSERT_TRUE(Next.has_value()) << "pos " << Pos;
            EXPECT_EQ(Span->Right, *Next);
            EXPECT_EQ(View.positionAt((Span->Left + Span->Right) / 2, true), Pos) << "pos " << Pos;
        }
        EXPECT_GE(Boundaries, 8);
        for (qreal X = 0.25; X < View.width(); X += 0.5) {
            const qsizetype Pos = View.positionAt(X, false);
            EXPECT_EQ(Control.clusterStart(Pos), Pos) << "x = " << X;
            const qsizetype Under = View.positionAt(X, true);
            ASSERT_EQ(Control.clusterStart(Under), Under) << "x = " << X;
            if (Under < Control.size()) {
                const auto Span = View.characterSpan(Under);
                ASSERT_TRUE(Span.has_value()) << "x = " << X;
                EXPECT_LE(Span->Left, X + KSubPixel) << "x = " << X;
                EXPECT_GE(Span->Right, X - KSubPixel) << "x = " << X;
            }
        }
    }
}

// Only the part around the view is laid out: positions far from it have no x.
TEST_F(LineView, PositionsFarFromTheViewHaveNoX) {
    Show(PathLine(2000), 40);
    const qsizetype N = Control.size();
    EXPECT_TRUE(View.xAt(N).has_value());
    EXPECT_FALSE(View.xAt(0).has_value());
    EXPECT_FALSE(View.characterSpan(N / 2).has_value());
    EXPECT_FALSE(View.characterSpan(N).has_value());
    EXPECT_FALSE(View.characterSpan(-1).has_value());
    Control.home(false);
    EXPECT_TRUE(View.characterSpan(0).has_value());
    EXPECT_FALSE(View.xAt(N).has_value());
    EXPECT_FALSE(View.xAt(N / 2).has_value());
}

}  // namespace
