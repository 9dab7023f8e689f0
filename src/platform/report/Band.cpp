#include "Band.h"

#include <algorithm>

namespace zorva::report {

Band::Band(BandKind kind, QString name) : name(std::move(name)), kind_(kind) {}

Item& Band::add(std::unique_ptr<Item> item)
{
    items_.push_back(std::move(item));
    return *items_.back();
}

void Band::remove(const Item& item)
{
    std::erase_if(items_, [&](const auto& p) { return p.get() == &item; });
}

Item* Band::find(const QString& itemName) const
{
    for (const auto& item : items_)
        if (item->name.compare(itemName, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

Group::Group(QString name, QString field)
    : name(std::move(name)), field(std::move(field)),
      header(BandKind::GroupHeader, this->name + QStringLiteral("Header")),
      footer(BandKind::GroupFooter, this->name + QStringLiteral("Footer"))
{
}

SubDetail::SubDetail(QString name, QString dataset)
    : name(std::move(name)), dataset(std::move(dataset)),
      header(BandKind::SubDetailHeader, this->name + QStringLiteral("Header")),
      detail(BandKind::SubDetail, this->name),
      footer(BandKind::SubDetailFooter, this->name + QStringLiteral("Footer"))
{
}

} // namespace zorva::report
