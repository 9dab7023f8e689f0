#include "DatasetRowList.h"

#include <algorithm>

namespace zorva::db {

namespace {

// Slabs and blocks start small, for the many datasets of a few rows, and double up to these.
constexpr std::size_t kFirstSlab = 16;
constexpr std::size_t kLargestSlab = 1024;
constexpr std::size_t kFirstBlock = 1024;
constexpr std::size_t kLargestBlock = 64 * 1024; // under the allocator's threshold for a mapping of its own
// A row larger than this has a block of its own: the end of a shared block a row does not fit in
// is lost, up to one row's size a block.
constexpr std::size_t kLargestSharedRow = kLargestBlock / 64;

} // namespace

std::size_t RowList::indexOf(const Row* row) const
{
    return std::size_t(std::find(order_.begin(), order_.end(), row) - order_.begin());
}

Row* RowList::make()
{
    if (!free_.empty()) {
        Row* row = free_.back();
        free_.pop_back();
        return row;
    }
    if (slabUsed_ == slabSize_) {
        const std::size_t size = slabSize_ ? std::min(slabSize_ * 2, kLargestSlab) : kFirstSlab;
        slabs_.push_back(std::make_unique<Row[]>(size));
        slabSize_ = size;
        slabUsed_ = 0;
    }
    return &slabs_.back()[slabUsed_++];
}

void RowList::recycle(Row* row)
{
    *row = Row{};
    free_.push_back(row);
}

Row& RowList::insert(std::size_t at)
{
    // Room first: a failure leaves the list as it was.
    if (order_.size() == order_.capacity())
        order_.reserve(std::max(order_.capacity() * 2, kFirstSlab));
    Row* row = make();
    order_.insert(order_.begin() + std::ptrdiff_t(std::min(at, order_.size())), row);
    return *row;
}

void RowList::erase(std::size_t at)
{
    Row* row = order_.at(at);
    order_.erase(order_.begin() + std::ptrdiff_t(at));
    recycle(row);
}

void RowList::clear()
{
    std::vector<Row*>().swap(order_);
    std::vector<Row*>().swap(free_);
    slabs_.clear(); // first: see ~RowList
    slabSize_ = slabUsed_ = 0;
    blocks_.clear();
    at_ = nullptr;
    left_ = 0;
    nextBlock_ = 0;
}

PackedRow RowList::keep(const PackedRow::Builder& builder)
{
    const std::size_t bytes = builder.packedSize();
    return bytes > kLargestSharedRow ? builder.build() : builder.buildInto(room(bytes));
}

std::byte* RowList::room(std::size_t bytes)
{
    bytes += bytes & 1; // rooms start at even addresses (see PackedRow::Builder::buildInto)
    if (bytes > left_) {
        std::size_t size = nextBlock_ ? nextBlock_ : kFirstBlock;
        while (size < bytes * 4)
            size *= 2;
        auto block = std::unique_ptr<std::byte[]>(new std::byte[size]);
        blocks_.push_back(std::move(block));
        at_ = blocks_.back().get();
        left_ = size;
        nextBlock_ = std::min(size * 2, kLargestBlock);
    }
    std::byte* room = at_;
    at_ += bytes;
    left_ -= bytes;
    return room;
}

} // namespace zorva::db
