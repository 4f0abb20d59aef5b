/*
 * Lets the user edit an office's setup and describes the settings on which two workstations
 * disagree. The dialog works on a copy, `setup_`, and its controls hold references into that copy
 * and write to it as they change, so accepting has nothing to gather and only checks the typed
 * fields. The label phrases serve both the controls and the conflict message, which keeps the name
 * of a setting the same in both.
 */
#include "host/setup_dialog.h"

#include <QtWidgets>

#include "views/rows/editor_colours.h"

namespace korvan {
namespace {

// The examples serve as the entries of the format list and as the values in a conflict message.
constexpr std::pair<NumberStyle, const char*> kNumberStyles[] = {
    {NumberStyle::GroupedPoint, "1,234,567.89"}, {NumberStyle::GroupedComma, "1 234 567,89"},
    {NumberStyle::Point, "1234567.89"},          {NumberStyle::Comma, "1234567,89"},
    {NumberStyle::Blanks, "1 234 567 89"},
};

// The index is the scheme number that the setup holds, so reordering the names would rename the
// schemes that offices have already chosen.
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

constexpr Phrase kFamilyColoursLabel{"Colour each &family member differently",
                                     "Une couleur par membre de la &famille"};
constexpr Phrase kAutosaveLabel{"Save &automatically every ten minutes",
                                "Enregistrer &automatiquement aux dix minutes"};
constexpr Phrase kGifiTotalsLabel{"Show &GIFI totals among the keywords", "Afficher les totaux de l'I&GRF"};
constexpr Phrase kDoubleEntryLabel{"Verify T1 slips by &double entry",
                                   "Vérifier les feuillets T1 par &double saisie"};
constexpr Phrase kColoursLabel{"&Colours:", "&Couleurs :"};
constexpr Phrase kFirmNameLabel{"Na&me:", "No&m :"};
constexpr Phrase kStreetLabel{"&Street:", "&Rue :"};
constexpr Phrase kCityLabel{"C&ity:", "&Ville :"};
constexpr Phrase kPostalCodeLabel{"&Postal code:", "Code &postal :"};
constexpr Phrase kPhoneLabel{"Telep&hone:", "Télép&hone :"};

// The labels carry the & of a keyboard shortcut and some a colon, so they go through
// AccessibleName before they stand in a sentence.
QString Said(const Phrase& phrase, Language language) {
    return AccessibleName(ToQString(phrase, language));
}

QString NumberStyleExample(NumberStyle style) {
    for (const auto& [format, example] : kNumberStyles)
        if (format == style)
            return example;
    // A style outside the table has no example, and the conflict message then shows it as empty.
    return {};
}

// The field's name and its value in a setup, as the dialog shows them.
std::pair<QString, QString> FieldText(SetupField field, const OfficeSetup& setup, Language language) {
    const auto onOff = [language](bool on) {
        return ToQString(on ? Phrase{"on", "activé"} : Phrase{"off", "désactivé"}, language);
    };
    const auto firm = [&](const Phrase& label, const std::string& value) {
        return std::pair(Said(label, language), ToQString(value));
    };
    // There is no default, so a compiler that checks switches over enums can point out a field
    // added without a case.
    switch (field) {
    case SetupField::FirmName: return firm(kFirmNameLabel, setup.firm.name);
    case SetupField::FirmStreet: return firm(kStreetLabel, setup.firm.street);
    case SetupField::FirmCity: return firm(kCityLabel, setup.firm.city);
    case SetupField::FirmPostalCode: return firm(kPostalCodeLabel, setup.firm.postalCode);
    case SetupField::FirmPhone: return firm(kPhoneLabel, setup.firm.phone);
    case SetupField::EnglishNumbers:
        return {ToQString({"Number format in English", "Format des nombres en anglais"}, language),
                NumberStyleExample(setup.start.englishNumbers)};
    case SetupField::FrenchNumbers:
        return {ToQString({"Number format in French", "Format des nombres en français"}, language),
                NumberStyleExample(setup.start.frenchNumbers)};
    case SetupField::Autosave: return {Said(kAutosaveLabel, language), onOff(setup.start.autosave)};
    case SetupField::DoubleEntry: return {Said(kDoubleEntryLabel, language), onOff(setup.start.doubleEntry)};
    case SetupField::ColourScheme:
        // A scheme number outside the table, such as -1, is shown as the number itself, since it
        // must not index the names.
        return {Said(kColoursLabel, language),
                setup.colourScheme >= 0 && setup.colourScheme < kColourSchemeCount
                    ? ToQString(kSchemeNames[setup.colourScheme], language)
                    : QString::number(setup.colourScheme)};
    case SetupField::FamilyColours: return {Said(kFamilyColoursLabel, language), onOff(setup.familyColours)};
    case SetupField::GifiTotals: return {Said(kGifiTotalsLabel, language), onOff(setup.gifiTotals)};
    }
    return {};
}

QIcon SchemeSwatch(int scheme) {
    const EditorColours colours{.scheme = scheme};
    QPixmap swatch(64, 64);
    swatch.fill(colours[ScreenElement::RowBackground]);
    // A band of 24 pixels out of 64 in the header's colour, above the colour of the rows. The
    // painter is a temporary, so painting has ended before the pixmap becomes an icon.
    QPainter(&swatch).fillRect(0, 0, 64, 24, colours[ScreenElement::HeaderBackground]);
    return swatch;
}

template <typename Value>
void Select(QComboBox& list, Value value) {
    // The lists keep their item data as int, hence the cast. For a value that the list lacks,
    // findData gives -1 and nothing is selected.
    list.setCurrentIndex(list.findData(static_cast<int>(value)));
}

// The value follows the list from now on.
template <typename Value>
QComboBox* Bound(QComboBox* list, Value& value) {
    // Selected before the connection is made, so showing a value does not write it back: a year
    // that the list lacks leaves the list blank and the setting as it was.
    Select(*list, value);
    // The handler keeps a reference, so `value` must live as long as the list can change. With the
    // list as context, the connection ends when the list does.
    QObject::connect(list, &QComboBox::currentIndexChanged, list,
                     [list, &value] { value = static_cast<Value>(list->currentData().toInt()); });
    return list;
}

}  // namespace

// The list is returned without a parent, so whoever receives it has to put it in a layout or own
// it.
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
    // The latest year comes first.
    for (int year = kLastOfficeYear; year >= kFirstOfficeYear; --year)
        list->addItem(QString::number(year), year);
    Select(*list, current);
    return list;
}

// Gives one line for each field, in the order of `fields`, with the other workstation's value
// ahead of this one's, and sets them all in a question to be answered by Yes or No.
QString DescribeSetupConflicts(const std::vector<SetupField>& fields, const OfficeSetup& theirs,
                               const OfficeSetup& yours, Language language) {
    const Phrase line{"%1: “%2” on the other workstation, “%3” here",
                      "%1\u00A0: «\u00A0%2\u00A0» sur l'autre poste, «\u00A0%3\u00A0» ici"};
    const QString empty = ToQString({"(empty)", "(vide)"}, language);
    QStringList lines;
    for (const SetupField field : fields) {
        const auto [label, their] = FieldText(field, theirs, language);
        const QString your = FieldText(field, yours, language).second;
        // The three texts go in with a single call of arg, so a "%2" within a firm's name stays as
        // it is; chained calls would replace it.
        lines << ToQString(line, language)
                     .arg(label, their.isEmpty() ? empty : their, your.isEmpty() ? empty : your);
    }
    const Phrase question{
        "Another workstation changed the setup while you had it open:\n\n%1\n\nPut your values in place of "
        "theirs? Answer No to keep theirs. Your other changes are saved either way.",
        "Un autre poste a modifié la configuration pendant que vous l'aviez ouverte :\n\n%1\n\nMettre vos "
        "valeurs à la place des siennes ? Répondez Non pour garder les siennes. Vos autres modifications "
        "sont enregistrées dans les deux cas."};
    return ToQString(question, language).arg(lines.join('\n'));
}

// The copy is made in the initialisers because the groups built below bind their controls to its
// fields.
SetupDialog::SetupDialog(const OfficeSetup& setup, QWidget* parent)
    : Dialog({parent, setup.start.language}, {"Setup", "Configuration"}), setup_(setup) {
    auto* groups = new QGridLayout;
    body().addLayout(groups);
    groups->addWidget(MakeReturnsGroup(), 0, 0);
    groups->addWidget(MakeEditorGroup(), 0, 1);
    // The firm's group spans both columns under the other two.
    groups->addWidget(MakeFirmGroup(), 1, 0, 1, 2);
    AddOkCancel();
}

void SetupDialog::accept() {
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        // Only text that the user has edited can hold the dialog open, so an old phone number in
        // another form does not prevent a change elsewhere. The first field that fails gets the
        // focus and a tip with its example. A field without a validator passes.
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
    // Selects the format of the language now chosen. If English has "1,234,567.89" and French "1
    // 234 567,89", a change to French moves the list to the second and leaves the English format
    // alone.
    const auto showFormat = [formats, &start] { Select(*formats, start.numbersIn(start.language)); };
    showFormat();
    // Bound connected to this signal first, and Qt runs handlers in the order of their connection,
    // so start.language is already the new one when showFormat reads it.
    connect(languages, &QComboBox::currentIndexChanged, this, showFormat);
    // `start` names a part of setup_ and not a local, so the reference still holds after this
    // method returns. The handler also runs when showFormat moves the list, and then stores the
    // value just read for that language.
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
    // The item data is the scheme's index, the same number that the setup holds.
    for (int scheme = 0; scheme < kColourSchemeCount; ++scheme)
        schemes->addItem(SchemeSwatch(scheme), Text(kSchemeNames[scheme]), scheme);
    form->addRow(Text(kColoursLabel), Bound(schemes, setup_.colourScheme));

    AddSwitch(*form, kFamilyColoursLabel, setup_.familyColours);
    AddSwitch(*form, kAutosaveLabel, setup_.start.autosave);
    AddSwitch(*form, kGifiTotalsLabel, setup_.gifiTotals);
    AddSwitch(*form, kDoubleEntryLabel, setup_.start.doubleEntry);
    return group;
}

QWidget* SetupDialog::MakeFirmGroup() {
    // The example is the field's placeholder and also what accept() quotes when the text does not
    // fit. The validator has the field as its parent and goes with it.
    const auto restrict = [](QLineEdit* field, const char* example, const char* pattern) {
        field->setPlaceholderText(example);
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    };
    Firm& firm = setup_.firm;
    auto* group = new QGroupBox(Text({"Your firm", "Votre cabinet"}));
    auto* form = new QFormLayout(group);
    AddFirmText(*form, kFirmNameLabel, firm.name);
    AddFirmText(*form, kStreetLabel, firm.street);
    AddFirmText(*form, kCityLabel, firm.city);
    // The whole pattern is optional, so an empty code is accepted. "K1A 0" may stand while the
    // user types, as the beginning of a code, but accept() holds it back; "K11" cannot be typed at
    // all.
    restrict(AddFirmText(*form, kPostalCodeLabel, firm.postalCode), "K1A 0B1",
             R"(([A-Z]\d[A-Z] \d[A-Z]\d)?)");
    restrict(AddFirmText(*form, kPhoneLabel, firm.phone), "(613) 555-0100", R"((\(\d{3}\) \d{3}-\d{4})?)");
    return group;
}

void SetupDialog::AddSwitch(QFormLayout& form, const Phrase& label, bool& value) {
    auto* box = new QCheckBox(Text(label));
    // Set before the connection, so that only a later toggle writes to the setting. `value` has to
    // be a field of setup_, since the handler keeps a reference to it.
    box->setChecked(value);
    connect(box, &QCheckBox::toggled, this, [&value](bool on) { value = on; });
    form.addRow(box);
}

QLineEdit* SetupDialog::AddFirmText(QFormLayout& form, const Phrase& label, std::string& value) {
    auto* field = new QLineEdit(ToQString(value));
    // A longer text from the setup is cut on the screen, but the setting keeps it whole until the
    // field changes, because the connection is made only afterwards.
    field->setMaxLength(Firm::kLongestText);
    // The setting follows each keystroke without the outer blanks, while the field still shows
    // them: " Ottawa " is kept as "Ottawa".
    connect(field, &QLineEdit::textChanged, this,
            [&value](const QString& text) { value = ToEditorText(text.trimmed()); });
    form.addRow(Text(label), field);
    return field;
}

}  // namespace korvan
