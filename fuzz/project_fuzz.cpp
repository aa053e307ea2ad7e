// Project files from outside: the text reader (versions "3.0" and "2.0" and the UTF-8 variant),
// the old fixed-record reader and the bare-line-feed repair each take any bytes. A file that a
// reader accepts goes on as an open does: computation and room list, then the writer; the written
// text must read back with the same shot count and fixed station and, once tidied, be written again
// byte for byte, and the merged file of the object must read back too.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "core/compute/compute.h"
#include "core/compute/room_list.h"
#include "core/files/project_format.h"
#include "core/workspace.h"

namespace {

using namespace vl;

[[noreturn]] void Fail(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

bool IsAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Computes and writes an accepted object, then reads the written text back.
void OpenComputeAndWrite(SurveyObject&& read) {
    Workspace ws;
    ws.store.EnsureShotFits(read.shotcount());
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    ws.store.object(1) = std::move(read);
    ws.store.currentobject = 1;
    ComputeObject(ws);
    CompileRoomList(ws);

    SurveyObject& o = ws.store.object(1);
    const std::string written = files::WriteProjectText(o);
    SurveyObject back;
    files::ProjectReadInfo info = files::ReadProjectText(written, back);
    if (!info.ok) Fail("the written project text does not read back");
    if (back.shotcount() != o.shotcount()) Fail("the written project text reads back with another shot count");
    // What opens is what opens again: the fixed station and its coordinates (the station of a link string
    // among them) read back as they were opened, so that a tied object lies where it lay. Text beyond
    // ASCII may hold letters the file's code page has not, so only ASCII values are compared.
    const std::array<const std::string*, 4> opened = {&o.fixt, &o.fixx, &o.fixy, &o.fixz};
    const std::array<const std::string*, 4> reopened = {&back.fixt, &back.fixx, &back.fixy, &back.fixz};
    for (std::size_t i = 0; i < opened.size(); ++i)
        if (IsAscii(*opened[i]) && *reopened[i] != *opened[i])
            Fail("the fixed station reads back from the written project text as another");
    // The reader tidies number cells (blanks, decimal commas) once; from then on opening a saved file
    // and saving it again changes nothing.
    const std::string second = files::WriteProjectText(back);
    SurveyObject third;
    if (!files::ReadProjectText(second, third).ok) Fail("a file saved twice does not read back");
    if (files::WriteProjectText(third) != second) Fail("a saved file changes when it is opened and saved again");

    // The merged file of the checked object reads back as well.
    o.drawobject = true;
    const std::string merged = files::WriteMergedProjectText(ws.store, "ZLITK");
    SurveyObject mergedBack;
    if (!merged.empty() && !files::ReadProjectText(merged, mergedBack).ok) Fail("the merged file does not read back");
}

void ReadText(std::string_view bytes) {
    SurveyObject read;
    if (files::ReadProjectText(bytes, read).ok) OpenComputeAndWrite(std::move(read));
}

void ReadOld(std::string_view bytes) {
    SurveyObject read;
    if (files::ReadOldProjectFile(bytes, kInitialShotCapacity, read).ok) OpenComputeAndWrite(std::move(read));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Both readers see every input (the form detection only picks which one an open uses).
    (void)files::DetectProjectFileKind(bytes);
    ReadText(bytes);
    ReadOld(bytes);
    // The repaired copy of the file is what the user opens next.
    if (bytes.find('\n') != std::string_view::npos) ReadText(files::RepairLineEnds(bytes));
    return 0;
}
