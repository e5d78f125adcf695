#include "settings/input_reader.h"

namespace tonmarra {

void InputReader::skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_]))
        ++pos_;
}

void InputReader::skipWhitespace() {
    while (pos_ < text_.size() && (isBlank(text_[pos_]) || isLineEnd(text_[pos_])))
        ++pos_;
}

void InputReader::endItem() {
    skipBlanks();
    if (pos_ >= text_.size()) return;
    const QChar c = text_[pos_];
    if (c == u',') {
        ++pos_;
    } else if (c == u'\r') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == u'\n') ++pos_;
    } else if (c == u'\n') {
        ++pos_;
    }
}

bool InputReader::atEnd() {
    const qsizetype saved = pos_;
    skipWhitespace();
    const bool end = pos_ >= text_.size();
    pos_ = saved;
    return end;
}

std::optional<long long> InputReader::readNumber() {
    skipWhitespace();
    const qsizetype start = pos_;
    while (pos_ < text_.size()) {
        const QChar c = text_[pos_];
        if (isBlank(c) || isLineEnd(c) || c == u',') break;
        ++pos_;
    }
    const QStringView item = QStringView(text_).mid(start, pos_ - start);
    if (item.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (item[0] == u'-' || item[0] == u'+') {
        negative = item[0] == u'-';
        ++i;
    }
    if (i >= item.size()) return std::nullopt;
    long long value = 0;
    for (; i < item.size(); ++i) {
        const QChar c = item[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value >= kTooLarge) value = kTooLarge; // keeps going only to check the digits
    }
    endItem();
    return negative ? -value : value;
}

std::optional<QString> InputReader::readText(bool skipLineEnds) {
    if (skipLineEnds)
        skipWhitespace();
    else
        skipBlanks();
    if (pos_ >= text_.size()) return std::nullopt;
    if (text_[pos_] == u'"') {
        const qsizetype close = text_.indexOf(u'"', pos_ + 1);
        if (close < 0) return std::nullopt;
        QString item = text_.mid(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        endItem();
        return item;
    }
    const qsizetype start = pos_;
    while (pos_ < text_.size() && text_[pos_] != u',' && !isLineEnd(text_[pos_]))
        ++pos_;
    QString item = text_.mid(start, pos_ - start).trimmed();
    endItem();
    return item;
}

} // namespace tonmarra
