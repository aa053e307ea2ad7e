/*
 * Holds the rules of an export's options: how typed texts become bounded numbers, which objects a
 * scope covers, and how ws.mail.izvozi carries one request across two runs of a menu handler. An
 * empty izvozi means that no request is open. BeginExportRun opens the request with fresh
 * defaults, an answer function must run next, and the following BeginExportRun closes it, taking
 * whatever options are then stored.
 */
#include "exchange/export_options.h"

#include <algorithm>

#include "core/model/survey.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "state/requests.h"
#include "exchange/exchange_state.h"

namespace vl::exchange {

namespace {

constexpr double kFeetPerMetre = 3.28083989501312;

// A number too large to be held reads as an infinity of its sign: beyond the range on its side.
double LeadingNumberWithComma(const std::string& text) {
    text::NumberReadOptions options;
    options.commaIsPoint = true;
    return text::NumericValue(text, options);
}

} // namespace

std::string_view ExportKindWord(ExportKind kind) {
    switch (kind) {
    case ExportKind::Compass: return req::kExportCompass;
    case ExportKind::OnStation: return req::kExportOnStation;
    case ExportKind::Shapefile: return req::kExportShapefile;
    case ExportKind::Autocad: return req::kExportAutocad;
    case ExportKind::Svg: return req::kExportSvg;
    case ExportKind::Vrml: return req::kExportVrml;
    }
    return {};
}

// A new kind must join this list as well as the switch in ExportKindWord, or its word is never
// recognised. `kind` keeps its value on false.
bool ExportKindFromWord(std::string_view word, ExportKind& kind) {
    for (ExportKind k : {ExportKind::Compass, ExportKind::OnStation, ExportKind::Shapefile,
                         ExportKind::Autocad, ExportKind::Svg, ExportKind::Vrml}) {
        if (ExportKindWord(k) == word) {
            kind = k;
            return true;
        }
    }
    return false;
}

std::string ShapefileExportOptions::LayerString() const {
    std::string layers = "----";
    if (lines) layers[0] = '+';
    if (shapes) layers[1] = '+';
    if (points) layers[2] = '+';
    return layers;
}

// The 1 is a fallback, not a lower bound: "0" gives 1, yet "0,5" stays 0.5. An infinite number
// ends at 1023.
double DxfExportOptions::TextHeight() const {
    double h = LeadingNumberWithComma(textHeightText);
    if (h <= 0) return 1;
    return std::min(h, 1023.0);
}

double SvgExportOptions::Width() const {
    double w = LeadingNumberWithComma(widthText);
    // Unlike the text height, "0,5" is raised to 1 here.
    return std::clamp(w, 1.0, 1024.0);
}

double ExportOptions::CompassLengthFactor(double unitfactor) const {
    return adaptLengths ? unitfactor * kFeetPerMetre : 1.0;
}

double ExportOptions::OnStationLengthFactor(double unitfactor) const {
    return adaptLengths ? unitfactor : 1.0;
}

ExportOptions DefaultExportOptions(ExportKind kind) {
    ExportOptions o;
    // The form's defaults tick the VRML survey legs, but every activation for VRML unticks them.
    o.vrml.legs = kind != ExportKind::Vrml;
    return o;
}

std::vector<int> ObjectsInScope(const SurveyStore& store, ExportScope scope) {
    std::vector<int> objects;
    const int n = store.objectcount();
    switch (scope) {
    case ExportScope::CurrentObject:
        // currentobject counts from 1, and a value outside the list yields no objects rather than
        // a bad index.
        if (store.currentobject >= 1 && store.currentobject <= n) objects.push_back(store.currentobject);
        break;
    case ExportScope::CheckedObjects:
        for (int i = 1; i <= n; ++i)
            if (store.object(i).drawobject) objects.push_back(i);
        break;
    case ExportScope::AllObjects:
        for (int i = 1; i <= n; ++i) objects.push_back(i);
        break;
    }
    return objects;
}

ExportStep BeginExportRun(Workspace& ws, ExportKind kind) {
    std::string& request = ws.mail.izvozi;
    if (request.empty()) {
        request = std::string(ExportKindWord(kind));
        ws.exchange.exportOptions = DefaultExportOptions(kind);
        return ExportStep::AskOptions;
    }
    // Compared before the clearing, which would erase the word. The "xxx" of a cancelled dialog
    // matches no kind, so it ends in Abandon.
    const bool mine = request == ExportKindWord(kind);
    request.clear();
    return mine ? ExportStep::Write : ExportStep::Abandon;
}

// Leaves izvozi alone, so the second run still finds its kind there.
void AnswerExportOk(Workspace& ws, const ExportOptions& options) {
    ws.exchange.exportOptions = options;
    ws.mail.objexp = std::string(req::kPlus);
}

void AnswerExportCancel(Workspace& ws) {
    ws.mail.izvozi = std::string(req::kXxx);
    ws.mail.objexp = std::string(req::kPlus);
}

} // namespace vl::exchange
