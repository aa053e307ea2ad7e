/*
 * Builds one dialog whose controls are created once, hidden, and then shown in a different
 * selection for each export kind; the answer travels to the exporter through the workspace.
 * RunExportRequest drives it: the first run shows the dialog and has OK or cancel recorded in ws,
 * then shows the main window, and a later run of the same request takes the stored options out of
 * ws and writes. Form_Activate has to run before the user can choose anything, since the
 * constructor leaves only the two buttons visible. Options reads the controls almost without
 * regard to kind, so an exporter picks out its own part.
 */
#include "exchange/ui/export_options_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QButtonGroup>
#include <QRadioButton>

#include "core/text/letters.h"
#include "core/workspace.h"
#include "state/requests.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "exchange/exchange_state.h"

namespace vl {

using exchange::ExportKind;
using exchange::ExportOptions;
using exchange::ExportScope;

namespace {

// Client area of the dialog (its outer size is 3855 x 5835 twips with a single border and title).
constexpr double kClientWidth = 3765, kClientHeight = 5460;
// Places and sizes are in twips, 1440 to the inch, so a side of 215 is about 14 pixels at 96 dots
// per inch.
constexpr double kBox = 215;        // side of an option button or check box
constexpr double kLabelLeft = 510;  // labels beside the boxes of the left column
constexpr double kLabelWidth = 3100;
constexpr double kLabelHeight = 255;

// Object names of controls whose captions lose their diacritics in plain-letters mode. They have
// to match the names given in the constructor, index included; a caption set there with č, š or ž
// needs an entry here. Text4 is not listed because the packing note is stripped on its own before
// it is stored.
const PlainLetterList kIzvoziPlainLetters = {
    "Label1(2)", "Label10", "Label11", "Label15", "Label3", "Label4(0)", "Label4(1)",
    "Label5",    "Label8",  "Label9",  "Command2", "Label12", "Label18", "Label16", "Label7"};

// The packing note; the blanks before the line ends belong to the text.
const char* const kPackingNote[] = {
    "V primeru pakiranja več objektov ",
    "bodo zapakirani objekti smatrani kot ",
    "podobjekti (surveys) enega samega ",
    "objekta. Točke z enakimi imeni bodo ",
    "smatrane kot identične. Podobjekti, ki ne ",
    "bodo povezani z ostalimi, ne bodo vidni.",
    "",
    "Poskrbite, da bodo identicne točke v ",
    "različnih podobjektih enako ",
    "poimenovane! Poskrbite, da bodo ",
    "neidentične točke v različnih podobjektih ",
    "različno poimenovane! V nasprotnem ",
    "primeru se navezave med objekti lahko ",
    "podrejo.",
    "",
    "Poleg tega upoštevajte, da merska enota v ",
    "programu, v katerega izvažate podatke, ni ",
    "nujno enaka merski enoti v programu ",
    "Votlinarji. Če želite, da se izvozijo podatki ",
    "točno taki, kot so, izberite opcijo Ohrani ",
    "številske vrednosti. Če želite, da se ob ",
    "izvozu podatki prilagodijo merski enoti ",
    "programa, v katerega izvažate, izberite ",
    "opcijo Prilagodi glede na mersko enoto.",
};

// Each entry gets a CR LF, the last one too, so the empty entries become blank lines and the note
// ends with a line break.
std::string PackingNote() {
    std::string note;
    for (const char* line : kPackingNote) {
        note += line;
        note += "\r\n";
    }
    return note;
}

// The interactive SVG's note. Compression is done inside the program, so the note names no
// program to look for, no viewer to install and no web address.
std::string SvgNote(const text::Letters& l) {
    // The accented letters of this note are spliced in from `l`, so it follows the letter mode
    // without the stripping that the packing note needs.
    return "Izdelana bo datoteka SVG z interaktivnim modelom objekta, ki jo lahko vklju" + l.letterch +
           "ite v svojo spletno stran.\r\n\r\n"
           "Program lahko izdela tudi kompresirano obliko datoteke SVG (SVGZ); kompresija je vgrajena v "
           "program Votlinarji.\r\n\r\n"
           "Prikaz datotek SVG podpirajo vse novej" + l.lettersh + "e verzije spletnih brskalnikov.";
}

// QPlainTextEdit shows CR LF as two breaks; it takes LF only.
QString NoteText(const std::string& note) {
    QString t = Q(note);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

} // namespace

// Creates each control once and places those that stand in the same spot for every kind. Controls
// entered in controls_ are the ones HideAll hides and Form_Activate shows again; Command1 and
// Command2 are left out of it and so stay visible whatever the kind. Qt's parent ownership deletes
// the widgets with the dialog.
Izvozi::Izvozi(Workspace& ws, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ws_(ws) {
    setObjectName(QStringLiteral("izvozi"));
    setWindowTitle(QStringLiteral("Izvoz"));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    // Makes a label and enters it in controls_. A label made without this helper has to be entered
    // by hand, or HideAll will miss it.
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        controls_.push_back(l);
        return l;
    };
    auto u = [](const char* s) { return QString::fromUtf8(s); };
    const text::Letters& l = ws_.letters;
    const QString ch = Q(l.letterch);

    Label2 = label("Label2", u("V izvozno datoteko zapakiraj:"));
    const char* scope[3] = {"Samo izbrani objekt", "Vse obkljukane objekte", "Vse naložene objekte"};
    // The scope and the Shapefile type are separate choices on one parent: each gets its own group, so
    // choosing one never clears the other.
    auto* scopeGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(this);
        scopeGroup->addButton(Option1[i]);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        controls_.push_back(Option1[i]);
        // The temporary byte array behind constData() lives to the end of this statement, and
        // label() has copied the name by then.
        Label1[i] = label(QStringLiteral("Label1(%1)").arg(i).toLatin1().constData(), u(scope[i]));
        // A press on the caption selects the button beside it, through eventFilter.
        Label1[i]->installEventFilter(this);
    }
    Label3 = label("Label3", u("Dolžine:"));
    // Only the frame goes into controls_, not its children: hiding or showing it does the same for
    // both length buttons and their captions. As the radio buttons of their own parent, the two
    // exclude each other without a button group.
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    controls_.push_back(Frame1);
    const char* lengths[2] = {
        "Ohrani numerične vrednosti dolžin tudi če ciljni program uporablja drugačne merske enote",
        "Prilagodi numerične vrednosti dolžin glede na mersko enoto ciljnega programa"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(Frame1);
        Option2[i]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        Label4[i] = new QLabel(u(lengths[i]), Frame1);
        Label4[i]->setObjectName(QStringLiteral("Label4(%1)").arg(i));
        Label4[i]->setWordWrap(true);
        Label4[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label4[i]->installEventFilter(this);
        // Positions count from the frame's corner. The caption starts at 510 - 240 = 270, which
        // the frame's own left edge of 240 brings back to 510 in the dialog, in line with the
        // captions outside it.
        PlaceTwips(Option2[i], 0, i * 660, kBox, kBox);
        PlaceTwips(Label4[i], kLabelLeft - 240, i * 660 - 20, kLabelWidth, 640);
    }
    Option2[0]->setChecked(true);

    Text4 = new QPlainTextEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setReadOnly(true);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    controls_.push_back(Text4);

    Label5 = label("Label5",
                   u("Format shapefile podpira le zapis enega samega tipa podatkov (točke, linije, poligoni) "
                     "v eno datoteko. Zaradi tega bo za vsak tip podatkov, ki jih boste izvozili, ustvarjena "
                     "ločena datoteka. Izberite tipe podatkov, ki naj se izvozijo."));

    // Check boxes and the labels beside them.
    const struct {
        // The box's number, used as the index into both Check and CheckLabel.
        int check;
        const char* label;
        // Empty for 1 to 4, because Shapefile and SVG share these boxes and Form_Activate writes
        // the captions of the kind, and so for a caption given here it would be overwritten.
        QString text;
    } checks[] = {
        {1, "Label6", {}},
        {2, "Label7", {}},
        {3, "Label8", {}},
        {4, "Label9", {}},
        {5, "Label10", QStringLiteral("To") + ch + QStringLiteral("ke")},
        {6, "Label11", QStringLiteral("Oznake to") + ch + QStringLiteral("k")},
        {7, "Label12", u("Poligon")},
        {8, "Label13", u("Prostori")},
        {9, "Label15", u("Višine")},
        {10, "Label17", u("Kompresirana gzip oblika:")},
        {11, "Label18", u("Mreža površja (če je naložena)")},
    };
    for (const auto& c : checks) {
        Check[c.check] = new QCheckBox(this);
        Check[c.check]->setObjectName(QStringLiteral("Check%1").arg(c.check));
        // Everything is offered as checked except box 10, the compression.
        Check[c.check]->setChecked(c.check != 10);
        controls_.push_back(Check[c.check]);
        CheckLabel[c.check] = label(c.label, c.text);
    }
    // A second pointer to the caption of Check10, not another label; Form_Activate moves it by
    // this name.
    Label17 = CheckLabel[10];
    Option3[0] = new QRadioButton(this);
    Option3[0]->setObjectName(QStringLiteral("Option3(0)"));
    Option3[1] = new QRadioButton(this);
    Option3[1]->setObjectName(QStringLiteral("Option3(1)"));
    auto* typeGroup = new QButtonGroup(this);
    typeGroup->addButton(Option3[0]);
    typeGroup->addButton(Option3[1]);
    Option3[0]->setChecked(true);
    controls_.push_back(Option3[0]);
    controls_.push_back(Option3[1]);
    Label19 = label("Label19", u("2D tip"));
    Label20 = label("Label20", u("3D tip"));
    Label14 = label("Label14", u("Velikost:"));
    // Right-aligned so that the caption ends near its box: it spans 1800 to 2940 and Text1 starts
    // at 3000.
    Label14->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    controls_.push_back(Text1);
    Label16 = label("Label16", u("Širina SVG okna v pikslih:"));
    Text2 = new QLineEdit(QStringLiteral("360"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    controls_.push_back(Text2);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Prekliči"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command1, 960, 5040, 975, 345);
    PlaceTwips(Command2, 2040, 5040, 975, 345);
    connect(Command1, &QPushButton::clicked, this, &Izvozi::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Izvozi::Command2_Click);

    // Fixed places; the activation moves what differs by kind.
    PlaceTwips(Label2, 240, 200, kLabelWidth + 270, kLabelHeight);
    for (int i = 0; i < 3; ++i) {
        PlaceTwips(Option1[i], 240, 450 + 300 * i, kBox, kBox);
        PlaceTwips(Label1[i], kLabelLeft, 450 + 300 * i, kLabelWidth, kLabelHeight);
    }
    PlaceTwips(Label3, 240, 1550, kLabelWidth, kLabelHeight);
    PlaceTwips(Frame1, 240, 1800, 3375, 1300);
    PlaceTwips(Text4, 240, 3120, 3375, 1695);
    PlaceTwips(Label5, 240, 495, 3375, 1320);
    PlaceTwips(Label14, 1800, 2030, 1140, kLabelHeight);
    PlaceTwips(Text1, 3000, 2000, 615, 285);
    PlaceTwips(Label16, 240, 530, 2700, kLabelHeight);
    PlaceTwips(Text2, 3000, 500, 615, 285);
    // Indexed by check box number. The zeros belong to index 0 and to boxes 1 to 4 and 10, which
    // Form_Activate places. From the top the order is 5, 6, 9, 7, 8, 11, not the order of the
    // numbers.
    const double leftTops[] = {0, 0, 0, 0, 0, 1500, 2000, 3000, 3500, 2500, 0, 4000};
    for (int c : {5, 6, 7, 8, 9, 11}) {
        PlaceTwips(Check[c], 240, leftTops[c], kBox, kBox);
        // Caption 6 is kept short because the size caption Label14 begins at 1800 on the same row:
        // 510 + 1300 = 1810.
        PlaceTwips(CheckLabel[c], kLabelLeft, leftTops[c] + 30, c == 6 ? 1300 : kLabelWidth, kLabelHeight);
    }

    // The lowest controls, the two buttons, end at 5040 + 345 = 5385, just inside the client
    // height of 5460.
    setFixedSize(Twips(kClientWidth), TwipsY(kClientHeight));

    // The note store: the packing note, without diacritics in plain-letters mode.
    noteStore_ = PackingNote();
    if (ws_.letters.plain()) {
        noteStore_ = text::StripDiacritics(noteStore_);
        // Comes after all the building steps, when the named controls exist and have their
        // captions.
        ApplyPlainLettersToForm(this, kIzvoziPlainLetters);
    }
    HideAll();
}

void Izvozi::HideAll() {
    for (QWidget* w : controls_) w->hide();
}

// Starts from nothing shown and the standard places, then lets the kind's case show what it needs.
// The standard places are set again on each call because the SVG case moves boxes 1 to 4 and the
// VRML case moves box 10; a case may therefore move a control without putting it back.
void Izvozi::Form_Activate() {
    HideAll();
    for (int c = 1; c <= 4; ++c) {
        PlaceTwips(Check[c], 240, 2040 + 480 * (c - 1), kBox, kBox);
        PlaceTwips(CheckLabel[c], kLabelLeft, 2070 + 480 * (c - 1), kLabelWidth, kLabelHeight);
    }
    PlaceTwips(Option3[0], 240, 3495, kBox, kBox);
    PlaceTwips(Label19, kLabelLeft, 3510, 700, kLabelHeight);
    PlaceTwips(Option3[1], 1320, 3495, kBox, kBox);
    PlaceTwips(Label20, 1320 + kLabelLeft - 240, 3510, 700, kLabelHeight);
    PlaceTwips(Check[10], 3300, 810, kBox, kBox);
    PlaceTwips(Label17, 240, 840, 3000, kLabelHeight);
    // The packing note is the default text; the SVG case replaces it with its own.
    Text4->setPlainText(NoteText(noteStore_));

    auto show = [](std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws) w->show();
    };
    auto showScope = [&] {
        show({Label2});
        for (int i = 0; i < 3; ++i) show({Option1[i], Label1[i]});
    };
    auto showCheck = [&](int c) { show({Check[c], CheckLabel[c]}); };
    const std::string letter = ws_.letters.letterch;

    ExportKind kind;
    // Leaving here also keeps the switch from reading `kind` before it has been given a value.
    if (!exchange::ExportKindFromWord(ws_.mail.izvozi, kind)) return;
    switch (kind) {
    case ExportKind::Compass:
    case ExportKind::OnStation:
        showScope();
        show({Label3, Frame1, Text4});
        break;
    case ExportKind::Shapefile:
        // Boxes 1 to 3 stand at 2040, 2520 and 3000, which leaves the row at 3495 to the 2D and 3D
        // buttons.
        show({Label5, Option3[0], Option3[1], Label19, Label20});
        for (int c = 1; c <= 3; ++c) showCheck(c);
        CheckLabel[1]->setText(QStringLiteral("Linije vizur (ime_lines.shp)"));
        CheckLabel[2]->setText(QStringLiteral("Poligoni prostorov (ime_shapes.shp)"));
        CheckLabel[3]->setText(Q("To" + letter + "ke (ime_points.shp)"));
        CheckLabel[4]->setText(Q("Oznake to" + letter + "k (ime_labels.dbf)"));
        break;
    case ExportKind::Autocad:
        // Label2 serves as a heading here without the scope buttons; the scope stays at the
        // current object, set at the end of this method.
        show({Label2, Label14, Text1});
        for (int c : {5, 6, 7, 8, 9}) showCheck(c);
        break;
    case ExportKind::Svg:
        for (int c = 1; c <= 4; ++c) {
            // The boxes go 800 twips higher than their standard places: the fourth stands at 1240
            // + 3 * 480 = 2680 and clears the note, which starts at 3120.
            PlaceTwips(Check[c], 240, 1240 + 480 * (c - 1), kBox, kBox);
            PlaceTwips(CheckLabel[c], kLabelLeft, 1270 + 480 * (c - 1), kLabelWidth, kLabelHeight);
            showCheck(c);
        }
        CheckLabel[1]->setText(QStringLiteral("Vizure"));
        CheckLabel[2]->setText(QStringLiteral("Prostori"));
        CheckLabel[3]->setText(Q("To" + letter + "ke"));
        CheckLabel[4]->setText(Q("Oznake to" + letter + "k"));
        show({Label16, Text2, Text4});
        Text4->setPlainText(NoteText(SvgNote(ws_.letters)));
        // Compression is done in process: always offered.
        showCheck(10);
        break;
    case ExportKind::Vrml:
        showScope();
        showCheck(7);
        showCheck(8);
        showCheck(11);
        // Boxes 7 and 8 are shared with the DXF export, where both start checked; a VRML export
        // begins with box 7 off.
        Check[7]->setChecked(false);
        // The scope rows stand at 450, 750 and 1050, so the standard place at 810 would run into
        // the second of them. The compression row goes below the third instead.
        PlaceTwips(Check[10], 3300, 1510, kBox, kBox);
        PlaceTwips(Label17, 240, 1540, 3000, kLabelHeight);
        showCheck(10);
        break;
    }
    // A choice is preset for kinds that hide the scope buttons as well, so Options has a definite
    // scope to read.
    if (kind == ExportKind::Shapefile)
        Option3[0]->setChecked(true);
    else
        Option1[0]->setChecked(true);
}

// Fills in the parts for all formats at once. Boxes 1 to 3 feed both shapefile and svg, boxes 7
// and 8 both dxf and vrml, so the parts for other kinds hold values the user was not asked about
// and mean nothing. The size and width texts are handed on as typed, without a check here.
exchange::ExportOptions Izvozi::Options() const {
    ExportOptions o;
    // CurrentObject is also the answer when no scope button is checked, as in a new dialog laid
    // out for Shapefile.
    o.scope = Option1[2]->isChecked()   ? ExportScope::AllObjects
              : Option1[1]->isChecked() ? ExportScope::CheckedObjects
                                        : ExportScope::CurrentObject;
    o.adaptLengths = Option2[1]->isChecked();
    o.shapefile.lines = Check[1]->isChecked();
    o.shapefile.shapes = Check[2]->isChecked();
    o.shapefile.points = Check[3]->isChecked();
    o.shapefile.threeD = !Option3[0]->isChecked();
    o.dxf.points = Check[5]->isChecked();
    o.dxf.names = Check[6]->isChecked();
    o.dxf.heights = Check[9]->isChecked();
    o.dxf.legs = Check[7]->isChecked();
    o.dxf.walls = Check[8]->isChecked();
    o.dxf.textHeightText = S(Text1->text());
    o.svg.legs = Check[1]->isChecked();
    o.svg.passages = Check[2]->isChecked();
    o.svg.stations = Check[3]->isChecked();
    o.svg.names = Check[4]->isChecked();
    o.svg.widthText = S(Text2->text());
    // isHidden tells whether the box itself was hidden by HideAll, not whether it is on screen, so
    // the result holds even while the dialog is not visible. A kind that does not offer
    // compression gets false whatever the box holds.
    const bool compress = !Check[10]->isHidden() && Check[10]->isChecked();
    o.svg.compress = compress;
    o.vrml.legs = Check[7]->isChecked();
    o.vrml.passages = Check[8]->isChecked();
    o.vrml.surfaceGrid = Check[11]->isChecked();
    o.vrml.compress = compress;
    return o;
}

void Izvozi::Command1_Click() {
    // The answer has to be in ws before accept() ends the modal loop, because RunExportRequest
    // tests ws.mail.objexp right after it.
    exchange::AnswerExportOk(ws_, Options());
    accept();
}

void Izvozi::Command2_Click() {
    exchange::AnswerExportCancel(ws_);
    reject();
}

// Checking one button through code clears its neighbours, just as a click on the button itself
// would.
void Izvozi::Label1_Click(int i) { Option1[i]->setChecked(true); }
void Izvozi::Label4_Click(int i) { Option2[i]->setChecked(true); }

// Makes the captions act as part of their buttons. The press is not swallowed: it goes on to
// QDialog and to the label as usual.
bool Izvozi::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i)
            if (watched == Label1[i]) Label1_Click(i);
        for (int i = 0; i < 2; ++i)
            if (watched == Label4[i]) Label4_Click(i);
    }
    return QDialog::eventFilter(watched, event);
}

void RunExportRequest(Workspace& ws, ExportKind kind, QWidget* mainWindow,
                      const std::function<void(const ExportOptions&)>& write,
                      const std::function<void(Izvozi&)>& answer) {
    // The state kept in ws decides which run this is, so the menu handler makes the same call both
    // times and does not keep track itself.
    switch (exchange::BeginExportRun(ws, kind)) {
    case exchange::ExportStep::AskOptions: {
        {
            // The inner block destroys the dialog before the main window is shown, so the second
            // run does not find it still open.
            Izvozi dialog(ws, mainWindow);
            // With `answer` given, the code must go on after show() to click through the dialog,
            // so it is neither modal nor run by exec().
            dialog.setModal(!answer);
            WindowHost::show(&dialog);
            if (answer)
                answer(dialog);
            else
                dialog.exec();
            // Closing the dialog without an answer counts as "Prekliči".
            if (ws.mail.objexp != req::kPlus) exchange::AnswerExportCancel(ws);
        }
        // The main window's activation serves the answer: the exporter's second run.
        if (mainWindow) WindowHost::show(mainWindow);
        break;
    }
    case exchange::ExportStep::Write: {
        // The options are taken out and reset before writing, so they serve one write only and a
        // later request starts from the defaults.
        const ExportOptions options = ws.exchange.exportOptions;
        ws.exchange.exportOptions = ExportOptions{};
        // An empty `write` is allowed; the request is then used up without output.
        if (write) write(options);
        break;
    }
    case exchange::ExportStep::Abandon: break;
    }
}

} // namespace vl
