// What the window reports after a scan beside the two results: the line's length against
// the limits of the commands it goes into, the folders it could not read, the folders
// kept out of the line, and the one announcement that says it all; and that none of it
// covers a control of the form.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeFileSearch.h"
#include "OptionsDialog.h"
#include "ResultTexts.h"
#include "RunProgram.h"
#include "TempTree.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The controls of the form as designed, and what the window adds.
const char* const KFormControls[] = {"Label1",     "Label2",         "Label3",      "Label4",
                                     "Label5",     "Label6",         "Label7",      "Label8",
                                     "Label9",     "Image1",         "Image2",      "Label10",
                                     "Label11",    "Image3",         "ErrorLabel",  "FolderEdit",
                                     "ScanButton", "ScanResultMemo", "TypeLibEdit", "FilterEdit"};
const char* const KAddedControls[] = {"OptionsButton", "OptionsState", "LengthLabel",
                                      "LengthWarning", "UnreadLabel"};

// The digits of a label's text: the numbers it shows, group separators left out.
std::string Digits(const QString& Text) {
    std::string Result;
    for (const QChar Char : Text)
        if (Char.isDigit()) Result += static_cast<char>(Char.unicode());
    return Result;
}

class ScanReport : public WindowAfterScan {
  protected:
    QLabel* Label(const char* Name) const { return Form.findChild<QLabel*>(Name); }

    // Scans Folder through the window and waits for the scan's end, also when the list
    // stays empty.
    bool Scan(const std::string& Folder) {
        ClickScan(Form, Folder, "");
        return WaitForScanEnd(Form, 20000);
    }

    // Sets the options through the window's dialog, with clicks and keys.
    bool ChooseOptions(bool OnlyWithFiles, const char* Prefix) {
        QTest::mouseClick(Form.findChild<QPushButton*>("OptionsButton"), Qt::LeftButton);
        TOptionsDialog* Dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (Dialog = Form.findChild<TOptionsDialog*>()); }, 5000))
            return false;
        if (Dialog->OnlyWithFilesBox->isChecked() != OnlyWithFiles)
            QTest::mouseClick(Dialog->OnlyWithFilesBox, Qt::LeftButton);
        Dialog->PrefixEdit->setFocus();
        QTest::keyClick(Dialog->PrefixEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Dialog->PrefixEdit, Qt::Key_Delete);
        QTest::keyClicks(Dialog->PrefixEdit, QString::fromUtf8(Prefix));
        QTest::mouseClick(Dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return QTest::qWaitFor([&] { return !Form.findChild<TOptionsDialog*>(); }, 5000);
    }

    // Types PathInUse into the dialog's field for the library path in use, and OK.
    bool ChoosePathInUse(const std::string& PathInUse) {
        QTest::mouseClick(Form.findChild<QPushButton*>("OptionsButton"), Qt::LeftButton);
        TOptionsDialog* Dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (Dialog = Form.findChild<TOptionsDialog*>()); }, 5000))
            return false;
        Dialog->PathInUseEdit->setFocus();
        QTest::keyClick(Dialog->PathInUseEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Dialog->PathInUseEdit, Qt::Key_Delete);
        QTest::keyClicks(Dialog->PathInUseEdit, FromText(PathInUse));
        QTest::keyClick(Dialog->PathInUseEdit, Qt::Key_Return);
        return QTest::qWaitFor([&] { return !Form.findChild<TOptionsDialog*>(); }, 5000);
    }
};

// Each new control stays clear of every control of the form, at the design size and
// grown, and inside the window.
TEST_F(ScanReport, NoAddedControlCoversAControlOfTheForm) {
    for (const QSize Size : {QSize(521, 393), QSize(621, 453)}) {
        Form.resize(Size);
        QCoreApplication::processEvents();
        for (const char* Added : KAddedControls) {
            QWidget* New = Form.findChild<QWidget*>(Added);
            ASSERT_NE(New, nullptr) << Added;
            EXPECT_TRUE(Form.rect().contains(New->geometry())) << Added;
            for (const char* Specified : KFormControls) {
                QWidget* Old = Form.findChild<QWidget*>(Specified);
                ASSERT_NE(Old, nullptr) << Specified;
                EXPECT_FALSE(New->geometry().intersects(Old->geometry()))
                    << Added << " covers " << Specified << " at " << Size.width() << "x"
                    << Size.height();
            }
            for (const char* Other : KAddedControls) {
                if (Other == Added) continue;
                EXPECT_FALSE(
                    New->geometry().intersects(Form.findChild<QWidget*>(Other)->geometry()))
                    << Added << " covers " << Other;
            }
        }
    }
}

// Makes folders right below Tree's root so that the line (every folder's path, each
// followed by ';') is exactly Units UTF-16 code units long. Lead starts the first
// folder's name and is LeadUnits long in UTF-16. The root's path is ASCII.
void MakeLineOfLength(const TTempTree& Tree, std::size_t Units, const std::string& Lead = "",
                      std::size_t LeadUnits = 0) {
    const std::size_t Base = Tree.Root().size() + 2;  // the delimiter before a name, ';' after
    const std::size_t MaxName = 200;                  // well within 255 bytes
    const std::size_t Folders = (Units + Base + MaxName - 1) / (Base + MaxName);
    for (std::size_t I = 0; I < Folders; ++I) {
        // The remainder goes to the first folders, one unit each.
        const std::size_t Entry = Units / Folders + (I < Units % Folders ? 1 : 0);
        const std::size_t NameUnits = Entry - Base;
        std::string Name = (I == 0 ? Lead : "") + "n" + std::to_string(1000 + I);
        const std::size_t Used = (I == 0 ? LeadUnits : 0) + 5;
        ASSERT_GE(NameUnits, Used);
        Name.append(NameUnits - Used, 'x');
        Tree.Folder(Name);
    }
}

// The build command a line makes, as the window's system counts it, for a line of Units
// UTF-16 code units and Bytes bytes as the build sees it: MSBuild's compiler command on
// Windows (four copies and 1,000 characters more), Free Pascal's one argument elsewhere
// ("-Fu", the bytes and a NUL).
std::size_t ExpectedCommand(std::size_t Units, std::size_t Bytes) {
#ifdef _WIN32
    (void)Bytes;
    return 4 * Units + 1000;
#else
    (void)Units;
    return Bytes + 4;
#endif
}

// The longest line whose command passes: 7,750 characters on Windows, 131,068 bytes
// elsewhere (for an ASCII line, as many UTF-16 code units).
#ifdef _WIN32
constexpr std::size_t KLongestLine = 7750;
#else
constexpr std::size_t KLongestLine = 131068;
#endif

// The digits the length label shows: the line's UTF-16 code units as written, then its
// command's length, from the line as the build sees it (Units and Bytes).
std::string LengthDigits(std::size_t Written, std::size_t Units, std::size_t Bytes) {
    return std::to_string(Written) + std::to_string(ExpectedCommand(Units, Bytes));
}

// The same for a line the build sees as it is written (no prefix), ASCII.
std::string LengthDigits(std::size_t Units) {
    return LengthDigits(Units, Units, Units);
}

struct TLengthCase {
    const char* Title;
    std::size_t Units;
    const char* Lead;  // starts the first name
    std::size_t LeadUnits;
    std::size_t LeadBytes;
    bool Past;  // past the command's limit
};

void PrintTo(const TLengthCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class LengthEdges : public ScanReport, public ::testing::WithParamInterface<TLengthCase> {};

// The length shown is the line's in UTF-16 code units, as Windows counts it (a character
// outside the BMP counts two), and the command's that a build makes of it: on Windows
// MSBuild's, which passes the path four times and fails past 32,000; elsewhere Free
// Pascal's one argument, which the system takes up to 131,072 bytes. Past the limit a
// warning says why and what shortens it. The warning fits its label.
TEST_P(LengthEdges, LengthAndWarningAtTheLimits) {
    const TLengthCase& Case = GetParam();
    TTempTree Tree;
    MakeLineOfLength(Tree, Case.Units, Case.Lead, Case.LeadUnits);
    ASSERT_TRUE(Scan(Tree.Root()));
    ASSERT_EQ(static_cast<std::size_t>(LibraryLine().size()), Case.Units);
    QLabel* Length = Label("LengthLabel");
    QLabel* Warning = Label("LengthWarning");
    EXPECT_TRUE(Length->isVisible());
    EXPECT_TRUE(Length->text().startsWith(QString::fromUtf8("Длина строки: ")));
#ifdef _WIN32
    EXPECT_TRUE(Length->text().contains(QString::fromUtf8("; команда MSBuild: ")));
#else
    EXPECT_TRUE(Length->text().contains(QString::fromUtf8("; аргумент fpc -Fu: ")));
    EXPECT_TRUE(Length->text().endsWith(QString::fromUtf8(" байт")));
#endif
    EXPECT_EQ(Digits(Length->text()),
              LengthDigits(Case.Units, Case.Units, Case.Units - Case.LeadUnits + Case.LeadBytes));
    EXPECT_EQ(Warning->isVisible(), Case.Past);
    if (!Warning->isVisible()) return;
    // On the form, in short: what fails and why, what helps.
    const QString Text = Warning->text();
    const QString Whole = Warning->toolTip();
    EXPECT_EQ(Warning->accessibleDescription(), Whole);
#ifdef _WIN32
    EXPECT_TRUE(Text.contains(QString::fromUtf8("Команда MSBuild длиннее 32")));
    EXPECT_TRUE(Text.contains(QString::fromUtf8("четыре раза")));
    // The whole sentence: the command's length, why, where builds fail, what does not.
    EXPECT_TRUE(Whole.contains(
        QString::fromUtf8("займёт %1 знаков")
            .arg(QLocale(QLocale::Russian)
                     .toString(static_cast<qulonglong>(ExpectedCommand(Case.Units, 0))))));
    EXPECT_TRUE(Whole.contains(QString::fromUtf8("после -U, -I, -O и -R")));
    EXPECT_TRUE(Whole.contains(QString::fromUtf8("на сервере сборки и в установщиках")));
    EXPECT_TRUE(
        Whole.contains(QString::fromUtf8("компилятор самой среды такого предела не знает")));
#else
    EXPECT_TRUE(Text.contains(QString::fromUtf8("Аргумент fpc -Fu длиннее 131")));
    EXPECT_TRUE(Whole.contains(QString::fromUtf8("одним аргументом Free Pascal")));
#endif
    EXPECT_TRUE(Text.contains(QString::fromUtf8("Сократят маски, путь короче, меньше библиотек.")));
    EXPECT_TRUE(Whole.contains(QString::fromUtf8("маски файлов")));
    EXPECT_TRUE(Whole.contains(QString::fromUtf8("более коротким путём")));
    EXPECT_TRUE(Whole.contains(QString::fromUtf8("меньше библиотек в пути среды")));
    EXPECT_TRUE(Whole.contains(QString::fromUtf8("файл ответов")));
    EXPECT_EQ(Warning->styleSheet(), QStringLiteral("color: #ff0000;"));
    EXPECT_LE(Warning->heightForWidth(Warning->width()), Warning->height()) << "clipped";
}

const char* const KClef = "\xF0\x9D\x84\x9E";  // U+1D11E: four bytes, two UTF-16 units
#ifdef _WIN32
// Its two code units count two, whatever its bytes.
constexpr std::size_t KOutsideBmpAtLimit = KLongestLine;
#else
// Its four bytes count two more than its code units.
constexpr std::size_t KOutsideBmpAtLimit = KLongestLine - 2;
#endif

INSTANTIATE_TEST_SUITE_P(
    Window, LengthEdges,
    ::testing::Values(TLengthCase{"Short", 300, "", 0, 0, false},
                      TLengthCase{"AtTheLimit", KLongestLine, "", 0, 0, false},
                      TLengthCase{"PastTheLimit", KLongestLine + 1, "", 0, 0, true},
                      TLengthCase{"OutsideBmpAtTheLimit", KOutsideBmpAtLimit, KClef, 2, 4, false},
                      TLengthCase{"OutsideBmpPastTheLimit", KOutsideBmpAtLimit + 1, KClef, 2, 4,
                                  true}),
    [](const ::testing::TestParamInfo<TLengthCase>& Info) { return Info.param.Title; });

// Editing the line is followed once typing pauses: one character more crosses the
// command's limit and raises the warning, taking it away again drops it.
TEST_F(ScanReport, LengthFollowsAnEditAcrossALimit) {
    TTempTree Tree;
    MakeLineOfLength(Tree, KLongestLine);
    ASSERT_TRUE(Scan(Tree.Root()));
    QLabel* Length = Label("LengthLabel");
    QLabel* Warning = Label("LengthWarning");
    ASSERT_EQ(Digits(Length->text()), LengthDigits(KLongestLine));
    ASSERT_FALSE(Warning->isVisible());

    Form.TypeLibEdit->setFocus();
    QTest::keyClick(Form.TypeLibEdit, Qt::Key_End);
    QTest::keyClick(Form.TypeLibEdit, Qt::Key_Z);
    // Not on every key: the count waits for the pause.
    EXPECT_EQ(Digits(Length->text()), LengthDigits(KLongestLine));
    const std::string After = LengthDigits(KLongestLine + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Digits(Length->text()) == After; }, 5000));
    EXPECT_TRUE(Warning->isVisible());

    QTest::keyClick(Form.TypeLibEdit, Qt::Key_Backspace);
    const std::string Back = LengthDigits(KLongestLine);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Digits(Length->text()) == Back; }, 5000));
    EXPECT_FALSE(Warning->isVisible());
}

// A scan that reads everything says nothing of unread folders; a scan with a warning
// speaks even when short.
TEST_F(ScanReport, ShortScanSpeaksOnlyWhenThereIsSomethingToHeed) {
    TTempTree Tree;
    MakeLineOfLength(Tree, 100);
    ASSERT_TRUE(Scan(Tree.Root()));
    EXPECT_FALSE(Label("UnreadLabel")->isVisible());
    EXPECT_FALSE(Form.ScanStatus->isVisible());

    TTempTree Long;
    MakeLineOfLength(Long, KLongestLine + 1);
    ASSERT_TRUE(Scan(Long.Root()));
    ASSERT_TRUE(Form.ScanStatus->isVisible());
    const QString Said = Form.ScanStatus->text();
    EXPECT_TRUE(Said.startsWith(QString::fromUtf8("Сканирование завершено.")));
    EXPECT_TRUE(Said.contains(Label("LengthLabel")->text())) << Said.toStdString();
    EXPECT_TRUE(Said.contains(Label("LengthWarning")->toolTip())) << Said.toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form.ScanStatus)->text(QAccessible::Name),
              Said);
}

// Folders that could not be read are marked in the list with the system's reason, and
// counted in the notice under the list: through the fault-injecting layer, a folder
// that cannot be opened and one whose reading breaks off.
TEST_F(ScanReport, UnreadFoldersAreMarkedAndCounted) {
    TFakeFileSearch Layer;
    Layer.Folder("/t/a/below");
    Layer.Folder("/t/b");
    Layer.Folder("/t/c/d");
    Layer.FailStart("/t/a");     // cannot be opened: what is below it stays unknown
    Layer.FailFetch("/t/c", 2);  // breaks off after "." and ".."
    const TFileSearchOverride Using(Layer);
    ASSERT_TRUE(Scan(NativePath("/t")));
    const QString A = FromText(NativePath("/t/a")), B = FromText(NativePath("/t/b")),
                  C = FromText(NativePath("/t/c"));
    EXPECT_EQ(Memo(), A + QString::fromUtf8("  [не удалось прочитать: fake error 3]\n") + B + '\n' +
                          C + QString::fromUtf8("  [не удалось прочитать: fake error 5]"));
    QLabel* Unread = Label("UnreadLabel");
    ASSERT_TRUE(Unread->isVisible());
    EXPECT_EQ(Unread->text(), QString::fromUtf8("Не прочитано папок: 2, см. список"));
    EXPECT_EQ(Unread->styleSheet(), QStringLiteral("color: #ff0000;"));
    // Spoken in the one announcement, though the scan was short.
    ASSERT_TRUE(Form.ScanStatus->isVisible());
    EXPECT_TRUE(Form.ScanStatus->text().startsWith(QString::fromUtf8("Сканирование завершено.")));
    EXPECT_TRUE(Form.ScanStatus->text().contains(Unread->text()));

    // One folder: its reason in the notice.
    TFakeFileSearch One;
    One.Folder("/u/a");
    One.Folder("/u/b");
    One.FailStart("/u/b");
    const TFileSearchOverride UsingOne(One);
    ASSERT_TRUE(Scan(NativePath("/u")));
    EXPECT_EQ(Unread->text(), QString::fromUtf8("Не прочитана папка: fake error 3, см. список"));

    // The typed folder itself: it has no line of its own in the list.
    TFakeFileSearch Typed;
    Typed.Folder("/w/a");
    Typed.FailStart("/w");
    const TFileSearchOverride UsingTyped(Typed);
    ASSERT_TRUE(Scan(NativePath("/w")));
    EXPECT_EQ(Memo(), "");
    EXPECT_EQ(Unread->text(), QString::fromUtf8("Не прочитана сама папка: fake error 3"));
    EXPECT_TRUE(Form.ScanStatus->text().contains(Unread->text()));

    // Nothing unreadable: no notice, and a short scan says nothing.
    TFakeFileSearch None;
    None.Folder("/v/a");
    const TFileSearchOverride UsingNone(None);
    ASSERT_TRUE(Scan(NativePath("/v")));
    EXPECT_EQ(Memo(), FromText(NativePath("/v/a")));
    EXPECT_FALSE(Unread->isVisible());
    EXPECT_FALSE(Form.ScanStatus->isVisible());
}

#ifndef _WIN32
// This test binary's own path ("/proc/self/exe" would name whatever program reads it).
std::string ThisProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// A folder of another user, scanned by an ordinary user. The tests run as root here, who
// passes every permission: the binary then runs this case again as the user nobody, on a
// tree made for it.
TEST_F(ScanReport, FolderAnOrdinaryUserCannotReadIsMarked) {
    const char* const Given = std::getenv("VARNEL_UNREADABLE_TREE");
    TTempTree Tree;
    const std::string Root = Given ? std::string(Given) : Tree.Root();
    if (!Given) {
        Tree.Folder("top/locked/inner");
        Tree.Folder("top/open");
        ASSERT_EQ(::chmod(Tree.Path("top/locked").c_str(), 0), 0);
    }
    if (!Given && ::geteuid() == 0) {
        ::setenv("VARNEL_UNREADABLE_TREE", Root.c_str(), 1);
        const TProgramRun Run =
            RunProgram("/usr/bin/setpriv",
                       {"--reuid=65534", "--regid=65534", "--clear-groups", ThisProgram(),
                        "--gtest_filter=ScanReport.FolderAnOrdinaryUserCannotReadIsMarked"});
        ::unsetenv("VARNEL_UNREADABLE_TREE");
        ::chmod(Tree.Path("top/locked").c_str(), 0755);
        EXPECT_EQ(Run.Exit, 0) << Run.Out << Run.Err;
        EXPECT_NE(Run.Out.find("[  PASSED  ] 1 test"), std::string::npos) << Run.Out;
        return;
    }
    ASSERT_NE(::geteuid(), 0u);
    ASSERT_TRUE(Scan(Root + "/top"));
    if (!Given) ::chmod(Tree.Path("top/locked").c_str(), 0755);
    QStringList Lines = Memo().split('\n');
    Lines.sort();
    EXPECT_EQ(Lines,
              (QStringList{FromText(Root + "/top/locked") +
                               QString::fromUtf8("  [не удалось прочитать: Permission denied]"),
                           FromText(Root + "/top/open")}));
    EXPECT_EQ(Label("UnreadLabel")->text(),
              QString::fromUtf8("Не прочитана папка: Permission denied, см. список"));
}

struct TOddName {
    const char* Title;
    const char* Name;
    const char* Shown;  // what the list shows after the root and its delimiter
    bool InLine;        // the folder's path is in the line as it is
};

void PrintTo(const TOddName& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class OddNames : public ScanReport, public ::testing::WithParamInterface<TOddName> {};

// A folder whose entry would name another folder for a reader that parts the line at ';',
// trims each entry and expands $(NAME) stays out of the line; the list shows it on its
// one line, odd characters escaped, with why. Names that survive go in as they are.
TEST_P(OddNames, ListAndLine) {
    const TOddName& Case = GetParam();
    TTempTree Tree;
    Tree.Folder(Case.Name);
    ASSERT_TRUE(Scan(Tree.Root()));
    EXPECT_EQ(Memo(), FromText(Tree.Root() + "/") + QString::fromUtf8(Case.Shown));
    EXPECT_EQ(LibraryLine(), Case.InLine ? FromText(Tree.Root() + "/" + Case.Name + ";") : "");
}

INSTANTIATE_TEST_SUITE_P(
    Linux, OddNames,
    ::testing::Values(
        TOddName{"Semicolon", "a;b", "a;b  [«;» в имени разделил бы строку: в строку не вошла]",
                 false},
        TOddName{"BlankAtEnd", "end ",
                 "end\\x20  [пробел в начале или в конце пути: в строку не вошла]", false},
        TOddName{"BlankAtStartOfName", " lead", " lead", true},
        TOddName{"Tab", "a\tb", "a\\x09b  [управляющий знак в имени: в строку не вошла]", false},
        TOddName{"LineBreak", "x\ny", "x\\x0Ay  [управляющий знак в имени: в строку не вошла]",
                 false},
        TOddName{"Variable", "$(X)",
                 "$(X)  [«$(» в имени прочтётся как переменная: в строку не вошла]", false},
        TOddName{"Cyrillic", "Папка", "Папка", true}, TOddName{"Blank", "a b", "a b", true},
        TOddName{"Dot", "a.b", "a.b", true}, TOddName{"Dots", "...", "...", true}),
    [](const ::testing::TestParamInfo<TOddName>& Info) { return Info.param.Title; });
#endif

// With the options on, the scan keeps only folders holding a unit and writes the prefix
// in the typed folder's place; the length is shown for the line and for the build, and
// an edit is followed for both.
TEST_F(ScanReport, OptionsReachTheScanAndTheLength) {
    TTempTree Tree;
    Tree.File("src/Unit1.pas");
    Tree.File("src/inner/Defs.INC");
    Tree.File("doc/readme.txt");
    Tree.Folder("doc/pictures");
    ASSERT_TRUE(ChooseOptions(true, "$(ACME)"));
    ASSERT_TRUE(Scan(Tree.Root()));
    const std::string D(1, PathDelim);
    EXPECT_EQ(Memo(), FromText(Tree.Path("src/inner") + "\n" + Tree.Path("src")));
    const std::string Line = "$(ACME)" + D + "src" + D + "inner;$(ACME)" + D + "src;";
    EXPECT_EQ(LibraryLine(), FromText(Line));
    const std::string Build = Tree.Path("src/inner") + ";" + Tree.Path("src") + ";";
    QLabel* Length = Label("LengthLabel");
    EXPECT_EQ(Digits(Length->text()), LengthDigits(Line.size(), Build.size(), Build.size()));

    // One more entry with the prefix: the build sees the typed folder there too.
    Form.TypeLibEdit->setFocus();
    QTest::keyClick(Form.TypeLibEdit, Qt::Key_End);
    QTest::keyClicks(Form.TypeLibEdit, FromText("$(ACME)" + D + "z;"));
    const std::string BuildAfter = Build + Tree.Root() + D + "z;";
    const std::string Expected =
        LengthDigits(Line.size() + 10, BuildAfter.size(), BuildAfter.size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Digits(Length->text()) == Expected; }, 5000))
        << Length->text().toStdString();

    // Options off again: every folder, the real paths, one length.
    ASSERT_TRUE(ChooseOptions(false, ""));
    ASSERT_TRUE(Scan(Tree.Root()));
    EXPECT_EQ(Memo().split('\n').size(), 4);
    const std::size_t Plain = LibraryLine().toUtf8().size();
    EXPECT_EQ(Digits(Length->text()), LengthDigits(Plain));
}

// A line of hundreds of thousands of characters, edited after a scan with a prefix, is
// counted for the build whole: entries on both sides of every piece the window converts
// at a time, one entry longer than such a piece, letters of two bytes, the typed
// folder's own entry last without a ';', and an unpaired surrogate.
TEST_F(ScanReport, ALongEditedLineIsCountedForTheBuildWhole) {
    TTempTree Tree;
    Tree.Folder("a");
    ASSERT_TRUE(ChooseOptions(false, "$(ACME)"));
    ASSERT_TRUE(Scan(Tree.Root()));
    const QString D{QChar(PathDelim)};
    const QString Root = FromText(Tree.Root()) + D;  // what the prefix stands for
    QString Line;
    QString Build;
    for (int I = 0; Line.size() < 300'000; ++I) {
        const QString Rest = QString::fromUtf8("Папка%1").arg(I);
        Line += "$(ACME)" + D + Rest + ';';
        Build += Root + Rest + ';';
    }
    const QString Long(100'000, QChar('x'));
    Line += "$(ACME)" + D + Long + ";other;" + QChar(0xD800) + ";$(ACME)";
    Build += Root + Long + ";other;" + QChar(0xD800) + ";" + FromText(Tree.Root());
    Form.TypeLibEdit->setText(Line);
    QLabel* Length = Label("LengthLabel");
    // The lone surrogate is one replacement character for the build: one code unit, the
    // three bytes of U+FFFD.
    QString Replaced = Build;
    Replaced.replace(QChar(0xD800), QChar(0xFFFD));
    const std::string Expected =
        std::to_string(Line.size()) +
        std::to_string(ExpectedCommand(static_cast<std::size_t>(Build.size()),
                                       static_cast<std::size_t>(Replaced.toUtf8().size())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Digits(Length->text()) == Expected; }, 5000))
        << Length->text().toStdString() << " / " << Expected;
}

// With a library path in use the line is that path as it stands, then the scanned folders
// it does not name yet; the notice under the list says how many were there already,
// which of its entries names no folder and which macro is not known, and the length
// counts the whole line.
TEST_F(ScanReport, ThePathInUseGoesFirstAndIsNotRepeated) {
    TTempTree Tree;
    Tree.Folder("lib/inner");
    Tree.Folder("src");
    // lib written another way that names the same folder.
#ifdef _WIN32
    std::string Same = Tree.Path("LIB") + "\\";
#else
    const std::string Same = Tree.Path("./lib") + "/";
#endif
    const std::string InUse =
        Same + ";" + Tree.Path("gone") + ";$(VARNEL_NOWHERE)" + std::string(1, PathDelim) + "x";
    ASSERT_TRUE(ChoosePathInUse(InUse));
    ASSERT_TRUE(Scan(Tree.Root()));
    const QString Line = LibraryLine();
    ASSERT_TRUE(Line.startsWith(FromText(InUse + ";"))) << Line.toStdString();
    QStringList Added =
        Line.mid(static_cast<qsizetype>(FromText(InUse).size()) + 1).split(';', Qt::SkipEmptyParts);
    Added.sort();
    EXPECT_EQ(Added, QStringList({FromText(Tree.Path("lib/inner")), FromText(Tree.Path("src"))}));
    // Every folder is still listed, the one in the path in use marked so.
    const QStringList Listed = Memo().split('\n');
    EXPECT_EQ(Listed.size(), 3);
    EXPECT_TRUE(Listed.contains(FromText(Tree.Path("lib")) +
                                QString::fromUtf8("  [уже в пути среды: в строку не добавлена]")))
        << Memo().toStdString();
    EXPECT_TRUE(Listed.contains(FromText(Tree.Path("src")))) << Memo().toStdString();
    const QString Notice = Label("UnreadLabel")->accessibleName();
    EXPECT_TRUE(Notice.contains(QString::fromUtf8("Уже в пути среды, не добавлено папок: 1")))
        << Notice.toStdString();
    EXPECT_TRUE(Notice.contains(
        QString::fromUtf8("Нет таких папок в пути среды: 1 (%1)").arg(FromText(Tree.Path("gone")))))
        << Notice.toStdString();
    EXPECT_TRUE(Notice.contains(
        QString::fromUtf8("Неизвестные макросы, посчитаны как написаны: $(VARNEL_NOWHERE)")))
        << Notice.toStdString();
    // The screen reader hears it with the end of the scan.
    EXPECT_TRUE(Form.ScanStatus->text().contains(Notice)) << Form.ScanStatus->text().toStdString();
    const std::size_t Units = static_cast<std::size_t>(Line.size());
    EXPECT_EQ(Digits(Label("LengthLabel")->text()),
              LengthDigits(Units, Units, static_cast<std::size_t>(Line.toUtf8().size())));
}

// With masks on, a unit that stands in two folders of the line is counted, with the
// folder the compiler takes it from: the first in the line.
TEST_F(ScanReport, UnitsFoundTwiceAreCounted) {
    TTempTree Tree;
    Tree.File("Lib/Sub/Json.pas");
    Tree.File("Lib/Sub/Json.dcu");
    Tree.File("Lib/json.dcu");
    Tree.File("Lib/Other.pas");
    ASSERT_TRUE(ChooseOptions(true, ""));
    ASSERT_TRUE(Scan(Tree.Root()));
    ASSERT_EQ(LibraryLine(), FromText(Tree.Path("Lib/Sub") + ";" + Tree.Path("Lib") + ";"));
    const QString Notice = Label("UnreadLabel")->accessibleName();
#ifdef _WIN32
    const bool Twice = true;  // json.dcu is Json's unit there
#else
    const bool Twice = false;  // and another's here
#endif
    EXPECT_EQ(
        Notice.contains(QString::fromUtf8("Модулей в двух папках и более: 1 (Json берётся из %1)")
                            .arg(FromText(Tree.Path("Lib/Sub")))),
        Twice)
        << Notice.toStdString();
    Tree.File("Lib/Json.pas");
    ASSERT_TRUE(Scan(Tree.Root()));
    // The list says it beside the folder the compiler takes the unit from.
    EXPECT_EQ(Memo(), FromText(Tree.Path("Lib/Sub")) +
                          QString::fromUtf8("  [модули есть и в папках дальше по строке, берутся "
                                            "отсюда: Json]\n") +
                          FromText(Tree.Path("Lib")));
    EXPECT_TRUE(
        Label("UnreadLabel")
            ->accessibleName()
            .contains(QString::fromUtf8("Модулей в двух папках и более: 1 (Json берётся из %1)")
                          .arg(FromText(Tree.Path("Lib/Sub")))))
        << Label("UnreadLabel")->accessibleName().toStdString();
}

}  // namespace
