// The options dialog as a user meets it from the window: opened by its button, worked by
// keys and clicks, refusing what cannot be used, named for screen readers, and the
// window's note of which options are on.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "OptionsDialog.h"
#include "ResultTexts.h"

namespace {

const char* const KDefaultMasks = "*.pas;*.inc;*.dfm;*.fmx;*.res;*.dcu";

class OptionsDialog : public WindowAfterScan {
  protected:
    QPushButton* Button() const { return Form.findChild<QPushButton*>("OptionsButton"); }
    QLabel* State() const { return Form.findChild<QLabel*>("OptionsState"); }

    // Clicks the window's button and waits for the dialog to show, focused.
    TOptionsDialog* Open() {
        QTest::mouseClick(Button(), Qt::LeftButton);
        TOptionsDialog* Dialog = nullptr;
        const bool Shown = QTest::qWaitFor(
            [&] {
                Dialog = Form.findChild<TOptionsDialog*>();
                return Dialog && Dialog->isVisible();
            },
            5000);
        if (!Shown) return nullptr;
        // As a window manager does with a new window.
        Dialog->activateWindow();
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == Dialog; }, 5000)
                   ? Dialog
                   : nullptr;
    }

    // True when the dialog has closed (and gone) within 5 s.
    bool Closed() {
        return QTest::qWaitFor([&] { return Form.findChild<TOptionsDialog*>() == nullptr; }, 5000);
    }

    static QString Name(QWidget* Widget) {
        return QAccessible::queryAccessibleInterface(Widget)->text(QAccessible::Name);
    }
    static QString Description(QWidget* Widget) {
        return QAccessible::queryAccessibleInterface(Widget)->text(QAccessible::Description);
    }
};

TEST_F(OptionsDialog, ButtonOpensTheDialogWithTheOptionOffAndMasksTypedIn) {
    ASSERT_NE(Button(), nullptr);
    EXPECT_EQ(Button()->text(), QString::fromUtf8("Параметры…"));
    EXPECT_EQ(Name(Button()), QString::fromUtf8("Параметры…"));
    EXPECT_FALSE(State()->isVisible());
    TOptionsDialog* Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_TRUE(Dialog->isModal());
    EXPECT_FALSE(Dialog->OnlyWithFilesBox->isChecked());
    EXPECT_EQ(Dialog->MasksEdit->text(), KDefaultMasks);
    EXPECT_FALSE(Dialog->MasksEdit->isEnabled()) << "masks count only with the option on";
    EXPECT_TRUE(Dialog->PrefixEdit->text().isEmpty());
    EXPECT_FALSE(Dialog->FoldPlatformsBox->isChecked()) << "folding is off by default";
    EXPECT_FALSE(Dialog->FaultLabel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Dialog->OnlyWithFilesBox);
}

// Every control of the dialog has its name for screen readers; each field is named by
// the label above it.
TEST_F(OptionsDialog, EveryControlIsNamed) {
    TOptionsDialog* Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(Name(Dialog->OnlyWithFilesBox),
              QString::fromUtf8("Только папки, в которых есть файлы по маскам"));
    EXPECT_EQ(Name(Dialog->MasksEdit), QString::fromUtf8("Маски файлов:"));
    EXPECT_EQ(Name(Dialog->PrefixEdit), QString::fromUtf8("Префикс вместо папки в строке:"));
    EXPECT_EQ(Name(Dialog->Buttons->button(QDialogButtonBox::Ok)), QString::fromUtf8("ОК"));
    EXPECT_EQ(Name(Dialog->Buttons->button(QDialogButtonBox::Cancel)), QString::fromUtf8("Отмена"));
    EXPECT_EQ(Name(Dialog->FoldPlatformsBox),
              QString::fromUtf8("Папки платформ и конфигураций — как $(Platform) и $(Config)"));
    EXPECT_FALSE(Description(Dialog->FoldPlatformsBox).isEmpty());
    EXPECT_FALSE(Description(Dialog->MasksEdit).isEmpty());
    EXPECT_FALSE(Description(Dialog->PrefixEdit).isEmpty());
}

// By keys alone: Space turns the option on, Tab reaches the masks and the prefix, Enter
// keeps the choices, and the window then shows which options are on.
TEST_F(OptionsDialog, BothOptionsOnByKeyboard) {
    TOptionsDialog* Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(Dialog->OnlyWithFilesBox->isChecked());
    EXPECT_TRUE(Dialog->MasksEdit->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Dialog->MasksEdit);
    QTest::keyClick(Dialog->MasksEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Dialog->MasksEdit, "*.pas,*.inc");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Dialog->PrefixEdit);
    QTest::keyClicks(Dialog->PrefixEdit, "$(ACME)");
    QTest::keyClick(Dialog->PrefixEdit, Qt::Key_Return);
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(Form.Options().OnlyWithFiles);
    EXPECT_EQ(Form.Options().Masks, "*.pas,*.inc");
    EXPECT_EQ(Form.Options().Prefix, "$(ACME)");
    ASSERT_TRUE(State()->isVisible());
    EXPECT_EQ(State()->text(), QString::fromUtf8("Маски: *.pas,*.inc\nПрефикс: $(ACME)"));
    EXPECT_EQ(Name(State()), QString::fromUtf8("Маски: *.pas,*.inc · Префикс: $(ACME)"));

    // Opened again, the dialog shows what was kept; turned off again, the note goes.
    Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_TRUE(Dialog->OnlyWithFilesBox->isChecked());
    EXPECT_EQ(Dialog->PrefixEdit->text(), "$(ACME)");
    QTest::mouseClick(Dialog->OnlyWithFilesBox, Qt::LeftButton);
    Dialog->PrefixEdit->setFocus();
    QTest::keyClick(Dialog->PrefixEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Dialog->PrefixEdit, Qt::Key_Delete);
    QTest::mouseClick(Dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(Form.Options().OnlyWithFiles);
    EXPECT_EQ(Form.Options().Masks, "*.pas,*.inc") << "the masks typed stay for next time";
    EXPECT_EQ(Form.Options().Prefix, "");
    EXPECT_FALSE(State()->isVisible());
}

// The library path in use is pasted (here typed) into its field, reached by the keys,
// named and described for screen readers; the window notes how many entries it has.
TEST_F(OptionsDialog, PathInUseByKeyboard) {
    TOptionsDialog* Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_TRUE(Dialog->PathInUseEdit->text().isEmpty());
    EXPECT_EQ(Name(Dialog->PathInUseEdit),
              QString::fromUtf8("Путь библиотек, уже заданный в среде:"));
    EXPECT_TRUE(Description(Dialog->PathInUseEdit).contains(QString::fromUtf8("Library path")));
    // From the check box past the masks (off) and the prefix.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Dialog->PrefixEdit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Dialog->PathInUseEdit);
    QTest::keyClicks(Dialog->PathInUseEdit,
                     "$(BDSLIB)\\$(Platform)\\release;$(BDS)\\Imports;C:\\x");
    QTest::keyClick(Dialog->PathInUseEdit, Qt::Key_Return);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Form.Options().PathInUse, "$(BDSLIB)\\$(Platform)\\release;$(BDS)\\Imports;C:\\x");
    ASSERT_TRUE(State()->isVisible());
    EXPECT_EQ(Name(State()), QString::fromUtf8("Путь среды: папок 3"));
    // Kept for the next time the dialog opens.
    Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(Dialog->PathInUseEdit->text(),
              "$(BDSLIB)\\$(Platform)\\release;$(BDS)\\Imports;C:\\x");
    QTest::keyClick(Dialog, Qt::Key_Escape);
    ASSERT_TRUE(Closed());
}

// The dialog draws its texts in the window's own font, not the application's larger one.
TEST_F(OptionsDialog, DrawsInTheWindowsFont) {
    TOptionsDialog* Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(Dialog->font(), Form.font());
    const QFontInfo Window(Form.font());
    for (QWidget* Control : Dialog->findChildren<QWidget*>()) {
        const QFontInfo Shown(Control->font());
        EXPECT_EQ(Shown.family(), Window.family()) << Control->metaObject()->className();
        EXPECT_EQ(Shown.pixelSize(), Window.pixelSize()) << Control->metaObject()->className();
    }
#ifdef _WIN32
    // The installations found (none in a test's prefix but the choice of none).
    ASSERT_NE(Dialog->IdeBox, nullptr);
    EXPECT_EQ(Dialog->IdeBox->itemText(0), QString::fromUtf8("(не брать)"));
    EXPECT_EQ(Name(Dialog->IdeBox), QString::fromUtf8("Или взять из установленной среды:"));
#else
    EXPECT_EQ(Dialog->IdeBox, nullptr) << "no registry to read";
#endif
}

// Folding is reached by Tab after the prefix and the path in use, turned on by Space and kept by
// Enter; the window then says it is on, beside the other options, until it is turned off again.
TEST_F(OptionsDialog, FoldingOnByKeyboardShowsAtAGlance) {
    TOptionsDialog* Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    Dialog->PrefixEdit->setFocus();
    QTest::keyClicks(Dialog->PrefixEdit, "$(ACME)");
    // Past the path in use (and, on Windows, the installations found).
    for (int Tab = 0; Tab < 3 && QApplication::focusWidget() != Dialog->FoldPlatformsBox; ++Tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Dialog->FoldPlatformsBox);
    QTest::keyClick(Dialog->FoldPlatformsBox, Qt::Key_Space);
    EXPECT_TRUE(Dialog->FoldPlatformsBox->isChecked());
    QTest::keyClick(Dialog->FoldPlatformsBox, Qt::Key_Return);
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(Form.Options().FoldPlatforms);
    ASSERT_TRUE(State()->isVisible());
    EXPECT_EQ(Name(State()),
              QString::fromUtf8("Префикс: $(ACME) · Платформы: $(Platform), $(Config)"));

    Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_TRUE(Dialog->FoldPlatformsBox->isChecked());
    QTest::mouseClick(Dialog->FoldPlatformsBox, Qt::LeftButton);
    QTest::mouseClick(Dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(Form.Options().FoldPlatforms);
    EXPECT_EQ(Name(State()), QString::fromUtf8("Префикс: $(ACME)"));
}

// Each option alone shows alone.
TEST_F(OptionsDialog, OneOptionOnShowsOnlyThatOne) {
    TOptionsDialog* Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    QTest::mouseClick(Dialog->OnlyWithFilesBox, Qt::LeftButton);
    QTest::mouseClick(Dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(State()->accessibleName(), QString::fromUtf8("Маски: ") + KDefaultMasks);
    EXPECT_TRUE(State()->isVisible());

    Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    QTest::mouseClick(Dialog->OnlyWithFilesBox, Qt::LeftButton);
    Dialog->PrefixEdit->setFocus();
    QTest::keyClicks(Dialog->PrefixEdit, "..\\lib");
    QTest::keyClick(Dialog->PrefixEdit, Qt::Key_Enter);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(State()->text(), QString::fromUtf8("Префикс: ..\\lib"));
}

// Esc and Cancel keep what was there.
TEST_F(OptionsDialog, CancelKeepsTheOptions) {
    TOptionsDialog* Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(Form.Options().OnlyWithFiles);

    Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    QTest::keyClicks(Dialog->PrefixEdit, "$(X)");
    QTest::mouseClick(Dialog->Buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Form.Options().Prefix, "");
    EXPECT_FALSE(State()->isVisible());
}

struct TRefusal {
    const char* Title;
    bool MasksOn;
    const char* Masks;
    const char* Prefix;
    bool MasksAtFault;  // else the prefix
    const char* Says;   // part of the reason
};

void PrintTo(const TRefusal& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class Refusals : public OptionsDialog, public ::testing::WithParamInterface<TRefusal> {};

// What cannot be used is refused inside the dialog: the reason in red, the focus on the
// field at fault, the reason its description for screen readers. Mending the field takes
// the reason away, and OK then keeps the choices.
TEST_P(Refusals, RefusedInRedWithTheFocusOnTheFieldAtFault) {
    const TRefusal& Case = GetParam();
    TOptionsDialog* Dialog = Open();
    ASSERT_NE(Dialog, nullptr);
    if (Case.MasksOn) QTest::mouseClick(Dialog->OnlyWithFilesBox, Qt::LeftButton);
    Dialog->MasksEdit->setText(QString::fromUtf8(Case.Masks));
    // Typed where keys can type it; a tab or line break is pasted, as only a paste brings one.
    Dialog->PrefixEdit->setFocus();
    const QString Prefix = QString::fromUtf8(Case.Prefix);
    if (Prefix.contains('\t') || Prefix.contains('\n'))
        Dialog->PrefixEdit->insert(Prefix);
    else
        QTest::keyClicks(Dialog->PrefixEdit, Prefix);
    QTest::mouseClick(Dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);

    EXPECT_TRUE(Dialog->isVisible()) << "refused, not closed";
    ASSERT_TRUE(Dialog->FaultLabel->isVisible());
    EXPECT_TRUE(Dialog->FaultLabel->text().contains(QString::fromUtf8(Case.Says)))
        << Dialog->FaultLabel->text().toStdString();
    EXPECT_EQ(Dialog->FaultLabel->styleSheet(), QStringLiteral("color: #ff0000;"));
    QLineEdit* AtFault = Case.MasksAtFault ? Dialog->MasksEdit : Dialog->PrefixEdit;
    EXPECT_EQ(QApplication::focusWidget(), AtFault);
    EXPECT_EQ(Description(AtFault), Dialog->FaultLabel->text());
    EXPECT_EQ(Form.Options().Prefix, "") << "nothing kept";
    EXPECT_FALSE(Form.Options().OnlyWithFiles);

    // Mended by the keyboard: the field is cleared and a good value typed.
    QTest::keyClick(AtFault, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(AtFault, Case.MasksAtFault ? "*.h" : "$(ACME)");
    EXPECT_FALSE(Dialog->FaultLabel->isVisible());
    EXPECT_FALSE(Description(AtFault).contains(QString::fromUtf8(Case.Says)));
    // A fault in the other field would be told next; this case is about one only.
    if (Case.MasksAtFault) Dialog->PrefixEdit->clear();
    QTest::keyClick(AtFault, Qt::Key_Return);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Form.Options().OnlyWithFiles, Case.MasksOn);
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, Refusals,
    ::testing::Values(TRefusal{"EmptyMasks", true, "", "", true, "хотя бы одну маску"},
                      TRefusal{"OnlySeparators", true, " ; , ", "", true, "хотя бы одну маску"},
                      TRefusal{"Semicolon", false, "", "$(A);x", false, "«;»"},
                      TRefusal{"BlankAtStart", false, "", " $(A)", false, "пробелом"},
                      TRefusal{"BlankAtEnd", false, "", "$(A) ", false, "пробелом"},
                      TRefusal{"Tab", false, "", "$(A)\tx", false, "управляющих знаков"},
                      TRefusal{"LineBreak", false, "", "a\nb", false, "управляющих знаков"},
                      TRefusal{"MasksBeforePrefix", true, "", "a;b", true, "хотя бы одну"}),
    [](const ::testing::TestParamInfo<TRefusal>& Info) { return Info.param.Title; });

}  // namespace
