#pragma once
// Reading every value of every row, the work the list benchmarks measure: through a raw statement
// and through a Dataset. Each answers what it read (the rows and the NULL values seen), so that
// the reads cannot be left out by the compiler.
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"

namespace zorva::bench {

struct Walked {
    qint64 rows = 0;
    qint64 nulls = 0;
};

inline Walked walkRows(db::Query& q)
{
    Walked w;
    for (; q.next(); ++w.rows)
        for (int i = 0; i < q.columnCount(); ++i)
            w.nulls += q.value(i).isNull() ? 1 : 0;
    return w;
}

inline Walked walkRows(db::Dataset& d)
{
    Walked w;
    for (d.First(); !d.Eof(); d.Next(), ++w.rows)
        for (int i = 0; i < d.FieldCount(); ++i)
            w.nulls += d.Fields(i).Value().isNull() ? 1 : 0;
    return w;
}

} // namespace zorva::bench
