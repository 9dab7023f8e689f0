#pragma once
// The SQL text of a dataset or an update statement, kept as lines because the screens rewrite
// it line by line around marker comments ("/* Clausula WHERE */", "/* Clausula ORDER BY */")
// and switch named fragments on and off. Every change is reported to the owner, so that a
// dataset closes and re-reads its parameters as soon as its text changes.
#include <QString>
#include <QStringList>
#include <functional>

namespace zorva::db {

class SqlText {
public:
    SqlText() = default;
    explicit SqlText(std::function<void()> onChange) : onChange_(std::move(onChange)) {}
    SqlText(const SqlText&) = delete;
    // Takes the other's lines; the owner stays this one's.
    SqlText& operator=(const SqlText& other);

    int Count() const { return int(lines_.size()); }
    bool IsEmpty() const { return lines_.isEmpty(); }
    const QString& operator[](int i) const { return lines_.at(i); }
    const QStringList& Lines() const { return lines_; }

    void Set(int i, const QString& line);
    void Add(const QString& line);
    void Insert(int i, const QString& line);
    void Delete(int i);
    void Clear();
    void SetLines(const QStringList& lines);

    // The lines, each followed by a line break. SetText splits at any line break.
    QString Text() const;
    void SetText(const QString& text);

    // Searches are case-sensitive, as the markers are always written the same way.
    bool Contains(const QString& text) const;
    // Index of the first line at or after `from` / the last line containing the text; -1 when none.
    int IndexOfLineContaining(const QString& text, int from = 0) const;
    int LastIndexOfLineContaining(const QString& text) const;

    // Switches every occurrence of a named optional fragment on or off. Off, the fragment is a
    // comment "/*NAME(R) ... NAME(R)*/" whose parameters are written "::NAME" so that they are
    // not parameters; on, the same text stands between "/*NAME(I)*/" and "/*NAME(F)*/" with
    // single colons. A fragment already in the asked form, or absent, is left as it is.
    void SwitchFragment(const QString& name, bool on);
    void SwitchFragments(const QStringList& names, bool on);
    // Replaces every occurrence of a text, line by line (an occurrence split over two lines is
    // not found): the way a marker comment such as "/*FILTRO*/" is filled in.
    void ReplaceInLines(const QString& oldText, const QString& newText);

private:
    void changed();

    QStringList lines_;
    std::function<void()> onChange_;
};

} // namespace zorva::db
