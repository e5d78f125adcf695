#pragma once
#include <QByteArray>

namespace tonmarra {

// A well-formed little SoundFont: one preset (bank 0, program 0) over one instrument over one
// sample of a square wave, with the format's zero frames after it.
inline QByteArray tinySoundFont(quint32 rate = 44100) {
    auto chunk = [](const char* id, const QByteArray& body) {
        QByteArray c(id, 4);
        const quint32 n = quint32(body.size());
        c.append(reinterpret_cast<const char*>(&n), 4);
        c.append(body);
        if (n & 1) c.append('\0');
        return c;
    };
    auto list = [&](const char* type, const QByteArray& body) {
        return chunk("LIST", QByteArray(type, 4) + body);
    };
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto name = [](const char* n) {
        QByteArray b(n);
        b.resize(20, '\0');
        return b;
    };
    QByteArray frames;
    for (int i = 0; i < 1000; ++i)
        frames += u16(quint16(i % 100 < 50 ? 8000 : -8000));
    frames += QByteArray(46 * 2, '\0');
    const QByteArray info = list("INFO", chunk("ifil", u16(2) + u16(1)));
    const QByteArray sdta = list("sdta", chunk("smpl", frames));
    const QByteArray zeros4 = QByteArray(4, '\0');
    QByteArray pdta;
    pdta += chunk("phdr", name("Square") + u16(0) + u16(0) + u16(0) + u32(0) + u32(0) + u32(0) + name("EOP") +
                              u16(0) + u16(0) + u16(1) + u32(0) + u32(0) + u32(0));
    pdta += chunk("pbag", u16(0) + u16(0) + u16(1) + u16(0));
    pdta += chunk("pmod", QByteArray(10, '\0'));
    pdta += chunk("pgen", u16(41) + u16(0) + zeros4);
    pdta += chunk("inst", name("Square") + u16(0) + name("EOI") + u16(1));
    pdta += chunk("ibag", u16(0) + u16(0) + u16(2) + u16(0));
    pdta += chunk("imod", QByteArray(10, '\0'));
    pdta += chunk("igen", u16(54) + u16(1) + u16(53) + u16(0) + zeros4);
    pdta += chunk("shdr", name("Square") + u32(0) + u32(1000) + u32(100) + u32(900) + u32(rate) +
                              QByteArray(1, char(69)) + QByteArray(1, '\0') + u16(0) + u16(1) + name("EOS") +
                              QByteArray(26, '\0'));
    return chunk("RIFF", QByteArray("sfbk") + info + sdta + list("pdta", pdta));
}

} // namespace tonmarra
