#pragma once
// The main window's side of the category windows, for a window tested on its own: the program
// folder, the categories the test gives it, and what the window asks of the main window counted
// or kept.
#include <vector>

#include <QString>

#include "UiTestSupport.h"
#include "core/CategoryList.h"
#include "forms/CategoryHost.h"

namespace zelvor::testing {

class FakeHost : public forms::CategoryHost {
public:
    explicit FakeHost(const ProgramFolder& folder) : dir_(folder.path()) {}
    QString ProgramDir() const override { return dir_; }
    const std::vector<core::CategoryRecord>& Categories() const override { return records; }
    void ReadCategoriesAgain() override {}
    bool LoadCategories() override {
        ++loads;
        return true;
    }
    bool CategoryAdded() const override { return added; }
    void SetCategoryAdded(bool value) override { added = value; }

    std::vector<core::CategoryRecord> records;
    int loads = 0;
    bool added = false;

private:
    QString dir_;
};

}  // namespace zelvor::testing
