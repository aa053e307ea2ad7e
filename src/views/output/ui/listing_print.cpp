/*
 * Lets the user choose what a listing contains, then paints the calling entry window's table on a
 * printer. The dialog's boxes start from the options in the workspace and are read back into them
 * before it prints, goes back or closes. The caller tag in the same workspace record must be set
 * first: it decides which entry window is read, how the rows are laid out and which window comes
 * back. Printing wraps that window's fields and cells in a header and a grid of callbacks, and
 * PrintListing turns them into drawing calls in millimetres on a QtLinePrinter, which scales them
 * to the printer's pixels.
 */
#include "views/output/ui/listing_print.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "core/text/number.h"
#include "core/workspace.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "platform/qt/qt_platform.h"
#include "views/output/ui/print_view.h"

namespace vl {

namespace {

// The footer's small picture: a dark disc on white, 32 x 32 pixels.
const QImage& FooterPicture() {
    // Painted on the first call and kept for the rest of the process, so the returned reference
    // stays valid.
    static const QImage img = [] {
        QImage i(32, 32, QImage::Format_RGB32);
        i.fill(Qt::white);
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(60, 60, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(10, 12, 12, 14));
        return i;
    }();
    return img;
}

// Takes positions and sizes in millimetres and multiplies them by the printer's pixels per
// millimetre. The painter and the printer are only referenced, so both must outlive the object.
class QtLinePrinter : public LinePrinter {
  public:
    // Resolution is in dots per inch, so 600 dpi gives 600 / 25.4, about 23.6 pixels per
    // millimetre. The page height is that of the printable area inside the margins and is read
    // once, so paper and orientation must be settled before this is built.
    QtLinePrinter(QPainter& p, QPrinter& printer)
        : p_(p), printer_(printer), perMm_(printer.resolution() / 25.4),
          pageMm_(printer.pageLayout().paintRect(QPageLayout::Millimeter).height()) {
        font_ = p_.font();
    }
    // Changes only size and weight; the family stays the one the painter had at construction.
    // LineHeightMm and Text measure with the painter's current font, so this has to come before
    // them.
    void SetFont(double points, bool bold) override {
        font_.setPointSizeF(points);
        font_.setBold(bold);
        p_.setFont(font_);
    }
    double LineHeightMm() const override { return QFontMetricsF(p_.font(), &printer_).height() / perMm_; }
    double PageHeightMm() const override { return pageMm_; }
    void Text(double x, double y, std::string_view utf8) override {
        const QFontMetricsF fm(p_.font(), &printer_);
        // The caller's y is the top of the line, while drawText wants the baseline, hence the
        // added ascent. The metrics are taken for the printer, since screen metrics would not
        // match its resolution.
        p_.drawText(QPointF(x * perMm_, y * perMm_ + fm.ascent()),
                    QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    }
    void NewPage() override { printer_.newPage(); }
    void Line(double x1, double y1, double x2, double y2) override {
        // Width 0 is a cosmetic pen: one device pixel wide at any resolution.
        p_.setPen(QPen(Qt::black, 0));
        p_.drawLine(QPointF(x1 * perMm_, y1 * perMm_), QPointF(x2 * perMm_, y2 * perMm_));
    }
    void Picture(double x, double y, double w, double h) override {
        p_.drawImage(QRectF(x * perMm_, y * perMm_, w * perMm_, h * perMm_), FooterPicture());
    }

  private:
    QPainter& p_;
    QPrinter& printer_;
    double perMm_;
    double pageMm_;
    QFont font_;
};

// A label that toggles its check box when clicked.
class ToggleLabel : public QLabel {
  public:
    ToggleLabel(const QString& text, QWidget* parent, std::function<void()> click)
        : QLabel(text, parent), click_(std::move(click)) {}

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Acts on the press, not the release, and only for the left button.
        if (e->button() == Qt::LeftButton) click_();
        QLabel::mousePressEvent(e);
    }

  private:
    std::function<void()> click_;
};

} // namespace

void PrintListingOn(QPainter& p, QPrinter& printer, const ListingOptions& options, double widthMm,
                    const ListingHeader& header, const ListingGrid& grid, const ListingPoints* points,
                    const text::Letters& letters) {
    p.setPen(Qt::black);
    QtLinePrinter lp(p, printer);
    PrintListing(options, widthMm, header, grid, points, letters, lp);
}

Psetup::Psetup(Workspace& ws, std::function<QWidget*(const std::string&)> window,
               std::function<bool(const std::string&)> show, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      ws_(ws), window_(std::move(window)), show_(std::move(show)) {
    setObjectName(QStringLiteral("psetup"));
    setWindowTitle(QStringLiteral("Votlinarji - Tiskanje"));
    setFixedSize(Twips(4515), TwipsY(4275));
    const bool plain = ws_.letters.plain();
    // With plain letters the diacritics are stripped, so "Prekliči" loses its caron.
    auto letters = [&](const char* utf8) {
        std::string s = utf8;
        return Q(plain ? text::StripDiacritics(s) : s);
    };
    // A click on this label puts the width back to 15. Text1 is created only below, which is fine
    // because the lambda reads the member when clicked.
    Label9 = new ToggleLabel(QStringLiteral("Sirina stolpcev (mm):"), this, [this] { Text1->setText("15"); });
    Label9->setGeometry(Twips(240), Twips(300), Twips(2400), Twips(300));
    Text1 = new QLineEdit(Q(ws_.listingPrint.options.width), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips(2700), Twips(270), Twips(900), Twips(330));
    auto row = [&](QCheckBox*& box, const char* name, QLabel*& label, const QString& text, bool on) {
        box = new QCheckBox(this);
        box->setObjectName(QLatin1String(name));
        box->setChecked(on);
        // The lambda copies the pointer itself, because `box` is a reference parameter that ends
        // with this call.
        QCheckBox* b = box;
        label = new ToggleLabel(text, this, [b] { b->setChecked(!b->isChecked()); });
        rows_.emplace_back(box, label);
    };
    const ListingOptions& o = ws_.listingPrint.options;
    QLabel* l = nullptr;
    row(glava, "glava", l, QStringLiteral("Glava s podatki o objektu"), o.glava);
    row(koordinate, "koordinate", Label11, QStringLiteral("Tabela s koordinatami"), o.koordinate);
    row(tocki, "tocki", Label10, letters(ws_.listingPrint.tockiCaption.c_str()), o.tocki);
    row(ldgd, "ldgd", l, QStringLiteral("Levo / desno / gor / dol"), o.ldgd);
    row(ldgd2, "ldgd2", l, QStringLiteral("Levo' / desno' / gor' / dol'"), o.ldgd2);
    row(opombe, "opombe", l, QStringLiteral("Opombe"), o.opombe);
    row(noga, "noga", l, QStringLiteral("Noga"), o.noga);
    opbreak = new QCheckBox(this);
    opbreak->setObjectName(QStringLiteral("opbreak"));
    opbreak->setChecked(o.opbreak);
    auto* l7 = new ToggleLabel(QStringLiteral("Opombe v novo vrstico"), this,
                               [this] { opbreak->setChecked(!opbreak->isChecked()); });
    l7->setObjectName(QStringLiteral("Label7"));
    l7->setAlignment(Qt::AlignRight);
    // Must stay the last entry: PlaceRows leaves the last pair out of its rows and takes this
    // label from rows_.back().
    rows_.emplace_back(opbreak, l7);
    Command1 = new QPushButton(QStringLiteral("Natisni"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(letters("Prekliči"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1->setGeometry(Twips(1080), Twips(3420), Twips(1000), Twips(500));
    Command2->setGeometry(Twips(2400), Twips(3420), Twips(1000), Twips(500));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    PlaceRows(false);
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

// Rows at a pitch of 360 twips; opened from the shot entry, the coordinate-table row is hidden and
// the rows below it move up.
void Psetup::PlaceRows(bool shotCaller) {
    int slot = 0;
    // Stops before the last pair, which shares the line of `opombe` instead of having its own.
    // `slot` counts only the visible rows: with `koordinate` hidden, `tocki` lands at 810 + 360 =
    // 1170 twips instead of 1530.
    for (std::size_t i = 0; i + 1 < rows_.size(); ++i) {
        auto [box, label] = rows_[i];
        const bool hidden = shotCaller && box == koordinate;
        box->setVisible(!hidden);
        label->setVisible(!hidden);
        if (hidden) continue;
        const int top = 810 + 360 * slot;
        box->setGeometry(Twips(240), Twips(top), Twips(300), Twips(300));
        // The `opombe` label is cut to 1400 twips so that the `opbreak` label and box fit to its
        // right on the same line.
        label->setGeometry(Twips(600), Twips(top + 30), Twips(box == opombe ? 1400 : 3600), Twips(300));
        if (box == opombe) {
            opbreak->setGeometry(Twips(4080), Twips(top), Twips(300), Twips(300));
            rows_.back().second->setGeometry(Twips(1900), Twips(top + 30), Twips(2100), Twips(300));
        }
        ++slot;
    }
}

// With another tag the rows stay as they were last placed.
void Psetup::Form_Activate() {
    if (ws_.listingPrint.tag == "vnos") PlaceRows(true);
    else if (ws_.listingPrint.tag == "vnostock") PlaceRows(false);
}

void Psetup::ReadOptions() {
    ListingOptions& o = ws_.listingPrint.options;
    o.width = S(Text1->text());
    o.glava = glava->isChecked();
    // Read even while its row is hidden, so a choice made from the coordinate entry survives a
    // listing of shots.
    o.koordinate = koordinate->isChecked();
    o.tocki = tocki->isChecked();
    o.ldgd = ldgd->isChecked();
    o.ldgd2 = ldgd2->isChecked();
    o.opombe = opombe->isChecked();
    o.opbreak = opbreak->isChecked();
    o.noga = noga->isChecked();
}

void Psetup::ReturnToCaller() {
    const std::string& tag = ws_.listingPrint.tag;
    if (tag == "vnos" || tag == "vnostock") {
        if (QWidget* w = window_ ? window_(tag) : nullptr) {
            // The tag is set before show_ runs, so the caller already carries it when it is shown.
            if (auto* v = dynamic_cast<Vnos*>(w)) v->Tag = "psetup";
            if (auto* v = dynamic_cast<Vnostock*>(w)) v->Tag = "psetup";
        }
        hide();
        if (show_) show_(tag);
    }
}

// Going back keeps the edited options too; nothing is rolled back.
void Psetup::Command2_Click() {
    ReadOptions();
    ReturnToCaller();
}

void Psetup::Command1_Click() {
    ReadOptions();
    QPrinter printer(QPrinter::HighResolution);
    // A printer chosen here serves this listing only.
    if (!choosePrinter || !choosePrinter(printer)) return;
    ListingOptions& o = ws_.listingPrint.options;
    const double w = ListingColumnWidth(o.width);
    Text1->setText(Q(o.width));
    const std::string& tag = ws_.listingPrint.tag;
    QWidget* caller = window_ ? window_(tag) : nullptr;
    // The tag must match and the window must be marked open. A null caller casts to null, and the
    // tag cannot equal both names, so at most one of the two pointers is set.
    auto* vnos = tag == "vnos" && ws_.shotEntry.open ? dynamic_cast<Vnos*>(caller) : nullptr;
    auto* vnostock = tag == "vnostock" && ws_.coordEntry.open ? dynamic_cast<Vnostock*>(caller) : nullptr;
    if (!vnos && !vnostock) return; // the caller has gone: nothing to print, the dialog stays
    ws_.listingPrint.tockiCaption = ListingTockiCaption(vnos != nullptr, ws_.letters);
    Label10->setText(Q(ws_.listingPrint.tockiCaption));

    const EntryWindowState& state = vnos ? ws_.shotEntry : ws_.coordEntry;
    ListingHeader h;
    auto box = [](QLineEdit* e) { return e ? S(e->text()) : std::string(); };
    if (vnos) {
        // Filled by position, with z before y, so the order must follow the members of
        // ListingHeader. The comment and kox, koy, koz are assigned by name below.
        h = {box(vnos->ime), box(vnos->fixt), box(vnos->fixx), box(vnos->fixz), box(vnos->fixy), {}, {}, {}, {}};
    } else {
        h = {box(vnostock->ime), box(vnostock->fixt), box(vnostock->fixx), box(vnostock->fixz),
             box(vnostock->fixy), {}, {}, {}, {}};
    }
    // Objects are numbered from 1; the first whose id matches supplies the comment, and without a
    // match it stays empty.
    for (int i = 1; i <= ws_.store.objectcount(); ++i)
        if (ws_.store.object(i).objectid == state.klabel) {
            h.comment = ws_.store.object(i).objectcomment;
            break;
        }
    h.kox = ws_.settings.kox;
    h.koy = ws_.settings.koy;
    h.koz = ws_.settings.koz;

    ListingGrid grid;
    ListingPoints points;
    if (vnos) {
        grid.rows = vnos->grid.RowCount();
        // The callbacks read the live window cell by cell, so it must exist until printing ends.
        grid.text = [vnos](int r, int k) { return vnos->grid.Text(r, k); };
        grid.heading = [vnos](int k) { return vnos->redime[static_cast<std::size_t>(k)]; };
    } else {
        const std::string& d = vnostock->mnuzaokroziTag;
        const double decimals = text::NumericValue(d);
        if (!text::IsNumber(d) || !std::isfinite(decimals)) {
            if (ws_.prompter) ws_.prompter->MessageBox("Tiskanje ni uspelo.", kOkOnly);
            return;
        }
        // Converting a double outside the range of int is undefined, so it is clamped first: 1e12
        // becomes 1000000000. NaN would pass through the clamp, which is why non-finite values are
        // turned away above.
        points.decimals = static_cast<int>(std::clamp(decimals, -1e9, 1e9));
        grid.rows = vnostock->connections.RowCount();
        grid.text = [vnostock](int r, int k) { return vnostock->connections.Text(r, k); };
        grid.heading = [vnostock](int k) { return vnostock->connections.map.redime[static_cast<std::size_t>(k)]; };
        points.rows = vnostock->points.RowCount();
        // Point numbers start at 1, so point 1 is rows[0].
        points.name = [vnostock](int p) { return vnostock->points.rows[static_cast<std::size_t>(p - 1)].name; };
        points.end = [vnostock](int c, int j) { return vnostock->connections.End(c, j); };
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const PrintEnd end = PaintPrintJob(printer, [&](QPainter& p) {
        // The points are passed only for the coordinate entry; a listing of shots gets null.
        PrintListingOn(p, printer, o, w, h, grid, vnostock ? &points : nullptr, ws_.letters);
    });
    // Restored before the message box, so that it does not appear under the busy cursor.
    QApplication::restoreOverrideCursor();
    if (end == PrintEnd::NotPainted && ws_.prompter) ws_.prompter->MessageBox("Tiskanje ni uspelo.", kOkOnly);
    NotePrintedToFile(ws_, printer, end);
    // Any other outcome leaves the dialog open, so the user can try again.
    if (end != PrintEnd::Printed) return;
    ReturnToCaller();
}

void Psetup::closeEvent(QCloseEvent* event) {
    // The dialog is kept for the run with its options; closing it only hides it.
    event->ignore();
    // The options are kept as with "Prekliči", but the caller is not shown again.
    ReadOptions();
    hide();
}

} // namespace vl
