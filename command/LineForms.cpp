/*
 * Writes a scan's entries as the text one chosen tool reads. WriteLineForm first parts the entries
 * by FormFault into those the form can hold and those it reports as kept out, then joins the held
 * ones or gives each its own option lines. One table of forms and names serves the listing and
 * both name lookups, so their order and spelling are set in one place.
 */
#include "LineForms.h"

#include <array>
#include <optional>

#include "AsciiCase.h"
#include "FormEscapes.h"
#include "JsonForm.h"

namespace {

struct TNamedForm {
    TLineForm Form;
    std::string_view Name;
};

// The array size must match the rows: a row too few would leave a last element of TLineForm::Line
// with an empty name, which an empty Name would then match.
constexpr std::array<TNamedForm, 7> KForms = {{{TLineForm::Line, "line"},
                                               {TLineForm::Dcc, "dcc"},
                                               {TLineForm::Dproj, "dproj"},
                                               {TLineForm::Lazarus, "lazarus"},
                                               {TLineForm::Fpc, "fpc"},
                                               {TLineForm::Gcc, "gcc"},
                                               {TLineForm::Json, "json"}}};

// Forms other than dcc and fpc refuse nothing here. The first fault met is the one told: an fpc
// entry with both a double quote and '*' gives LinkerQuote.
std::optional<TFormFault> FormFault(TLineForm Form, std::string_view Entry) {
    if (Form == TLineForm::Dcc && Entry.find('"') != std::string_view::npos)
        return TFormFault::Quote;
    if (Form == TLineForm::Fpc) {
        if (Entry.find('"') != std::string_view::npos) return TFormFault::LinkerQuote;
        if (HoldsIgnoringAsciiCase(Entry, "$FPC")) return TFormFault::FpcMacro;
        if (Entry.find('*') != std::string_view::npos) return TFormFault::Wildcard;
    }
    return std::nullopt;
}

// The entries the form can hold, each with the text before and after it, one per line;
// each of Options gives the lines again with its own text in front.
void WriteOptionLines(TFormText& Written, std::string_view Before, std::string_view After,
                      const std::vector<const TFormEntry*>& Entries,
                      std::initializer_list<std::string_view> Options) {
    for (const std::string_view Option : Options)
        for (const TFormEntry* Entry : Entries) {
            Written.Text.append(Option).append(Before);
            Written.Text.append(Entry->Text).append(After).push_back('\n');
        }
}

std::string JoinedEntries(const std::vector<const TFormEntry*>& Entries, bool FinalSemicolon) {
    std::string Joined;
    for (std::size_t I = 0; I < Entries.size(); ++I) {
        if (I > 0) Joined += ';';
        Joined += Entries[I]->Text;
    }
    // Entries "a" and "b" give "a;b;", or "a;b" without the final semicolon; no entries give an
    // empty text, not a lone ';'.
    if (FinalSemicolon && !Entries.empty()) Joined += ';';
    return Joined;
}

}  // namespace

// Filled from the table on the first call and kept, so the returned reference stays valid.
const std::vector<TLineForm>& LineForms() {
    static const std::vector<TLineForm> Forms = [] {
        std::vector<TLineForm> All;
        for (const TNamedForm& Named : KForms) All.push_back(Named.Form);
        return All;
    }();
    return Forms;
}

std::string_view LineFormName(TLineForm Form) {
    for (const TNamedForm& Named : KForms)
        if (Named.Form == Form) return Named.Name;
    return "line";
}

// Names match exactly, case included; Form keeps its value when none does.
bool LineFormByName(std::string_view Name, TLineForm& Form) {
    for (const TNamedForm& Named : KForms)
        if (Named.Name == Name) {
            Form = Named.Form;
            return true;
        }
    return false;
}

TFormText WriteLineForm(TLineForm Form, const std::vector<TFormFolder>& Folders,
                        const TFormEntries& Entries) {
    TFormText Written;
    // Points into Entries instead of copying the texts, so Entries must stay unchanged until the
    // form is written.
    std::vector<const TFormEntry*> Held;
    Held.reserve(Entries.Entries.size());
    for (std::size_t Index = 0; Index < Entries.Entries.size(); ++Index) {
        const TFormEntry& Entry = Entries.Entries[Index];
        if (const auto Fault = FormFault(Form, Entry.Text))
            Written.KeptOut.push_back({Index, Entry.Folder, *Fault});
        else
            Held.push_back(&Entry);
    }
    switch (Form) {
        case TLineForm::Line:
            Written.Text = JoinedEntries(Held, true) + '\n';
            break;
        case TLineForm::Dcc:
            WriteOptionLines(Written, "\"", "\"", Held, {"-U", "-I", "-R", "-O"});
            break;
        case TLineForm::Dproj:
            // The MSBuild escaping goes on first because a reader undoes the XML layer first. The
            // inherited "$(DCC_UnitSearchPath)" is added outside both, so that MSBuild still
            // expands it, and the final ';' of the joined entries parts it from the last folder.
            Written.Text =
                "<PropertyGroup Condition=\"'$(Base)'!=''\">\n"
                "    <DCC_UnitSearchPath>" +
                XmlEscaped(MsBuildEscaped(JoinedEntries(Held, true))) +
                "$(DCC_UnitSearchPath)</DCC_UnitSearchPath>\n"
                "</PropertyGroup>\n";
            break;
        case TLineForm::Lazarus:
            Written.Text =
                "<OtherUnitFiles Value=\"" + XmlEscaped(JoinedEntries(Held, false)) + "\"/>\n";
            break;
        case TLineForm::Fpc:
            WriteOptionLines(Written, "", "", Held, {"-Fu", "-Fi"});
            break;
        case TLineForm::Gcc:
            for (const TFormEntry* Entry : Held)
                Written.Text.append("-I").append(ResponseFileQuoted(Entry->Text)).push_back('\n');
            break;
        case TLineForm::Json:
            // Takes all of Entries, not just Held; since FormFault refuses nothing for this form,
            // the joined line holds the same entries.
            Written.Text = JsonDocument(Folders, Entries, JoinedEntries(Held, true));
            break;
    }
    return Written;
}
