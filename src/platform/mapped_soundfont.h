#pragma once
#include <QString>
#include <memory>

typedef struct _fluid_synth_t fluid_synth_t;

namespace tonmarra {

// A SoundFont 2 file played by FluidSynth straight from a read-only mapping of the file.
//
// FluidSynth's own loader builds every preset, instrument and zone of the file as it loads (for
// FluidR3_GM, 110 000 allocations, 12 MB and a tenth of a second) and copies each selected
// instrument's samples into memory. Here the file's tables are read into a few compact arrays in
// a millisecond or two, and the voices play the samples where they lie in the mapping, so only
// the pages of the notes that actually sound are ever read, and the kernel may drop them again.
// The voices are set up exactly as FluidSynth's loader sets them up, so the sound is the same
// to the bit.
//
// Files this reader does not take (compressed samples, 24-bit samples, anything malformed) are
// left to FluidSynth's own loader: open says why.
class MappedSoundFont {
public:
    // Null, with the reason in `why`, for a file it does not take.
    static std::unique_ptr<MappedSoundFont> open(const QString& path, QString* why = nullptr);
    ~MappedSoundFont();
    MappedSoundFont(const MappedSoundFont&) = delete;
    MappedSoundFont& operator=(const MappedSoundFont&) = delete;

    // Hands the font to the synthesizer, which owns it from then on and deletes it with itself
    // (after stopping every voice). It must not be unloaded on its own while a voice of it still
    // sounds: the voices read the samples straight from the mapping.
    // Returns the font (valid as long as the synthesizer) and its id in the synthesizer in `id`;
    // null when the synthesizer refused it.
    static MappedSoundFont* addTo(fluid_synth_t* synth, std::unique_ptr<MappedSoundFont> font, int* id);

    // Asks the kernel to read an instrument's samples in the background, so its first notes do
    // not wait for the disk. Returns at once; safe on any thread while the synthesizer plays.
    // False when the font lacks the preset. (A sample is set up, with a scan of its loop, at its
    // first note: a few microseconds, and only for the notes that sound.)
    bool readAhead(int bank, int program);
    // Lets go of the pages of samples read so far (they stay in the kernel's file cache, and a
    // note that needs one again finds it there). Safe at any time, even while notes sound.
    void releasePages();

    struct Impl;

private:
    explicit MappedSoundFont(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace tonmarra
