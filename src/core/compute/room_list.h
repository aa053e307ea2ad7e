#pragma once
// The room list of an object (its appendage text, whose "dvorana"/"room" groups name the stations
// of a hall) and the room record compiled from it, which the plan, the profile and the VRML export
// read.
//
// Room record: one entry per hall, in the order of the groups: the byte 1, the point count n in two
// bytes (high, low), n points of three bytes each (shot index high, low, then '+' for the shot's
// from-station or '-' for its to-station), and the end 0, 0, 0. Readers split the record at runs of
// three zero bytes, so every entry holds at least one point: a hall none of whose names matches a
// station is left out. A hall's name is a station name by StationNameAsFiled; one that no station
// holds with its blanks is looked for without them.

#include <string>
#include <string_view>

namespace vl {

struct Workspace;
struct SurveyObject;

// The room list as the project file's writer stores it back: every run of ";" one ";". (An empty
// entry names no hall, so the list means what it meant; a run shortened only in part was shortened
// again by the next save, and a file saved twice held another list.)
std::string ShortenRoomList(std::string roomlist);

// The room list in its stored form: every blank removed but those inside a name (between two
// characters that are neither blanks nor one of "(", ")", ",", ";": a station "V 3" keeps its blank),
// every run of ";" one (ShortenRoomList), every ");" and every ")," written as "); ". Normalising a
// normalised text changes nothing, and a save gives it back as it stands.
std::string NormaliseRoomList(std::string_view roomlist);

// The room record of a room list against the shots of `object`.
std::string BuildRoomRecord(const SurveyObject& object, std::string_view normalisedRoomlist);

// Rewrites the current object's room list in normalised form and replaces its room record.
void CompileRoomList(Workspace& ws);

} // namespace vl
