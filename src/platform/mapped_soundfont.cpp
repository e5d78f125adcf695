#include "platform/mapped_soundfont.h"

#include "platform/fluidsynth_api.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tonmarra {

namespace {

// Generator numbers of the SoundFont 2.01 format.
enum : std::uint16_t {
    kGenStartAddrOfs = 0,
    kGenEndAddrOfs = 1,
    kGenStartLoopAddrOfs = 2,
    kGenEndLoopAddrOfs = 3,
    kGenStartAddrCoarseOfs = 4,
    kGenEndAddrCoarseOfs = 12,
    kGenUnused1 = 14,
    kGenUnused2 = 18,
    kGenUnused3 = 19,
    kGenUnused4 = 20,
    kGenStartLoopAddrCoarseOfs = 45,
    kGenEndLoopAddrCoarseOfs = 50,
    kGenAttenuation = 48,
    kGenInstrument = 41,
    kGenReserved1 = 42,
    kGenKeyRange = 43,
    kGenVelRange = 44,
    kGenKeyNum = 46,
    kGenVelocity = 47,
    kGenReserved2 = 49,
    kGenSampleId = 53,
    kGenSampleModes = 54,
    kGenReserved3 = 55,
    kGenExclusiveClass = 57,
    kGenOverrideRootKey = 58,
    kGenCount = 59,
};

constexpr std::array<std::uint16_t, 7> kNotInInstruments{
    kGenUnused1, kGenUnused2, kGenUnused3, kGenUnused4, kGenReserved1, kGenReserved2, kGenReserved3};
// Generators that only make sense for a sample, so a preset may not carry them.
constexpr std::array<std::uint16_t, 13> kNotInPresets{kGenStartAddrOfs,
                                                      kGenEndAddrOfs,
                                                      kGenStartLoopAddrOfs,
                                                      kGenEndLoopAddrOfs,
                                                      kGenStartAddrCoarseOfs,
                                                      kGenEndAddrCoarseOfs,
                                                      kGenStartLoopAddrCoarseOfs,
                                                      kGenKeyNum,
                                                      kGenVelocity,
                                                      kGenEndLoopAddrCoarseOfs,
                                                      kGenSampleModes,
                                                      kGenExclusiveClass,
                                                      kGenOverrideRootKey};

// Initial attenuation is scaled as on the sound cards the format was made for; FluidSynth's
// loader does the same, in the same arithmetic.
constexpr float kAttenuationFactor = 0.4f;
// The format guarantees this many zero frames after every sample; voices may read into them.
constexpr std::uint32_t kZeroFramesAfterSample = 46;
constexpr int kMaxModulatorsPerZone = 64;
constexpr std::uint16_t kSampleTypeRom = 0x8000;
constexpr std::uint16_t kSampleTypeCompressed = 0x10;

std::uint16_t u16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::int16_t s16(const std::uint8_t* p) {
    return std::int16_t(u16(p));
}
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

struct Chunk {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
};

bool sameId(const std::uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// The sub-chunks of a list, by id; false when a chunk runs past the list.
bool readChunks(const std::uint8_t* p, std::uint32_t size,
                const std::vector<std::pair<const char*, Chunk*>>& wanted) {
    std::uint32_t at = 0;
    while (size - at >= 8) {
        const std::uint32_t n = u32(p + at + 4);
        if (n > size - at - 8) return false;
        for (const auto& [id, chunk] : wanted)
            if (sameId(p + at, id)) *chunk = Chunk{p + at + 8, n};
        at += 8 + n + (n & 1);
        if (at > size) break;
    }
    return true;
}

struct Range {
    std::uint8_t keyLo = 0, keyHi = 127, velLo = 0, velHi = 127;
    bool contains(int key, int vel) const {
        return keyLo <= key && key <= keyHi && velLo <= vel && vel <= velHi;
    }
};

struct Gen {
    std::uint8_t id;
    float value;
};

struct Zone {
    Range range;
    int link = -1; // the instrument of a preset zone, the sample of an instrument zone
    std::uint32_t firstGen = 0, genCount = 0;
    std::uint32_t firstMod = 0, modCount = 0;
};

struct Part { // a preset or an instrument
    bool hasGlobal = false;
    Zone global;
    std::vector<Zone> zones; // in the order the synthesizer visits them
};

struct Preset {
    std::string name;
    int bank = 0, program = 0;
    Part part;
    fluid_preset_t* handle = nullptr;
};

struct SampleHeader {
    std::string name;
    std::uint32_t start, end, loopStart, loopEnd, rate;
    int rootKey, fineTune;
};

} // namespace

struct MappedSoundFont::Impl {
    std::string pathUtf8;
    const std::uint8_t* map = nullptr;
    std::size_t mapSize = 0;
    const std::int16_t* frames = nullptr; // the sample chunk
    std::uint32_t frameCount = 0;

    std::vector<Preset> presets; // sorted by bank and program
    std::vector<Part> instruments;
    std::vector<SampleHeader> headers;
    std::vector<Gen> gens;
    std::vector<unsigned char> mods; // modulators of fluid().fluid_mod_sizeof() bytes each
    std::size_t modSize = fluid().fluid_mod_sizeof();
    std::unique_ptr<std::atomic<fluid_sample_t*>[]> samples;
    std::size_t iterator = 0;
    fluid_sfont_t* handle = nullptr;

    ~Impl() {
        for (std::size_t i = 0; samples && i < headers.size(); ++i)
            if (fluid_sample_t* s = samples[i].load()) fluid().delete_fluid_sample(s);
        for (Preset& p : presets)
            if (p.handle) fluid().delete_fluid_preset(p.handle);
        if (map) munmap(const_cast<std::uint8_t*>(map), mapSize);
    }

    fluid_mod_t* mod(std::uint32_t i) { return reinterpret_cast<fluid_mod_t*>(mods.data() + i * modSize); }

    // ------------------------------------------------------------------ reading the tables
    struct Tables {
        Chunk phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    };

    static bool validGen(std::uint16_t id, bool preset) {
        if (id >= kGenCount || id == kGenInstrument) return false;
        if (std::find(kNotInInstruments.begin(), kNotInInstruments.end(), id) != kNotInInstruments.end())
            return false;
        return !preset || std::find(kNotInPresets.begin(), kNotInPresets.end(), id) == kNotInPresets.end();
    }

    // One zone's generators, by the format's rules: a key range only first, a velocity range only
    // after it, nothing after the instrument (or sample), and a repeated generator replaces the
    // earlier one. Returns whether the zone names its instrument (or sample).
    bool readGens(const Chunk& genChunk, std::uint32_t from, std::uint32_t to, bool preset, Zone& z) {
        const std::uint16_t linkGen = preset ? kGenInstrument : kGenSampleId;
        std::array<int, kGenCount> slot;
        slot.fill(-1);
        z.firstGen = std::uint32_t(gens.size());
        int level = 0;
        for (std::uint32_t i = from; i < to; ++i) {
            const std::uint8_t* g = genChunk.data + 4 * i;
            const std::uint16_t id = u16(g);
            if (id == kGenKeyRange) {
                if (level == 0) {
                    level = 1;
                    z.range.keyLo = g[2];
                    z.range.keyHi = g[3];
                }
            } else if (id == kGenVelRange) {
                if (level <= 1) {
                    level = 2;
                    z.range.velLo = g[2];
                    z.range.velHi = g[3];
                }
            } else if (id == linkGen) {
                z.link = u16(g + 2);
                break;
            } else {
                level = 2;
                if (!validGen(id, preset)) continue;
                const double amount = s16(g + 2);
                const float value =
                    id == kGenAttenuation ? float(amount * double(kAttenuationFactor)) : float(amount);
                if (slot[id] >= 0) {
                    gens[std::size_t(slot[id])].value = value;
                } else {
                    slot[id] = int(gens.size());
                    gens.push_back(Gen{std::uint8_t(id), value});
                }
            }
        }
        z.genCount = std::uint32_t(gens.size()) - z.firstGen;
        return z.link >= 0;
    }

    static bool sourceFlags(std::uint16_t source, int& index, int& flags) {
        index = source & 127;
        flags = (source & (1 << 7)) ? FLUID_MOD_CC : FLUID_MOD_GC;
        flags |= (source & (1 << 8)) ? FLUID_MOD_NEGATIVE : FLUID_MOD_POSITIVE;
        flags |= (source & (1 << 9)) ? FLUID_MOD_BIPOLAR : FLUID_MOD_UNIPOLAR;
        switch ((source >> 10) & 63) {
        case 0:
            flags |= FLUID_MOD_LINEAR;
            return true;
        case 1:
            flags |= FLUID_MOD_CONCAVE;
            return true;
        case 2:
            flags |= FLUID_MOD_CONVEX;
            return true;
        case 3:
            flags |= FLUID_MOD_SWITCH;
            return true;
        default:
            return false;
        }
    }

    static bool usableSource(int index, int flags, bool primary) {
        if (flags & FLUID_MOD_CC) {
            // Bank select, data entry, (N)RPN numbers and the channel mode messages cannot modulate.
            return index != 0 && index != 32 && index != 6 && index != 38 && !(index >= 98 && index <= 101) &&
                   index < 120;
        }
        if (primary && index == FLUID_MOD_NONE) return false; // its output is always zero
        return index == FLUID_MOD_NONE || index == FLUID_MOD_VELOCITY || index == FLUID_MOD_KEY ||
               index == FLUID_MOD_KEYPRESSURE || index == FLUID_MOD_CHANNELPRESSURE ||
               index == FLUID_MOD_PITCHWHEEL || index == FLUID_MOD_PITCHWHEELSENS;
    }

    // One zone's modulators: unusable ones are dropped, of two identical ones the later wins, and
    // at most 64 are kept.
    void readMods(const Chunk& modChunk, std::uint32_t from, std::uint32_t to, Zone& z) {
        std::vector<std::vector<unsigned char>> list;
        for (std::uint32_t i = from; i < to; ++i) {
            const std::uint8_t* m = modChunk.data + 10 * i;
            std::vector<unsigned char> bytes(modSize, 0);
            auto* mod = reinterpret_cast<fluid_mod_t*>(bytes.data());
            double amount = s16(m + 4);
            int src1, flags1, src2, flags2;
            if (!sourceFlags(u16(m), src1, flags1)) amount = 0;
            if (!sourceFlags(u16(m + 6), src2, flags2)) amount = 0;
            if (!(flags1 & FLUID_MOD_CC) && src1 == FLUID_MOD_NONE) amount = 0;
            if (!(flags2 & FLUID_MOD_CC) && src2 == FLUID_MOD_NONE) flags2 &= ~FLUID_MOD_BIPOLAR;
            if (u16(m + 8) != 0) amount = 0; // only the linear transform exists
            fluid().fluid_mod_set_source1(mod, src1, flags1);
            fluid().fluid_mod_set_source2(mod, src2, flags2);
            fluid().fluid_mod_set_dest(mod, u16(m + 2));
            fluid().fluid_mod_set_amount(mod, amount);
            list.push_back(std::move(bytes));
        }
        auto at = [](std::vector<unsigned char>& b) { return reinterpret_cast<fluid_mod_t*>(b.data()); };
        std::vector<std::vector<unsigned char>> kept;
        for (std::size_t i = 0; i < list.size(); ++i) {
            fluid_mod_t* mod = at(list[i]);
            // A destination outside the generators would make the voice write past its own table.
            const bool usable =
                fluid().fluid_mod_get_dest(mod) < kGenCount &&
                usableSource(fluid().fluid_mod_get_source1(mod), fluid().fluid_mod_get_flags1(mod), true) &&
                usableSource(fluid().fluid_mod_get_source2(mod), fluid().fluid_mod_get_flags2(mod), false);
            bool replaced = false;
            for (std::size_t j = i + 1; j < list.size() && !replaced; ++j)
                replaced = fluid().fluid_mod_test_identity(mod, at(list[j]));
            if (usable && !replaced) kept.push_back(std::move(list[i]));
        }
        if (kept.size() > kMaxModulatorsPerZone) kept.resize(kMaxModulatorsPerZone);
        z.firstMod = std::uint32_t(mods.size() / modSize);
        z.modCount = std::uint32_t(kept.size());
        for (const auto& b : kept)
            mods.insert(mods.end(), b.begin(), b.end());
    }

    // The zones of one preset or instrument: bags [firstBag, endBag). A zone without an
    // instrument (or sample) is the global zone when it comes first, and is dropped otherwise.
    // The synthesizer visits the other zones last to first, as FluidSynth's own loader does.
    bool readPart(const Tables& t, bool preset, std::uint32_t firstBag, std::uint32_t endBag, Part& part) {
        const Chunk& bags = preset ? t.pbag : t.ibag;
        const Chunk& genChunk = preset ? t.pgen : t.igen;
        const Chunk& modChunk = preset ? t.pmod : t.imod;
        const std::uint32_t genTotal = genChunk.size / 4, modTotal = modChunk.size / 10;
        for (std::uint32_t b = firstBag; b < endBag; ++b) {
            const std::uint32_t g0 = u16(bags.data + 4 * b), g1 = u16(bags.data + 4 * (b + 1));
            const std::uint32_t m0 = u16(bags.data + 4 * b + 2), m1 = u16(bags.data + 4 * (b + 1) + 2);
            if (g0 > g1 || m0 > m1 || g1 > genTotal || m1 > modTotal) return false;
            Zone z;
            const bool linked = readGens(genChunk, g0, g1, preset, z);
            if (!linked && b != firstBag) continue;
            readMods(modChunk, m0, m1, z);
            if (!linked) {
                part.global = z;
                part.hasGlobal = true;
            } else {
                part.zones.push_back(z);
            }
        }
        std::reverse(part.zones.begin(), part.zones.end());
        return true;
    }

    bool read(QString* why) {
        auto fail = [&](const char* reason) {
            if (why) *why = QString::fromLatin1(reason);
            return false;
        };
        if (mapSize < 12 || !sameId(map, "RIFF") || !sameId(map + 8, "sfbk"))
            return fail("not a SoundFont 2 file");
        const std::uint32_t riffSize = std::min<std::uint64_t>(u32(map + 4), mapSize - 8);
        Chunk info, sdta, pdta;
        std::uint32_t at = 4;
        const std::uint8_t* body = map + 8;
        while (riffSize - at >= 12) {
            const std::uint32_t n = u32(body + at + 4);
            if (n > riffSize - at - 8) return fail("a chunk runs past the end of the file");
            if (sameId(body + at, "LIST") && n >= 4) {
                const Chunk c{body + at + 12, n - 4};
                if (sameId(body + at + 8, "INFO")) info = c;
                if (sameId(body + at + 8, "sdta")) sdta = c;
                if (sameId(body + at + 8, "pdta")) pdta = c;
            }
            at += 8 + n + (n & 1);
            if (at > riffSize) break;
        }
        if (!info.data || !sdta.data || !pdta.data) return fail("a part of the file is missing");
        Chunk ifil, smpl, sm24;
        if (!readChunks(info.data, info.size, {{"ifil", &ifil}}) ||
            !readChunks(sdta.data, sdta.size, {{"smpl", &smpl}, {"sm24", &sm24}}))
            return fail("a chunk runs past its list");
        if (ifil.data && ifil.size >= 2 && u16(ifil.data) >= 3) return fail("compressed samples");
        if (sm24.data) return fail("24-bit samples");
        if (!smpl.data || smpl.size < 2) return fail("no samples");
        if (reinterpret_cast<std::uintptr_t>(smpl.data) % alignof(std::int16_t) != 0)
            return fail("samples at an odd offset");
        frames = reinterpret_cast<const std::int16_t*>(smpl.data);
        frameCount = smpl.size / 2;

        Tables t;
        if (!readChunks(pdta.data, pdta.size,
                        {{"phdr", &t.phdr},
                         {"pbag", &t.pbag},
                         {"pmod", &t.pmod},
                         {"pgen", &t.pgen},
                         {"inst", &t.inst},
                         {"ibag", &t.ibag},
                         {"imod", &t.imod},
                         {"igen", &t.igen},
                         {"shdr", &t.shdr}}))
            return fail("a chunk runs past its list");
        const struct {
            const Chunk& c;
            std::uint32_t record;
        } shapes[] = {{t.phdr, 38}, {t.pbag, 4},  {t.pmod, 10}, {t.pgen, 4}, {t.inst, 22},
                      {t.ibag, 4},  {t.imod, 10}, {t.igen, 4},  {t.shdr, 46}};
        for (const auto& s : shapes)
            if (!s.c.data || s.c.size % s.record != 0 || s.c.size < s.record)
                return fail("a table is malformed");
        const std::uint32_t presetCount = t.phdr.size / 38 - 1, instCount = t.inst.size / 22 - 1;
        const std::uint32_t sampleCount = t.shdr.size / 46 - 1;
        const std::uint32_t pbagCount = t.pbag.size / 4 - 1, ibagCount = t.ibag.size / 4 - 1;

        auto name = [](const std::uint8_t* p) {
            return std::string(reinterpret_cast<const char*>(p),
                               strnlen(reinterpret_cast<const char*>(p), 20));
        };
        std::vector<bool> usable(sampleCount, false);
        for (std::uint32_t i = 0; i < sampleCount; ++i) {
            const std::uint8_t* h = t.shdr.data + 46 * i;
            SampleHeader s{name(h),     u32(h + 20), u32(h + 24), u32(h + 28),
                           u32(h + 32), u32(h + 36), h[40],       std::int8_t(h[41])};
            const std::uint16_t type = u16(h + 44);
            if (type & kSampleTypeCompressed) return fail("compressed samples");
            if (s.rootKey > 127) return fail("a sample without a pitch");
            const std::uint32_t last = s.end > 0 ? s.end - 1 : 0;
            usable[i] =
                !(type & kSampleTypeRom) && (type & ~0x800Fu) == 0 && last <= frameCount && s.start < last;
            headers.push_back(std::move(s));
        }
        for (std::uint32_t i = 0; i < instCount; ++i) {
            const std::uint32_t b0 = u16(t.inst.data + 22 * i + 20),
                                b1 = u16(t.inst.data + 22 * (i + 1) + 20);
            Part part;
            if (b0 > b1 || b1 > ibagCount || !readPart(t, false, b0, b1, part))
                return fail("an instrument is malformed");
            for (Zone& z : part.zones) {
                if (z.link >= int(sampleCount)) return fail("an instrument names a missing sample");
                if (!usable[std::size_t(z.link)]) z.link = -1; // never sounds
            }
            std::erase_if(part.zones, [](const Zone& z) { return z.link < 0; });
            instruments.push_back(std::move(part));
        }
        for (std::uint32_t i = 0; i < presetCount; ++i) {
            const std::uint8_t* h = t.phdr.data + 38 * i;
            const std::uint32_t b0 = u16(h + 24), b1 = u16(h + 38 + 24);
            Preset p{name(h), u16(h + 22), u16(h + 20), {}, nullptr};
            if (b0 > b1 || b1 > pbagCount || !readPart(t, true, b0, b1, p.part))
                return fail("a preset is malformed");
            for (const Zone& z : p.part.zones)
                if (z.link >= int(instCount)) return fail("a preset names a missing instrument");
            presets.push_back(std::move(p));
        }
        // The first of two presets with the same number wins.
        std::stable_sort(presets.begin(), presets.end(), [](const Preset& a, const Preset& b) {
            return std::pair(a.bank, a.program) < std::pair(b.bank, b.program);
        });
        presets.erase(std::unique(presets.begin(), presets.end(),
                                  [](const Preset& a, const Preset& b) {
                                      return a.bank == b.bank && a.program == b.program;
                                  }),
                      presets.end());
        samples = std::make_unique<std::atomic<fluid_sample_t*>[]>(sampleCount);
        return true;
    }

    // ------------------------------------------------------------------ samples
    // The sample's frames and the format's zero frames after it, as one sample of FluidSynth's
    // whose data lies in the mapping.
    fluid_sample_t* sample(int index) {
        std::atomic<fluid_sample_t*>& slot = samples[std::size_t(index)];
        if (fluid_sample_t* s = slot.load(std::memory_order_acquire)) return s;
        const SampleHeader& h = headers[std::size_t(index)];
        const std::uint32_t last = std::min(h.end - 1 + kZeroFramesAfterSample, frameCount - 1);
        const std::uint32_t count = last - h.start + 1;
        fluid_sample_t* s = fluid().new_fluid_sample();
        if (!s) return nullptr;
        fluid().fluid_sample_set_name(s, h.name.c_str());
        fluid().fluid_sample_set_sound_data(s, const_cast<short*>(frames + h.start), nullptr, count, h.rate,
                                            0);
        // Loop points as FluidSynth's loader mends them, in the same unsigned arithmetic.
        std::uint32_t loopStart = h.loopStart - h.start, loopEnd = h.loopEnd - h.start;
        const std::uint32_t end = count; // one past the last frame
        if (loopStart > loopEnd) std::swap(loopStart, loopEnd);
        if (loopStart > count) loopStart = 0;
        if (loopEnd > count) loopEnd = end;
        fluid().fluid_sample_set_loop(s, loopStart, loopEnd);
        fluid().fluid_sample_set_pitch(s, h.rootKey, h.fineTune);
        fluid().fluid_voice_optimize_sample(s);
        fluid_sample_t* expected = nullptr;
        if (!slot.compare_exchange_strong(expected, s, std::memory_order_acq_rel)) {
            fluid().delete_fluid_sample(s);
            return expected;
        }
        return s;
    }

    void readAhead(int index) {
        const SampleHeader& h = headers[std::size_t(index)];
        const long page = sysconf(_SC_PAGESIZE);
        auto from = reinterpret_cast<std::uintptr_t>(frames + h.start);
        const auto to =
            reinterpret_cast<std::uintptr_t>(frames + std::min(h.end + kZeroFramesAfterSample, frameCount));
        from -= from % std::uintptr_t(page);
        madvise(reinterpret_cast<void*>(from), to - from, MADV_WILLNEED);
    }

    const Preset* find(int bank, int program) const {
        auto it = std::lower_bound(
            presets.begin(), presets.end(), std::pair(bank, program),
            [](const Preset& p, std::pair<int, int> key) { return std::pair(p.bank, p.program) < key; });
        return it != presets.end() && it->bank == bank && it->program == program ? &*it : nullptr;
    }

    // ------------------------------------------------------------------ playing
    // Adds the zone's modulators, local ones first, then the global ones no local one replaces.
    void addMods(fluid_voice_t* voice, const Zone* global, const Zone& local, int mode) {
        auto add = [&](fluid_mod_t* m) {
            if (mode == FLUID_VOICE_OVERWRITE || fluid().fluid_mod_get_amount(m) != 0)
                fluid().fluid_voice_add_mod(voice, m, mode);
        };
        std::uint32_t added = local.modCount;
        for (std::uint32_t i = 0; i < local.modCount; ++i)
            add(mod(local.firstMod + i));
        if (!global) return;
        for (std::uint32_t i = 0; i < global->modCount; ++i) {
            fluid_mod_t* g = mod(global->firstMod + i);
            bool replaced = false;
            for (std::uint32_t j = 0; j < local.modCount && !replaced; ++j)
                replaced = fluid().fluid_mod_test_identity(g, mod(local.firstMod + j));
            if (replaced) continue;
            if (added++ >= kMaxModulatorsPerZone) break;
            add(g);
        }
    }

    int noteOn(const Preset& p, fluid_synth_t* synth, int channel, int key, int velocity) {
        const Zone* presetGlobal = p.part.hasGlobal ? &p.part.global : nullptr;
        for (const Zone& pz : p.part.zones) {
            if (!pz.range.contains(key, velocity)) continue;
            const Part& inst = instruments[std::size_t(pz.link)];
            const Zone* instGlobal = inst.hasGlobal ? &inst.global : nullptr;
            for (const Zone& iz : inst.zones) {
                if (!iz.range.contains(key, velocity)) continue;
                fluid_sample_t* s = sample(iz.link);
                if (!s) return FLUID_FAILED;
                fluid_voice_t* voice = fluid().fluid_synth_alloc_voice(synth, s, channel, key, velocity);
                if (!voice) return FLUID_FAILED;
                // Instrument level: a local generator replaces the global one.
                if (instGlobal)
                    for (std::uint32_t i = 0; i < instGlobal->genCount; ++i)
                        fluid().fluid_voice_gen_set(voice, gens[instGlobal->firstGen + i].id,
                                                    gens[instGlobal->firstGen + i].value);
                for (std::uint32_t i = 0; i < iz.genCount; ++i)
                    fluid().fluid_voice_gen_set(voice, gens[iz.firstGen + i].id, gens[iz.firstGen + i].value);
                addMods(voice, instGlobal, iz, FLUID_VOICE_OVERWRITE);
                // Preset level: added to the instrument's values; a local generator still
                // replaces the global one.
                std::uint64_t local = 0;
                for (std::uint32_t i = 0; i < pz.genCount; ++i) {
                    const Gen& g = gens[pz.firstGen + i];
                    local |= std::uint64_t(1) << g.id;
                    fluid().fluid_voice_gen_incr(voice, g.id, g.value);
                }
                if (presetGlobal)
                    for (std::uint32_t i = 0; i < presetGlobal->genCount; ++i) {
                        const Gen& g = gens[presetGlobal->firstGen + i];
                        if (!(local & (std::uint64_t(1) << g.id)))
                            fluid().fluid_voice_gen_incr(voice, g.id, g.value);
                    }
                addMods(voice, presetGlobal, pz, FLUID_VOICE_ADD);
                fluid().fluid_synth_start_voice(synth, voice);
            }
        }
        return FLUID_OK;
    }

    // ------------------------------------------------------------------ FluidSynth's callbacks
    static Impl* of(fluid_sfont_t* f) {
        return static_cast<MappedSoundFont*>(fluid().fluid_sfont_get_data(f))->d.get();
    }
    static const Preset* of(fluid_preset_t* p) {
        return static_cast<const Preset*>(fluid().fluid_preset_get_data(p));
    }

    static const char* fontName(fluid_sfont_t* f) { return of(f)->pathUtf8.c_str(); }
    static fluid_preset_t* fontPreset(fluid_sfont_t* f, int bank, int program) {
        const Preset* p = of(f)->find(bank, program);
        return p ? p->handle : nullptr;
    }
    static void iterationStart(fluid_sfont_t* f) { of(f)->iterator = 0; }
    static fluid_preset_t* iterationNext(fluid_sfont_t* f) {
        Impl* d = of(f);
        return d->iterator < d->presets.size() ? d->presets[d->iterator++].handle : nullptr;
    }
    static int fontFree(fluid_sfont_t* f) {
        delete static_cast<MappedSoundFont*>(fluid().fluid_sfont_get_data(f));
        fluid().delete_fluid_sfont(f);
        return 0;
    }
    static const char* presetName(fluid_preset_t* p) { return of(p)->name.c_str(); }
    static int presetBank(fluid_preset_t* p) { return of(p)->bank; }
    static int presetProgram(fluid_preset_t* p) { return of(p)->program; }
    static int presetNoteOn(fluid_preset_t* p, fluid_synth_t* synth, int channel, int key, int velocity) {
        return of(fluid().fluid_preset_get_sfont(p))->noteOn(*of(p), synth, channel, key, velocity);
    }
    static void presetFree(fluid_preset_t*) {} // the font deletes its presets
};

MappedSoundFont::MappedSoundFont(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
MappedSoundFont::~MappedSoundFont() = default;

std::unique_ptr<MappedSoundFont> MappedSoundFont::open(const QString& path, QString* why) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = QStringLiteral("cannot open the file");
        return nullptr;
    }
    struct stat st {};
    void* map = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        map = mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) {
        if (why) *why = QStringLiteral("cannot map the file");
        return nullptr;
    }
    auto d = std::make_unique<Impl>();
    d->pathUtf8 = path.toStdString();
    d->map = static_cast<const std::uint8_t*>(map);
    d->mapSize = std::size_t(st.st_size);
    if (!d->read(why)) return nullptr;
    return std::unique_ptr<MappedSoundFont>(new MappedSoundFont(std::move(d)));
}

MappedSoundFont* MappedSoundFont::addTo(fluid_synth_t* synth, std::unique_ptr<MappedSoundFont> font,
                                        int* id) {
    Impl& d = *font->d;
    d.handle = fluid().new_fluid_sfont(Impl::fontName, Impl::fontPreset, Impl::iterationStart,
                                       Impl::iterationNext, Impl::fontFree);
    if (!d.handle) return nullptr;
    fluid().fluid_sfont_set_data(d.handle, font.get());
    for (Preset& p : d.presets) {
        p.handle = fluid().new_fluid_preset(d.handle, Impl::presetName, Impl::presetBank, Impl::presetProgram,
                                            Impl::presetNoteOn, Impl::presetFree);
        if (!p.handle) {
            fluid().delete_fluid_sfont(std::exchange(d.handle, nullptr));
            return nullptr;
        }
        fluid().fluid_preset_set_data(p.handle, &p);
    }
    const int sfontId = fluid().fluid_synth_add_sfont(synth, d.handle);
    if (sfontId == FLUID_FAILED) {
        fluid().delete_fluid_sfont(std::exchange(d.handle, nullptr));
        return nullptr;
    }
    if (id) *id = sfontId;
    return font.release(); // the synthesizer deletes it with the font (fontFree)
}

bool MappedSoundFont::readAhead(int bank, int program) {
    const Preset* p = d->find(bank, program);
    if (!p) return false;
    for (const Zone& pz : p->part.zones)
        for (const Zone& iz : d->instruments[std::size_t(pz.link)].zones)
            d->readAhead(iz.link);
    return true;
}

void MappedSoundFont::releasePages() {
    // The mapping is private and never written, so this only drops the program's view of pages
    // the file cache still holds.
    madvise(const_cast<std::uint8_t*>(d->map), d->mapSize, MADV_DONTNEED);
}

} // namespace tonmarra
