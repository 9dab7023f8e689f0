#include "DatasetSql.h"

#include <QRegularExpression>

namespace zorva::db {

SqlText& SqlText::operator=(const SqlText& other)
{
    if (this != &other)
        SetLines(other.lines_);
    return *this;
}

void SqlText::changed()
{
    if (onChange_)
        onChange_();
}

void SqlText::Set(int i, const QString& line)
{
    lines_[i] = line;
    changed();
}

void SqlText::Add(const QString& line)
{
    lines_.append(line);
    changed();
}

void SqlText::Insert(int i, const QString& line)
{
    lines_.insert(i, line);
    changed();
}

void SqlText::Delete(int i)
{
    lines_.removeAt(i);
    changed();
}

void SqlText::Clear()
{
    lines_.clear();
    changed();
}

void SqlText::SetLines(const QStringList& lines)
{
    lines_ = lines;
    changed();
}

QString SqlText::Text() const
{
    QString text;
    for (const QString& line : lines_)
        text += line + QLatin1Char('\n');
    return text;
}

void SqlText::SetText(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    SetLines(lines);
}

bool SqlText::Contains(const QString& text) const
{
    return Text().contains(text);
}

int SqlText::IndexOfLineContaining(const QString& text, int from) const
{
    for (int i = qMax(from, 0); i < lines_.size(); ++i)
        if (lines_[i].contains(text))
            return i;
    return -1;
}

int SqlText::LastIndexOfLineContaining(const QString& text) const
{
    for (int i = int(lines_.size()) - 1; i >= 0; --i)
        if (lines_[i].contains(text))
            return i;
    return -1;
}

namespace {

struct FragmentMarkers {
    QString searchStart, searchEnd, newStart, newEnd;
};

FragmentMarkers fragmentMarkers(const QString& name, bool on)
{
    const QString removed = QStringLiteral("/*") + name + QStringLiteral("(R)");
    const QString removedEnd = name + QStringLiteral("(R)*/");
    const QString start = QStringLiteral("/*") + name + QStringLiteral("(I)*/");
    const QString end = QStringLiteral("/*") + name + QStringLiteral("(F)*/");
    if (on)
        return {removed, removedEnd, start, end};
    return {start, end, removed, removedEnd};
}

// One pass over the first occurrence of the fragment; false when the markers are not there.
bool switchFirst(QString& text, const FragmentMarkers& m, bool on)
{
    const qsizetype start = text.indexOf(m.searchStart);
    const qsizetype endMarker = text.indexOf(m.searchEnd);
    if (start < 0 || endMarker < 0)
        return false;
    const qsizetype end = endMarker + m.searchEnd.size();
    // The end marker normally follows the start one; a text with the end first still gets
    // its span rewritten as a whole, never a negative one.
    const qsizetype from = qMin(start, endMarker);
    const qsizetype to = qMax(end, start + m.searchStart.size());
    QString span = text.mid(from, to - from);
    span.replace(m.searchStart, m.newStart);
    span.replace(m.searchEnd, m.newEnd);
    if (on)
        span.replace(QStringLiteral("::"), QStringLiteral(":"));
    else
        span.replace(QStringLiteral(":"), QStringLiteral("::"));
    text = text.left(from) + span + text.mid(to);
    return true;
}

} // namespace

void SqlText::SwitchFragment(const QString& name, bool on)
{
    const FragmentMarkers markers = fragmentMarkers(name, on);
    QString text = Text();
    const QString before = text;
    while (switchFirst(text, markers, on)) {
    }
    if (text != before)
        SetText(text);
}

void SqlText::SwitchFragments(const QStringList& names, bool on)
{
    for (const QString& name : names)
        SwitchFragment(name, on);
}

void SqlText::ReplaceInLines(const QString& oldText, const QString& newText)
{
    if (oldText.isEmpty())
        return;
    QStringList lines = lines_;
    for (QString& line : lines)
        line.replace(oldText, newText);
    if (lines != lines_)
        SetLines(lines);
}

} // namespace zorva::db
