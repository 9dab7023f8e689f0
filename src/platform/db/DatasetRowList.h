#pragma once
// The rows of a dataset in their order, and the storage they live in: rows come from slabs and
// the values read from the statement are packed into large blocks of room, so that reading many
// rows allocates a few times per slab and block instead of twice a row, and closing frees a few
// blocks instead of every row (rows of more than a kilobyte keep a block each). A row that goes leaves its slab slot to the next row made; the
// room of the values it was read with stays until clear() (a row changed or made later packs
// into a block of its own, which goes with it).
#include "Dataset.h"
#include "DatasetRow.h"

#include <QVariant>
#include <cstddef>
#include <memory>
#include <vector>

namespace zorva::db {

struct Row {
    PackedRow values;
    // The values as the database gave them, kept from the first pending change on.
    std::unique_ptr<std::vector<QVariant>> original;
    // Bookmark ids count up from 1 for as long as the dataset lives: 56 bits never run out, and
    // the row takes three words instead of four.
    qint64 id : 56 = 0;
    UpdateStatus status : 8 = UpdateStatus::Unmodified;
};
static_assert(sizeof(Row) <= 3 * sizeof(void*));

class RowList {
public:
    RowList() = default;
    // The rows go before the room their values lie in (a row reads its block to know whose it is).
    ~RowList() { clear(); }
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    Row* operator[](std::size_t i) const { return order_[i]; }
    auto begin() const { return order_.begin(); }
    auto end() const { return order_.end(); }
    // The position of `row`, or size() when it is not in the list.
    std::size_t indexOf(const Row* row) const;

    // A new row, every member as a default Row has it, at the end or before position `at`.
    Row& append() { return insert(order_.size()); }
    Row& insert(std::size_t at);
    // The row at `at` goes (its slot is reused).
    void erase(std::size_t at);
    template <class Predicate>
    void eraseIf(Predicate gone)
    {
        std::size_t kept = 0;
        for (Row* row : order_) {
            if (gone(*row))
                recycle(row);
            else
                order_[kept++] = row;
        }
        order_.resize(kept);
    }
    // Every row goes, and every slab and block with them.
    void clear();

    // The row the builder holds, for a row read from the statement: small rows share the list's
    // blocks of room (kept until clear()); a large one has a block of its own, which a shared
    // block would leave too much of unused at its end.
    PackedRow keep(const PackedRow::Builder& builder);

private:
    std::byte* room(std::size_t bytes);
    Row* make();
    void recycle(Row* row);

    std::vector<Row*> order_;
    std::vector<std::unique_ptr<Row[]>> slabs_;
    std::size_t slabSize_ = 0; // rows of the last slab
    std::size_t slabUsed_ = 0; // of them, taken
    std::vector<Row*> free_;   // slots of rows gone

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* at_ = nullptr;  // free room of the current block
    std::size_t left_ = 0;
    std::size_t nextBlock_ = 0; // bytes of the next block
};

} // namespace zorva::db
