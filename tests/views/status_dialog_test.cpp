// The status dialog's window over its model: what a click does, and what a read-only dialog refuses.
#include <gmock/gmock.h>

#include <QTest>
#include <QtWidgets>

#include "editor/status/status_model.h"
#include "kernel/catalogue/enumeration_table.h"
#include "kernel/setup/editor_kernel.h"
#include "platform/status_bits.h"
#include "records/client/status_words.h"
#include "support/editor/preparer.h"
#include "views/status/status_dialog.h"

namespace korvan::test {
namespace {

// Holds a saved client and the model that a dialog is shown over. Show builds both anew from the
// stored data, so whatever a test wants the dialog to display must be stored before that call.
class StatusDialog : public testing::Test {
protected:
    StatusDialog() {
        client = pat.NewClient();
        EXPECT_TRUE(pat.Save());
        CFamMemAllData& member = *pat.doc.GetFamGrp().GetMemberById(client);
        Bytes calc(160, 0);  // with print destinations
        // Written and committed here, before any model reads the client's status.
        member.WriteRec(rec::CalcResults, 0, calc);
        EXPECT_EQ(pat.doc.GetFamGrp().Commit(), FlatError::None);
    }

    // Shown, but not run: the test works it.
    std::unique_ptr<CStatusDlg> Show(bool editable, bool countTags = false) {
        CFamMemAllData& member = *pat.doc.GetFamGrp().GetMemberById(client);
        // The model is kept in the fixture because the dialog works on it and must not outlive it.
        // A dialog is local to its test, so it goes first; a second call of Show replaces the
        // model, and a dialog from the first must be gone by then.
        model = std::make_unique<StatusModel>(
            StatusModel::Context{pat.doc.kernel(), pat.doc.GetFamGrp(), member, editable, false},
            StatusModel::Presenter{});
        // The stored status is loaded first, and the progress keywords and the fixed fields are
        // applied to it afterwards.
        EXPECT_TRUE(model->ReadStatusFromDataBases(true));
        model->SetStatusInfoFromProgressKws();
        model->SetStatusInfoFromFixedFields();
        if (countTags)
            model->DoModal();  // without a presenter it only counts the tags
        auto dialog = std::make_unique<CStatusDlg>(DialogContext{.language = Language::English}, *model);
        // Mouse clicks from QTest need a visible widget, so the dialog is shown even though its
        // own event loop is not run.
        dialog->show();
        return dialog;
    }

    // The label is compared whole, with the & that marks its shortcut key. A box that is not found
    // throws, which GoogleTest reports as a failure of the test at hand.
    static QCheckBox& Check(QWidget& dialog, const QString& label) {
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            if (box->text() == label)
                return *box;
        throw std::runtime_error("no such check box");
    }
    // A combo box has no caption of its own, so the list is found by its accessible name, here the
    // English one.
    static QString FederalCopy(QWidget& dialog) {
        for (const QComboBox* list : dialog.findChildren<QComboBox*>())
            if (list->accessibleName() == "Federal copy (CRA)")
                return list->currentText();
        throw std::runtime_error("no list of the federal copy");
    }

    Preparer pat;
    int client = 0;
    std::unique_ptr<StatusModel> model;
};

TEST_F(StatusDialog, TickingTheFederalPrintStepShowsTodayAndThePrintedCopy) {
    const std::unique_ptr<CStatusDlg> dialog = Show(true);
    EXPECT_EQ(FederalCopy(*dialog), "To print");
    QCheckBox& printed = Check(*dialog, "&Federal return printed");
    // Clicks four pixels from the left edge at half height, on the box itself. The widget can be
    // wider than its label, and a click in the middle could then miss both.
    QTest::mouseClick(&printed, Qt::LeftButton, {}, QPoint(4, printed.height() / 2));
    EXPECT_TRUE(printed.isChecked());
    // The tick must reach the model too, not just the check box.
    EXPECT_TRUE(model->item(3).ticked);
    const QList<QLineEdit*> dates = dialog->findChildren<QLineEdit*>();
    // Looks through the line edits for the date, day first, without saying which row it belongs
    // to.
    EXPECT_TRUE(std::ranges::any_of(dates, [](QLineEdit* date) { return date->text() == "15-03-2026"; }));
    EXPECT_EQ(FederalCopy(*dialog), "Printed");
    // A beep would mean that the change was refused.
    EXPECT_EQ(pat.office.host.beeps, 0);
}

// Read only, nothing looks as if it could be changed, and a click changes nothing.
TEST_F(StatusDialog, OpenedReadOnlyOffersNothingToChange) {
    const std::unique_ptr<CStatusDlg> dialog = Show(false);
    for (const QCheckBox* box : dialog->findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();
    for (const QComboBox* list : dialog->findChildren<QComboBox*>())
        EXPECT_FALSE(list->isEnabled()) << list->accessibleName().toStdString();
    for (const QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
        // Either state keeps the user from typing, so both are accepted.
        EXPECT_TRUE(!line->isEnabled() || line->isReadOnly());
        // The field's background must match the window's, so that it does not look like one to
        // type in.
        EXPECT_EQ(line->palette().color(QPalette::Base), line->palette().color(QPalette::Window))
            << line->placeholderText().toStdString();
    }

    QCheckBox& printed = Check(*dialog, "&Federal return printed");
    // The same click as in the test that ticks this step, so the outcome differs only because the
    // dialog is read only.
    QTest::mouseClick(&printed, Qt::LeftButton, {}, QPoint(4, printed.height() / 2));
    EXPECT_FALSE(printed.isChecked());
    EXPECT_FALSE(model->item(3).ticked);
    EXPECT_EQ(FederalCopy(*dialog), "To print");
    // Asked without a name, findChild gives the first label it meets, which is the title line.
    EXPECT_THAT(dialog->findChild<QLabel*>()->text().toStdString(), testing::HasSubstr("(Read only)"));
}

// The title line ends with the status command's picture. Each kind of review tag has a row: its picture
// greyed while there are none, its text always legible.
TEST_F(StatusDialog, PicturesShowTheCommandAndGreyOnlyForKindsWithoutTags) {
    const ReviewTagInfo info{.clientId = client, .familyId = pat.doc.GetCurrentFileId(), .taxYear = 2025};
    // The tag has to be stored before the dialog is shown, because the tags are counted while Show
    // runs.
    ASSERT_TRUE(pat.office.context.review->ReviewTags_Add(info, {ReviewTagKind::ToDo, "Check the slip"}));
    const std::unique_ptr<CStatusDlg> shown = Show(true, true);
    // Looking up a text that no label has gives false, so the checks below fail for a missing
    // label as well as for a greyed one.
    std::map<QString, bool> texts;  // text, enabled
    std::vector<bool> pictures;
    for (const QLabel* label : shown->findChildren<QLabel*>()) {
        // A label with a pixmap is a picture, and the others are told apart by their text.
        if (!label->pixmap().isNull())
            pictures.push_back(label->isEnabled());
        else
            texts[label->text()] = label->isEnabled();
    }
    // The first picture is the title's and the second belongs to the kind that has a tag. The four
    // kinds without tags are grey. The order is that in which the labels were added to the dialog.
    EXPECT_THAT(pictures, testing::ElementsAre(true, true, false, false, false, false));
    EXPECT_TRUE(texts["1 review tag to do"]);
    EXPECT_TRUE(texts["no review tags done"]);
}

TEST(FrenchStatusDialog, NamesACorporationsPrintDestinationsInFrench) {
    Preparer pat({.type = ReturnType::T2, .language = Language::French});
    const int client = pat.NewClient("Boulangerie");
    ASSERT_TRUE(pat.Save());
    CFamMemAllData& member = *pat.doc.GetFamGrp().GetMemberById(client);
    member.WriteRec(rec::CalcResults, 0, Bytes(160, 0));
    StatusModel model({pat.doc.kernel(), pat.doc.GetFamGrp(), member, true, false}, {});
    ASSERT_TRUE(model.ReadStatusFromDataBases(true));
    model.SetStatusInfoFromProgressKws();
    model.SetStatusInfoFromFixedFields();
    // The dialog is never shown, as its lists have their names once it is constructed.
    const CStatusDlg dialog(DialogContext{.language = Language::French}, model);

    QStringList names;
    for (const QComboBox* list : dialog.findChildren<QComboBox*>())
        names << list->accessibleName();
    // Other lists may be there too; these three must be among them.
    EXPECT_THAT(names,
                testing::IsSupersetOf({"Copie fédérale (ARC)", "Autres juridictions", "Revenu Alberta"}));
    EXPECT_FALSE(names.contains("Alberta Revenue"));
}

// A step's check box reads as its code reads in the progress list, in every return type and language, and the
// client list names a return's state as its step reads.
TEST(StatusDialogSteps, AreNamedAsTheProgressListNamesTheirCodes) {
    // The enumeration in which the progress list's texts are looked up by code.
    constexpr int kProgress = 12502;
    // Items numbered from here on have a check box, but their labels are not compared with the
    // progress list: 99 would be, 100 is not.
    constexpr int kFirstLock = 100;
    for (const ReturnType type : {ReturnType::T1, ReturnType::T2, ReturnType::T3, ReturnType::T5013}) {
        for (const Language language : {Language::English, Language::French}) {
            // Puts the type's number and a 1 for French or a 0 for English side by side in each
            // failure message.
            SCOPED_TRACE(testing::Message() << static_cast<int>(type) << (language == Language::French));
            Preparer pat({.type = type, .language = language});
            const int client = pat.NewClient();
            ASSERT_TRUE(pat.Save());
            CFamMemAllData& member = *pat.doc.GetFamGrp().GetMemberById(client);
            StatusModel model({pat.doc.kernel(), pat.doc.GetFamGrp(), member, true, false}, {});
            ASSERT_TRUE(model.ReadStatusFromDataBases(true));
            const CStatusDlg dialog(DialogContext{.language = language}, model);

            // An unknown code is reported as a failure but does not end the test. The text is
            // converted to UTF-8 so that French accents compare equal.
            const auto listName = [&](int code) {
                const CodeText listed = pat.doc.kernel().enumerations().EnumCodeToText(kProgress, code);
                EXPECT_TRUE(listed.found) << code;
                return QString::fromStdString(AnsiToUtf8(listed.text));
            };
            QStringList labels;
            for (const ProgressItem* item : model.shownItems()) {
                const QString label =
                    QString::fromUtf8(ProgressItemLabel(type, item->number).utf8(language)).remove('&');
                ASSERT_FALSE(label.isEmpty()) << item->number;
                labels << label;
                // The label was added above, so these items still count in the comparison of the
                // check boxes at the end.
                if (item->number >= kFirstLock)
                    continue;
                EXPECT_EQ(label.toStdString(), listName(item->number).toStdString()) << item->number;
            }
            // An accepted electronic filing is a step of the return too.
            for (int row = 0; row < kEfileRows; ++row) {
                const EfileRow& efile = model.efileRow(row);
                if (efile.listed) {
                    // For an item 7 the text "Code 7" would only repeat the number, so it does not
                    // pass as a name.
                    EXPECT_NE(listName(efile.item), QString("Code %1").arg(efile.item));
                }
            }
            // The client list names the state that a step leaves as the step reads.
            const Messenger& messenger = pat.doc.kernel().messenger();
            for (const ProgressItem* item : model.shownItems()) {
                if (item->word != StatusWordOf::Year)
                    continue;
                StatusWord year = 0;
                // Just this step's bit is set and the other status word is 0, so the state found
                // is the one that this step alone leads to.
                SetStatusBit(year, item->bit);
                const ClientState reached = StatusFromBits(0, year).first;
                if (reached == ClientState::NotStarted)
                    continue;  // a step that the list does not tell
                const QString state = QString::fromStdString(
                    AnsiToUtf8(messenger.GetClientStatusText(static_cast<int>(reached), 0)));
                // The state's text need only occur within the step's name, in capitals or not,
                // since a step may be worded at greater length.
                EXPECT_TRUE(listName(item->number).contains(state, Qt::CaseInsensitive))
                    << item->number << ": " << state.toStdString();
            }
            QStringList boxes;
            for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
                boxes << box->text().remove('&');
            // Both lists are sorted, so the order of the boxes is not tested, but a missing, extra
            // or repeated one is.
            labels.sort();
            boxes.sort();
            EXPECT_EQ(boxes, labels);
        }
    }
}

}  // namespace
}  // namespace korvan::test
