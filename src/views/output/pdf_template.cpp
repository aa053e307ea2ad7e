/*
 * Builds the fixed parts of the PDF once and fits copies of them to a page and a stream.
 * BuildPdfTemplate notes where each object starts while it joins the head, and writes those
 * offsets into the cross-reference table. They stay valid only while the head keeps its length, so
 * PdfHead overwrites the media box in fields of fixed width. PdfTail then supplies what depends on
 * the stream: its length, the offset of object 7 and the offset of the table.
 */
#include "views/output/pdf_template.h"

#include <string>
#include <vector>

#include "core/text/number.h"

namespace vl {

namespace {

constexpr const char* kEol = "\r\n";
constexpr const char* kMediaBoxPrefix = "/MediaBox [ 0 0 ";

// Windows-1250 bytes whose letters WinAnsiEncoding lacks or puts elsewhere, with their glyph names.
// The caron letters that the two code pages share are listed as well, so that no reader has to
// rely on its own copy of WinAnsiEncoding for them.
struct Glyph {
    int code;
    const char* name;
};
// Kept in code order so that neighbouring codes form runs, which DifferencesArray writes under a
// single number.
const Glyph kCp1250Glyphs[] = {
    {0x8A, "Scaron"},    {0x8C, "Sacute"},       {0x8D, "Tcaron"},        {0x8E, "Zcaron"},
    {0x8F, "Zacute"},    {0x9A, "scaron"},       {0x9C, "sacute"},        {0x9D, "tcaron"},
    {0x9E, "zcaron"},    {0x9F, "zacute"},       {0xA1, "caron"},         {0xA2, "breve"},
    {0xA3, "Lslash"},    {0xA5, "Aogonek"},      {0xAA, "Scedilla"},      {0xAF, "Zdotaccent"},
    {0xB2, "ogonek"},    {0xB3, "lslash"},       {0xB9, "aogonek"},       {0xBA, "scedilla"},
    {0xBC, "Lcaron"},    {0xBD, "hungarumlaut"}, {0xBE, "lcaron"},        {0xBF, "zdotaccent"},
    {0xC0, "Racute"},    {0xC3, "Abreve"},       {0xC5, "Lacute"},        {0xC6, "Cacute"},
    {0xC8, "Ccaron"},    {0xCA, "Eogonek"},      {0xCC, "Ecaron"},        {0xCF, "Dcaron"},
    {0xD0, "Dcroat"},    {0xD1, "Nacute"},       {0xD2, "Ncaron"},        {0xD5, "Ohungarumlaut"},
    {0xD8, "Rcaron"},    {0xD9, "Uring"},        {0xDB, "Uhungarumlaut"}, {0xDE, "Tcommaaccent"},
    {0xE0, "racute"},    {0xE3, "abreve"},       {0xE5, "lacute"},        {0xE6, "cacute"},
    {0xE8, "ccaron"},    {0xEA, "eogonek"},      {0xEC, "ecaron"},        {0xEF, "dcaron"},
    {0xF0, "dcroat"},    {0xF1, "nacute"},       {0xF2, "ncaron"},        {0xF5, "ohungarumlaut"},
    {0xF8, "rcaron"},    {0xF9, "uring"},        {0xFB, "uhungarumlaut"}, {0xFE, "tcommaaccent"},
    {0xFF, "dotaccent"},
};

// "/Differences [ 138 /Scaron 140 /Sacute /Tcaron ... ]": consecutive codes share one number.
std::string DifferencesArray() {
    std::string s = "/Differences [";
    // No code equals -1, so the first entry always gets its number. After 138 next is 139; 140
    // differs and is written, then 141 to 143 match next and add only their names.
    int next = -1;
    for (const Glyph& g : kCp1250Glyphs) {
        if (g.code != next) s += " " + text::IntText(g.code);
        s += " /";
        s += g.name;
        next = g.code + 1;
    }
    s += " ]";
    return s;
}

// Pads with blanks to four characters, so 595 becomes "595 " and 1190 fills the field. A longer
// number would be cut.
std::string Field4(int v) {
    std::string s = text::IntText(v);
    s.resize(4, ' ');
    return s;
}

// Pads to the ten digits of a cross-reference offset: 1234 becomes 0000001234. A number of more
// than ten digits is returned unshortened.
std::string Digits10(std::size_t v) {
    std::string s = text::IntText(static_cast<long long>(v));
    return std::string(s.size() < 10 ? 10 - s.size() : 0, '0') + s;
}

} // namespace

PdfTemplate BuildPdfTemplate() {
    // One entry for each output line. Object headers need entries of their own, or the loop below
    // misses their offsets. The zero bytes in the second line are added as a counted string, since
    // a literal would end at the first.
    const std::vector<std::string> head = {
        "%PDF-1.1",
        std::string("%abcd") + std::string(3, '\0'),
        "1 0 obj",
        "<<",
        "/Type /Catalog",
        "/Pages 3 0 R",
        ">>",
        "endobj",
        "2 0 obj",
        "<<",
        "/Producer (Votlinarji 3)",
        ">>",
        "endobj",
        "3 0 obj",
        "<<",
        "/Type /Pages",
        "/Kids [ 4 0 R]",
        "/Count 1",
        ">>",
        "endobj",
        "4 0 obj",
        "<<",
        "/Type /Page",
        "/Parent 3 0 R",
        std::string(kMediaBoxPrefix) + "595  842 ]",
        "/Resources",
        "<<",
        "/ProcSet [/PDF]",
        "/Font",
        "<</F1 5 0 R>>",
        ">>",
        "/Contents 6 0 R",
        ">>",
        "endobj",
        "5 0 obj",
        "<<",
        "/Type /Font",
        "/Subtype /TrueType",
        "/Name /F1",
        "/BaseFont /Arial",
        "/Encoding",
        "<<",
        "/Type /Encoding",
        "/BaseEncoding /WinAnsiEncoding",
        DifferencesArray(),
        ">>",
        ">>",
        "endobj",
        "6 0 obj",
        "<< /Length 7 0 R",
        ">>",
        "stream",
    };
    PdfTemplate t;
    std::size_t offsets[7] = {};
    for (const std::string& line : head) {
        // Matches only lines such as "4 0 obj", not references such as "/Pages 3 0 R". The size is
        // read before the line is appended, so it is the offset of the object's first digit.
        if (line.size() == 7 && line.compare(1, 6, " 0 obj") == 0 && line[0] >= '1' && line[0] <= '6')
            offsets[line[0] - '0'] = t.pdf1.size();
        t.pdf1 += line;
        t.pdf1 += kEol;
    }

    t.pdf2 = std::string("xref") + kEol + "0 8" + kEol + "0000000000 65535 f" + kEol;
    // Ten digits, the eight characters after them and CR LF make the 20 bytes that the PDF format
    // requires of an entry.
    for (int i = 1; i <= 6; ++i) t.pdf2 += Digits10(offsets[i]) + " 00000 n" + kEol;
    // PdfTail searches for this text. Entry 0 differs in its ending, and object 1 already starts
    // at byte 20, so no earlier entry matches.
    t.pdf2 += std::string("0000000000 00000 n") + kEol; // object 7, filled in by each writer
    for (const char* line : {"trailer", "<<", "/Size 8", "/Info 2 0 R", "/Root 1 0 R", ">>", "startxref"}) {
        t.pdf2 += line;
        t.pdf2 += kEol;
    }
    return t;
}

PdfPageSize PdfPageFor(bool a3, bool landscape) {
    PdfPageSize p = a3 ? PdfPageSize{842, 1190} : PdfPageSize{595, 842};
    if (landscape) std::swap(p.width, p.height);
    return p;
}

std::string PdfHead(const std::string& pdf1, PdfPageSize page) {
    std::string h = pdf1;
    std::size_t at = h.find(kMediaBoxPrefix);
    if (at == std::string::npos) return h;
    at += std::char_traits<char>::length(kMediaBoxPrefix);
    // Two four-character fields, "595 " and "842 ", separated by one blank.
    if (at + 9 > h.size()) return h;
    // Equal lengths in and out keep the table's offsets right. For A3 upright the fields read "842
    // " and "1190".
    h.replace(at, 4, Field4(page.width));
    h.replace(at + 5, 4, Field4(page.height));
    return h;
}

std::string PdfTail(const std::string& pdf2, std::size_t streamStart, std::size_t streamLength) {
    std::string tail = std::string("endstream") + kEol + "endobj" + kEol;
    // The two closing lines take 19 bytes: with a stream of 500 bytes starting at 1000, object 7
    // begins at 1519.
    std::size_t object7 = streamStart + streamLength + tail.size();
    tail += std::string("7 0 obj") + kEol + text::IntText(static_cast<long long>(streamLength)) + kEol +
            "endobj" + kEol + kEol;
    // Taken only once object 7 is in the tail, because its size varies with the digits of the
    // length. In the same example it takes 24 bytes, so the table starts at 1543.
    std::size_t xref = streamStart + streamLength + tail.size();

    std::string table = pdf2;
    // The entry of object 7 is the eighth entry of the table.
    std::size_t entry = table.find("0000000000 00000 n");
    if (entry != std::string::npos) table.replace(entry, 10, Digits10(object7));
    tail += table;
    tail += text::IntText(static_cast<long long>(xref)) + kEol + "%%EOF\r";
    return tail;
}

// Gives the same bytes as PdfDocumentWriter for the same stream, but holds the whole document in
// memory.
std::string AssemblePdf(const PdfTemplate& t, PdfPageSize page, std::string_view stream) {
    std::string doc = PdfHead(t.pdf1, page);
    std::size_t start = doc.size();
    doc.append(stream.data(), stream.size());
    doc += PdfTail(t.pdf2, start, stream.size());
    return doc;
}

} // namespace vl
