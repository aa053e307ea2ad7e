// The header boxes of an entry window as a window opened on the object shows them, for the commits the
// entry tests make without a window (WriteCoordinateEntry, RecordCoordinateEntry).
#pragma once

#include <string>

#include "core/model/survey.h"
#include "mainwindow/entry_grid.h"

namespace vl::testing {

class HeaderBoxes final : public EntryGrid {
  public:
    explicit HeaderBoxes(const SurveyObject& o) : o_(o) {}
    // The fixed-station box retyped (empty: as the object holds it).
    std::string fixt;
    std::string HeaderField(EntryHeaderField field) const override {
        switch (field) {
        case EntryHeaderField::kIme:
            return o_.objectname;
        case EntryHeaderField::kFixt:
            return fixt.empty() ? o_.fixt : fixt;
        case EntryHeaderField::kFixx:
            return o_.fixx;
        case EntryHeaderField::kFixy:
            return o_.fixy;
        case EntryHeaderField::kFixz:
            return o_.fixz;
        case EntryHeaderField::kKomentar:
            return o_.roomlist;
        case EntryHeaderField::kDec:
            break;
        }
        return {};
    }
    int DataRowCount() const override { return 0; }
    std::string Field(int, int) const override { return {}; }

  private:
    SurveyObject o_;
};

} // namespace vl::testing
