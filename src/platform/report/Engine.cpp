#include "Engine.h"

#include "ReportError.h"

#include <algorithm>
#include <numeric>

namespace zorva::report {

namespace {

constexpr double kEpsilon = 1e-6;
constexpr double kFramePen = 0.25;

Primitive bandBox(const QRectF& rect, const QColor& fill, double pen)
{
    Primitive p;
    p.kind = Primitive::Kind::Box;
    p.rect = rect;
    p.fill = fill;
    p.penWidth = pen;
    return p;
}

// Keeps a shape that started above a page break from running past it.
void clipBelow(Primitive& p, double cut)
{
    if (p.kind == Primitive::Kind::Box && p.rect.bottom() > cut)
        p.rect.setBottom(cut);
    if (p.kind == Primitive::Kind::Line) {
        p.line.setP1({p.line.x1(), std::min(p.line.y1(), cut)});
        p.line.setP2({p.line.x2(), std::min(p.line.y2(), cut)});
        p.rect.setBottom(std::min(p.rect.bottom(), cut));
    }
}

struct LaidItem {
    const Item* item;
    ItemLayout layout;
    double shift = 0;
};

// Moves each item that lies below a grown one down by the growth above it; returns how much
// the band grows.
double shiftBelowGrowth(std::vector<LaidItem>& laid)
{
    const auto extra = [](const LaidItem& l) { return l.item->grows() ? l.layout.height - l.item->height : 0.0; };
    std::vector<size_t> byTop(laid.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t a, size_t b) { return laid[a].item->top < laid[b].item->top; });
    double growth = 0;
    for (size_t i = 0; i < byTop.size(); ++i) {
        LaidItem& l = laid[byTop[i]];
        for (size_t j = 0; j < i; ++j) {
            const LaidItem& above = laid[byTop[j]];
            if (extra(above) > kEpsilon && above.item->bottom() <= l.item->top + kEpsilon)
                l.shift = std::max(l.shift, above.shift + extra(above));
        }
        growth = std::max(growth, l.shift + extra(l));
    }
    return growth;
}

} // namespace

Engine::Engine(Report& report)
    : report_(report), document_(report.page.size(), std::max(1, report.copiesPerPage))
{
}

DataSource* Engine::lookup(const QString& dataset) const
{
    if (DataSource* source = report_.source(dataset))
        return source;
    throw ReportError(QStringLiteral("Dados não ligados ao relatório: %1").arg(dataset));
}

QVariant Engine::value(const QString& field, const QString& dataset) const
{
    return context_.value(FieldRef{dataset, field});
}

Document Engine::run()
{
    context_.printTime = report_.printTime_.isValid() ? report_.printTime_ : QDateTime::currentDateTime();
    context_.lookup = [this](const QString& name) { return lookup(name); };
    if (report_.beforePrint)
        report_.beforePrint(report_);
    if (!report_.dataset.isEmpty()) {
        main_ = lookup(report_.dataset);
        main_->first();
    }
    context_.main = main_;
    context_.current = main_;
    if (main_ && main_->eof() && !report_.printIfEmpty)
        return std::move(document_);

    keys_.assign(report_.groups_.size(), QVariant());
    collectKeptFields();
    startPage();
    printRows();
    if (!snapshot_.empty())
        context_.snapshot = &snapshot_;
    printBand(report_.summary_);
    context_.snapshot = nullptr;
    finishPage(true);
    return std::move(document_);
}

// ---- data ----

void Engine::printRows()
{
    if (!main_) {
        printBand(report_.detail_);
        printSubDetails();
        return;
    }
    size_t changed = 0;
    while (!main_->eof()) {
        printGroupHeaders(changed);
        printBand(report_.detail_);
        printSubDetails();
        keepRow();
        main_->next();
        changed = main_->eof() ? 0 : firstChangedGroup();
        printGroupFooters(changed);
    }
}

void Engine::printSubDetails()
{
    for (const auto& sub : report_.subDetails_)
        printSubDetail(*sub);
}

void Engine::printSubDetail(SubDetail& sub)
{
    DataSource* source = lookup(sub.dataset);
    source->reopen();
    DataSource* master = context_.current;
    context_.current = source;
    if (!source->eof()) {
        printBand(sub.header);
        for (; !source->eof(); source->next())
            printBand(sub.detail);
        printBand(sub.footer);
    } else if (sub.printIfEmpty) {
        printBand(sub.header);
        context_.emptyRow = true;
        printBand(sub.detail);
        context_.emptyRow = false;
        printBand(sub.footer);
    }
    context_.current = master;
}

QVariant Engine::groupKey(const Group& group) const
{
    if (group.expression)
        return group.expression();
    return group.field.isEmpty() ? QVariant() : main_->value(group.field);
}

size_t Engine::firstChangedGroup() const
{
    for (size_t i = 0; i < keys_.size(); ++i)
        if (groupKey(*report_.groups_[i]) != keys_[i])
            return i;
    return keys_.size();
}

void Engine::printGroupHeaders(size_t from)
{
    for (size_t i = from; i < keys_.size(); ++i) {
        keys_[i] = groupKey(*report_.groups_[i]);
        printBand(report_.groups_[i]->header);
    }
}

void Engine::printGroupFooters(size_t from)
{
    context_.snapshot = keptFields_.empty() ? nullptr : &snapshot_;
    for (size_t i = keys_.size(); i-- > from;)
        printBand(report_.groups_[i]->footer);
    context_.snapshot = nullptr;
}

// Footers print after the data has moved on to the next row: the fields they show are kept
// from the row that ends the group.
void Engine::collectKeptFields()
{
    std::vector<const Band*> late{&report_.summary_};
    for (const auto& group : report_.groups_)
        late.push_back(&group->footer);
    for (const Band* band : late)
        for (const auto& item : band->items())
            if (auto ref = item->boundField();
                ref && (ref->dataset.isEmpty() || ref->dataset.compare(report_.dataset, Qt::CaseInsensitive) == 0))
                keptFields_.push_back(ref->field);
}

void Engine::keepRow()
{
    if (keptFields_.empty())
        return;
    snapshot_.clear();
    for (const QString& field : keptFields_)
        snapshot_[field.toUpper()] = {main_->value(field), main_->displayText(field)};
}

// ---- bands ----

void Engine::printBand(Band& band)
{
    if (!band.isUsed() && !band.beforePrint)
        return;
    if (band.beforePrint)
        band.beforePrint(band);
    if (!band.visible || !band.isUsed())
        return;
    if (band.newPage && pageHasBody_)
        breakPage();
    place(layoutBand(band));
    if (band.afterPrint)
        band.afterPrint(band);
}

Engine::LaidBand Engine::layoutBand(const Band& band) const
{
    std::vector<LaidItem> laid;
    std::vector<size_t> followers;
    for (const auto& item : band.items()) {
        if (!item->visible)
            continue;
        if (item->followsBandHeight())
            followers.push_back(laid.size());
        laid.push_back({item.get(), item->followsBandHeight() ? ItemLayout{} : item->layout(context_, item->height)});
    }

    LaidBand out;
    out.height = band.height + shiftBelowGrowth(laid);
    out.color = band.color;
    out.frame = band.frame;
    for (size_t i : followers) {
        const Item& item = *laid[i].item;
        const double h = out.height - (band.height - item.bottom()) - (item.top + laid[i].shift);
        laid[i].layout = item.layout(context_, std::max(0.0, h));
    }
    for (LaidItem& l : laid)
        for (Primitive& p : l.layout.primitives) {
            p.translate(l.item->left, l.item->top + l.shift);
            out.splittable = out.splittable || p.splittable;
            out.primitives.push_back(std::move(p));
        }
    return out;
}

void Engine::place(LaidBand laid)
{
    for (;;) {
        const double available = footerTop_ - y_;
        if (laid.height <= available + kEpsilon || startingPage_) {
            putBand(laid, laid.height);
            return;
        }
        if (laid.splittable) {
            const double cut = splitPoint(laid, available);
            if (cut > kEpsilon) {
                LaidBand rest = splitOff(laid, cut);
                putBand(laid, cut);
                breakPage();
                laid = std::move(rest);
                continue;
            }
        }
        if (!pageHasBody_) {
            putBand(laid, laid.height);
            return;
        }
        breakPage();
    }
}

// Where a growing band may be cut: above the first memo line that does not fit.
double Engine::splitPoint(const LaidBand& laid, double available)
{
    double cut = available;
    for (const Primitive& p : laid.primitives)
        if (p.splittable && p.rect.top() < cut && p.rect.bottom() > available + kEpsilon)
            cut = p.rect.top();
    return cut;
}

Engine::LaidBand Engine::splitOff(LaidBand& laid, double cut)
{
    LaidBand rest;
    rest.height = laid.height - cut;
    rest.color = laid.color;
    rest.frame = laid.frame;
    rest.splittable = true;
    DisplayList kept;
    for (Primitive& p : laid.primitives) {
        if (p.rect.top() >= cut - kEpsilon) {
            p.translate(0, -cut);
            rest.primitives.push_back(std::move(p));
        } else {
            clipBelow(p, cut);
            kept.push_back(std::move(p));
        }
    }
    laid.primitives = std::move(kept);
    laid.height = cut;
    return rest;
}

void Engine::putBand(const LaidBand& laid, double height)
{
    DisplayList& page = document_.page(document_.pageCount() - 1);
    const double x = report_.page.margins.left;
    const QRectF area(x, y_, report_.bandWidth(), height);
    if (laid.color.isValid())
        page.push_back(bandBox(area, laid.color, 0));
    for (const Primitive& p : laid.primitives) {
        page.push_back(p);
        page.back().translate(x, y_);
    }
    if (laid.frame)
        page.push_back(bandBox(area, QColor(), kFramePen));
    y_ += height;
    pageHasBody_ = pageHasBody_ || !startingPage_;
}

// ---- pages ----

// Page bands print with the detail's row, never break the page and never count as its body.
Engine::PageBands::PageBands(Engine& engine)
    : engine_(engine), current_(engine.context_.current), emptyRow_(engine.context_.emptyRow)
{
    engine.context_.current = engine.main_;
    engine.context_.emptyRow = false;
    engine.startingPage_ = true;
}

Engine::PageBands::~PageBands()
{
    engine_.context_.current = current_;
    engine_.context_.emptyRow = emptyRow_;
    engine_.startingPage_ = false;
}

void Engine::startPage()
{
    document_.addPage();
    const Margins& m = report_.page.margins;
    y_ = m.top;
    footerTop_ = report_.slotHeight() - m.bottom
        - (report_.pageFooter_.isUsed() ? report_.pageFooter_.height : 0);
    const bool first = document_.pageCount() == 1;
    {
        PageBands scope(*this);
        if (!first || report_.pageHeaderOnFirstPage)
            printBand(report_.pageHeader_);
        if (first)
            printBand(report_.title_);
        printBand(report_.columnHeader_);
    }
    pageHasBody_ = false;
}

void Engine::finishPage(bool last)
{
    if (last && !report_.pageFooterOnLastPage)
        return;
    y_ = footerTop_;
    PageBands scope(*this);
    printBand(report_.pageFooter_);
}

void Engine::breakPage()
{
    finishPage(false);
    startPage();
}

} // namespace zorva::report
