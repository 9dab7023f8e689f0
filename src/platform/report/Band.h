#pragma once
// Bands: horizontal strips of a report printed at fixed moments (each page, each row, each
// change of group, the end). A band of height 0 without items prints nothing, so a report uses
// only the bands it fills.
#include "Items.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace zorva::report {

enum class BandKind {
    Title, PageHeader, ColumnHeader, GroupHeader, Detail, SubDetailHeader, SubDetail,
    SubDetailFooter, GroupFooter, Summary, PageFooter
};

class Band {
public:
    Band(BandKind kind, QString name);
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;
    Band(Band&&) = default;
    Band& operator=(Band&&) = default;

    BandKind kind() const { return kind_; }

    QString name;
    double height = 0; // millimetres; grows with its growing items
    bool visible = true;
    QColor color;      // background, invalid: none
    bool frame = false;
    // Starts on a new page unless the page holds no body band yet.
    bool newPage = false;

    // Called before each printing of the band: may change items, visibility and height. The
    // after-print handler runs once the band has been placed on its page.
    std::function<void(Band&)> beforePrint;
    std::function<void(Band&)> afterPrint;

    const std::vector<std::unique_ptr<Item>>& items() const { return items_; }
    Item& add(std::unique_ptr<Item> item);
    template <class T>
    T& add(const QString& itemName = {})
    {
        return static_cast<T&>(add(std::make_unique<T>(itemName)));
    }
    void remove(const Item& item);
    void clear() { items_.clear(); }
    Item* find(const QString& itemName) const;
    bool isUsed() const { return height > 0 || !items_.empty(); }

private:
    BandKind kind_;
    std::vector<std::unique_ptr<Item>> items_;
};

// Rows that share a key are printed between a header and a footer. The key is the value of
// field, or of expression when one is given in code. The footer prints with the values of the
// group's last row.
struct Group {
    explicit Group(QString name, QString field = {});

    QString name;
    QString field;
    std::function<QVariant()> expression;
    Band header;
    Band footer;
};

// Rows of another dataset printed under each row of the detail band. The dataset is reopened
// for each master row; with printIfEmpty, a master without rows still prints the detail band
// once with empty fields.
struct SubDetail {
    SubDetail(QString name, QString dataset);

    QString name;
    QString dataset;
    bool printIfEmpty = false;
    Band header;
    Band detail;
    Band footer;
};

} // namespace zorva::report
