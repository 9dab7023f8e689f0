/*
 * Holds the parts of a report and runs its generation. The fixed bands are members, while groups
 * and sub-details are added on the heap; bands() strings them together in order, and the searches
 * by name walk that list. generate() publishes a local Engine through running_, which pageNumber()
 * and value() consult, so they have something to answer only while it runs.
 */
#include "Report.h"

#include "Engine.h"

namespace zorva::report {

QSizeF PageSetup::size() const
{
    return orientation == Orientation::Portrait ? QSizeF(paperWidth, paperHeight)
                                                : QSizeF(paperHeight, paperWidth);
}

Report::Report()
    : title_(BandKind::Title, QStringLiteral("Title")),
      pageHeader_(BandKind::PageHeader, QStringLiteral("PageHeader")),
      columnHeader_(BandKind::ColumnHeader, QStringLiteral("ColumnHeader")),
      detail_(BandKind::Detail, QStringLiteral("Detail")),
      summary_(BandKind::Summary, QStringLiteral("Summary")),
      pageFooter_(BandKind::PageFooter, QStringLiteral("PageFooter"))
{
}

Report::~Report() = default;

Group& Report::addGroup(const QString& groupName, const QString& field)
{
    // Held by pointer so that the returned reference stays valid when later calls make the vector
    // grow.
    groups_.push_back(std::make_unique<Group>(groupName, field));
    return *groups_.back();
}

SubDetail& Report::addSubDetail(const QString& subName, const QString& subDataset)
{
    subDetails_.push_back(std::make_unique<SubDetail>(subName, subDataset));
    return *subDetails_.back();
}

std::vector<const Band*> Report::bands() const
{
    std::vector<const Band*> all{&pageHeader_, &title_, &columnHeader_};
    for (const auto& group : groups_)
        all.push_back(&group->header);
    all.push_back(&detail_);
    for (const auto& sub : subDetails_) {
        all.push_back(&sub->header);
        all.push_back(&sub->detail);
        all.push_back(&sub->footer);
    }
    // Footers go in reverse so that groups nest: with A added before B the list reads A header, B
    // header, detail, B footer, A footer.
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        all.push_back(&(*it)->footer);
    all.push_back(&summary_);
    all.push_back(&pageFooter_);
    return all;
}

std::vector<Band*> Report::bands()
{
    std::vector<Band*> all;
    // as_const selects the const overload; without it this function would call itself without end.
    for (const Band* band : std::as_const(*this).bands())
        all.push_back(const_cast<Band*>(band));
    return all;
}

Band* Report::findBand(const QString& bandName)
{
    // With duplicate names the first band in list order wins.
    for (Band* band : bands())
        if (band->name.compare(bandName, Qt::CaseInsensitive) == 0)
            return band;
    return nullptr;
}

Item* Report::findItem(const QString& itemName)
{
    for (Band* band : bands())
        if (Item* found = band->find(itemName))
            return found;
    return nullptr;
}

ReportError Report::missingItem(const QString& itemName)
{
    return ReportError(QStringLiteral("Item não encontrado no relatório: %1").arg(itemName));
}

double Report::slotHeight() const
{
    // Paper 297 high with 3 copies gives 99 a slot; zero or a negative count is taken as 1.
    return page.size().height() / std::max(1, copiesPerPage);
}

void Report::bind(const QString& datasetName, DataSource& source)
{
    // The empty deleter lets both forms share one map without ever freeing the caller's object.
    bind(datasetName, std::shared_ptr<DataSource>(&source, [](DataSource*) {}));
}

void Report::bind(const QString& datasetName, std::shared_ptr<DataSource> source)
{
    // Binding a name again replaces its earlier source, whatever the case.
    sources_[datasetName.toUpper()] = std::move(source);
}

DataSource* Report::source(const QString& datasetName) const
{
    const auto it = sources_.find(datasetName.toUpper());
    return it == sources_.end() ? nullptr : it->second.get();
}

int Report::pageNumber() const
{
    return running_ ? running_->pageNumber() : 0;
}

QVariant Report::value(const QString& field, const QString& datasetName) const
{
    if (!running_)
        throw ReportError(QStringLiteral("O relatório não está sendo gerado."));
    return running_->value(field, datasetName);
}

Document Report::generate()
{
    Engine engine(*this);
    running_ = &engine;
    // Clears running_ even when run() throws. Declared after the engine, it is destroyed first, so
    // running_ never points at a dead engine.
    struct Done {
        Engine*& running;
        ~Done() { running = nullptr; }
    } done{running_};
    return engine.run();
}

void Report::exportPdf(const QString& path)
{
    generate().writePdf(path, title);
}

void Report::print(const PrinterOptions& options)
{
    generate().print(options);
}

} // namespace zorva::report
