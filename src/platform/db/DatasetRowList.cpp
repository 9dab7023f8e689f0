#include "DatasetRowList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace zorva::db {

namespace {

// Slabs and blocks start small, for the many datasets of a few rows, and double up to these.
constexpr std::size_t kFirstSlab = 16;
constexpr std::size_t kLargestSlab = 1024;
constexpr std::size_t kFirstBlock = 1024;
constexpr std::size_t kLargestBlock = 64 * 1024; // under the allocator's threshold for a mapping of its own
// A pointer array this large lives in pages of its own, which grow by being remapped: copying
// it to a larger array each time it doubles would touch as many fresh pages again.
constexpr std::size_t kMappedBytes = 256 * 1024;

std::size_t wholePages(std::size_t bytes)
{
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

} // namespace

RowPointers::~RowPointers()
{
    if (mapped_)
        munmap(data_, capacity_ * sizeof(Row*));
    else
        std::free(data_);
}

Row* RowPointers::at(std::size_t i) const
{
    if (i >= size_)
        throw std::out_of_range("RowPointers::at");
    return data_[i];
}

void RowPointers::grow(std::size_t needed)
{
    reserve(std::max({needed, capacity_ * 2, std::size_t(16)}));
}

void RowPointers::reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    if (capacity * sizeof(Row*) < kMappedBytes) {
        void* grown = std::realloc(data_, capacity * sizeof(Row*));
        if (!grown)
            throw std::bad_alloc();
        data_ = static_cast<Row**>(grown);
        capacity_ = capacity;
        return;
    }
    const std::size_t bytes = wholePages(capacity * sizeof(Row*));
    void* grown = mapped_ ? mremap(data_, capacity_ * sizeof(Row*), bytes, MREMAP_MAYMOVE)
                          : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED)
        throw std::bad_alloc();
    if (!mapped_) {
        if (size_)
            std::memcpy(grown, data_, size_ * sizeof(Row*));
        std::free(data_);
        mapped_ = true;
    }
    data_ = static_cast<Row**>(grown);
    capacity_ = bytes / sizeof(Row*);
}

void RowPointers::insert(std::size_t at, Row* row)
{
    makeRoom();
    at = std::min(at, size_);
    std::memmove(data_ + at + 1, data_ + at, (size_ - at) * sizeof(Row*));
    data_[at] = row;
    ++size_;
}

void RowPointers::erase(std::size_t at)
{
    if (at >= size_)
        throw std::out_of_range("RowPointers::erase");
    std::memmove(data_ + at, data_ + at + 1, (size_ - at - 1) * sizeof(Row*));
    --size_;
}

void RowPointers::remove(const Row* row)
{
    size_ = std::size_t(std::remove(data_, data_ + size_, row) - data_);
}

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
    order_.makeRoom();
    Row* row = make();
    order_.insert(at, row);
    return *row;
}

void RowList::erase(std::size_t at)
{
    Row* row = order_.at(at);
    order_.erase(at);
    recycle(row);
}

void RowList::clear()
{
    order_.clear();
    free_.clear();
    slabs_.clear(); // first: see ~RowList
    slabSize_ = slabUsed_ = 0;
    blocks_.clear();
    at_ = nullptr;
    left_ = 0;
    nextBlock_ = 0;
}

std::byte* RowList::room(std::size_t bytes)
{
    if (bytes > left_) {
        // A row too large for a block has one of its own, and the block in use stays.
        if (bytes > kLargestBlock / 4) {
            auto own = std::unique_ptr<std::byte[]>(new std::byte[bytes]);
            blocks_.push_back(std::move(own));
            return blocks_.back().get();
        }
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
