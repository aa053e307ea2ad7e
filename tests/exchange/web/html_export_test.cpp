// HTML page with its OBJ model: the dialog's values, the file names, the page, and xmllint's HTML parser.

#include "exchange/html_export.h"

#include <gtest/gtest.h>

#include "exchange/cad/export_fixture.h"

namespace vl::exchange {
namespace {

using testing::Count;
using testing::ExportFixture;
namespace fs = std::filesystem;

// Drives the check with the texts as typed. An accepted row is compared by its numbers, a refused
// one by its message alone, so the zeros in the refused rows are never read.
TEST(HtmlExport, DialogValues) {
    Workspace ws;
    struct Case {
        const char *w, *h, *s;
        bool ok;
        int W, H;
        double S;
        const char* refusal;
    };
    // A fraction is cut off, not rounded: "300.9" gives 300. Text that is no number counts as 0,
    // which lies within the height's range, so "abc" is accepted. "1E999" is beyond what a double
    // holds and must end in the width message, not pass as 0.
    const Case cases[] = {
        {"2000", "3000", "100%", true, 2000, 3000, 1, ""},
        {"300.9", "abc", "50%", true, 300, 0, .5, ""},
        {"2001", "300", "100%", false, 0, 0, 0, "Vnesite širino med 0 in 2000 piksli!"},
        {"-1", "300", "100%", false, 0, 0, 0, "Vnesite širino med 0 in 2000 piksli!"},
        {"300", "3001", "100%", false, 0, 0, 0, "Vnesite višino med 0 in 3000 piksli!"},
        {"300", "300", "0%", false, 0, 0, 0, "Vnesite faktor večji od 0!"},
        {"300", "300", "-10%", false, 0, 0, 0, "Vnesite faktor večji od 0!"},
        {"1E999", "300", "100%", false, 0, 0, 0, "Vnesite širino med 0 in 2000 piksli!"},
    };
    for (const Case& c : cases) {
        std::string refusal;
        const auto v = CheckHtmlValues(ws, HtmlValues{c.w, c.h, c.s, false}, &refusal);
        ASSERT_EQ(v.has_value(), c.ok) << c.w << " " << c.h << " " << c.s;
        if (v) {
            EXPECT_EQ(v->width, c.W);
            EXPECT_EQ(v->height, c.H);
            // Exact comparison works here because 1 and .5 have exact binary forms.
            EXPECT_EQ(v->scale, c.S);
        } else {
            EXPECT_EQ(refusal, c.refusal);
        }
    }
    // A missing percent sign is appended after trailing blanks are dropped, so "50  " becomes
    // "50%". Text that already holds the sign stays untouched, blanks included.
    EXPECT_EQ(ScaleTextAfterEdit(""), "%");
    EXPECT_EQ(ScaleTextAfterEdit("5"), "5%");
    EXPECT_EQ(ScaleTextAfterEdit("50 % "), "50 % ");
    EXPECT_EQ(ScaleTextAfterEdit("50  "), "50%");
}

TEST(HtmlExport, NamesOfTheFiles) {
    // Blanks become underscores in the file name only; the folder "moja mapa" must keep its blank
    // or the path would point elsewhere.
    EXPECT_EQ(HtmlObjPath("/tmp/moja mapa/moja jama.obj"), "/tmp/moja mapa/moja_jama.obj");
    EXPECT_EQ(HtmlObjPath("/tmp/x.OBJ"), "/tmp/x.OBJ");
    EXPECT_EQ(HtmlObjPath("/tmp/x"), "/tmp/x.obj");
}

TEST(HtmlExport, PageAndModelWrittenTogether) {
    testing::TempDir dir;
    ExportFixture f;
    f.OpenSample();
    SurveyObject& o = f.ws.store.current();
    // Holds markup characters and a Slovene letter, so the heading check covers both escaping and
    // the change of Š to S.
    o.objectname = "Jama <pod> \"Škrbino\" & co";
    const int beeps = f.prompter.beeps;
    f.ChooseFile((dir.path / "moja jama").string());
    ASSERT_TRUE(ExportHtml(f.ws, HtmlValues{}));
    EXPECT_EQ(f.prompter.beeps, beeps + 2);
    const std::string page = testing::ReadAll(dir.path / "moja_jama.html");
    const std::string obj = testing::ReadAll(dir.path / "moja_jama.obj");
    int valid = 0;
    for (char c : o.shotstatus) valid += c != '0';
    // Per valid shot there are two leg ends and four wall points at each end, 2 + 8 = 10. The
    // lines are the leg, four walls along it and four edges around each end, 1 + 4 + 8 = 13.
    EXPECT_EQ(Count(obj, "v "), 10 * valid);
    EXPECT_EQ(Count(obj, "l "), 13 * valid);
    EXPECT_NE(page.find("  <title>3D Model: moja_jama</title>\r\n"), std::string::npos);
    EXPECT_NE(page.find("  <h1>Jama &lt;pod&gt; &quot;Skrbino&quot; &amp; co</h1>\r\n"), std::string::npos)
        << page;
    EXPECT_NE(page.find("<applet code=\"ThreeD.class\" width=\"300\" height=\"300\">\r\n"
                        "    <param name=\"model\" value=\"moja_jama.obj\">\r\n"
                        "    <param name=\"scale\" value=\"1\">\r\n"),
              std::string::npos);
    // hr is a void element in HTML and takes no end tag.
    EXPECT_EQ(page.find("</hr>"), std::string::npos);
    int rc = 0;
    const std::string lint = testing::Output(
        {"xmllint", "--html", "--noout", (dir.path / "moja_jama.html").string()}, dir.path, &rc);
    EXPECT_EQ(rc, 0) << "xmllint (libxml2-utils) is required";
    EXPECT_EQ(lint, "");

    // Only the legs, half size: 2 vertices and 1 line a shot; the page names the model as written.
    f.ChooseFile((dir.path / "x.OBJ").string());
    ASSERT_TRUE(ExportHtml(f.ws, HtmlValues{"300", "200", "50%", true}));
    EXPECT_EQ(Count(testing::ReadAll(dir.path / "x.OBJ"), "l "), valid);
    EXPECT_NE(testing::ReadAll(dir.path / "x.html")
                  .find("value=\"x.OBJ\">\r\n    <param name=\"scale\" value=\".5\">"),
              std::string::npos);

    // A refused value: a message under "Izvoz" and nothing written, no dialog.
    const std::size_t dialogs = f.dialogs.results.size();
    // No file is chosen beforehand: the width 5000 has to be refused before a file name is needed.
    EXPECT_FALSE(ExportHtml(f.ws, HtmlValues{"5000", "300", "100%", false}));
    EXPECT_EQ(f.prompter.shown.back().text, "Vnesite širino med 0 in 2000 piksli!");
    EXPECT_EQ(f.dialogs.results.size(), dialogs);
}

} // namespace
} // namespace vl::exchange
