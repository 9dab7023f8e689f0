#pragma once
// Day numbers of DATE values turned into QDateTimes cheaply enough for large results (see
// toJulianDay/fromJulianDay in Query.h for the numbering).
#include <QDateTime>
#include <cmath>
#include <limits>
#include <memory>

namespace zorva::db {

inline constexpr qint64 kMsPerDay = 86400000;
inline constexpr qint64 kMsPerHour = 3600000;

// Division rounding towards minus infinity, so that times before day 0 fall on their own day.
inline qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : (a - b + 1) / b;
}

// The local zone's UTC offset for a wall-clock hour, remembered by day. Asking the zone costs
// far more than building the value, so a large result would spend most of its time there. No
// zone changes its offset twice within a day: a day that starts with the same offset as the
// next one keeps it throughout, and only a day with a change is looked up hour by hour.
class LocalOffsets {
public:
    // The offset for a wall-clock time in milliseconds from the start of day number 0.
    int at(qint64 wallMs)
    {
        const qint64 day = floorDiv(wallMs, kMsPerDay);
        if (days_) {
            const Day& known = days_[size_t(day) & (kDays - 1)];
            if (known.day == day && known.change == Change::None)
                return known.start;
        }
        return lookUp(day, int((wallMs - day * kMsPerDay) / kMsPerHour));
    }
    // Forgets what was read, so that a change of the machine's zone shows from now on.
    void clear();

private:
    static constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    static constexpr size_t kDays = 1024; // a few years of dates, in any order

    enum class Change { Unknown, None, Some };
    struct Day {
        qint64 day = kNone;
        int start = 0; // the offset of its first hour
        Change change = Change::Unknown;
    };

    int lookUp(qint64 day, int hour);
    Day& known(qint64 day);

    std::unique_ptr<Day[]> days_;
    qint64 hour_ = kNone; // the hour last looked up on its own
    int hourOffset_ = 0;
};

// A QDateTime at an instant, with a fixed offset from UTC.
QDateTime atInstant(qint64 msecsSinceEpoch, int offset);

// The value of a day number: its wall-clock date and time with a fixed offset equal to the
// local one at that time, the same instant as the local QDateTime without its per-value cost.
struct Instant {
    qint64 msecsSinceEpoch;
    int offset; // from UTC, in seconds
};

inline Instant instantOfDayNumber(double jd, LocalOffsets& offsets)
{
    const double scaled = jd * double(kMsPerDay);
    const qint64 wallMs = scaled >= 0 ? qint64(scaled + 0.5) : std::llround(scaled);
    const qint64 unixEpochMs = 2440588 * kMsPerDay; // 1970-01-01
    const int offset = offsets.at(wallMs);
    return {wallMs - unixEpochMs - qint64(offset) * 1000, offset};
}

inline QDateTime dateFromDayNumber(double jd, LocalOffsets& offsets)
{
    const Instant at = instantOfDayNumber(jd, offsets);
    return atInstant(at.msecsSinceEpoch, at.offset);
}

// A statement is starting on this thread: the offsets fromJulianDay remembers are read again,
// unless it runs inside a routine that a running statement called (see NestedStatements).
void startStatementOffsets();

// While one lives, the statements started on this thread run inside a running one (a routine's,
// called from SQL): they keep the offsets it read, as they read the database of its moment.
class NestedStatements {
public:
    NestedStatements();
    ~NestedStatements();
    NestedStatements(const NestedStatements&) = delete;
    NestedStatements& operator=(const NestedStatements&) = delete;
};

} // namespace zorva::db
