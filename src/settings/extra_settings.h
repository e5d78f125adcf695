#pragma once
#include <QByteArray>
#include <QString>

namespace tonmarra {

// Settings that "qorvi.set" has no room for. They live in their own small INI file beside it,
// so the settings file keeps its exact format.
struct ExtraSettings {
    // [notation]
    bool engraved_notation = false; // clefs drawn as smooth outlines instead of strokes
    // [input]
    bool midi_echo = true;              // played notes sound through the synthesizer
    bool played_octave_strict = false;  // a played note must be in the written octave
    bool microphone_on = false;
    QString capture_device;             // empty: the system's default capture device
    // [practice]
    bool practise_misses = false;       // note choice favours the notes the player misses
    QString player_name;                // keys the answer records; last Hall of Fame name
    bool operator==(const ExtraSettings&) const = default;
};

ExtraSettings& extraSettings();

struct ExtraSettingsLoadResult {
    enum Status { Loaded, Missing, Damaged };
    Status status = Missing;
    QString keptAs; // where a damaged file was moved; empty when it could not be moved
};

// Reads and writes "tonmarra.ini". Unknown keys and sections are ignored and a value that does
// not read is left at its default, so a file from a newer or older version still loads.
class ExtraSettingsFile {
public:
    static inline const QString kFileName = QStringLiteral("tonmarra.ini");
    static constexpr qint64 kMaxFileSize = 64 * 1024;
    static constexpr int kMaxTextLength = 200;

    explicit ExtraSettingsFile(QString path = kFileName) : path_(std::move(path)) {}

    ExtraSettingsLoadResult load(ExtraSettings& settings);
    // Replaces the file through a checked write; false (and the old file kept) on failure.
    bool save(const ExtraSettings& settings, QString* error = nullptr);

    static QByteArray format(const ExtraSettings& settings);
    // False when the bytes are not an INI text at all (binary or not UTF-8); `settings` is then
    // unchanged.
    static bool parse(const QByteArray& bytes, ExtraSettings& settings);

    const QString& path() const { return path_; }

private:
    QString path_;
};

} // namespace tonmarra
