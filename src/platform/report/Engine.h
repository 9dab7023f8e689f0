#pragma once
// One generation of a report: walks its data, asks each band for its layout and fills pages.
// Lives only inside Report::generate.
#include "Document.h"
#include "LayoutContext.h"
#include "Report.h"

#include <vector>

namespace zorva::report {

class Engine {
public:
    explicit Engine(Report& report);
    Document run();

    int pageNumber() const { return document_.pageCount(); }
    QVariant value(const QString& field, const QString& dataset) const;

private:
    struct LaidBand {
        double height = 0;
        DisplayList primitives;
        QColor color;
        bool frame = false;
        bool splittable = false;
    };

    LaidBand layoutBand(const Band& band) const;
    void printBand(Band& band);
    void place(LaidBand laid);
    void putBand(const LaidBand& laid, double height);
    static LaidBand splitOff(LaidBand& laid, double cut);
    static double splitPoint(const LaidBand& laid, double available);

    class PageBands {
    public:
        explicit PageBands(Engine& engine);
        ~PageBands();

    private:
        Engine& engine_;
        DataSource* current_;
        bool emptyRow_;
    };

    void startPage();
    void finishPage(bool last);
    void breakPage();

    void printRows();
    void printSubDetails();
    void printSubDetail(SubDetail& sub);
    void printGroupHeaders(size_t from);
    void printGroupFooters(size_t from);
    size_t firstChangedGroup() const;
    QVariant groupKey(const Group& group) const;
    void collectKeptFields();
    void keepRow();
    DataSource* lookup(const QString& dataset) const;

    Report& report_;
    Document document_;
    LayoutContext context_;
    DataSource* main_ = nullptr;
    double y_ = 0;
    double footerTop_ = 0;
    bool pageHasBody_ = false;
    bool startingPage_ = false;
    std::vector<QVariant> keys_;
    std::vector<QString> keptFields_;
    LayoutContext::Snapshot snapshot_;
};

} // namespace zorva::report
