#pragma once
// A banded report. Built in code or loaded from a JSON layout (saveTemplate/loadTemplate: the
// layouts kept in the database), bound to its data by dataset name, generated into a Document
// that the preview, the PDF writer and the printer share.
//
// Printing order of one page: page header (optionally not on the first page), title (first
// page only), column header, then for each row of the detail data: the headers of the groups
// whose key changed, the detail band, each sub-detail with its header, rows and footer, and the
// footers of the groups that end with the row; after the last row the summary; the page footer
// sits at the bottom of each page (optionally not on the last one). A band that does not fit
// goes to the next page; one that holds a growing memo is split where its lines allow.
//
// With copiesPerPage N the sheet is cut into N equal slots, each printing the same page (the
// CopyNumber system value tells them apart); page size and margins then apply to one slot.
#include "Band.h"
#include "DataSource.h"
#include "Document.h"
#include "ReportError.h"

#include <QByteArray>
#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zorva::report {

class Engine;

enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;
};

struct PageSetup {
    // The paper as it comes out of the printer in portrait; landscape turns it.
    double paperWidth = 210;
    double paperHeight = 297;
    Orientation orientation = Orientation::Portrait;
    Margins margins;

    static PageSetup a4() { return {}; }
    static PageSetup custom(double widthMm, double heightMm)
    {
        PageSetup setup;
        setup.paperWidth = widthMm;
        setup.paperHeight = heightMm;
        return setup;
    }
    QSizeF size() const;
    double printableWidth() const { return size().width() - margins.left - margins.right; }
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name;
    QString title;      // the document title of PDF files
    PageSetup page;
    bool printIfEmpty = true;
    bool pageHeaderOnFirstPage = true;
    bool pageFooterOnLastPage = true;
    int copiesPerPage = 1;
    QString dataset;    // the detail band's data; empty: the detail prints once, without data

    // Called once when generation starts, before any band.
    std::function<void(Report&)> beforePrint;

    Band& titleBand() { return title_; }
    Band& pageHeader() { return pageHeader_; }
    Band& columnHeader() { return columnHeader_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }
    Band& pageFooter() { return pageFooter_; }

    Group& addGroup(const QString& groupName, const QString& field = {});
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }
    SubDetail& addSubDetail(const QString& subName, const QString& subDataset);
    const std::vector<std::unique_ptr<SubDetail>>& subDetails() const { return subDetails_; }

    // Every band in printing order, the unused ones included.
    std::vector<Band*> bands();
    std::vector<const Band*> bands() const;
    // Found by name without regard to case; null when absent.
    Band* findBand(const QString& bandName);
    Item* findItem(const QString& itemName);
    // The item of that name and kind; throws ReportError when there is none.
    template <class T>
    T& item(const QString& itemName)
    {
        if (auto* found = dynamic_cast<T*>(findItem(itemName)))
            return *found;
        throw missingItem(itemName);
    }

    // The width of every band: the page's printable width.
    double bandWidth() const { return page.printableWidth(); }
    // Height of one page (one slot when several copies share a sheet).
    double slotHeight() const;

    // Binds data to a dataset name used by the layout. The reference form does not take
    // ownership: the source must outlive the generation.
    void bind(const QString& datasetName, DataSource& source);
    void bind(const QString& datasetName, std::shared_ptr<DataSource> source);
    DataSource* source(const QString& datasetName) const;

    // The date and time printed by system items; the current time when not set.
    void setPrintTime(const QDateTime& when) { printTime_ = when; }

    // While generating (for handlers): the page being filled, and a field of the row being
    // printed as the band's items see it. Footers and the summary print after the data has
    // moved past the group's last row; the fields their items show are kept from that row.
    int pageNumber() const;
    QVariant value(const QString& field, const QString& datasetName = {}) const;

    Document generate();
    void exportPdf(const QString& path);
    void print(const PrinterOptions& options);

    // The JSON layout: everything but handlers, group expressions and bound data.
    QByteArray saveTemplate() const;
    // Replaces the whole layout; bound data stays, handlers are gone with their bands. Throws
    // ReportError, leaving the report as it was, when the text is not a report layout.
    void loadTemplate(const QByteArray& json);

private:
    friend class Engine;
    friend struct LayoutIO;
    static ReportError missingItem(const QString& itemName);

    Band title_;
    Band pageHeader_;
    Band columnHeader_;
    Band detail_;
    Band summary_;
    Band pageFooter_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<std::unique_ptr<SubDetail>> subDetails_;
    std::map<QString, std::shared_ptr<DataSource>> sources_; // upper-cased names
    QDateTime printTime_;
    Engine* running_ = nullptr;
};

} // namespace zorva::report
