#pragma once
// The category list "spisok.txt", read and parsed once per load into records: the selector's
// names, each category's folder under "im" and its server address. The category windows reach
// it (and the restart flag of an added category) through their host interface.
#include <vector>

#include <QObject>
#include <QString>

#include "StartResult.h"
#include "core/CategoryList.h"
#include "forms/CategoryHost.h"

class QWidget;

namespace zelvor::platform {
class MessagePresenter;
}  // namespace zelvor::platform

namespace zelvor::app {

// A category's folder of smileys: `programDir` (ending with "/") + "im/" + its folder field +
// "/", and whether it can be shown. A field that would lead out of "im" counts as missing.
struct CategoryFolder {
    QString path;
    bool found = false;
};
CategoryFolder FolderOf(const QString& programDir, const core::CategoryRecord& record);

class CategoryCatalog final : public QObject, public forms::CategoryHost {
    Q_OBJECT
public:
    enum class Loaded {
        Some,     // at least one category
        None,     // an empty list, reported; the program goes on
        MustEnd,  // no list or a malformed one, reported; the program ends
    };

    CategoryCatalog(const QString& programDir, platform::MessagePresenter& messages,
                    QObject* parent);

    // Reads the list with its structure check. The problems are reported here, owned by
    // `window`; after a failed load no category is held.
    Loaded Load(QWidget* window);
    // What the category windows use too. Categories() is one vector for the catalogue's life
    // (each load refills it in place), so the smiley features hold a reference to it.
    QString ProgramDir() const override { return programDir_; }
    const std::vector<core::CategoryRecord>& Categories() const override { return records_; }
    void ReadCategoriesAgain() override;
    bool LoadCategories() override;
    bool CategoryAdded() const override { return added_; }
    void SetCategoryAdded(bool added) override { added_ = added; }

signals:
    // A category window has changed the list file and wants it shown: whoever shows the list
    // reads it again (Load) and refills what it shows, and sets `result` to MustEnd when the
    // program must end (its message has been shown). With no one to answer, nothing is shown
    // and the program goes on.
    void listChanged(StartResult& result);

private:
    QString programDir_;
    platform::MessagePresenter& messages_;
    std::vector<core::CategoryRecord> records_;
    bool added_ = false;
};

}  // namespace zelvor::app
