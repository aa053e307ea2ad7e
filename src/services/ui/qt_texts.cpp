#include "services/ui/qt_texts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <cstring>

#include "platform/qt/qt_platform.h"

namespace vl {

namespace {

struct QtText {
    const char* context;
    const char* source;
    const char* slovenian;
};

// Every text below is one a dialog of the program shows (or reads out to a screen reader) and
// Debian's Slovenian file leaves in English.
constexpr QtText kTexts[] = {
    // Buttons of Qt's dialogs.
    {"QPlatformTheme", "OK", "V redu"},
    {"QPlatformTheme", "Save", "Shrani"},
    {"QPlatformTheme", "Save All", "Shrani vse"},
    {"QPlatformTheme", "Open", "Odpri"},
    {"QPlatformTheme", "&Yes", "&Da"},
    {"QPlatformTheme", "Yes to &All", "Da za &vse"},
    {"QPlatformTheme", "&No", "&Ne"},
    {"QPlatformTheme", "N&o to All", "N&e za vse"},
    {"QPlatformTheme", "Abort", "Prekini"},
    {"QPlatformTheme", "Retry", "Poskusi znova"},
    {"QPlatformTheme", "Ignore", "Prezri"},
    {"QPlatformTheme", "Close", "Zapri"},
    {"QPlatformTheme", "Cancel", "Prekliči"},
    {"QPlatformTheme", "Discard", "Zavrzi"},
    {"QPlatformTheme", "Help", "Pomoč"},
    {"QPlatformTheme", "Apply", "Uporabi"},
    {"QPlatformTheme", "Reset", "Ponastavi"},
    {"QPlatformTheme", "Restore Defaults", "Obnovi privzete"},
    // The context menu of multi-line text boxes (the main window's comment, the help and about texts).
    // Qt 6 asks for them under a context Debian's file does not know; they read as its Slovenian
    // texts for the same menu of one-line boxes.
    {"QWidgetTextControl", "&Undo", "&Razveljavi"},
    {"QWidgetTextControl", "&Redo", "&Uveljavi"},
    {"QWidgetTextControl", "Cu&t", "&Izreži"},
    {"QWidgetTextControl", "&Copy", "S&kopiraj"},
    {"QWidgetTextControl", "Copy &Link Location", "Skopiraj naslov &povezave"},
    {"QWidgetTextControl", "&Paste", "Pri&lepi"},
    {"QWidgetTextControl", "Delete", "Izbriši"},
    {"QWidgetTextControl", "Select All", "Izberi vse"},
    // The file dialog's question before it deletes a file (its context menu's "Izbriši").
    {"QFileDialog", "Delete", "Izbriši"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Ali res želite izbrisati »%1«?"},
    // The file dialog: the type column and the names a screen reader reads.
    {"QAbstractFileIconProvider", "Drive", "Pogon"},
    {"QAbstractFileIconProvider", "Folder", "Mapa"},
    {"QAbstractFileIconProvider", "Unknown", "Neznano"},
    {"QFileDialog", "Files", "Datoteke"},
    {"QFileDialog", "Sidebar", "Stranska vrstica"},
    {"QFileDialog", "List of places and bookmarks", "Seznam mest in zaznamkov"},
    // The font dialog's writing systems that Debian's file leaves with their English names.
    {"QFontDatabase", "Thaana", "Tana"},
    {"QFontDatabase", "Gurmukhi", "Gurmuki"},
    {"QFontDatabase", "Gujarati", "Gudžaratska"},
    {"QFontDatabase", "Oriya", "Orijska"},
    {"QFontDatabase", "Kannada", "Kanadska"},
    {"QFontDatabase", "Malayalam", "Malajalamska"},
    {"QFontDatabase", "Sinhala", "Sinhalska"},
    // The colour dialog.
    {"QColorDialog", "&Pick Screen Color", "&Izberi barvo z zaslona"},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel", "Kazalec na %1, %2\nZa preklic pritisnite Esc"},
    // The print dialog and its options.
    {"QPrintDialog", "Write PDF file", "Zapiši datoteko PDF"},
    {"QPrintDialog", "All Pages", "Vse strani"},
    {"QPrintDialog", "Odd Pages", "Lihe strani"},
    {"QPrintDialog", "Even Pages", "Sode strani"},
    {"QPrintDialog", "Left to Right, Top to Bottom", "Od leve proti desni, od zgoraj navzdol"},
    {"QPrintDialog", "Left to Right, Bottom to Top", "Od leve proti desni, od spodaj navzgor"},
    {"QPrintDialog", "Right to Left, Bottom to Top", "Od desne proti levi, od spodaj navzgor"},
    {"QPrintDialog", "Right to Left, Top to Bottom", "Od desne proti levi, od zgoraj navzdol"},
    {"QPrintDialog", "Bottom to Top, Left to Right", "Od spodaj navzgor, od leve proti desni"},
    {"QPrintDialog", "Bottom to Top, Right to Left", "Od spodaj navzgor, od desne proti levi"},
    {"QPrintDialog", "Top to Bottom, Left to Right", "Od zgoraj navzdol, od leve proti desni"},
    {"QPrintDialog", "Top to Bottom, Right to Left", "Od zgoraj navzdol, od desne proti levi"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Obojestransko tiskanje"},
    {"QPrintSettingsOutput", "Off", "Izklopljeno"},
    {"QPrintSettingsOutput", "Long side binding", "Vezava po daljši stranici"},
    {"QPrintSettingsOutput", "Short side binding", "Vezava po krajši stranici"},
    {"QPrintSettingsOutput", "Page Set:", "Nabor strani:"},
    {"QPrintSettingsOutput", "Pages", "Strani"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Strani ali obsege strani ločite z vejicami. Obseg sta dve števili, ločeni s pomišljajem. "
     "Npr. 3,5-7,9 natisne strani 3, 5, 6, 7 in 9."},
    {"QPrintPropertiesDialog", "Printer Properties", "Lastnosti tiskalnika"},
    {"QPrintPropertiesDialog", "Job Options", "Možnosti tiskanja"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Nekatere možnosti si nasprotujejo. Popravite jih."},
    {"QPageSetupWidget", "Page Layout", "Postavitev strani"},
    {"QPageSetupWidget", "Page order:", "Vrstni red strani:"},
    {"QPageSetupWidget", "Pages per sheet:", "Strani na list:"},
    {"QPageSetupWidget", "Custom", "Po meri"},
    {"QCupsJobWidget", "Job", "Tiskanje"},
    {"QCupsJobWidget", "Job Control", "Nadzor tiskanja"},
    {"QCupsJobWidget", "Scheduled printing:", "Čas tiskanja:"},
    {"QCupsJobWidget", "Print Immediately", "Natisni takoj"},
    {"QCupsJobWidget", "Hold Indefinitely", "Zadrži do preklica"},
    {"QCupsJobWidget", "Day (06:00 to 17:59)", "Podnevi (od 06:00 do 17:59)"},
    {"QCupsJobWidget", "Night (18:00 to 05:59)", "Ponoči (od 18:00 do 05:59)"},
    {"QCupsJobWidget", "Second Shift (16:00 to 23:59)", "Druga izmena (od 16:00 do 23:59)"},
    {"QCupsJobWidget", "Third Shift (00:00 to 07:59)", "Tretja izmena (od 00:00 do 07:59)"},
    {"QCupsJobWidget", "Weekend (Saturday to Sunday)", "Konec tedna (od sobote do nedelje)"},
    {"QCupsJobWidget", "Specific Time", "Ob določenem času"},
    {"QCupsJobWidget", "Billing information:", "Podatki za obračun:"},
    {"QCupsJobWidget", "Job priority:", "Prednost tiskanja:"},
    {"QCupsJobWidget", "Banner Pages", "Naslovne strani"},
    {"QCupsJobWidget", "Start:", "Na začetku:"},
    {"QCupsJobWidget", "End:", "Na koncu:"},
    {"QCupsJobWidget", "None", "Brez"},
    {"QCupsJobWidget", "Standard", "Običajna"},
    {"QCupsJobWidget", "Unclassified", "Neklasificirano"},
    {"QCupsJobWidget", "Confidential", "Zaupno"},
    {"QCupsJobWidget", "Classified", "Klasificirano"},
    {"QCupsJobWidget", "Secret", "Tajno"},
    {"QCupsJobWidget", "Top Secret", "Strogo tajno"},
};

// Paper names: the international formats (A4, Letter, Legal, JIS B5, ...) keep their names, the
// words around them are Slovenian.
QString PaperName(const char* source) {
    static const std::pair<const char*, const char*> whole[] = {
        {"Double Postcard", "Dvojna dopisnica"}, {"Postcard", "Dopisnica"}, {"Note", "Beležka"},
        {"Custom", "Po meri"}};
    for (const auto& [en, sl] : whole)
        if (std::strcmp(source, en) == 0) return QString::fromUtf8(sl);
    static const std::pair<const char*, const char*> words[] = {
        {"Envelope ", "Kuverta "},        {"Fan-fold German", "Neskončni nemški"},
        {"Fan-fold US", "Neskončni ameriški"}, {"Architect ", "Arhitekturni "},
        {" Invite", " vabilo"},            {" Italian", " italijanska"},
        {" Personal", " osebna"},          {" Extra", " ekstra"},
        {" Plus", " plus"},                {" Small", " mali"},
        {" Big", " veliki"}};
    QString s = QString::fromUtf8(source);
    const QString original = s;
    for (const auto& [en, sl] : words) s.replace(QString::fromUtf8(en), QString::fromUtf8(sl));
    return s == original ? QString() : s;
}

} // namespace

QString QtTextsSl::translate(const char* context, const char* sourceText, const char*, int) const {
    if (!context || !sourceText) return {};
    if (std::strcmp(context, "QPageSize") == 0) return PaperName(sourceText);
    for (const QtText& t : kTexts)
        if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0)
            return QString::fromUtf8(t.slovenian);
    return {};
}

void InstallQtTexts() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // A translator installed later is asked first: Qt's file covers what it has, the program's the rest.
    static QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Slovenian), QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    static QtTextsSl programTexts;
    QCoreApplication::installTranslator(&programTexts);
    // File types (the MIME database's descriptions) and Qt's number fields follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    // Sizes and dates in file lists follow the system's locale instead: every file dialog, the
    // program's or one Qt's own dialogs open, writes them as the program's file dialogs do.
    WriteEveryFileDialogsColumnsInSlovenian();
}

} // namespace vl
