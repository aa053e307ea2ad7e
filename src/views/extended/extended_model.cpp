// The extended profile's load, activation, ranges and flip write-back.

#include "views/extended/extended_model.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/compute/measures.h"
#include "core/compute/placement.h"
#include "core/model/switches.h"
#include "core/model/ties.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "state/colouring.h"
#include "state/geometry_backup.h"
#include "state/requests.h"
#include "views/extended/flips.h"
#include "views/extended/recorded_flips.h"

namespace vl::extended {
namespace {

const std::string& AxisField(const SurveyObject& o, int axis) { return axis == 0 ? o.fixx : axis == 1 ? o.fixy : o.fixz; }

// The link chain of one axis: one pair (base, tied) per tied object and base with its code, joined
// so that a base stands before what hangs from it. Every join empties one entry, so links that form
// a cycle end too.
std::vector<ChainLink> BuildLinkChain(const SurveyStore& st, int axis) {
    const int n = st.objectcount();
    std::vector<std::vector<ChainLink>> entries;
    for (int t = 1; t <= n; ++t) {
        const auto link = ParseLinkString(AxisField(st.object(t), axis));
        if (!link) continue;
        for (int b = 1; b <= n; ++b) {
            if (st.object(b).objectid == link->objectid) entries.push_back({{b, t}});
        }
    }
    for (std::size_t mi = 0; mi < entries.size(); ++mi) {
        if (entries[mi].empty()) continue;
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t ni = mi + 1; ni < entries.size(); ++ni) {
                auto& em = entries[mi];
                auto& en = entries[ni];
                if (en.empty()) continue;
                if (en.back().tied == em.front().base) {
                    en.insert(en.end(), em.begin(), em.end());
                    em.swap(en);
                } else if (em.back().tied == en.front().base) {
                    em.insert(em.end(), en.begin(), en.end());
                } else {
                    continue;
                }
                en.clear();
                joined = true;
                break;
            }
        }
    }
    std::vector<ChainLink> chain;
    for (const auto& e : entries) chain.insert(chain.end(), e.begin(), e.end());
    return chain;
}

bool Checked(const Workspace& ws, int o) { return o >= 1 && o <= ws.store.objectcount() && ws.store.object(o).drawobject; }

int FirstDrawnShot(const SurveyObject& o) {
    const std::size_t p = o.shotstatus.find('2');
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// Marks the shots whose tie lists may hold a misclosure (first status 'b'), so that the walks over
// every shot's misclosures read only those lists. A station whose ends all lie within the meeting
// tolerance of each other (as they stood when judged) gives only 'a'; the test per station is one
// pass over its ends.
void MarkPossibleMisclosures(const SurveyObject& obj, ObjectModel& om) {
    const int n = std::min(obj.shotcount(), om.shotcount());
    const TieGroups& g = obj.ties;
    if (!g.built) {
        for (int k = 1; k <= n; ++k)
            for (const TieEntry& e : obj.shot(k).shotties)
                if (e.status1 == 'b') om.mayMisclose[k] = 1;
        return;
    }
    if (!g.judged) return;
    const int stations = g.stations;
    std::vector<char> apart(static_cast<std::size_t>(stations), 0);
    for (int st = 0; st < stations; ++st) {
        bool any = false, bad = false;
        TiePoint lo, hi;
        for (int grp : {st, st + stations}) {
            if (grp + 1 >= static_cast<int>(g.first.size())) continue;
            for (int x = g.first[grp]; x < g.first[grp + 1]; ++x) {
                const TieEnd& e = g.ends[static_cast<std::size_t>(x)];
                const TiePoint& p = g.judgedAt[TieGroups::Slot(e.shot, e.end)];
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) bad = true;
                if (!any) lo = hi = p, any = true;
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
        }
        apart[static_cast<std::size_t>(st)] = bad || hi.x - lo.x > kMeetTolerance || hi.y - lo.y > kMeetTolerance ||
                                              hi.z - lo.z > kMeetTolerance;
    }
    for (int k = 1; k <= n && k <= g.shots(); ++k) {
        for (int ek = 1; ek <= 2; ++ek) {
            int grp = g.GroupOf(k, ek);
            if (grp < 0) continue;
            if (grp >= stations) grp -= stations;
            if (apart[static_cast<std::size_t>(grp)]) om.mayMisclose[k] = 1;
        }
    }
}

} // namespace

double InitialFlip(const Shot& shot, double otherwise) {
    int code = SwitchValue(shot.shotswitches, kSwFlip);
    if (code != kFlipCodeLeft && code != kFlipCodeRight) code = FlipCodeOfAzimuth(shot.shotazimuth);
    return code == kFlipCodeLeft ? kFlipLeft : code == kFlipCodeRight ? kFlipRight : otherwise;
}

unsigned long long PairKey(int k, char thisEnd, int other, char otherEnd) {
    const auto end = [](int shot, char e) { return 2ULL * static_cast<unsigned>(shot) + (e == '2' ? 1U : 0U); };
    return end(k, thisEnd) << 32 | end(other, otherEnd);
}

void WindowTieListInto(const SurveyObject& obj, const ObjectModel& om, int k, std::vector<TieEntry>& out) {
    out.clear();
    if (!om.listed || k < 1 || k > om.shotcount()) return;
    TieListInto(obj, k, out);
    for (TieEntry& e : out) {
        e.status2 = LoadMark(e);
        if (om.remarked.empty()) continue;
        const auto it = om.remarked.find(PairKey(k, e.thisEnd, e.other, e.otherEnd));
        if (it != om.remarked.end()) e.status2 = it->second;
    }
}

void WindowEndTieListInto(const SurveyObject& obj, const ObjectModel& om, int k, int end, std::vector<TieEntry>& out) {
    out.clear();
    const char code = static_cast<char>('0' + end);
    ForEachWindowTie(obj, om, k, end, [&](const TieEntry& e) {
        if (e.thisEnd == code) out.push_back(e);
    });
    if (obj.ties.built) {
        auto before = [k](const TieEntry& a, const TieEntry& b) {
            return TieOrderKey(k, a.thisEnd - '0', a.other, a.otherEnd - '0') <
                   TieOrderKey(k, b.thisEnd - '0', b.other, b.otherEnd - '0');
        };
        if (!std::is_sorted(out.begin(), out.end(), before)) std::sort(out.begin(), out.end(), before);
    }
}

bool MayHaveApartMark(const SurveyObject& obj, const ObjectModel& om, int k) {
    if (!om.listed || k < 1 || k > om.shotcount()) return false;
    return !obj.ties.built || !om.remarked.empty() || om.mayMisclose[static_cast<std::size_t>(k)];
}

std::vector<TieEntry> WindowTieList(const Workspace& ws, const ExtendedModel& m, int o, int k) {
    std::vector<TieEntry> out;
    if (o >= 1 && o <= m.objectcount() && o <= ws.store.objectcount())
        WindowTieListInto(ws.store.object(o), m.object(o), k, out);
    return out;
}

namespace {

// The shots the user flipped since the limits, numbered as the commits since the last load numbered
// them (a flip goes with its shot, a deleted shot's with it, a new shot has none); loadings no longer
// loaded are dropped (an object opened again is another loading, which the limits were not given for).
void FollowRenumbering(Workspace& ws, ExtendedModel& m) {
    for (const RenumberedShots& r : ws.mail.iprofilRenumbered) {
        const auto it = m.flippedSinceLimits.find(r.loadnumber);
        if (it == m.flippedSinceLimits.end()) continue;
        const std::vector<char>& was = it->second;
        std::vector<char> now(r.source.size() + 1, 0);
        for (std::size_t k = 0; k < r.source.size(); ++k) {
            const int source = r.source[k];
            if (source >= 1 && static_cast<std::size_t>(source) < was.size())
                now[k + 1] = was[static_cast<std::size_t>(source)];
        }
        it->second = std::move(now);
    }
    ws.mail.iprofilRenumbered.clear();
    for (auto it = m.flippedSinceLimits.begin(); it != m.flippedSinceLimits.end();) {
        if (ws.store.FindObjectByLoadNumber(it->first) == 0)
            it = m.flippedSinceLimits.erase(it);
        else
            ++it;
    }
}

} // namespace

void LoadExtendedProfile(Workspace& ws, ExtendedModel& m) {
    FollowRenumbering(ws, m);
    LoadExtendedProfileAsNumbered(ws, m);
}

void LoadExtendedProfileAsNumbered(Workspace& ws, ExtendedModel& m) {
    const SurveyStore& st = ws.store;
    ws.extendedProfileOpen = true;
    m.rulerlength = 10;
    m.zoom = 100;
    ws.extendedProfileTag = std::string(req::kFirstUnfold);
    m.activationmark = std::string(req::kStartMark);
    m.drawingscale = 500;
    m.obrat = 0;
    m.obizbor = st.currentobject;

    const int n = st.objectcount();
    m.objects.assign(static_cast<std::size_t>(n) + 1, ObjectModel{});
    m.object(0).preklop.assign(1, 0);
    m.object(0).unfold.resize(1);
    for (int o = 1; o <= n; ++o) {
        const SurveyObject& obj = st.object(o);
        ObjectModel& om = m.object(o);
        const std::size_t size = static_cast<std::size_t>(obj.shotcount()) + 1;
        om.preklop.assign(size, 0);
        om.unfold.assign(size, UnfoldedShot{});
        om.mayMisclose.assign(size, 0);
        om.ukrep = std::string(ManualGroupsOf(obj.ukrep));
        if (!obj.drawable) continue;
        om.listed = true;
        MarkPossibleMisclosures(obj, om);
        for (int k = 1; k <= obj.shotcount(); ++k) om.preklop[k] = InitialFlip(obj.shot(k));
    }
    // A choice made by limits while the window is open replaces the azimuth rule at every reload in the
    // objects it was given for, but for the shots the user flipped after it.
    m.undo = UndoRecord{};
    if (m.flipLimits.empty()) m.flippedSinceLimits.clear();
    m.steps = FlipSteps{};
    m.steps.loaded = true;
    m.steps.limits = m.flipLimits;
    m.steps.flipped = m.flippedSinceLimits;
    if (!m.flipLimits.empty()) FlipByLimits(ws, m, m.flipLimits, true);
    m.reloadMoves = true;
    m.unfoldReady = m.obizbor >= 1 && m.obizbor <= n && st.object(m.obizbor).stationuse.find('1') != std::string::npos;
    for (int axis = 0; axis < 3; ++axis) m.linkchain[axis] = BuildLinkChain(st, axis);

    // The fixed stations' 3-D positions, resolved through the links: the starting placement and the
    // ends of every lever from now on.
    const PlacementOffsets offsets = ComputePlacementOffsets(st);
    for (int o = 1; o <= n; ++o) {
        ObjectModel& om = m.object(o);
        om.placex = om.fixpointx = offsets.x[o];
        om.placey = om.fixpointy = offsets.y[o];
        om.placez = om.fixpointz = offsets.z[o];
    }
    UnfoldExtendedProfile(ws, m, true);
    MarkConnectedObjects(ws, m);
}

void ComputeExtendedProfileRanges(Workspace& ws, ExtendedModel& m) {
    ExtendedRanges r;
    const int count = std::min(ws.store.objectcount(), m.objectcount());
    for (int o = 1; o <= count; ++o) {
        const SurveyObject& obj = ws.store.object(o);
        if (!obj.drawobject) continue;
        const ObjectModel& om = m.object(o);
        for (int k = 1; k <= obj.shotcount(); ++k) {
            if (ShotStatus(obj, k) != '2') continue;
            for (double v : {obj.shot(k).endz1, obj.shot(k).endz2}) {
                r.northlow = std::min(r.northlow, om.placez + v);
                r.northhigh = std::max(r.northhigh, om.placez + v);
            }
        }
        r.heightlow = std::min(r.heightlow, om.placey + obj.glomin);
        r.heighthigh = std::max(r.heighthigh, om.placey + obj.glomax);
        r.stationlow = std::min<double>(r.stationlow, obj.tmin);
        r.stationhigh = std::max<double>(r.stationhigh, obj.tmax);
    }
    r.northhigh += 1;
    r.heighthigh += 1;
    r.northlow -= 1;
    r.heightlow -= 1;
    m.ranges = r;
    if (ws.extendedProfileTag != req::kPrejeto) FindNoteKeywordExtents(ws.graphics.notes, ws.store);
}

void WriteFlipsToSwitches(Workspace& ws, ExtendedModel& m) {
    m.flipsChanged = false;
    // Only objects and shots that existed at the last load have a flip; short records are padded.
    const int count = std::min(ws.store.objectcount(), m.objectcount());
    std::shared_ptr<const RecordedInput> input;
    for (int o = 1; o <= count; ++o) {
        SurveyObject& obj = ws.store.object(o);
        if (!obj.drawobject) continue;
        // While a correction holds the object, the commands that gave its flips go into its backups:
        // made again on a restored object, they flip what the user flipped, and every other shot
        // takes the flip its restored azimuth gives.
        const PendingUserInput pending =
            HoldsBackupOf(ws.mail.backups, obj) ? BeforeUserInput(ws.mail.backups, obj) : PendingUserInput{};
        // Flips are survey data: a changed record must reach the project file with the next save.
        const bool changed = WriteObjectFlips(obj, m.object(o));
        if (changed) ws.MarkUnsaved(o);
        // The commands are recorded as the user made them, also where they changed no record this
        // time: made again on another state of the object, they may.
        if (!pending || (!changed && m.steps.steps.empty())) continue;
        if (!input) input = FlipStepsInput(m.steps);
        RecordUserInput(pending, obj, input);
    }
    m.steps = FlipSteps{};
}

bool WriteObjectFlips(SurveyObject& obj, const ObjectModel& om) {
    const int n = std::min(obj.shotcount(), om.shotcount());
    bool changed = false;
    for (int k = 1; k <= n; ++k) {
        const double flip = om.preklop[k];
        if (flip != kFlipLeft && flip != kFlipRight) continue;
        Shot& shot = obj.shot(k);
        std::string& rec = shot.shotswitches;
        const int code = flip == kFlipLeft ? kFlipCodeLeft : kFlipCodeRight;
        if (SwitchValue(rec, kSwFlip) == code) continue;
        rec = PadSwitchRecord(std::move(rec));
        if (rec.size() < kSwFlip) rec.resize(kSwFlip, static_cast<char>(kSwitchUnset));
        rec[kSwFlip - 1] = static_cast<char>(code);
        changed = true;
    }
    return changed;
}

void FitExtendedZoom(const Workspace& ws, ExtendedModel& m, double widthTwips, double heightTwips) {
    double xmin = 2000000000, hmin = 2000000000, xmax = -2000000000, hmax = -2000000000;
    m.viewhasdata = false;
    const int count = std::min(ws.store.objectcount(), m.objectcount());
    for (int o = 1; o <= count; ++o) {
        const SurveyObject& obj = ws.store.object(o);
        if (!obj.drawobject) continue;
        const ObjectModel& om = m.object(o);
        const int n = std::min(obj.shotcount(), om.shotcount());
        for (int k = 1; k <= n; ++k) {
            if (ShotStatus(obj, k) != '2') continue;
            m.viewhasdata = true;
            for (const Point3& p : {om.unfold[k].p1, om.unfold[k].p2}) {
                xmin = std::min(xmin, om.placex + p.x);
                xmax = std::max(xmax, om.placex + p.x);
                hmin = std::min(hmin, om.placey + p.y);
                hmax = std::max(hmax, om.placey + p.y);
            }
        }
    }
    if (!m.viewhasdata) return;
    m.panx = -(xmin + xmax) / 2;
    m.pany = (hmin + hmax) / 2;
    if (xmax - xmin <= 0.1) std::tie(xmin, xmax) = std::pair(xmax - 0.05, xmin + 0.05);
    if (hmax - hmin <= 0.1) std::tie(hmin, hmax) = std::pair(hmax - 0.05, hmin + 0.05);
    double zoom = widthTwips / (2 * (xmax - xmin + 0.1));
    zoom = std::min(zoom, heightTwips / (2 * (hmax - hmin + 0.1)));
    if (zoom > 0.1 && zoom < 1) zoom = std::floor(10 * zoom) / 10;
    if (zoom > 1) zoom = std::floor(zoom);
    if (zoom > 10) zoom = 10 * std::floor(zoom / 10);
    if (zoom > 100) zoom = 50 * std::floor(zoom / 50);
    m.zoom = zoom;
}

bool ActivationRefreshes(const Workspace& ws, const ExtendedModel& m) {
    const std::string& tag = ws.extendedProfileTag;
    return m.activationmark != req::kPlus && tag != req::kOk && tag != req::kRocniukrep;
}

ActivationResult ActivateExtendedProfile(Workspace& ws, ExtendedModel& m, const ActivationInput& in) {
    ActivationResult r;
    std::string& tag = ws.extendedProfileTag;
    const SurveyStore& st = ws.store;
    bool toRedrawTest = false;
    const bool refreshes = ActivationRefreshes(ws, m);
    if (m.activationmark == req::kPlus) {
        m.activationmark.clear();
    } else if (tag == req::kOk) {
        // A follower drew: nothing to do until the word is cleared.
    } else if (tag == req::kRocniukrep) {
        for (int o = 1; o <= std::min(st.objectcount(), m.objectcount()); ++o)
            m.object(o).ukrep = std::string(ManualGroupsOf(st.object(o).ukrep));
        tag.clear();
        UnfoldExtendedProfile(ws, m, true);
        toRedrawTest = true;
    } else if (refreshes) {
        toRedrawTest = true;
        r.refreshed = true;
        if (st.objectcount() < 1 || m.objectcount() < st.objectcount()) LoadExtendedProfile(ws, m);
        if (tag == req::kNalozi) {
            const double panx = m.panx, pany = m.pany, zoom = m.zoom;
            const std::string mark = m.activationmark;
            tag.clear();
            LoadExtendedProfile(ws, m);
            m.panx = panx;
            m.pany = pany;
            m.zoom = zoom;
            m.activationmark = mark;
            r.reloaded = true;
        }
        if (st.objectcount() >= 1) {
            if (m.obizbor > st.objectcount() || m.obizbor < 1) m.obizbor = 1;
            const int cur = st.currentobject;
            if (Checked(ws, cur) && cur != m.obizbor && cur <= m.objectcount()) {
                m.obizbor = cur;
                m.panx = -m.object(cur).placex;
                m.pany = m.object(cur).placey;
                if (const int k = FirstDrawnShot(st.object(cur))) m.izbor = k;
            }
            if (!Checked(ws, m.obizbor)) {
                for (int o = 1; o <= st.objectcount(); ++o) {
                    if (Checked(ws, o)) {
                        m.obizbor = o;
                        break;
                    }
                }
            }
            const SurveyObject& sel = st.object(m.obizbor);
            if (m.izbor < 1 || m.izbor > static_cast<int>(sel.shotstatus.size())) m.izbor = 1;
            if (ShotStatus(sel, m.izbor) != '2') {
                if (const int k = FirstDrawnShot(sel)) m.izbor = k;
            }
            if (ShotStatus(sel, m.izbor) == '2') {
                ComputeExtendedProfileRanges(ws, m);
                if (m.activationmark == req::kStartMark) FitExtendedZoom(ws, m, in.widthTwips, in.heightTwips);
                int checked = 0;
                for (int o = 1; o <= st.objectcount(); ++o) checked += Checked(ws, o) ? 1 : 0;
                r.panel6Enabled = checked >= 2;
                r.panel4 = "Merilo 1: " + text::PlainNumber(m.drawingscale);
                r.panel5 = "Zoom: " + text::PlainNumber(text::RoundHalfEven(m.zoom, ws.settings.decimals));
                r.panel6 = r.panel6Enabled ? "Pogled v smer: " + text::PlainNumber(m.obrat) : "";
                if (tag == req::kNalozidiskrepanco) {
                    // The misclosure dialog may have changed or removed the manual placement
                    // groups: the window takes element 0 of every measures string again.
                    for (int o = 1; o <= std::min(st.objectcount(), m.objectcount()); ++o)
                        m.object(o).ukrep = std::string(ManualGroupsOf(st.object(o).ukrep));
                    tag = std::string(req::kPlus);
                    m.reloadMoves = true;
                }
            }
        }
    }
    if (toRedrawTest) {
        const bool viewFlag = ws.viewReload.size() >= 3 && ws.viewReload[2] == '+';
        if (m.pressmarker == 1 || m.seencode != in.koda || viewFlag || r.reloaded ||
            m.activationmark == req::kStartMark) {
            r.redraw = true;
            m.activationmark.clear();
            if (ws.viewReload.size() >= 3) ws.viewReload[2] = '-';
        }
    }
    m.seencode = in.koda;
    return r;
}

void DeactivateExtendedProfile(Workspace& ws, ExtendedModel& m) {
    m.pressmarker = 0;
    // Written at every leaving, also while a follower is being served: the follower is shown on its own,
    // so the window is not left again once it has been served, and a change of the survey made
    // elsewhere meanwhile makes it load afresh from the switch records, flips not written included.
    if (m.flipsChanged) WriteFlipsToSwitches(ws, m);
}

void UnloadExtendedProfile(Workspace& ws, ExtendedModel& m) {
    if (m.flipsChanged) WriteFlipsToSwitches(ws, m);
    ws.mail.iprofilRenumbered.clear();
    ws.extendedProfileOpen = false;
    ws.extendedProfileTag.clear();
    m.klic = 0;
}

} // namespace vl::extended
