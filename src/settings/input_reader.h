#pragma once
#include <QString>
#include <optional>

namespace tonmarra {

// Reads the items of the program's text files one after another, line ends being plain
// separators: a run of blanks, a comma or a line end separates items, and a quoted text runs
// from just after its opening quote to the next double quote.
class InputReader {
public:
    explicit InputReader(QString text) : text_(std::move(text)) {}

    // True when only blanks and line ends are left.
    bool atEnd();
    // A whole number, optionally signed. Empty at the end of the text or when the item is not a
    // whole number. A number too large for any field comes back as kTooLarge (with its sign).
    std::optional<long long> readNumber();
    // A quoted text, or a bare one (leading and trailing blanks dropped) when the item does not
    // begin with a double quote. Empty at the end of the text or when a quote is not closed.
    // A bare text may be empty when its line is; so that an empty line can be read as an empty
    // text, `skipLineEnds` false keeps line ends before the item from being skipped.
    std::optional<QString> readText(bool skipLineEnds = true);

    static constexpr long long kTooLarge = 1'000'000'000'000LL;

private:
    void skipBlanks();
    void skipWhitespace();
    // Consumes what separates this item from the next: blanks, then one comma or one line end.
    void endItem();
    bool isBlank(QChar c) const { return c == u' ' || c == u'\t'; }
    bool isLineEnd(QChar c) const { return c == u'\r' || c == u'\n'; }

    QString text_;
    qsizetype pos_ = 0;
};

} // namespace tonmarra
