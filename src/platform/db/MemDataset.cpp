/*
 * Marks itself as in-memory on construction; opening, closing and clearing are left to Dataset.
 */
#include "MemDataset.h"

namespace zorva::db {

MemDataset::MemDataset(QObject* parent) : Dataset(parent)
{
    setInMemory(true);
}

void MemDataset::CreateDataSet()
{
    Close();
    Open();
}

void MemDataset::EmptyTable()
{
    clearRows();
}

} // namespace zorva::db
