#include "DayNumber.h"

#include "Query.h"

#include <mutex>
#include <vector>

namespace zorva::db {

namespace {

// The offset of a wall-clock hour, read at its half. A time the clocks skip when they go forward
// does not exist: it takes the offset in force before the change, as mktime reads it, rather
// than none at all. No skip is longer than a day.
int offsetAt(qint64 day, int hour)
{
    const qint64 asked = day * 24 + hour;
    for (qint64 h = asked; h > asked - 48; --h) {
        const qint64 d = floorDiv(h, 24);
        const QDateTime local(QDate::fromJulianDay(d), QTime(int(h - d * 24), 30));
        if (local.isValid())
            return local.offsetFromUtc();
    }
    return 0;
}

// The offsets each thread remembers. A thread-local object with a destructor would keep the
// shared library that holds this code loaded for as long as its thread lives (the C runtime
// cannot run the destructor once the code is gone), so a host could never unload the module:
// each thread keeps a plain pointer, and the objects belong to this list, freed with the code.
std::mutex threadOffsetsMutex;
std::vector<std::unique_ptr<LocalOffsets>> threadOffsets;
thread_local LocalOffsets* ownOffsets = nullptr;
thread_local int nestedDepth = 0;

LocalOffsets& statementOffsets()
{
    if (!ownOffsets) {
        const std::lock_guard lock(threadOffsetsMutex);
        ownOffsets = threadOffsets.emplace_back(std::make_unique<LocalOffsets>()).get();
    }
    return *ownOffsets;
}

} // namespace

LocalOffsets::Day& LocalOffsets::known(qint64 day)
{
    Day& slot = days_[size_t(day) & (kDays - 1)];
    if (slot.day != day)
        slot = {day, offsetAt(day, 0), Change::Unknown};
    return slot;
}

// The hour last looked up answers first, and days are remembered from the second hour on: a
// single date (SYSDATE, a scalar) costs one look-up and no table.
int LocalOffsets::lookUp(qint64 day, int hour)
{
    const qint64 key = day * 24 + hour;
    if (key == hour_)
        return hourOffset_;
    if (!days_ && hour_ != kNone)
        days_ = std::make_unique<Day[]>(kDays);
    if (days_) {
        Day& today = known(day);
        if (today.change == Change::Unknown) // the next day's start also serves that day
            today.change = known(day + 1).start == today.start ? Change::None : Change::Some;
        if (today.change == Change::None)
            return today.start;
    }
    hour_ = key;
    hourOffset_ = offsetAt(day, hour);
    return hourOffset_;
}

void LocalOffsets::clear()
{
    days_.reset();
    hour_ = kNone;
}

// Qt turns a zero offset into UTC, which it keeps without a heap block; setting the instant on a
// copy of a UTC value is then the cheapest way to it.
QDateTime atInstant(qint64 msecsSinceEpoch, int offset)
{
    if (offset != 0)
        return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, offset);
    static const QDateTime utc = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    QDateTime dt(utc);
    dt.setMSecsSinceEpoch(msecsSinceEpoch);
    return dt;
}

void startStatementOffsets()
{
    if (nestedDepth == 0)
        statementOffsets().clear();
}

NestedStatements::NestedStatements()
{
    ++nestedDepth;
}

NestedStatements::~NestedStatements()
{
    --nestedDepth;
}

double toJulianDay(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0;
    return double(dt.date().toJulianDay()) + dt.time().msecsSinceStartOfDay() / double(kMsPerDay);
}

QDateTime fromJulianDay(double jd)
{
    return dateFromDayNumber(jd, statementOffsets());
}

} // namespace zorva::db
