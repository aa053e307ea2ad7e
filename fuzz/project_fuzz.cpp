// Project files from outside: the text reader (versions "3.0" and "2.0" and the UTF-8 variant),
// the old fixed-record reader and the bare-line-feed repair each take any bytes. A file that a
// reader accepts goes on as an open does: computation and room list, then the writer; the written
// text must open as the same object (every stored value, every end and wall) and be written again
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

// An object as an open leaves it: computed, with its room list compiled.
void Open(Workspace& ws, SurveyObject&& read) {
    ws.store.EnsureShotFits(read.shotcount());
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    ws.store.object(1) = std::move(read);
    ws.store.currentobject = 1;
    ComputeObject(ws);
    CompileRoomList(ws);
}

// Opens an accepted object, saves it and opens the save: the object that opens again is the object
// that opened, every value the file stores and every end and wall the computation gives, from the
// first save on. A save the file cannot hold (a letter beyond the code page) is refused instead.
void OpenComputeAndWrite(SurveyObject&& read) {
    Workspace ws;
    Open(ws, std::move(read));
    SurveyObject& o = ws.store.object(1);
    if (files::FindTextTheFileCannotHold(o)) return;
    const SurveyObject opened = o;

    const std::string written = files::WriteProjectText(o);
    SurveyObject back;
    files::ProjectReadInfo info = files::ReadProjectText(written, back);
    if (!info.ok) Fail("the written project text does not read back");
    Workspace again;
    Open(again, std::move(back));
    const std::string difference = files::FirstStoredDifference(opened, again.store.object(1));
    if (!difference.empty()) {
        std::fputs(difference.c_str(), stderr);
        Fail("\nthe saved file opens as another object");
    }
    if (files::WriteProjectText(again.store.object(1)) != written)
        Fail("a saved file changes when it is opened and saved again");

    // The merged file of the checked object reads back as well.
    o.drawobject = true;
    if (files::FindTextTheMergedFileCannotHold(ws.store)) return;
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
