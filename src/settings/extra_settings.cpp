#include "settings/extra_settings.h"

#include "platform/safe_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>

#include <array>

namespace tonmarra {

ExtraSettings& extraSettings() {
    static ExtraSettings settings;
    return settings;
}

namespace {

enum class Kind { Bool, Text };

struct Field {
    const char* section;
    const char* key;
    Kind kind;
    bool ExtraSettings::*flag;
    QString ExtraSettings::*text;
};

// One row per stored value, in the order the file lists them.
constexpr std::array kFields{
    Field{"notation", "engraved", Kind::Bool, &ExtraSettings::engraved_notation, nullptr},
    Field{"input", "midi_echo", Kind::Bool, &ExtraSettings::midi_echo, nullptr},
    Field{"input", "played_octave_strict", Kind::Bool, &ExtraSettings::played_octave_strict, nullptr},
    Field{"input", "microphone", Kind::Bool, &ExtraSettings::microphone_on, nullptr},
    Field{"input", "capture_device", Kind::Text, nullptr, &ExtraSettings::capture_device},
    Field{"practice", "practise_misses", Kind::Bool, &ExtraSettings::practise_misses, nullptr},
    Field{"practice", "player_name", Kind::Text, nullptr, &ExtraSettings::player_name},
};

// Only printable characters are kept, and no more than the longest text the file holds.
QString cleanText(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.isPrint()) out += c;
        if (out.size() >= ExtraSettingsFile::kMaxTextLength) break;
    }
    return out.trimmed();
}

} // namespace

QByteArray ExtraSettingsFile::format(const ExtraSettings& settings) {
    QString out;
    QString section;
    for (const Field& f : kFields) {
        if (section != QLatin1String(f.section)) {
            if (!section.isEmpty()) out += QLatin1Char('\n');
            section = QLatin1String(f.section);
            out += QLatin1Char('[') + section + QStringLiteral("]\n");
        }
        out += QLatin1String(f.key) + QLatin1Char('=');
        if (f.kind == Kind::Bool)
            out += settings.*f.flag ? QStringLiteral("true") : QStringLiteral("false");
        else
            out += cleanText(settings.*f.text);
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

bool ExtraSettingsFile::parse(const QByteArray& bytes, ExtraSettings& settings) {
    if (bytes.contains('\0')) return false;
    QStringDecoder decode(QStringConverter::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError()) return false;
    ExtraSettings read = settings;
    QString section;
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        for (const Field& f : kFields) {
            if (section != QLatin1String(f.section) || key != QLatin1String(f.key)) continue;
            if (f.kind == Kind::Text) {
                read.*f.text = cleanText(value);
            } else if (value == QLatin1String("true") || value == QLatin1String("1")) {
                read.*f.flag = true;
            } else if (value == QLatin1String("false") || value == QLatin1String("0")) {
                read.*f.flag = false;
            }
        }
    }
    settings = read;
    return true;
}

ExtraSettingsLoadResult ExtraSettingsFile::load(ExtraSettings& settings) {
    ExtraSettingsLoadResult result;
    settings = ExtraSettings{};
    const QFileInfo info(path_);
    if (!info.exists() && !info.isSymLink()) return result;
    QFile file(path_);
    if (info.isFile() && info.size() <= kMaxFileSize && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(kMaxFileSize + 1);
        file.close();
        if (bytes.size() <= kMaxFileSize && parse(bytes, settings)) {
            result.status = ExtraSettingsLoadResult::Loaded;
            return result;
        }
    }
    settings = ExtraSettings{};
    result.status = ExtraSettingsLoadResult::Damaged;
    result.keptAs = moveAside(path_);
    return result;
}

bool ExtraSettingsFile::save(const ExtraSettings& settings, QString* error) {
    return replaceFileChecked(path_, format(settings), error);
}

} // namespace tonmarra
