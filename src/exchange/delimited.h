#pragma once
// The delimited survey file: header lines ("@name=", "@fix=", "@x=", "@y=", "@z=", "@dcl="), comment
// lines ("//"), a column header line and one line per shot, separated by a tab, a blank, "," or ";".

#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_frame.h"

namespace vl {

struct SurveyObject;

namespace exchange {

// The writer's separators by the save dialog's entry: 1 tab, 2 blank, 3 ",", 4 ";".
inline constexpr const char* kDelimitedSaveFilter =
    "Tab separated (*.txt)|*.txt|Space separated (*.txt)|*.txt|Comma separated (*.csv)|*.csv|"
    "Semicolon separated (*.csv)|*.csv";
char DelimitedWriteSeparator(int entry);
const char* DelimitedExtension(int entry); // ".txt" or ".csv"

// The file of one object, Windows-1250, every line ended by CR LF. A cell that holds the separator or
// that the reader would take for a spreadsheet's quoted field (`"1"`), and a header or comment line
// whose end it would take for a spreadsheet's padding, is written in double quotes, each quote doubled,
// as a spreadsheet writes it. A file split at blanks takes no quotes (its reader reads a quote as a
// character): a blank inside a cell is written "_" there, and what the file would give back otherwise
// the export's read-back names before it writes.
std::string WriteDelimited(const SurveyObject& object, char separator);

// The reader's entry of the open dialog that reads the file of the writer's entry `writeEntry` as it
// is written: the blank-separated file by the single blank (a run of blanks is an empty cell there).
int DelimitedReadEntry(int writeEntry);

// The reader's entries of the open dialog: 1 tab, 2 blanks (runs merged), 3 single blank, 4 ",", 5 ";".
inline constexpr const char* kDelimitedOpenFilter =
    "Tab seperated survey data (*.*)|*.*|Space seperated survey data (*.*)|*.*|Single space seperated "
    "survey data (*.*)|*.*|Comma seperated survey data (*.*)|*.*|Semicolon seperated survey data (*.*)|*.*";
ImportResult ReadDelimited(std::string_view bytes, int entry);

} // namespace exchange
} // namespace vl
