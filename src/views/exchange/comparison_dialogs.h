// The dialogs in which the preparer says whose data is to appear beside the return.
#pragma once

#include "exchange/comparison/comparison_choice.h"
#include "views/dialogs/dialog.h"

class QButtonGroup;
class QLineEdit;
class QListWidget;

namespace korvan {

class CRhsOtherDlg final : public Dialog {
public:
    CRhsOtherDlg(const DialogContext& context, const OtherClientChoice& preset);

    OtherClientChoice choice() const;
    void accept() override;

private:
    QLineEdit* number_;
    QButtonGroup* plan_;
    QButtonGroup* year_;
};

// Lists templates, or the members of a transfer file.
class CRHSTemplateDlg final : public Dialog {
public:
    static constexpr int kMostLines = 100;

    CRHSTemplateDlg(const DialogContext& context, SourceList list);

    // False when the list is full.
    bool AddLine(std::string_view text);
    int selectedLine() const;

private:
    QListWidget* lines_;
};

// Whether to fetch data again or use what is stored.
class DataSourceDlg : public Dialog {
public:
    DataSource source() const;

protected:
    struct Texts {
        Phrase title;
        Phrase question;
        Phrase fetch;
        Phrase stored;
    };
    DataSourceDlg(const DialogContext& context, const Texts& texts, DataSource preset, int helpTopic);

private:
    QRadioButton* stored_;
};

class CRHSWebDataDlg final : public DataSourceDlg {
public:
    CRHSWebDataDlg(const DialogContext& context, ReturnType type, DataSource preset);
};

class CRHSCraDownloadOrPreviousDlg final : public DataSourceDlg {
public:
    CRHSCraDownloadOrPreviousDlg(const DialogContext& context, ReturnType type,
                                 DataSource preset = DataSource::Stored);
};

class CRHSMrqDownloadOrPreviousDlg final : public DataSourceDlg {
public:
    explicit CRHSMrqDownloadOrPreviousDlg(const DialogContext& context,
                                          DataSource preset = DataSource::Stored);
};

// Who is asking Revenu Québec for tax data. The access code is typed unseen.
class CRHSMrqDataDlg final : public Dialog {
public:
    // `shortSinWarning` is that string's text.
    CRHSMrqDataDlg(const DialogContext& context, std::string_view sin, std::string_view accessCode,
                   std::string_view shortSinWarning);

    std::string sin() const;
    std::string accessCode() const;
    void accept() override;

private:
    QLineEdit* sin_;
    QLineEdit* accessCode_;
    QString shortSinWarning_;
};

}  // namespace korvan
