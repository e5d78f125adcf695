#include "platform/fluidsynth_api.h"
#include "platform/shared_library.h"

#include <gtest/gtest.h>

using namespace tonmarra;

namespace {

struct MathTable {
    double (*cos)(double) = nullptr;
    double (*nothing)(double) = nullptr;
    template <typename F> void forEach(F&& f) {
        f("cos", cos);
        f(nothingName, nothing);
    }
    const char* nothingName = "tonmarra_no_such_function";
};

TEST(SharedLibraryTest, AMissingLibraryOrFunctionIsNamedInTheError) {
    SharedLibrary missing("libtonmarra-no-such-library.so.1");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(missing.error().contains(QLatin1String("libtonmarra-no-such-library.so.1")))
        << qPrintable(missing.error());
    EXPECT_EQ(missing.symbol("cos"), nullptr);

    SharedLibrary math("libm.so.6");
    ASSERT_TRUE(math.isOpen()) << qPrintable(math.error());
    MathTable table;
    EXPECT_FALSE(math.resolve(table));
    ASSERT_NE(table.cos, nullptr) << "the functions that are there are still filled in";
    EXPECT_DOUBLE_EQ(table.cos(0.0), 1.0);
    EXPECT_TRUE(math.error().contains(QLatin1String("tonmarra_no_such_function")))
        << qPrintable(math.error());
}

TEST(SharedLibraryTest, FluidSynthOpensWithEveryFunctionTheProgramCalls) {
    QString why;
    const FluidSynthApi* api = loadFluidSynth(&why);
    ASSERT_NE(api, nullptr) << qPrintable(why);
    fluid_settings_t* settings = api->new_fluid_settings();
    ASSERT_NE(settings, nullptr);
    api->delete_fluid_settings(settings);
}

} // namespace
