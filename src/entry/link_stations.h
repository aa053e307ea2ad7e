#pragma once
// The lists of the link dialog: the other loaded objects, and the stations of one of them with the
// separate ends of stations where a loop does not close.

#include <string>
#include <vector>

namespace vl {
class SurveyStore;
struct SurveyObject;
} // namespace vl

namespace vl::entry {

struct LinkListEntry {
    std::string text;
    int data = 0; // object index, or signed shot end (+k from-end of shot k, -k its to-end)
};

// Every loaded object whose code differs from `editedId`, sorted by name (letter case disregarded).
std::vector<LinkListEntry> LinkObjectList(const SurveyStore& store, const std::string& editedId);

// The stations of a computed object in shot order, each followed by the other ends that meet it with a
// misclosure. Stations whose name contains "/" are left out: a link string naming them could not be
// split back into code and station.
std::vector<LinkListEntry> LinkStationList(const SurveyObject& o);

// The station an entry stands for.
std::string LinkStationName(const SurveyObject& o, int data);

} // namespace vl::entry
