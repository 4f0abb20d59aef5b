/*
 * Asks what a new plan should be copied from and which plans to delete, and reports when a client
 * has none. Each DocumentWindows method builds its dialog as a temporary or local, runs it and
 * returns what was gathered; nothing is copied or deleted here. While a dialog is open, toggled
 * handlers store the choices in members, and Ask reads them once Run has returned. An empty
 * optional means that the user did not accept.
 */
#include <QtWidgets>

#include "views/dialogs/dialog.h"
#include "views/dialogs/document_windows.h"

namespace korvan {
namespace {

constexpr Phrase kDeleteTitle{"Delete plans", "Supprimer des plans"};

QString PlanLabel(int plan) {
    // Plans count from 1: plan 1 gives 'A' + 1 - 1, "Plan &A", and plan 3 gives "Plan &C". The
    // ampersand makes the letter the button's shortcut.
    return QString("Plan &") + QChar('A' + plan - 1);
}

// Three to a row.
void PlacePlan(QGridLayout& grid, int plan, QWidget* button) {
    // Plan 5 goes to row (5 - 1) / 3 = 1 and column (5 - 1) % 3 = 1, in the middle of the second
    // row.
    grid.addWidget(button, (plan - 1) / 3, (plan - 1) % 3);
}

class CPlanToCopyDlg final : public Dialog {
public:
    CPlanToCopyDlg(const DialogContext& context, const PlanSources& offered)
        : Dialog(context, {"New plan", "Nouveau plan"}) {
        using enum PlanSource::Kind;
        AddText(Text({"This plan is empty. Start it with a copy of:",
                      "Ce plan est vide. Le commencer avec une copie de :"}));
        Offer(AddRadioButton({"&Nothing", "&Rien"}, true), {Nothing});
        Offer(AddRadioButton({"&Last year's return", "La déclaration de l'année &précédente"}),
              {PreviousYear}, offered.previousYear);
        Offer(AddRadioButton({"&This year's return", "La déclaration de l'année c&ourante"}), {Return},
              offered.thisYear);
        Offer(AddRadioButton({"Ne&xt year's return", "La déclaration de l'année &suivante"}), {NextYear},
              offered.nextYear);
        auto* grid = new QGridLayout;
        // The grid joins the body while still empty; Qt then gives each button added to it a
        // parent, which owns and deletes it.
        body().addLayout(grid);
        for (int plan = 1; plan <= kLastPlan; ++plan) {
            auto* button = new QRadioButton(PlanLabel(plan));
            PlacePlan(*grid, plan, button);
            // The table is indexed by the plan number itself, so plan 3 reads plans[3] and slot 0
            // is not consulted. A plan that is not offered keeps its place in the grid, greyed
            // out.
            Offer(button, {Plan, plan}, offered.plans[static_cast<std::size_t>(plan)]);
        }
        AddOkCancel();
        AddHelp(236);
    }

    std::optional<PlanSource> Ask() { return Run() == Accepted ? std::optional(source_) : std::nullopt; }

private:
    void Offer(QRadioButton* button, PlanSource source, bool enabled = true) {
        button->setEnabled(enabled);
        // Moving the choice toggles two buttons, one off and one on. The handler ignores the one
        // going off, which could otherwise overwrite the new choice. The source is captured by
        // value because the parameter is gone once Offer returns. Until a button is toggled,
        // source_ keeps its default.
        connect(button, &QRadioButton::toggled, this, [this, source](bool on) {
            if (on)
                source_ = source;
        });
    }

    PlanSource source_;
};

class CPlanToDeleteDlg final : public Dialog {
public:
    CPlanToDeleteDlg(const DialogContext& context, PlanSet present, bool offerWholeFamily)
        : Dialog(context, kDeleteTitle), present_(present) {
        AddText(Text({"Plans to delete:", "Plans à supprimer :"}));
        auto* grid = new QGridLayout;
        body().addLayout(grid);
        for (int plan = 1; plan <= kLastPlan; ++plan) {
            // The bit number is the plan number, so Plan A is bit 1 and bit 0 stays clear in
            // ticked_. present_ and the returned set follow the same numbering.
            const auto bit = static_cast<std::size_t>(plan);
            auto* box = new QCheckBox(PlanLabel(plan));
            box->setEnabled(present[bit]);
            PlacePlan(*grid, plan, box);
            connect(box, &QCheckBox::toggled, this, [this, bit](bool on) { ticked_[bit] = on; });
        }
        // Ticking this box leaves the plan boxes as they are; it overrides them when Ask builds
        // the answer.
        all_ = AddCheckBox({"All &plans", "&Tous les plans"});
        body().addSpacing(8);
        // No pointer is kept, since wholeFamily_ alone tells which of the two was chosen.
        AddRadioButton({"For &this client only", "Pour ce client &seulement"}, true);
        wholeFamily_ =
            AddRadioButton({"For every &member of the family", "Pour tous les &membres de la famille"});
        wholeFamily_->setEnabled(offerWholeFamily);
        AddOkCancel();
        AddHelp(237);
    }

    std::optional<PlanDeletion> Ask() {
        if (Run() != Accepted)
            return std::nullopt;
        // With plans 1 and 3 present, "All plans" yields bits 1 and 3 whatever else is ticked.
        // Accepting with nothing ticked yields an empty set, which differs from the empty optional
        // of a cancelled dialog.
        return PlanDeletion{all_->isChecked() ? present_ : ticked_, wholeFamily_->isChecked()};
    }

private:
    PlanSet present_;
    PlanSet ticked_;
    QCheckBox* all_;
    QRadioButton* wholeFamily_;
};

}  // namespace

std::optional<PlanSource> DocumentWindows::ChoosePlanToCopy(const PlanSources& offered) {
    return CPlanToCopyDlg(context_, offered).Ask();
}

std::optional<PlanDeletion> DocumentWindows::ChoosePlansToDelete(PlanSet present, bool offerWholeFamily) {
    return CPlanToDeleteDlg(context_, present, offerWholeFamily).Ask();
}

void DocumentWindows::ShowNoPlansToDelete() {
    Dialog dialog(context_, kDeleteTitle);
    dialog.AddMessage(Dialog::Sign::Information, dialog.Text({"This client has no plans to delete.",
                                                              "Ce client n'a aucun plan à supprimer."}));
    dialog.AddOk();
    dialog.Run();
}

}  // namespace korvan
