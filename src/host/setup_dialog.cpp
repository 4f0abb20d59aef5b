#include "host/setup_dialog.h"

#include <QtWidgets>

#include "views/rows/editor_colours.h"

namespace korvan {
namespace {

constexpr std::pair<NumberStyle, const char*> kNumberStyles[] = {
    {NumberStyle::GroupedPoint, "1,234,567.89"}, {NumberStyle::GroupedComma, "1 234 567,89"},
    {NumberStyle::Point, "1234567.89"},          {NumberStyle::Comma, "1234567,89"},
    {NumberStyle::Blanks, "1 234 567 89"},
};

constexpr Phrase kSchemeNames[kColourSchemeCount] = {
    {"Sky", "Ciel"},
    {"Azure", "Azur"},
    {"Sand", "Sable"},
    {"Rose", "Rose"},
    {"Silver", "Argent"},
    {"Mint", "Menthe"},
    {"Lavender", "Lavande"},
    {"Apricot", "Abricot"},
    {"Slate", "Ardoise"},
    {"Black on white", "Noir sur blanc"},
    {"White on black", "Blanc sur noir"},
};

QIcon SchemeSwatch(int scheme) {
    const EditorColours colours{.scheme = scheme};
    QPixmap swatch(64, 64);
    swatch.fill(colours[ScreenElement::RowBackground]);
    QPainter(&swatch).fillRect(0, 0, 64, 24, colours[ScreenElement::HeaderBackground]);
    return swatch;
}

template <typename Value>
void Select(QComboBox& list, Value value) {
    list.setCurrentIndex(list.findData(static_cast<int>(value)));
}

// The value follows the list from now on.
template <typename Value>
QComboBox* Bound(QComboBox* list, Value& value) {
    Select(*list, value);
    QObject::connect(list, &QComboBox::currentIndexChanged, list,
                     [list, &value] { value = static_cast<Value>(list->currentData().toInt()); });
    return list;
}

}  // namespace

QComboBox* MakeReturnTypeList(ReturnType current, Language language) {
    auto* list = new QComboBox;
    list->setObjectName("returnType");
    for (const ReturnType type : kReturnTypes)
        list->addItem(ToQString(DescribeReturnType(type), language), static_cast<int>(type));
    Select(*list, current);
    return list;
}

QComboBox* MakeYearList(int current) {
    auto* list = new QComboBox;
    list->setObjectName("taxYear");
    for (int year = kLastOfficeYear; year >= kFirstOfficeYear; --year)
        list->addItem(QString::number(year), year);
    Select(*list, current);
    return list;
}

SetupDialog::SetupDialog(const OfficeSetup& setup, QWidget* parent)
    : Dialog({parent, setup.start.language}, {"Setup", "Configuration"}), setup_(setup) {
    auto* groups = new QGridLayout;
    body().addLayout(groups);
    groups->addWidget(MakeReturnsGroup(), 0, 0);
    groups->addWidget(MakeEditorGroup(), 0, 1);
    groups->addWidget(MakeFirmGroup(), 1, 0, 1, 2);
    AddOkCancel();
}

void SetupDialog::accept() {
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        if (field->isModified() && !field->hasAcceptableInput()) {
            field->setFocus();
            QToolTip::showText(field->mapToGlobal(field->rect().bottomLeft()),
                               Text({"For example: %1", "Par exemple : %1"}).arg(field->placeholderText()));
            return;
        }
    }
    Dialog::accept();
}

QWidget* SetupDialog::MakeReturnsGroup() {
    StartSettings& start = setup_.start;
    auto* group = new QGroupBox(Text({"Returns", "Déclarations"}));
    auto* form = new QFormLayout(group);
    form->addRow(Text({"Return &type:", "&Type de déclaration :"}),
                 Bound(MakeReturnTypeList(start.type, language()), start.type));
    form->addRow(Text({"Tax &year:", "Année d'&imposition :"}), Bound(MakeYearList(start.year), start.year));

    auto* languages = new QComboBox;
    languages->setObjectName("language");
    languages->addItem("English", static_cast<int>(Language::English));
    languages->addItem("Français", static_cast<int>(Language::French));
    form->addRow(Text({"&Language:", "&Langue :"}), Bound(languages, start.language));

    // Each language keeps a format of its own.
    auto* formats = new QComboBox;
    for (const auto& [format, example] : kNumberStyles)
        formats->addItem(example, static_cast<int>(format));
    const auto showFormat = [formats, &start] { Select(*formats, start.numbersIn(start.language)); };
    showFormat();
    connect(languages, &QComboBox::currentIndexChanged, this, showFormat);
    connect(formats, &QComboBox::currentIndexChanged, this, [formats, &start] {
        start.numbersIn(start.language) = static_cast<NumberStyle>(formats->currentData().toInt());
    });
    form->addRow(Text({"&Number format:", "Format des &nombres :"}), formats);
    return group;
}

QWidget* SetupDialog::MakeEditorGroup() {
    auto* group = new QGroupBox(Text({"Editor", "Éditeur"}));
    auto* form = new QFormLayout(group);
    auto* schemes = new QComboBox;
    for (int scheme = 0; scheme < kColourSchemeCount; ++scheme)
        schemes->addItem(SchemeSwatch(scheme), Text(kSchemeNames[scheme]), scheme);
    form->addRow(Text({"&Colours:", "&Couleurs :"}), Bound(schemes, setup_.colourScheme));

    AddSwitch(*form, {"Colour each &family member differently", "Une couleur par membre de la &famille"},
              setup_.familyColours);
    AddSwitch(*form,
              {"Save &automatically every ten minutes", "Enregistrer &automatiquement aux dix minutes"},
              setup_.start.autosave);
    AddSwitch(*form, {"Show &GIFI totals among the keywords", "Afficher les totaux de l'I&GRF"},
              setup_.gifiTotals);
    AddSwitch(*form, {"Verify T1 slips by &double entry", "Vérifier les feuillets T1 par &double saisie"},
              setup_.start.doubleEntry);
    return group;
}

QWidget* SetupDialog::MakeFirmGroup() {
    const auto restrict = [](QLineEdit* field, const char* example, const char* pattern) {
        field->setPlaceholderText(example);
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    };
    Firm& firm = setup_.firm;
    auto* group = new QGroupBox(Text({"Your firm", "Votre cabinet"}));
    auto* form = new QFormLayout(group);
    AddFirmText(*form, {"Na&me:", "No&m :"}, firm.name);
    AddFirmText(*form, {"&Street:", "&Rue :"}, firm.street);
    AddFirmText(*form, {"C&ity:", "&Ville :"}, firm.city);
    restrict(AddFirmText(*form, {"&Postal code:", "Code &postal :"}, firm.postalCode), "K1A 0B1",
             R"(([A-Z]\d[A-Z] \d[A-Z]\d)?)");
    restrict(AddFirmText(*form, {"Telep&hone:", "Télép&hone :"}, firm.phone), "(613) 555-0100",
             R"((\(\d{3}\) \d{3}-\d{4})?)");
    return group;
}

void SetupDialog::AddSwitch(QFormLayout& form, const Phrase& label, bool& value) {
    auto* box = new QCheckBox(Text(label));
    box->setChecked(value);
    connect(box, &QCheckBox::toggled, this, [&value](bool on) { value = on; });
    form.addRow(box);
}

QLineEdit* SetupDialog::AddFirmText(QFormLayout& form, const Phrase& label, std::string& value) {
    auto* field = new QLineEdit(ToQString(value));
    field->setMaxLength(Firm::kLongestText);
    connect(field, &QLineEdit::textChanged, this,
            [&value](const QString& text) { value = ToEditorText(text.trimmed()); });
    form.addRow(Text(label), field);
    return field;
}

}  // namespace korvan
